#include "app/TextFormatServices.h"

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "app/ExportOptions.h"
#include "app/PasteMathText.h"
#include "editor/EqEditorServices.h"
#include "preferences/CPref.h"

namespace {

bool write_text(const std::string& kvf, const EqTextRequest& r, EqTextReply& reply) {
  const CPref& o = CPref::GetDefault();
  const st_export_param_asciimath linear = LinearExportOptions(o);
  bool done = false;
  switch (r.format) {
    case EqTextFormat::kMathML:
      done = ExportToMathML(kvf, reply.text, MathMLExportOptions(o), r.comment, r.kvf_data, r.tex_text);
      break;
    case EqTextFormat::kLatex:
      done = ExportToLatex(kvf, reply.text, LatexExportOptions(o, int16_t(r.mode)), r.comment, r.kvf_data, {});
      break;
    case EqTextFormat::kAsciiMath: done = ExportToAsciiMath(kvf, reply.text, linear); break;
    case EqTextFormat::kWolframAlpha: done = ExportToWolframAlpha(kvf, reply.text, linear); break;
    case EqTextFormat::kSpeech: done = ExportToMathSpeech(kvf, reply.text, SpeechExportOptions(o)); break;
    case EqTextFormat::kTexDialect: return false;
  }
  if (done) {
    reply.warnings = CMlWarning::GetInstance()->OutputToString();
  } else {
    reply.message = CMlError::GetInstance()->GetErrorMessage();
    reply.detail = CMlError::GetInstance()->m_strDetail;
  }
  return done;
}

}  // namespace

void eq_use_text_formats() {
  EqEditorServices& s = eq_editor_services();
  s.write_text = write_text;
  s.read_linear_text = [](const std::string& text, std::string& kvf) { return ReadPastedMathText(text, kvf); };
}
