// The MathML writer: the tree's markup in "math" and "semantics" with the
// annotations, serialised, cleaned, and put out bare or in an XHTML page.
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlTextSink.h"
#include "MathMLConvert/kvf/KvfExport.h"
#include "MathMLConvert/kvf/KvfPageStyle.h"

namespace {

constexpr char kMathMLNamespace[] = "http://www.w3.org/1998/Math/MathML";
constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";
constexpr char kProductHost[] = "www.dezodavov.example";

enum NamespaceMode : int { kNoNamespace = 0, kPrefixM = 1, kDefaultNamespace = 2 };

// The namespace markup of the "math" element. Inside a page the math must
// be MathML whatever the option: without a declaration of its own it would
// take the page's XHTML namespace.
int MathNamespace(const st_export_param& params) {
  if (params.nNamespace == kPrefixM) return kPrefixM;
  if (params.nNamespace == kDefaultNamespace || params.nHTMLPage != 0) return kDefaultNamespace;
  return kNoNamespace;
}

constexpr char kPageFoot[] = "\n\n</body>\n</html>\n";

// Passes on only the "math" element ("m:math" when prefixed) of the
// serialised document: from the first "<math" to the first "</math>"
// after it (all of it when there is no "<math"). A piece never splits
// either mark (the serialiser breaks only before a node's markup).
class MathElement : public MlTextSink {
 public:
  MathElement(MlTextSink& out, bool prefixed)
      : m_out(out), m_start(prefixed ? "<m:math" : "<math"), m_end(prefixed ? "</m:math>" : "</math>") {}

  bool Write(std::string_view piece) override {
    if (m_part == kBefore) {
      const std::size_t start = piece.find(m_start);
      if (start == std::string_view::npos) {
        m_before += piece;  // kept in case no math element follows
        return true;
      }
      m_before.clear();
      m_part = kInside;
      piece.remove_prefix(start);
    }
    if (m_part == kAfter) return true;
    const std::size_t end = piece.find(m_end);
    if (end != std::string_view::npos) {
      m_part = kAfter;
      piece = piece.substr(0, end + m_end.size());
    }
    return m_out.Write(piece);
  }
  bool HoldsWhole() const override { return m_out.HoldsWhole(); }
  void Reserve(std::size_t bytes) override { m_out.Reserve(bytes); }

  // Hands on a text that held no math element; false when the sink stops.
  bool Finish() {
    if (m_part != kBefore) return true;
    m_part = kInside;
    const std::string before = std::move(m_before);
    return Write(before);
  }

 private:
  enum Part { kBefore, kInside, kAfter };
  MlTextSink& m_out;
  const std::string_view m_start, m_end;
  Part m_part = kBefore;
  std::string m_before;
};

// The serialised math element's last pass on the way out:
// MlReplaceAmpUnicode, piece by piece up to the first annotation, whose "<"
// a piece never splits.
class MathText : public MlTextSink {
 public:
  // pageFoot: the length of what follows the math.
  MathText(MlTextSink& out, std::size_t pageFoot) : m_out(out), m_pageFoot(pageFoot) {}

  bool Write(std::string_view piece) override {
    if (m_inAnnotations) return m_out.Write(piece);
    const std::size_t annotations = MlAnnotationsStart(piece);
    m_inAnnotations = annotations != std::string_view::npos;
    // The pass changes only an "&amp;" before the annotations, which most
    // texts lack (their references are written whole); none ends past the
    // annotations' "<". Only that part is copied and rewritten: the
    // annotations (the carried KVF block among them) go on as they are.
    const std::string_view presentation = piece.substr(0, annotations);
    if (presentation.find("&amp;") == std::string_view::npos) return m_out.Write(piece);
    return m_out.Write(MlReplaceAmpUnicodeOfPresentation(std::string(presentation))) &&
           (!m_inAnnotations || m_out.Write(piece.substr(annotations)));
  }
  bool HoldsWhole() const override { return m_out.HoldsWhole(); }
  void Reserve(std::size_t bytes) override { m_out.Reserve(bytes + m_pageFoot); }

 private:
  MlTextSink& m_out;
  std::size_t m_pageFoot;
  bool m_inAnnotations = false;
};

}  // namespace

// MathJax 2.7.9 as the npm registry publishes it (the delivery network
// serves the package's files unchanged).
const CMlPageScript kMlMathJaxScript = {
    "https://cdn.jsdelivr.net/npm/mathjax@2.7.9/MathJax.js?config=TeX-AMS-MML_HTMLorMML",
    "sha384-vi9R4hb1goLJPJDHY+dOmXxcY3HGv6tJIwHxy5JunOTxJGHbsSuubPgl++SNxYYi"};

CMlKvf::CMlKvf(const st_export_param& params, std::string_view comment, std::string_view kvfAnnotation,
               std::string_view texAnnotation, const CMlPageScript& script)
    : CMlKvfExport(kKvfMathMLPolicy, params.nWarningComment == 1),
      m_Params(params),
      m_Comment(comment),
      m_KvfAnnotation(kvfAnnotation),
      m_TexAnnotation(texAnnotation),
      m_Script(script) {}

bool CMlKvf::OutputMathML(std::string& out) {
  MlStringSink text;
  if (!OutputMathML(text)) return false;
  out = std::move(text.Text());
  return true;
}

bool CMlKvf::OutputMathML(MlTextSink& out) {
  if (!Root()) return false;
  const int ns = MathNamespace(m_Params);
  CMlXMLDocument doc(m_Context);
  if (ns == kPrefixM) doc.SetPrefix("m");
  if (!doc.CreateByRoot("root", "")) return false;
  CMlXMLElement root = doc.GetRootElement();
  CMlXMLElement math = doc.CreateElement("math");
  root.AppendChild(math);
  if (ns == kPrefixM) math.SetAttribute("xmlns:m", kMathMLNamespace);
  if (ns == kDefaultNamespace) math.SetAttribute("xmlns", kMathMLNamespace);
  // The document is one displayed equation: a browser draws a page's inline
  // math in the text style, its limits beside the sums.
  if (m_Params.nHTMLPage != 0) math.SetAttribute("display", "block");
  CMlXMLElement semantics = doc.CreateElement("semantics");
  math.AppendChild(semantics);
  if (!Root()->GenerateMathML(m_Context, doc, semantics, false, false, m_Params)) return false;

  const std::pair<const char*, std::string_view> annotations[] = {{"Dezodavov", m_KvfAnnotation},
                                                                    {"TeX", m_TexAnnotation}};
  for (const auto& [encoding, text] : annotations) {
    if (text.empty()) continue;
    CMlXMLElement annotation = doc.CreateElement("annotation");
    semantics.AppendChild(annotation);
    annotation.SetAttribute("encoding", encoding);
    annotation.AppendChild(doc.CreateTextNode(std::string(text)));
  }

  const std::string comment =
      m_Comment.empty() ? "" : "<!-- " + MlXmlCommentText(std::string(m_Comment)) + " -->\n";
  const bool page = m_Params.nHTMLPage != 0;
  if (!out.Write(page ? PageHead(MlPageStyleSheet(math)) : comment)) return false;
  // Only the math element is written: the root around it is the document's
  // alone. A document that does not serialise is a failure (error 2
  // recorded), never an empty equation.
  MathText cleaned(out, page ? sizeof kPageFoot - 1 : 0);
  if (!doc.GetXML(math, m_Params.nFormatIndent == 1 ? 1 : 0, cleaned)) return false;
  return !page || out.Write(kPageFoot);
}

namespace {

// An XHTML page's text up to its stylesheet: the same for every page of one
// namespace form and script, so made once a thread for a batch's pages.
const std::string& HeadBeforeStyles(bool prefixed, const CMlPageScript& script) {
  struct Made {
    bool known = false;
    bool prefixed = false;
    CMlPageScript script;
    std::string text;
  };
  static thread_local Made made;
  if (made.known && made.prefixed == prefixed && made.script.address == script.address &&
      made.script.integrity == script.integrity)
    return made.text;
  made.known = false;
  // The internal subset declares what the page uses beyond XHTML 1.1 and
  // MathML 2, so that the page is valid against its own DOCTYPE: the
  // script's integrity check, the direction of a right-to-left root, the
  // vertical offset of a nudge, and the prefix of prefixed MathML.
  const char* const mathPrefix = prefixed ? "m:" : "";
  std::string& page = made.text;
  page.clear();
  page +=
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"  "
      "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\" [\n";
  if (prefixed) page += "<!ENTITY % MATHML.prefixed \"INCLUDE\">\n<!ENTITY % MATHML.prefix \"m\">\n";
  page += "<!ATTLIST script integrity CDATA #IMPLIED crossorigin CDATA #IMPLIED>\n";
  page.append("<!ATTLIST ").append(mathPrefix).append("mrow dir (ltr|rtl) #IMPLIED>\n");
  page.append("<!ATTLIST ").append(mathPrefix).append("mpadded voffset CDATA #IMPLIED>\n]>\n");
  page.append("<html xmlns=\"").append(kXhtmlNamespace).append("\" xml:lang=\"en\">\n");
  page += "<head>\n";
  page.append("<title>Dezodavov Equation - ").append(kProductHost).append(" </title>\n");
  page.append("<script type=\"text/javascript\" src=\"").append(MlXmlEscapedText(script.address)).append("\"");
  if (!script.integrity.empty())
    page.append(" integrity=\"").append(MlXmlEscapedText(script.integrity)).append("\" crossorigin=\"anonymous\"");
  page.append("></script>\n");
  made.prefixed = prefixed;
  made.script = script;
  made.known = true;
  return page;
}

}  // namespace

std::string CMlKvf::PageHead(const std::string& styleSheet) const {
  const std::string& head = HeadBeforeStyles(MathNamespace(m_Params) == kPrefixM, m_Script);
  constexpr std::string_view kBodyStart = "</head>\n\n<body>\n\n";
  // The comment, when there is one, is short beside the rest.
  constexpr std::size_t kCommentBytes = 128;
  std::string page;
  page.reserve(head.size() + styleSheet.size() + kBodyStart.size() + kCommentBytes);
  page.append(head).append(styleSheet).append(kBodyStart);
  if (!m_Comment.empty()) page.append("<!-- ").append(MlXmlCommentText(std::string(m_Comment))).append(" -->\n");
  return page;
}

std::string CMlKvf::RemoveRoot(std::string text, bool prefixed) {
  MlStringSink out;
  MathElement math(out, prefixed);
  math.Write(text);
  math.Finish();
  return std::move(out.Text());
}
