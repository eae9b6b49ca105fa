#include "MathMLConvert/core/MlConvert.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <new>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/core/MlDepth.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlNodeMemory.h"
#include "MathMLConvert/core/MlUtf8.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/asciimath/MlAsciiMath.h"
#include "MathMLConvert/latex/MlLatex.h"
#include "MathMLConvert/mathtype/MlMathType.h"
#include "MathMLConvert/speech/MlMathSpeech.h"

namespace {

// The report of the calling thread's last entry call. The entry functions
// write it, each once as it returns; the conversions themselves report into
// their own contexts and never read it.
CMlReport& LastReport() {
  static thread_local CMlReport report;
  return report;
}

// Ends an entry call: its report becomes the last one; the call's result.
bool Finish(CMlReport report, bool converted) {
  LastReport() = std::move(report);
  return converted;
}

// One conversion, reporting into the report given.
using Conversion = std::function<bool(CMlReport&)>;

// Runs a conversion with its nodes in an arena of the thread that runs it
// (MlNodeMemory.h): the tree lies in the order it was read, which is the
// order it is written and freed in.
bool RunInArena(const Conversion& conversion, CMlReport& report) {
  const mlnodes::ConversionArena arena;
  return conversion(report);
}

// The reader and the writers recurse once or more for every level of a
// document. A text that nests no deeper than this converts on the calling
// thread's stack; a deeper one (up to the reader's budget of 3,000 levels)
// on a thread whose stack is reserved for the deepest text and takes memory
// only as deep as the text goes. The reader finds the nesting
// (MlShallowStack).
constexpr int kShallowNesting = 200;
constexpr std::size_t kDeepStack = std::size_t(1) << 30;

// The deep-stack thread of one calling thread, kept while the caller lives:
// its stack pages and its node memory (MlNodeMemory.h) stay warm from one
// deep conversion to the next, where a thread made for each mapped a fresh
// stack and started with empty node lists.
class DeepStackWorker {
 public:
  // The calling thread's worker, started when first wanted; null when no
  // thread could be made.
  static DeepStackWorker* OfThisThread() {
    thread_local std::unique_ptr<DeepStackWorker> worker;
    // A copy of the process (fork) has the object but not its thread.
    if (worker && worker->m_owner != getpid()) static_cast<void>(worker.release());
    if (!worker) {
      auto made = std::unique_ptr<DeepStackWorker>(new DeepStackWorker);
      if (made->Start()) worker = std::move(made);
    }
    return worker.get();
  }

  ~DeepStackWorker() {
    {
      const std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_one();
    pthread_join(m_thread, nullptr);
  }
  DeepStackWorker(const DeepStackWorker&) = delete;
  DeepStackWorker& operator=(const DeepStackWorker&) = delete;

  // Runs the conversion on the worker's stack and waits for it; what it
  // throws is thrown here.
  bool Run(const Conversion& conversion, CMlReport& report) {
    std::unique_lock lock(m_mutex);
    m_job = {&conversion, &report, false, nullptr};
    m_wake.notify_one();
    m_wake.wait(lock, [&] { return m_job.conversion == nullptr; });
    if (m_job.failure) std::rethrow_exception(std::exchange(m_job.failure, nullptr));
    return m_job.result;
  }

 private:
  struct Job {
    const Conversion* conversion = nullptr;  // null when none is waiting
    CMlReport* report = nullptr;
    bool result = false;
    std::exception_ptr failure;
  };

  DeepStackWorker() = default;

  bool Start() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const bool started = pthread_attr_setstacksize(&attributes, kDeepStack) == 0 &&
                         pthread_create(&m_thread, &attributes, &DeepStackWorker::Serve, this) == 0;
    pthread_attr_destroy(&attributes);
    return started;
  }

  static void* Serve(void* self) {
    auto& worker = *static_cast<DeepStackWorker*>(self);
    std::unique_lock lock(worker.m_mutex);
    for (;;) {
      worker.m_wake.wait(lock, [&] { return worker.m_stop || worker.m_job.conversion != nullptr; });
      if (worker.m_job.conversion == nullptr) return nullptr;
      Job& job = worker.m_job;
      lock.unlock();
      try {
        job.result = RunInArena(*job.conversion, *job.report);
      } catch (...) {
        job.failure = std::current_exception();
      }
      lock.lock();
      job.conversion = nullptr;
      worker.m_wake.notify_one();
    }
  }

  const pid_t m_owner = getpid();
  pthread_t m_thread{};
  std::mutex m_mutex;
  std::condition_variable m_wake;  // a job waiting, the job done, or the stop
  Job m_job;
  bool m_stop = false;
};

// Runs the conversion, on the deep-stack worker when the text needs one;
// the report of the run that finished is the call's.
bool Convert(const Conversion& conversion) {
  {
    CMlReport report;
    const MlShallowStack shallow(kShallowNesting);
    const bool converted = RunInArena(conversion, report);
    if (!shallow.DeepStackWanted()) return Finish(std::move(report), converted);
  }
  DeepStackWorker* worker = DeepStackWorker::OfThisThread();
  if (!worker) {
    CMlReport failed;
    failed.error.SetError(1, "a thread for a deep document");
    return Finish(std::move(failed), false);
  }
  CMlReport report;
  const bool converted = worker->Run(conversion, report);
  return Finish(std::move(report), converted);
}

// A writer's conversion: the KVF text read, then put out; its report handed
// on.
template <class Writer, class Output>
bool Write(Writer& writer, const std::string& kvf, CMlReport& report, Output output) {
  const MlStyleEra keptStyles;
  const bool written = writer.ReadKvf(kvf) && output(writer);
  report = std::move(writer.Report());
  return written;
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
  return Convert([&](CMlReport& report) {
    CMlKvfAsciiMath writer(params);
    return Write(writer, kvf, report, [&](CMlKvfAsciiMath& w) {
      std::string text;
      if (!(w.*output)(text)) return false;
      out = SingleBlanks(text);
      return true;
    });
  });
}

}  // namespace

bool ExportToMathML(const std::string& kvf, MlTextSink& out, const st_export_param& params,
                    const std::string& comment, const std::string& kvfAnnotation, const std::string& texAnnotation,
                    const CMlPageScript& script) {
  return Convert([&](CMlReport& report) {
    CMlKvf writer(params, comment, kvfAnnotation, texAnnotation, script);
    return Write(writer, kvf, report, [&](CMlKvf& w) { return w.OutputMathML(out); });
  });
}

bool ExportToMathML(const std::string& kvf, std::string& out, const st_export_param& params,
                    const std::string& comment, const std::string& kvfAnnotation, const std::string& texAnnotation,
                    const CMlPageScript& script) {
  MlStringSink text;
  if (!ExportToMathML(kvf, text, params, comment, kvfAnnotation, texAnnotation, script)) return false;
  out = std::move(text.Text());
  return true;
}

bool ExportToLatex(const std::string& kvf, std::string& out, const st_export_param_ltx& params,
                   const std::string& translator, const std::string& kvfData, const std::string& texText) {
  return Convert([&](CMlReport& report) {
    st_export_param_ltx copy = params;
    if (copy.nMode == 4) copy.nMode = 0;
    CMlKvfLtx writer(copy, translator, kvfData, texText);
    return Write(writer, kvf, report, [&](CMlKvfLtx& w) { return w.OutputLatex(out, params.nMode); });
  });
}

bool ExportToAsciiMath(const std::string& kvf, std::string& out, const st_export_param_asciimath& params) {
  return ExportAsText(kvf, out, params, &CMlKvfAsciiMath::OutputAsciiMath);
}

bool ExportToWolframAlpha(const std::string& kvf, std::string& out, const st_export_param_asciimath& params) {
  return ExportAsText(kvf, out, params, &CMlKvfAsciiMath::OutputWolframAlpha);
}

bool ExportToMathSpeech(const std::string& kvf, std::string& out, const st_export_param_mathspeech& params) {
  return Convert([&](CMlReport& report) {
    CMlKvfMathSpeech writer(params);
    return Write(writer, kvf, report, [&](CMlKvfMathSpeech& w) { return w.OutputMathSpeech(out); });
  });
}

namespace {

// An importer made for one text (of the arguments given): read, then
// written as KVF text into out, which a failure leaves untouched. Without
// memory the error is 1 with the entry's name; a failure that recorded no
// error of its own is error noReasonError (when not 0) with the entry's name,
// so that a failure always says why.
template <class Reader, class Read, class... Arguments>
bool ImportWith(const char* entry, int noReasonError, std::string& out, Read read, const Arguments&... arguments) {
  const mlnodes::ConversionArena arena;  // outlives the reader and its tree
  std::optional<Reader> reader;
  CMlReport report;
  bool converted = false;
  try {
    const MlStyleEra keptStyles;
    reader.emplace(arguments...);
    std::string kvf;
    converted = read(*reader) && reader->OutputKvf(kvf);
    if (converted) out = std::move(kvf);
  } catch (const std::bad_alloc&) {
    if (reader) report = std::move(reader->Report());
    report.error.SetError(1, entry);
    return Finish(std::move(report), false);
  }
  report = std::move(reader->Report());
  if (!converted && report.error.m_iCode == 0 && noReasonError != 0) report.error.SetError(noReasonError, entry);
  return Finish(std::move(report), converted);
}

// Printable ASCII, TAB, LF and CR, and any other character in well-formed
// UTF-8: AsciiMath passes a character it has no name for as itself.
bool IsAsciiMathText(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x80) {
      if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
      ++at;
      continue;
    }
    uint32_t code = 0;
    if (!MlDecodeUtf8(text, at, code)) return false;
  }
  return true;
}

// A backquote from the position on that is no half of a doubled one: "``"
// is LaTeX's opening quotation mark ("\text{``a'' b}"), no math between.
std::size_t SingleBackquote(const std::string& text, std::size_t from) {
  for (std::size_t at = text.find('`', from); at != std::string::npos; at = text.find('`', at)) {
    if (at + 1 >= text.size() || text[at + 1] != '`') return at;
    at += 2;
  }
  return std::string::npos;
}

// AsciiMath's marks: its "amath" blocks, or backquotes around math near the
// start of a text that has no dollar.
bool LooksLikeAsciiMath(const std::string& text) {
  if (text.find("amath") != std::string::npos) return true;
  if (text.find('$') != std::string::npos) return false;
  const std::size_t quote = SingleBackquote(text, 0);
  return quote < 100 && SingleBackquote(text, quote + 1) != std::string::npos;
}

}  // namespace

const CMlReport& MlLastReport() { return LastReport(); }

void MlForgetLastReport() { LastReport() = CMlReport(); }

bool ImportFromMathML(const std::string& text, std::string& out, const st_import_param& params,
                      const std::string& language) {
  return ImportWith<CMlMathML>(
      "ImportFromMathML", 5, out, [&](CMlMathML& reader) { return reader.ReadMathML(text); }, params, language);
}

bool ImportFromLatex(const std::string& text, std::string& out, const st_import_param& params, bool& more,
                     std::string& rest, const std::string& language) {
  return ImportWith<CMlLatex>(
      "ImportFromLatex", 0, out, [&](CMlLatex& reader) { return reader.ReadLatex(text, more, rest); }, params,
      language);
}

bool ImportFromLatexDisplay(const std::string& piece, std::string& out, const st_import_param& params,
                            const std::string& language) {
  return ImportWith<CMlLatex>(
      "ImportFromLatexDisplay", 0, out, [&](CMlLatex& reader) { return reader.ReadDisplayDollars(piece); }, params,
      language);
}

bool GetNumOfMathInLatex(const std::string& text, const st_import_param&, unsigned short& count, bool retry) {
  CMlReport report;
  bool counted = false;
  try {
    counted = CMlLatex::GetNumOfMath(text, count, retry, report.error);
  } catch (const std::bad_alloc&) {  // the retry's copy of the text
    report.error.SetError(1, "GetNumOfMathInLatex");
  }
  return Finish(std::move(report), counted);
}

bool IsLatexString(const std::string& text) {
  if (LooksLikeAsciiMath(text)) return false;
  // One piece settles it: the count stops there.
  CMlReport report;
  const bool piece = CMlLatex::CountMath(text, 1, false, report.error) > 0;
  Finish(std::move(report), piece);
  if (piece) return true;
  const std::size_t backslash = text.find('\\');
  if (backslash == std::string::npos) return false;
  // A control word or symbol (\alpha, \{); a backslash before a blank or a
  // digit is taken for prose.
  const char next = backslash + 1 < text.size() ? text[backslash + 1] : '\0';
  return next != ' ' && !(next >= '0' && next <= '9');
}

bool ImportFromAsciiMath(const std::string& text, std::string& out, const st_import_param& params) {
  // A refusal says why, so that the alert of a failed opening does too.
  if (text.empty() || !IsAsciiMathText(text)) {
    CMlReport refused;
    refused.error.SetError(17, "ImportFromAsciiMath");
    return Finish(std::move(refused), false);
  }
  return ImportWith<CMlAsciiMath>(
      "ImportFromAsciiMath", 0, out, [&](CMlAsciiMath& reader) { return reader.ReadAsciiMath(text); }, params);
}

bool ImportFromMathSpeech(const std::string& text, std::string& out, const st_import_param& params) {
  return ImportWith<CMlMathSpeech>(
      "ImportFromMathSpeech", 0, out, [&](CMlMathSpeech& reader) { return reader.ReadMathSpeech(text); }, params);
}

bool ImportFromMathType(const char* data, int length, std::string& out, const st_import_param& params,
                        const std::string& language) {
  return ImportWith<CMlMathType>(
      "ImportFromMathType", 15, out, [&](CMlMathType& reader) { return reader.ReadMathType(data, length); }, params,
      language);
}
