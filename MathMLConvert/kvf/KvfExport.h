// The writers of the KVF exports: each reads one KVF text into a conversion
// tree (CMlKvfReader with its format's policy) and puts the tree out in its
// format, wrapped as the format's options ask.
//
//   CMlKvf           MathML, bare or as a whole XHTML page
//   CMlKvfLtx        LaTeX: bare, MediaWiki, a math-mode fragment or an article
//   CMlKvfAsciiMath  AsciiMath and WolframAlpha input
//   CMlKvfMathSpeech English spoken text
//
// Call ReadKvf once, then the output operation only when it returned true.
// The object owns the conversion (its context, settings and tree).
#pragma once

#include <string>
#include <string_view>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlParam.h"
#include "MathMLConvert/core/MlTextSink.h"
#include "MathMLConvert/kvf/KvfReader.h"

// What every export shares: the conversion's context and the reader that
// fills its tree.
class CMlKvfExport {
 public:
  CMlKvfExport(const CMlKvfExport&) = delete;
  CMlKvfExport& operator=(const CMlKvfExport&) = delete;
  virtual ~CMlKvfExport() = default;

  // False with the error recorded.
  bool ReadKvf(std::string_view text) { return m_Reader.ReadKvf(text); }
  // What the conversion reported: its error and warnings.
  CMlReport& Report() const { return m_Context.Report(); }

 protected:
  CMlKvfExport(const KvfReaderPolicy& policy, bool warningComments) : m_Reader(policy, m_Context, warningComments) {}
  // The tree read; null before a read.
  CMlTopEquation* Root() const { return m_Reader.Root(); }

  CMlContext m_Context;
  CMlKvfReader m_Reader;
};

// ------------------------------------------------------------------ MathML

// The typesetting script an XHTML page loads: a pinned release, with the
// hash a browser checks it against. The program's settings may name
// another copy.
struct CMlPageScript {
  std::string address;
  std::string integrity;  // "sha384-..."; empty: none
};
extern const CMlPageScript kMlMathJaxScript;

class CMlKvf : public CMlKvfExport {
 public:
  // The texts and the script are looked at, not copied: they outlive the
  // writer (an entry call's arguments), and the carried KVF block is most of
  // a small equation's page.
  CMlKvf(const st_export_param& params, std::string_view comment, std::string_view kvfAnnotation,
         std::string_view texAnnotation, const CMlPageScript& script = kMlMathJaxScript);

  // The tree as a "math" element holding "semantics" with the presentation
  // markup and the non-empty annotations; after the comment, or inside an
  // XHTML page. The serialised text takes MlReplaceAmpUnicode's last pass. False, out untouched, when the document cannot be made,
  // a generator fails or the markup cannot be serialised.
  bool OutputMathML(std::string& out);
  // The same text handed to the sink as it is made, never held whole; false
  // also when the sink stops (it may have taken part of the text).
  bool OutputMathML(MlTextSink& out);

  // Cuts the text down to the "math" element ("m:math" when prefixed).
  static std::string RemoveRoot(std::string text, bool prefixed);

 private:
  // An XHTML page's text up to its math (the comment included), with the
  // stylesheet its math needs.
  std::string PageHead(const std::string& styleSheet) const;

  st_export_param m_Params;
  std::string_view m_Comment;
  std::string_view m_KvfAnnotation;
  std::string_view m_TexAnnotation;
  const CMlPageScript& m_Script;
};

// ------------------------------------------------------------------ LaTeX

class CMlKvfLtx : public CMlKvfExport {
 public:
  // Takes a copy of the options, set for the flavour: AMS LaTeX always has
  // amsmath, MediaWiki has amsmath and color and no warning comments, and
  // mathdesign is dropped (with a warning) beside amsmath or MnSymbol.
  CMlKvfLtx(const st_export_param_ltx& params, std::string translator, std::string kvfData, std::string texText);

  // The tree's LaTeX, wrapped by mode (the caller's own: 4 is bare text):
  // bare, MediaWiki, a math-mode fragment, or the article form with its
  // comment lines and, when asked, the whole document. Always true.
  bool OutputLatex(std::string& out, short mode);

  const st_export_param_ltx& Params() const { return m_Params; }

 private:
  void AddArticle(class CMlLineString& lines, const std::string& formula) const;

  st_export_param_ltx m_Params;
  std::string m_strTranslator;
  std::string m_strKvfData;
  std::string m_strTexText;
};

// ------------------------------------------------------------------ AsciiMath

class CMlKvfAsciiMath : public CMlKvfExport {
 public:
  explicit CMlKvfAsciiMath(const st_export_param_asciimath& params);

  // The tree's AsciiMath text in the delimiters of the options. Always true.
  bool OutputAsciiMath(std::string& out);
  // The tree's WolframAlpha input, bare. Always true.
  bool OutputWolframAlpha(std::string& out);

 private:
  st_export_param_asciimath m_Params;
};

// ------------------------------------------------------------------ spoken text

class CMlKvfMathSpeech : public CMlKvfExport {
 public:
  explicit CMlKvfMathSpeech(const st_export_param_mathspeech& params);

  // The tree's English spoken text, with nothing around it. Always true
  // after a read.
  bool OutputMathSpeech(std::string& out);

 private:
  st_export_param_mathspeech m_Params;
};
