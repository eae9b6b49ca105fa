#include "MathMLConvert/core/MlConvert.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <new>
#include <functional>
#include <vector>

#include "MathMLConvert/core/MlDepth.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/asciimath/MlAsciiMath.h"
#include "MathMLConvert/latex/MlLatex.h"
#include "MathMLConvert/mathtype/MlMathType.h"
#include "MathMLConvert/speech/MlMathSpeech.h"

namespace {

void ResetRecords() {
  CMlSingleton<CMlError>::GetInstance()->ResetError();
  CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
}

// The reader and the writers recurse once or more for every level of a
// document. A text that nests no deeper than this converts on the calling
// thread's stack; a deeper one (up to the reader's budget of 3,000 levels)
// on a thread of its own, whose stack is reserved for the deepest text and
// takes memory only as deep as the text goes. The reader finds the nesting
// (MlShallowStack).
constexpr int kShallowNesting = 200;
constexpr std::size_t kDeepStack = std::size_t(1) << 30;

// Runs the conversion, on a thread of a deep stack when the text needs one;
// what the conversion records reaches the calling thread's records.
bool Convert(const std::function<bool()>& conversion) {
  ResetRecords();
  {
    const MlShallowStack shallow(kShallowNesting);
    const bool converted = conversion();
    if (!shallow.DeepStackWanted()) return converted;
  }
  ResetRecords();
  struct Run {
    const std::function<bool()>* conversion = nullptr;
    bool result = false;
    CMlError error;
    std::vector<CMlWarning::Entry> warnings;
  } run;
  run.conversion = &conversion;
  const auto body = [](void* argument) -> void* {
    auto* r = static_cast<Run*>(argument);
    ResetRecords();
    r->result = (*r->conversion)();
    r->error = *CMlSingleton<CMlError>::GetInstance();
    r->warnings = CMlSingleton<CMlWarning>::GetInstance()->Entries();
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_t thread;
  bool started = pthread_attr_init(&attributes) == 0;
  started = started && pthread_attr_setstacksize(&attributes, kDeepStack) == 0 &&
            pthread_create(&thread, &attributes, body, &run) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    CMlSingleton<CMlError>::GetInstance()->SetError(1, "a thread for a deep document");
    return false;
  }
  pthread_join(thread, nullptr);
  CMlSingleton<CMlError>::GetInstance()->SetError(run.error.m_iCode, run.error.m_strDetail);
  for (const CMlWarning::Entry& w : run.warnings) SetWarning(w.message, w.detail);
  return run.result;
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
  return Convert([&] {
    CMlKvfAsciiMath writer(params);
    std::string text;
    if (!writer.ReadKvf(kvf) || !(writer.*output)(text)) return false;
    out = SingleBlanks(text);
    return true;
  });
}

}  // namespace

bool ExportToMathML(const std::string& kvf, std::string& out, const st_export_param& params,
                    const std::string& comment, const std::string& kvfAnnotation, const std::string& texAnnotation,
                    const CMlPageScript& script) {
  return Convert([&] {
    CMlKvf writer(params, comment, kvfAnnotation, texAnnotation, script);
    return writer.ReadKvf(kvf) && writer.OutputMathML(out);
  });
}

bool ExportToLatex(const std::string& kvf, std::string& out, const st_export_param_ltx& params,
                   const std::string& translator, const std::string& kvfData, const std::string& texText) {
  return Convert([&] {
    st_export_param_ltx copy = params;
    if (copy.nMode == 4) copy.nMode = 0;
    CMlKvfLtx writer(copy, translator, kvfData, texText);
    return writer.ReadKvf(kvf) && writer.OutputLatex(out, params.nMode);
  });
}

bool ExportToAsciiMath(const std::string& kvf, std::string& out, const st_export_param_asciimath& params) {
  return ExportAsText(kvf, out, params, &CMlKvfAsciiMath::OutputAsciiMath);
}

bool ExportToWolframAlpha(const std::string& kvf, std::string& out, const st_export_param_asciimath& params) {
  return ExportAsText(kvf, out, params, &CMlKvfAsciiMath::OutputWolframAlpha);
}

bool ExportToMathSpeech(const std::string& kvf, std::string& out, const st_export_param_mathspeech& params) {
  return Convert([&] {
    CMlKvfMathSpeech writer(params);
    return writer.ReadKvf(kvf) && writer.OutputMathSpeech(out);
  });
}

bool ImportFromMathML(const std::string& text, std::string& out, const st_import_param& params,
                      const std::string& language) {
  ResetRecords();
  CMlError& error = *CMlSingleton<CMlError>::GetInstance();
  bool converted = false;
  try {
    CMlMathML reader(params, language);
    std::string kvf;
    converted = reader.ReadMathML(text) && reader.OutputKvf(kvf);
    if (converted) out = std::move(kvf);
  } catch (const std::bad_alloc&) {
    error.SetError(1, "ImportFromMathML");
    return false;
  }
  // A failure always says why.
  if (!converted && error.m_iCode == 0) error.SetError(5, "ImportFromMathML");
  return converted;
}

bool ImportFromLatex(const std::string& text, std::string& out, const st_import_param& params, bool& more,
                     std::string& rest, const std::string& language) {
  ResetRecords();
  try {
    CMlLatex reader(params, language);
    return reader.ReadLatex(text, more, rest) && reader.OutputKvf(out);
  } catch (const std::bad_alloc&) {
    CMlSingleton<CMlError>::GetInstance()->SetError(1, "ImportFromLatex");
    return false;
  }
}

bool GetNumOfMathInLatex(const std::string& text, const st_import_param&, unsigned short& count, bool retry) {
  ResetRecords();
  try {
    return CMlLatex::GetNumOfMath(text, count, retry);
  } catch (const std::bad_alloc&) {  // the retry's copy of the text
    CMlSingleton<CMlError>::GetInstance()->SetError(1, "GetNumOfMathInLatex");
    return false;
  }
}

namespace {

// AsciiMath's marks: its "amath" blocks, or backquotes around math near the
// start of a text that has no dollar.
bool LooksLikeAsciiMath(const std::string& text) {
  if (text.find("amath") != std::string::npos) return true;
  if (text.find('$') != std::string::npos) return false;
  const std::size_t quote = text.find('`');
  return quote < 100 && text.find('`', quote + 1) != std::string::npos;
}

}  // namespace

bool IsLatexString(const std::string& text) {
  if (LooksLikeAsciiMath(text)) return false;
  ResetRecords();
  // One piece settles it: the count stops there.
  if (CMlLatex::CountMath(text, 1, false) > 0) return true;
  const std::size_t backslash = text.find('\\');
  if (backslash == std::string::npos) return false;
  // A control word or symbol (\alpha, \{); a backslash before a blank or a
  // digit is taken for prose.
  const char next = backslash + 1 < text.size() ? text[backslash + 1] : '\0';
  return next != ' ' && !(next >= '0' && next <= '9');
}

namespace {

// A reader made for one text: read, then written, a failure without memory
// reported as error 1 with the entry's name.
template <class Reader, class Read>
bool ImportWith(const char* entry, const st_import_param& params, std::string& out, Read read) {
  try {
    Reader reader(params);
    std::string kvf;
    if (!read(reader) || !reader.OutputKvf(kvf)) return false;
    out = std::move(kvf);
    return true;
  } catch (const std::bad_alloc&) {
    CMlSingleton<CMlError>::GetInstance()->SetError(1, entry);
    return false;
  }
}

bool IsAsciiMathByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x20 && b <= 0x7F) || b == '\t' || b == '\n' || b == '\r';
}

}  // namespace

bool ImportFromAsciiMath(const std::string& text, std::string& out, const st_import_param& params) {
  ResetRecords();
  // A refusal says why, so that the alert of a failed opening does too.
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsAsciiMathByte)) {
    CMlSingleton<CMlError>::GetInstance()->SetError(17, "ImportFromAsciiMath");
    return false;
  }
  return ImportWith<CMlAsciiMath>("ImportFromAsciiMath", params, out,
                                  [&](CMlAsciiMath& reader) { return reader.ReadAsciiMath(text); });
}

bool ImportFromMathSpeech(const std::string& text, std::string& out, const st_import_param& params) {
  ResetRecords();
  return ImportWith<CMlMathSpeech>("ImportFromMathSpeech", params, out,
                                   [&](CMlMathSpeech& reader) { return reader.ReadMathSpeech(text); });
}

bool ImportFromMathType(const char* data, int length, std::string& out, const st_import_param& params,
                        const std::string& language) {
  ResetRecords();
  CMlError& error = *CMlSingleton<CMlError>::GetInstance();
  bool converted = false;
  try {
    CMlMathType reader(params, language);
    std::string kvf;
    converted = reader.ReadMathType(data, length) && reader.OutputKvf(kvf);
    if (converted) out = std::move(kvf);
  } catch (const std::bad_alloc&) {
    error.SetError(1, "ImportFromMathType");
    return false;
  }
  // A failure always says why.
  if (!converted && error.m_iCode == 0) error.SetError(15, "ImportFromMathType");
  return converted;
}
