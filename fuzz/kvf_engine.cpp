// The conversion engine over any bytes: its KVF reader with each policy, no
// crash, hang or leak; the KVF a tree writes is a fixed point: read back,
// its tree writes it again. (The first writing may differ from the input: a
// plain face or an unknown item is not written back.) Every export writer
// (MathML, the XHTML page, the LaTeX forms, AsciiMath, WolframAlpha, spoken
// text) puts out what it reads, in valid UTF-8. Seed it with the equation
// fixtures as a second corpus folder, and with the hostile seeds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/kvf/KvfReader.h"
#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/support/FuzzOptions.h"

namespace {

const char kHeader[] =
    "\\INFORMATION{\\CREATOR(P Mac v9.77)}\\SETTING{\\STYLE(2,Times Italic,0)\\STYLE(6,Times,0)"
    "\\SIZE(0,2,12)\\SIZE(1,1,50)\\SIZE(2,1,35)\\CLR(130,Red,1,1,65535,0,0,0,1.0,1)}";

// The KVF content the tree of a read writes; empty when the read fails.
std::string ContentOf(const std::string& text, const KvfReaderPolicy& policy) {
  CMlContext context;
  CMlKvfReader reader(policy, context, false);
  if (!reader.ReadKvf(text)) return {};
  context.m_iMaxSymbolId = 1000;
  st_import_param params{};
  params.nPlatform = 1;
  params.nVersion = 977;
  return reader.Root()->GenerateKvf(context, params);
}

// Every writer, on the text as it is: what converts is valid UTF-8.
void ExportEveryForm(const std::string& text) {
  for (const exporttest::Format& format : exporttest::kFormats) {
    std::string out;
    if (format.convert(text, out) && !exporttest::ValidUtf8(out)) std::abort();
  }
}

}  // namespace

// The engine's budget is a matter of size: inputs as large as the hostile
// seeds from the start. Large texts run every writer, so the quick inputs get
// more turns.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=262144", "-len_control=0", "-entropic_scale_per_exec_time=1"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Whole texts, and the bytes as the content of a good header.
  const KvfReaderPolicy* policies[] = {&kKvfMathMLPolicy, &kKvfLatexPolicy, &kKvfAsciiMathPolicy,
                                       &kKvfMathSpeechPolicy};
  const KvfReaderPolicy& policy = *policies[size % 4];
  ContentOf(bytes, policy);
  // Whole documents (the fixtures' form) and the bytes as content alike.
  ExportEveryForm(bytes);
  ExportEveryForm(kHeader + bytes);
  if (&policy == &kKvfMathSpeechPolicy) {
    // Joined words and numbers, every end clause and dashes: the options
    // that change how the nodes speak.
    const st_export_param_mathspeech options{0, 1, 1, 1, 0, 1};
    std::string spoken;
    ExportToMathSpeech(kHeader + bytes, spoken, options);
  }
  const std::string first = ContentOf(kHeader + bytes, policy);
  if (first.empty()) return 0;
  // An empty tree writes an empty content group, which is no equation to
  // read back.
  const std::string second = ContentOf(kHeader + first, policy);
  if (second.empty()) {
    if (first != "\\CONTENT\n{\n\n}\n") std::abort();
    return 0;
  }
  if (ContentOf(kHeader + second, policy) != second) std::abort();
  return 0;
}
