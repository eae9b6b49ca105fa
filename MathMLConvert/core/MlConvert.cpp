#include "MathMLConvert/core/MlConvert.h"

#include "MathMLConvert/core/MlError.h"

namespace {

void ResetRecords() {
  CMlSingleton<CMlError>::GetInstance()->ResetError();
  CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
}

// Every run of blanks as one blank.
std::string SingleBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

using AsciiMathOutput = bool (CMlKvfAsciiMath::*)(std::string&);

bool ExportAsText(const std::string& kvf, std::string& out, const st_export_param_asciimath& params,
                  AsciiMathOutput output) {
  ResetRecords();
  CMlKvfAsciiMath writer(params);
  std::string text;
  if (!writer.ReadKvf(kvf) || !(writer.*output)(text)) return false;
  out = SingleBlanks(text);
  return true;
}

}  // namespace

bool ExportToMathML(const std::string& kvf, std::string& out, const st_export_param& params,
                    const std::string& comment, const std::string& kvfAnnotation, const std::string& texAnnotation,
                    const CMlPageScript& script) {
  ResetRecords();
  CMlKvf writer(params, comment, kvfAnnotation, texAnnotation, script);
  return writer.ReadKvf(kvf) && writer.OutputMathML(out);
}

bool ExportToLatex(const std::string& kvf, std::string& out, const st_export_param_ltx& params,
                   const std::string& translator, const std::string& kvfData, const std::string& texText) {
  ResetRecords();
  st_export_param_ltx copy = params;
  if (copy.nMode == 4) copy.nMode = 0;
  CMlKvfLtx writer(copy, translator, kvfData, texText);
  return writer.ReadKvf(kvf) && writer.OutputLatex(out, params.nMode);
}

bool ExportToAsciiMath(const std::string& kvf, std::string& out, const st_export_param_asciimath& params) {
  return ExportAsText(kvf, out, params, &CMlKvfAsciiMath::OutputAsciiMath);
}

bool ExportToWolframAlpha(const std::string& kvf, std::string& out, const st_export_param_asciimath& params) {
  return ExportAsText(kvf, out, params, &CMlKvfAsciiMath::OutputWolframAlpha);
}

bool ExportToMathSpeech(const std::string& kvf, std::string& out, const st_export_param_mathspeech& params) {
  ResetRecords();
  CMlKvfMathSpeech writer(params);
  return writer.ReadKvf(kvf) && writer.OutputMathSpeech(out);
}
