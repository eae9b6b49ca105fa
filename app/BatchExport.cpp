#include "app/BatchExport.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/CEqApp.h"
#include "app/CommandLine.h"
#include "app/document/CEqDocument.h"
#include "exchange/KVFile.h"
#include "exchange/TextExports.h"
#include "export/eps/EpsWriter.h"
#include "model/kvf/KvfState.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/folders/Folders.h"
#include "platform/text/TextEncoding.h"

namespace {

namespace fs = std::filesystem;

constexpr ExportTypeName kExportTypes[] = {
    {"kvf", FourCC("KVFF"), 0, ".kvf"},      {"eps", FourCC("EPSF"), 2, ".eps"},
    {"eps-gray", FourCC("EPSF"), 1, ".eps"}, {"pdf", FourCC("PDF "), 0, ".pdf"},
    {"pict", FourCC("PICT"), 2, ".pict"},    {"pict-gray", FourCC("PICT"), 1, ".pict"},
    {"png", FourCC("PNGf"), 0, ".png"},      {"jpeg", FourCC("JPEG"), 0, ".jpg"},
    {"gif", FourCC("GIFf"), 0, ".gif"},      {"tiff", FourCC("TIFF"), 0, ".tiff"},
    {"svg", FourCC("svg "), 2, ".svg"},      {"tex", FourCC("TEXT"), 0, ".tex"},
    {"mathml", FourCC("MML "), 0, ".mml"},   {"latex", FourCC("LTeX"), 0, ".tex"},
    {"amslatex", FourCC("AMTX"), 0, ".tex"}, {"wiki", FourCC("WIKI"), 0, ".txt"},
    {"asciimath", FourCC("AMAT"), 0, ".txt"}, {"speech", FourCC("SPCH"), 0, ".mathtxt"},
};

void Say(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "dezodavov: %s: %s\n", what.c_str(), why.c_str());
}

// ---- What the user would have been told ----

// The engine's warnings of the conversions of one step, taken whole rather
// than cut to the length of a notice.
std::vector<std::string> gEngineWarnings;

void TakeEngineWarnings(const std::vector<std::string>& warnings) {
  gEngineWarnings.insert(gEngineWarnings.end(), warnings.begin(), warnings.end());
}

// The messages with repeats taken together: one line each, in the order
// of first appearance, a count after one said more than once.
std::vector<std::string> Collapsed(const std::vector<std::string>& messages) {
  std::vector<std::string> distinct;
  std::vector<int> counts;
  for (const std::string& m : messages) {
    const auto at = std::find(distinct.begin(), distinct.end(), m);
    if (at != distinct.end()) {
      ++counts[size_t(at - distinct.begin())];
      continue;
    }
    distinct.push_back(m);
    counts.push_back(1);
  }
  for (size_t i = 0; i < distinct.size(); ++i)
    if (counts[i] > 1) distinct[i] += " (" + std::to_string(counts[i]) + " times)";
  return distinct;
}

// The messages of one step (opening, saving), in the order they came: the
// alerts' texts, then the engine's warnings. Starts the next step afresh.
std::vector<std::string> TakeMessages() {
  std::vector<std::string> messages;
  for (const ShownAlert& alert : AlertsShown())
    if (!alert.params[0].empty() && alert.params[0] != "...") messages.push_back(MacRomanToUtf8(alert.params[0]));
  messages.insert(messages.end(), gEngineWarnings.begin(), gEngineWarnings.end());
  ResetAlerts();
  gEngineWarnings.clear();
  return Collapsed(messages);
}

std::string Joined(const std::vector<std::string>& messages, const char* none) {
  if (messages.empty()) return none;
  std::string text;
  for (const std::string& m : messages) text += (text.empty() ? "" : " ") + m;
  return text;
}

// An input read whole, once: its bytes, or why it cannot be an input (a
// folder or other non-file, or what the system says of opening or reading
// it). Neither for a file too long for a document: the document says so.
struct Input {
  std::optional<std::string> bytes;
  std::optional<std::string> problem;
};

Input ReadInput(const std::string& path) {
  std::string bytes;
  const OSErr error = ReadWholeFile(path, kMaxDocumentFileBytes, &bytes, FileKinds::kRegularOnly);
  if (error == noErr) return {std::move(bytes), std::nullopt};
  if (error == eofErr) return {};
  const int cause = LastFileErrno();
  return {std::nullopt, cause == 0 ? std::string("not a file") : std::string(std::strerror(cause))};
}

enum class Outcome { kWhole, kWithLosses, kFailed };

// What an exported input lost, said as warnings: the messages of reading it
// and of saving it.
Outcome Exported(const std::string& in, std::vector<std::string> losses, const std::vector<std::string>& saving) {
  losses.insert(losses.end(), saving.begin(), saving.end());
  for (const std::string& loss : Collapsed(losses)) Say(in, "warning: " + loss);
  return losses.empty() ? Outcome::kWhole : Outcome::kWithLosses;
}

void SayNotSaved(const std::string& in, const fs::path& to, const std::vector<std::string>& losses,
                 const std::vector<std::string>& saving) {
  for (const std::string& loss : losses) Say(in, "warning: " + loss);
  Say(in, "not saved as " + to.string() + ": " + Joined(saving, "it could not be exported"));
}

// An equation text type needs no picture of the equation: the KVF text the
// input's route makes (a KVF document's own, or its import of LaTeX, MathML,
// AsciiMath ...) goes to the engine, or the TeX dialect's writer, from an
// editor of its own, with no window made, nothing laid out and nothing
// drawn. Nothing when the route gives no equation as KVF text: a document
// opens the input and says why.
std::optional<Outcome> ExportTextWithoutDocument(const KVFile& input, const std::string& in, const fs::path& to,
                                                 OSType type) {
  const std::optional<std::string> text = CEqDocument::EquationKVFText(input);
  std::vector<std::string> losses = TakeMessages();
  if (!text) return std::nullopt;
  // The text goes to the file as the engine makes it (a long equation's
  // MathML is many times its KVF); the old file stays until it is whole.
  EngineText made = EngineText::kNoEquation;
  bool madeSome = false;
  std::vector<std::string> converting;
  const FileBytesMaker maker{[&](const FileBytesMaker::Taker& take) {
    FileTextSink file(take);
    made = MakeTextExportOfKVF(type, *text, file);
    madeSome = file.TookSome();
    converting = TakeMessages();
    return made == EngineText::kMade && madeSome;
  }};
  KVFile output{FSRef{to}};
  const bool written = CEqDocument::WriteData(output, maker, FourCC("TEXT"), kDezodavovCreator);
  std::vector<std::string> saving = TakeMessages();
  if (made == EngineText::kNoEquation || (made == EngineText::kMade && !madeSome))
    return std::nullopt;  // a document opens it and says why
  if (made == EngineText::kFailed) {
    // The engine said why, or the file did when it stopped the text.
    converting.insert(converting.end(), saving.begin(), saving.end());
    SayNotSaved(in, to, losses, converting);
    return Outcome::kFailed;
  }
  losses.insert(losses.end(), converting.begin(), converting.end());
  if (!written) {
    SayNotSaved(in, to, losses, saving);
    return Outcome::kFailed;
  }
  return Exported(in, std::move(losses), saving);
}

// The input's bytes, when read already, are not read again.
std::optional<Outcome> ExportTextWithoutWindow(std::optional<std::string> bytes, const std::string& in,
                                               const fs::path& to, OSType type) {
  if (!IsTextOfKVFType(type)) return std::nullopt;
  try {
    const KVFile input = bytes ? KVFile(FSSpec{in}, std::move(*bytes)) : KVFile(FSSpec{in});
    return ExportTextWithoutDocument(input, in, to, type);
  } catch (...) {
    TakeMessages();
    return std::nullopt;  // the document tries again and says why
  }
}

// Opens one input and saves it into `to`, saying what came of it.
Outcome ExportOne(CEqApp& app, const std::string& in, const fs::path& to, OSType type) {
  Input input = ReadInput(in);
  if (input.problem) {
    Say(in, *input.problem);
    return Outcome::kFailed;
  }
  TakeMessages();
  if (const std::optional<Outcome> done = ExportTextWithoutWindow(std::move(input.bytes), in, to, type)) return *done;
  FSSpec spec{in};
  CEqDocument* document = nullptr;
  try {
    document = new CEqDocument(&app, &spec);
  } catch (...) {
    TakeMessages();
    Say(in, CurrentExceptionText());
    return Outcome::kFailed;
  }
  // A document made untitled: the file gave no equation (the messages say why).
  const bool opened = document->OpenedFile();
  std::vector<std::string> losses = TakeMessages();
  if (!opened) {
    document->Close();
    Say(in, Joined(losses, "no equation could be read from it"));
    return Outcome::kFailed;
  }
  const bool saved = document->SaveInto(FSRef{to}, type);
  std::vector<std::string> saving = TakeMessages();
  document->Close();
  TakeMessages();
  if (!saved) {
    SayNotSaved(in, to, losses, saving);
    return Outcome::kFailed;
  }
  return Exported(in, std::move(losses), saving);
}

// ---- The run's settings ----

// Reading a text of an older format loses nothing: no notice of it here.
void (*gLiveKvfSettings)(KvfSettings&) = nullptr;

void ReadKvfSettingsQuietly(KvfSettings& settings) {
  if (gLiveKvfSettings != nullptr) gLiveKvfSettings(settings);
  settings.showOlderFormatAlert = 0;
}

std::time_t gSourceDate = 0;

void SourceDate(std::tm& now) { gmtime_r(&gSourceDate, &now); }

// The date of SOURCE_DATE_EPOCH; false when it is not set to a number.
bool ReadSourceDate() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return false;
  long long seconds = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, seconds);
  if (error != std::errc() || at != end || seconds < 0) return false;
  gSourceDate = std::time_t(seconds);
  return true;
}

void UseRunSettings() {
  KvfEnvironment environment = kvf_environment();
  gLiveKvfSettings = environment.read_settings;
  environment.read_settings = ReadKvfSettingsQuietly;
  if (ReadSourceDate()) environment.local_time = SourceDate;
  kvf_set_environment(&environment);
  SetEngineWarningsTaker(TakeEngineWarnings);
}

int StatusOf(Outcome worst) {
  switch (worst) {
    case Outcome::kWhole: return kExportDone;
    case Outcome::kWithLosses: return kExportedWithLosses;
    case Outcome::kFailed: return kExportFailed;
  }
  return kExportFailed;
}

Outcome OutcomeOfStatus(int status) {
  switch (status) {
    case kExportDone: return Outcome::kWhole;
    case kExportedWithLosses: return Outcome::kWithLosses;
    default: return Outcome::kFailed;
  }
}

// ---- The batch, on every processor ----

struct ExportJob {
  std::string in;
  fs::path to;
  // The earlier input exported to the same name (another folder's file of
  // the same name, or the same file again): this one would replace its file.
  std::optional<std::string> nameTakenBy;
};

struct Batch {
  CEqApp& app;
  OSType type;
  std::vector<ExportJob> jobs;
};

// The later of two inputs of one name is not exported: its file would
// replace the earlier one's, and nothing would say so.
Outcome RefuseTakenName(const ExportJob& job) {
  Say(job.in, "not saved as " + job.to.string() + ": " + *job.nameTakenBy + " is exported to that name");
  return Outcome::kFailed;
}

Outcome ExportRange(const Batch& batch, size_t begin, size_t end) {
  Outcome worst = Outcome::kWhole;
  for (size_t i = begin; i < end; ++i) {
    const ExportJob& job = batch.jobs[i];
    const Outcome outcome = job.nameTakenBy ? RefuseTakenName(job) : ExportOne(batch.app, job.in, job.to, batch.type);
    worst = std::max(worst, outcome);
  }
  return worst;
}

// A worker is worth its start from this many inputs on: its first writes
// copy the pages it shares with this process, some 1,200 of them, which
// costs as much processor time as exporting a few hundred inputs.
constexpr size_t kInputsPerWorker = 400;

size_t ProcessorCount() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  return size_t(std::max(1, CPU_COUNT(&allowed)));
}

// A process of one thread forks safely; a library that started threads of
// its own keeps the batch in this process.
bool RunsOneThread() {
  std::error_code error;
  auto tasks = fs::directory_iterator("/proc/self/task", error);
  return !error && std::distance(fs::begin(tasks), fs::end(tasks)) == 1;
}

size_t WorkerCount(const Batch& batch) {
  const size_t wanted = std::min(ProcessorCount(), batch.jobs.size() / kInputsPerWorker);
  if (wanted < 2 || !RunsOneThread()) return 1;
  // Two inputs saved to one file: the later one's stays, as when exported in turn.
  std::set<fs::path> targets;
  for (const ExportJob& job : batch.jobs)
    if (!targets.insert(job.to.lexically_normal()).second) return 1;
  return wanted;
}

struct Worker {
  pid_t pid = -1;
  int messages = -1;  // what the worker said, kept until the workers before it said theirs
  int folders = -1;   // the folders whose syncs its writes left to the batch, each ended by a NUL
  size_t begin = 0, end = 0;
};

void WriteFolders(int fd, const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    const std::string& name = folder.native();
    if (write(fd, name.c_str(), name.size() + 1) != ssize_t(name.size() + 1)) return;
  }
}

// The whole contents of a file in memory a worker wrote.
std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[1 << 14];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) return bytes;
    bytes.append(buffer, size_t(n));
    at += n;
  }
}

void TakeFolders(int fd, StBatchedFolderSyncs& syncs) {
  const std::string names = ReadAll(fd);
  for (size_t at = 0, end; (end = names.find('\0', at)) != std::string::npos; at = end + 1)
    syncs.Take(names.substr(at, end - at));
}

void CloseWorkerFiles(const Worker& worker) {
  for (const int fd : {worker.messages, worker.folders})
    if (fd >= 0) close(fd);
}

// Starts a worker on inputs [begin, end): a copy of this process, made
// after the application is ready, whose error output goes to a file in
// memory. It leaves its syncs to the batch of this process. A worker that
// cannot start leaves the inputs to this process.
Worker StartWorker(const Batch& batch, const StBatchedFolderSyncs& syncs, size_t begin, size_t end) {
  Worker worker{-1, memfd_create("dezodavov-messages", MFD_CLOEXEC), memfd_create("dezodavov-folders", MFD_CLOEXEC),
                begin, end};
  if (worker.messages < 0 || worker.folders < 0) return worker;
  std::fflush(nullptr);
  worker.pid = fork();
  if (worker.pid == 0) {
    dup2(worker.messages, STDERR_FILENO);
    const int status = StatusOf(ExportRange(batch, begin, end));
    WriteFolders(worker.folders, syncs.Folders());
    std::fflush(nullptr);
    _exit(status);  // the application, its files and the batch's sync are the first process's
  }
  return worker;
}

// Waits for a worker, says what it said and takes the folders it left to
// the batch; what it came to.
Outcome FinishWorker(const Batch& batch, Worker& worker, StBatchedFolderSyncs& syncs) {
  int status = -1;
  while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  const std::string said = ReadAll(worker.messages);
  std::fwrite(said.data(), 1, said.size(), stderr);
  TakeFolders(worker.folders, syncs);
  CloseWorkerFiles(worker);
  if (WIFEXITED(status)) return OutcomeOfStatus(WEXITSTATUS(status));
  Say(batch.jobs[worker.begin].in, "its export and that of the " + std::to_string(worker.end - worker.begin - 1) +
                                        " inputs after it ended before it was done");
  return Outcome::kFailed;
}

// Exports every input on the workers, each a consecutive run of them, and
// says their messages in the runs' order: what one process would have said.
Outcome RunWorkers(const Batch& batch, size_t count, StBatchedFolderSyncs& syncs) {
  const size_t total = batch.jobs.size();
  std::vector<Worker> workers;
  for (size_t k = 0; k < count; ++k)
    workers.push_back(StartWorker(batch, syncs, total * k / count, total * (k + 1) / count));
  Outcome worst = Outcome::kWhole;
  for (Worker& worker : workers) {
    if (worker.pid > 0) {
      worst = std::max(worst, FinishWorker(batch, worker, syncs));
    } else {
      CloseWorkerFiles(worker);
      worst = std::max(worst, ExportRange(batch, worker.begin, worker.end));
    }
  }
  return worst;
}

// Exports every input, on as many processors as the batch can use, then
// puts the new files on the disk with one sync for them all: the batch
// reports success only once they are there.
Outcome RunBatch(const Batch& batch) {
  StBatchedFolderSyncs syncs;
  const size_t count = WorkerCount(batch);
  const Outcome worst = count < 2 ? ExportRange(batch, 0, batch.jobs.size()) : RunWorkers(batch, count, syncs);
  if (syncs.Sync() == noErr) return worst;
  Say("the exported files", std::string("not all written to the disk: ") + std::strerror(LastFileErrno()));
  return Outcome::kFailed;
}

}  // namespace

const ExportTypeName* FindExportType(std::string_view name) {
  for (const ExportTypeName& t : kExportTypes)
    if (name == t.name) return &t;
  return nullptr;
}

int RunExport(const CommandLine& line) {
  const ExportTypeName* type = FindExportType(line.exportType);
  if (type == nullptr) {
    Say(line.exportType, "no such export type (kvf, eps, eps-gray, pdf, pict, pict-gray, png, jpeg, gif, tiff, "
                         "svg, tex, mathml, latex, amslatex, wiki, asciimath, speech)");
    return kUsageExitStatus;
  }
  std::error_code error;
  const fs::path out = line.output;
  const bool intoFolder = fs::is_directory(out, error);
  if (line.files.size() > 1 && !intoFolder) {
    Say(line.output, "not a folder: several files are exported into a folder");
    return kUsageExitStatus;
  }
  auto app = std::make_unique<CEqApp>(CEqApp::Showing::kNothing);
  app->KeepPreferencesUnwritten();
  if (!app->Prepare()) return kExportFailed;
  UseRunSettings();
  if (type->epsMode != 0) ExportEpsf_setEPSMode(type->epsMode);
  Batch batch{*app, type->type, {}};
  std::map<fs::path, std::string> firstInputOfName;
  for (const std::string& in : line.files) {
    const fs::path to = intoFolder ? out / fs::path(in).stem().concat(type->extension) : out;
    const auto [first, isFirst] = firstInputOfName.emplace(to, in);
    batch.jobs.push_back({in, to, isFirst ? std::nullopt : std::optional<std::string>(first->second)});
  }
  const Outcome worst = RunBatch(batch);
  SetEngineWarningsTaker(nullptr);
  TakeMessages();
  return StatusOf(worst);
}
