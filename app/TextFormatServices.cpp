/*
 * Connects the editor to the text converters by storing four functions in its table, one for
 * writing and three for reading. Writing goes through write_text, which turns the current
 * preferences into the parameter block of the requested format, runs the exporter and fills the
 * reply with text and warnings or with an error. The reading functions turn pasted text, MathType
 * data or a picture block into KVF text.
 */
#include "app/TextFormatServices.h"

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "app/CLoadKVEPS.h"
#include "app/PasteMathText.h"
#include "editor/EqEditorServices.h"
#include "preferences/CPref.h"

namespace {

st_export_param mathml_params(const CPref& o) {
  // The braces set every field to zero first, so a field not assigned below has a known value.
  st_export_param p{};
  const bool word = o.mathMLOptimizeForWord != 0;
  p.nCompact = o.useCompactKVF;
  p.nNamespace = o.mathMLExportFormat;
  p.nReserved = 1;
  p.nContentMarkup = o.mathMLContentMarkup;
  p.nEntityMode = o.mathMLOutputEntity;
  // Optimizing for Word overrides two settings: warning comments and the HTML page are left out
  // even when the preferences ask for them.
  p.nWarningComment = word ? 0 : o.mathMLInsertWarnings;
  p.nHTMLPage = word ? 0 : o.mathMLIncludeHTMLHeader;
  p.nFormatIndent = o.mathMLFormatAndIndent;
  p.nMinimizeAttr = o.mathMLMinimizeAttributes;
  return p;
}

st_export_param_ltx latex_params(const CPref& o, SInt32 mode) {
  st_export_param_ltx p{};
  p.nCompact = o.useCompactKVF;
  p.nMode = int16_t(mode);
  // MediaWiki knows no packages.
  p.ulPackages = mode == 2 ? 0 : uint32_t(o.texAMSPackages);
  p.nMathMode = o.texMathMode;
  p.nWarningComment = o.texInsertWarnings;
  p.nDocumentClass = o.texIncludeDocumentClass;
  const char* line = o.texNewLineMark == 1 ? "\r" : o.texNewLineMark == 2 ? "\r\n" : "\n";
  // The closing zero is not copied; it is there because p started out zeroed. The array must hold
  // two characters and that zero, for "\r\n".
  for (size_t i = 0; line[i] != '\0'; ++i) p.szLineEnd[i] = line[i];
  return p;
}

st_export_param_mathspeech speech_params(const CPref& o) {
  st_export_param_mathspeech p{};
  p.nCompact = o.useCompactKVF;
  p.nByWord = o.speechReadByWord;
  p.nWholeNumber = o.speechReadByWholeNumber;
  p.nAllEndClause = o.speechAllEndClause;
  p.nLastEndClause = o.speechLastEndClause;
  p.nDashBetweenWords = o.speechDashBetweenWords;
  return p;
}

bool write_text(const std::string& kvf, const EqTextRequest& r, EqTextReply& reply) {
  // Read anew for each request, so a changed preference applies from the next export.
  const CPref& o = CPref::GetDefault();
  const st_export_param_asciimath linear{int16_t(o.useCompactKVF), o.asciiMathDelimiter};
  bool done = false;
  switch (r.format) {
    case EqTextFormat::kMathML:
      done = ExportToMathML(kvf, reply.text, mathml_params(o), r.comment, r.kvf_data, r.tex_text);
      break;
    case EqTextFormat::kLatex:
      done = ExportToLatex(kvf, reply.text, latex_params(o, r.mode), r.comment, r.kvf_data, {});
      break;
    case EqTextFormat::kAsciiMath: done = ExportToAsciiMath(kvf, reply.text, linear); break;
    case EqTextFormat::kWolframAlpha: done = ExportToWolframAlpha(kvf, reply.text, linear); break;
    case EqTextFormat::kSpeech: done = ExportToMathSpeech(kvf, reply.text, speech_params(o)); break;
    // This format has its own entry in the editor's table, write_tex_dialect, so it is refused
    // here without a message.
    case EqTextFormat::kTexDialect: return false;
  }
  if (done) {
    // Warnings and errors are collected in shared objects, so they are fetched right after the
    // export, before another conversion can change them.
    reply.warnings = CMlWarning::GetInstance()->OutputToString();
  } else {
    reply.message = CMlError::GetInstance()->GetErrorMessage();
    reply.detail = CMlError::GetInstance()->m_strDetail;
  }
  return done;
}

// A picture block (or MathType data) replaced by the KVF text it carries.
bool kvf_from_picture(Handle block) {
  std::string kvf;
  // The view points straight into the handle's memory, so the conversion has to finish before the
  // resize below, which may move the block. The result is in a string of its own, and *block is
  // read afresh for the copy.
  if (!CLoadKVEPS::ConvertPICTClipToKVFM(std::string_view(*block, size_t(GetHandleSize(block))), kvf)) return false;
  SetHandleSize(block, Size(kvf.size()));
  // A failed resize is reported only by MemError. Copying without this test could write past the
  // end of the block.
  if (MemError() != noErr) return false;
  std::copy(kvf.begin(), kvf.end(), *block);
  return true;
}

}  // namespace

void eq_use_text_formats() {
  EqEditorServices& s = eq_editor_services();
  s.write_text = write_text;
  s.read_linear_text = [](const std::string& text, std::string& kvf) { return ReadPastedMathText(text, kvf); };
  // MathType data pasted as text, as an 'EMBO' block or in a picture.
  s.read_mathtype = [](const std::string& bytes, std::string& kvf) { return CLoadKVEPS::loadMathTypePICT(bytes, kvf); };
  s.kvf_from_picture = kvf_from_picture;
}
