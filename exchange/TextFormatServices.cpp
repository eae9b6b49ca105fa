#include "exchange/TextFormatServices.h"

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "exchange/EmbeddedEquations.h"
#include "exchange/ExportOptions.h"
#include "exchange/LatexEquations.h"
#include "exchange/PasteMathText.h"
#include "exchange/TextExports.h"
#include "editor/core/EqEditorServices.h"
#include "preferences/CPref.h"

namespace {

// The engine's message and reason for the last failure, in the words of
// the text, not of the engine's routines.
void engine_failure(EqTextReply& failure) {
  const CMlError& error = MlLastReport().error;
  failure.message = error.GetErrorMessage();
  failure.detail = error.Reason();
  failure.explained = error.Explained();
}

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
  if (done)
    reply.warnings = MlLastReport().warnings.OutputToString();
  else
    engine_failure(reply);
  return done;
}

// A text read in part tells what it left out, in the notice opening a file
// shows; a text not read gives its reason to the caller.
bool reader_outcome(bool read, EqTextReply& failure) {
  if (read)
    ShowEngineWarnings(false);
  else
    engine_failure(failure);
  return read;
}

bool read_mathml(const std::string& text, std::string& kvf, EqTextReply& failure) {
  return reader_outcome(ImportFromMathML(text, kvf, MathMLImportParams()), failure);
}

bool read_latex(const std::string& text, std::string& kvf, bool& pieceRefused, EqTextReply& failure) {
  LatexEquation equation = ReadLatexEquation(text);
  pieceRefused = equation.pieceRefused;
  if (!equation) {
    failure.message = equation.message;
    failure.detail = equation.detail;
    failure.explained = equation.Refusal();
    return false;
  }
  ShowReaderWarnings(equation.warnings, false);
  kvf = std::move(equation.kvf);
  return true;
}

// A picture block (or MathType data) replaced by the KVF text it carries.
bool kvf_from_picture(Handle block) {
  std::string kvf;
  if (!CLoadKVEPS::ConvertPICTClipToKVFM(std::string_view(*block, size_t(GetHandleSize(block))), kvf)) return false;
  SetHandleSize(block, Size(kvf.size()));
  if (MemError() != noErr) return false;
  std::copy(kvf.begin(), kvf.end(), *block);
  return true;
}

}  // namespace

void eq_use_text_formats() {
  EqEditorServices& s = eq_editor_services();
  s.write_text = write_text;
  s.read_linear_text = [](const std::string& text, std::string& kvf) { return ReadPastedMathText(text, kvf); };
  s.read_typed_character = ReadTypedCharacter;
  s.read_mathml = read_mathml;
  s.read_latex = read_latex;
  s.is_latex_text = [](const std::string& text) { return IsLatexString(text); };
  // MathType data pasted as text, as an 'EMBO' block or in a picture.
  s.read_mathtype = [](const std::string& bytes, std::string& kvf) { return CLoadKVEPS::loadMathTypePICT(bytes, kvf); };
  s.kvf_from_picture = kvf_from_picture;
  s.kvf_from_eps_or_pdf = CLoadKVEPS::getKVDataFromKVEPS;
}
