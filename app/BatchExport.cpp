#include "app/BatchExport.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/CEqApp.h"
#include "app/CommandLine.h"
#include "app/document/CEqDocument.h"
#include "exchange/KVFile.h"
#include "exchange/TextExports.h"
#include "export/eps/EPSToPDF.h"
#include "export/eps/EpsWriter.h"
#include "model/kvf/KvfState.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/base/WalkHops.h"
#include "platform/folders/Folders.h"
#include "platform/process/BatchSlots.h"
#include "platform/text/TextEncoding.h"
#include "preferences/CEqPref.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kPdfType = FourCC("PDF ");

constexpr ExportTypeName kExportTypes[] = {
    {"kvf", FourCC("KVFF"), 0, ".kvf"},      {"eps", FourCC("EPSF"), 2, ".eps"},
    {"eps-gray", FourCC("EPSF"), 1, ".eps"}, {"pdf", kPdfType, 0, ".pdf"},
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

// An alert's text: its message, and a standard alert's (one of no resource
// of its own) detail after it.
std::string TextOf(const ShownAlert& alert) {
  std::string text = alert.params[0];
  if (alert.alertID == 0 && !alert.params[1].empty()) text += " " + alert.params[1];
  return MacRomanToUtf8(text);
}

// The messages of one step (opening, saving), in the order they came: the
// alerts' texts, then the engine's warnings. Starts the next step afresh.
std::vector<std::string> TakeMessages() {
  std::vector<std::string> messages;
  for (const ShownAlert& alert : AlertsShown())
    if (!alert.params[0].empty() && alert.params[0] != "...") messages.push_back(TextOf(alert));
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
std::optional<Outcome> ExportTextWithoutDocument(KVFile&& input, const std::string& in, const fs::path& to,
                                                 OSType type) {
  const std::optional<std::string> text = CEqDocument::EquationKVFText(std::move(input));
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
  // A new file needs no look at its name first; a target the write cannot
  // take is found once the text is made, and the document then says why,
  // as when the write looks first.
  KVFile output{FSRef{to}};
  const bool written =
      CEqDocument::WriteData(output, maker, FourCC("TEXT"), kDezodavovCreator, LookAtTarget::kWhenLinking);
  std::vector<std::string> saving = TakeMessages();
  if (output.LastWriteMadeInVain()) return std::nullopt;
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
    KVFile input = bytes ? KVFile(FSSpec{in}, std::move(*bytes)) : KVFile(FSSpec{in});
    return ExportTextWithoutDocument(std::move(input), in, to, type);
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

// ---- The batch, on every processor ----

// Where the inputs go: into OUT itself, or each into the folder OUT under
// its name's stem with the type's extension. Made when exported: the batch
// holds no name but the inputs' own.
struct Targets {
  fs::path out;
  bool intoFolder;
  const char* extension;

  // The file name's stem, as std::filesystem takes it: up to its last dot,
  // unless that is its first character (or the name is "." or "..").
  static std::string_view StemOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    return name == ".." || dot == 0 || dot == std::string_view::npos ? name : name.substr(0, dot);
  }
  // Two inputs have one target exactly when their keys are equal (OUT and
  // the extension are the same for all: the names' stems decide).
  std::string_view KeyOf(std::string_view in) const {
    return intoFolder ? StemOf(in.substr(in.rfind('/') + 1)) : std::string_view();
  }
  // As out / name gives it (a separator only after a file name), without
  // splitting either into components for every input.
  std::string Of(std::string_view in) const {
    if (!intoFolder) return out.native();
    std::string target = out.native();
    if (!target.empty() && target.back() != '/') target += '/';
    return target.append(KeyOf(in)).append(extension);
  }
};

struct ExportJob {
  const std::string& in;
  // The earlier input exported to the same name (another folder's file of
  // the same name, or the same file again): this one would replace its file.
  const std::string* nameTakenBy = nullptr;
};

struct Batch {
  const BatchSlot& slot;
  size_t processors;  // this process may use
  CEqApp& app;
  OSType type;
  Targets targets;
  std::vector<ExportJob> jobs;
};

// The later of two inputs of one name is not exported: its file would
// replace the earlier one's, and nothing would say so.
Outcome RefuseTakenName(const Batch& batch, const ExportJob& job) {
  Say(job.in, "not saved as " + batch.targets.Of(job.in) + ": " + *job.nameTakenBy + " is exported to that name");
  return Outcome::kFailed;
}

Outcome Export(const Batch& batch, const ExportJob& job) {
  if (job.nameTakenBy) return RefuseTakenName(batch, job);
  return ExportOne(batch.app, job.in, batch.targets.Of(job.in), batch.type);
}

Outcome ExportRange(const Batch& batch, size_t begin, size_t end) {
  Outcome worst = Outcome::kWhole;
  for (size_t i = begin; i < end; ++i) {
    // Its converter starts while the document is read and laid out.
    if (batch.type == kPdfType) StartPdfConverterAhead();
    worst = std::max(worst, Export(batch, batch.jobs[i]));
  }
  return worst;
}

// A worker is worth its start from this many inputs on: its first writes
// copy the pages it shares with this process, some 700 of them, and its
// fork copies this process's page tables.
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

// Fewer inputs than two workers are worth are exported in this process,
// whatever the batch's share of the processors.
bool ExportsInThisProcess(size_t inputs) { return inputs / kInputsPerWorker < 2; }

// The workers the batch may have now: its share of the processors among
// the batches running at once, as far as the inputs `left` are worth it.
size_t WorkersWanted(const Batch& batch, size_t left) {
  return std::min(batch.slot.ShareOf(batch.processors), left / kInputsPerWorker);
}

// Two inputs of one name never both write (the later is refused), so the
// workers never write one file twice. A batch whose share is one processor
// exports in its own process.
size_t WorkerCount(const Batch& batch) {
  const size_t wanted = WorkersWanted(batch, batch.jobs.size());
  return wanted < 2 || !RunsOneThread() ? 1 : wanted;
}

// The workers take the inputs a claim at a time, in order, from a queue
// they share, so that none, given slower inputs than the others, ends long
// after them: few inputs a claim, for the last claims to end together, and
// enough that taking one costs nothing beside exporting them.
constexpr size_t kInputsPerClaim = 8;

// What became of a claim, written by the worker that took it; the first
// process reads it once that worker has ended. Atomic, so that a worker
// killed at any point leaves each field written before the next one that
// says it is.
struct Claim {
  std::atomic<off_t> saidFrom;     // its messages: the taker's messages from here ...
  std::atomic<off_t> saidTo;       // ... to here, once it is done
  std::atomic<int> worker;         // who took it; -1 while nobody has
  std::atomic<size_t> exported;    // its inputs exported so far, in order
  std::atomic<int> outcome;        // the worst Outcome of its inputs; -1 until they are all done
};

// The queue's head: the next claim to take, and the workers taking claims.
struct QueueHead {
  std::atomic<size_t> next;
  std::atomic<size_t> working;
};

// The queue, in memory every worker shares: its head, then every claim's
// account.
class SharedClaims {
 public:
  SharedClaims(size_t inputs)
      : mInputs(inputs), mCount((inputs + kInputsPerClaim - 1) / kInputsPerClaim),
        mBytes(sizeof(QueueHead) + mCount * sizeof(Claim)),
        mMemory(mmap(nullptr, mBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) {
    if (!Mapped()) return;
    new (mMemory) QueueHead{{0}, {0}};
    for (size_t c = 0; c < mCount; ++c) new (&Claims()[c]) Claim{{0}, {0}, {-1}, {0}, {-1}};
  }
  ~SharedClaims() {
    if (Mapped()) munmap(mMemory, mBytes);
  }
  SharedClaims(const SharedClaims&) = delete;
  SharedClaims& operator=(const SharedClaims&) = delete;

  bool Mapped() const { return mMemory != MAP_FAILED; }
  size_t Count() const { return mCount; }
  // The next claim's number; Count() once every one is taken.
  size_t Take() { return std::min(Head().next.fetch_add(1), mCount); }
  // The inputs of the claims nobody has taken yet.
  size_t Left() const {
    const size_t next = std::min(Head().next.load(), mCount);
    return next == mCount ? 0 : mInputs - Begin(next);
  }
  // Counted by the first process as it starts each worker, and down by a
  // worker that leaves the rest to the others.
  std::atomic<size_t>& Working() { return Head().working; }
  Claim& operator[](size_t claim) { return Claims()[claim]; }
  size_t Begin(size_t claim) const { return claim * kInputsPerClaim; }
  size_t End(size_t claim) const { return std::min(mInputs, Begin(claim) + kInputsPerClaim); }

 private:
  QueueHead& Head() const { return *static_cast<QueueHead*>(mMemory); }
  Claim* Claims() { return reinterpret_cast<Claim*>(static_cast<char*>(mMemory) + sizeof(QueueHead)); }

  size_t mInputs, mCount, mBytes;
  void* mMemory;
};

// Where a worker's messages have come to.
off_t SaidSoFar() { return lseek(STDERR_FILENO, 0, SEEK_CUR); }

// How often a worker looks whether its batch has more workers than its
// share of the processors: batches started since it started share them too.
constexpr auto kShareLookEvery = std::chrono::milliseconds(20);

// Whether this worker leaves the claims left to the batch's other workers:
// one worker for each the batch has beyond its share.
bool LeavesTheRest(const Batch& batch, SharedClaims& claims) {
  const size_t share = batch.slot.ShareOf(batch.processors);
  size_t working = claims.Working().load();
  while (working > share)
    if (claims.Working().compare_exchange_weak(working, working - 1)) return true;
  return false;
}

// A worker's part: claims until none is left, or until the batch has more
// workers than its share; its worst outcome.
Outcome ExportClaims(const Batch& batch, SharedClaims& claims, int worker) {
  Outcome worst = Outcome::kWhole;
  auto nextLook = std::chrono::steady_clock::now() + kShareLookEvery;
  for (size_t c; (c = claims.Take()) < claims.Count();) {
    Claim& claim = claims[c];
    claim.saidFrom = SaidSoFar();
    claim.worker = worker;
    Outcome claimed = Outcome::kWhole;
    for (size_t i = claims.Begin(c); i < claims.End(c); ++i, ++claim.exported)
      claimed = std::max(claimed, Export(batch, batch.jobs[i]));
    std::fflush(stderr);
    claim.saidTo = SaidSoFar();
    claim.outcome = int(claimed);
    worst = std::max(worst, claimed);
    if (std::chrono::steady_clock::now() < nextLook) continue;
    nextLook = std::chrono::steady_clock::now() + kShareLookEvery;
    if (LeavesTheRest(batch, claims)) break;
  }
  return worst;
}

struct Worker {
  pid_t pid = -1;
  int messages = -1;  // what the worker said, each claim's part in turn
  int folders = -1;   // the folders whose syncs its writes left to the batch, each ended by a NUL
  int replacements = -1;  // the files it replaced, for the batch to put in place (said as written)
  bool waited = false;  // its end taken
  bool ended = false;  // by its own _exit, with its folders said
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
  for (const int fd : {worker.messages, worker.folders, worker.replacements})
    if (fd >= 0) close(fd);
}

// A worker's whole part: its claims, then the folders whose syncs its
// writes left to `left` (the batch open on the thread that exported), said
// to the first process, which syncs them and puts the files the worker
// replaced in place; the worker ends with its status.
struct WorkerPart {
  const Batch& batch;
  SharedClaims& claims;
  const Worker& worker;
  int number;
};

[[noreturn]] void DoWorkerPart(const WorkerPart& part, StBatchedFolderSyncs& left) {
  left.HandReplacementsTo(part.worker.replacements);
  const int status = StatusOf(ExportClaims(part.batch, part.claims, part.number));
  WriteFolders(part.worker.folders, left.Folders());
  DropPdfConverterAhead();
  std::fflush(nullptr);
  _exit(status);  // the application, its files and the batch's sync are the first process's
}

void* DoWorkerPartOnThread(void* part) {
  StBatchedFolderSyncs ownBatch;  // never synced here: the process ends first
  DoWorkerPart(*static_cast<const WorkerPart*>(part), ownBatch);
}

// The size of the main thread's stack, as far as it may grow.
size_t MainStackBytes() {
  constexpr size_t kUnlimitedStack = size_t(1) << 30;  // address space only: pages are taken as touched
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimitedStack;
  return std::clamp(size_t(limit.rlim_cur), size_t(PTHREAD_STACK_MIN), kUnlimitedStack);
}

// A worker exports on a thread of its own (with a stack as deep as the main
// thread's), whose allocations come from an arena of its own: fresh memory.
// Its main thread would take the memory the first process freed before the
// fork, and so write to (copy) every page that lies on, walking the long
// free lists the start left: on fresh memory the batch takes a fifth less
// processor time. Where no thread can be made, the main thread exports.
[[noreturn]] void RunWorkerPart(const WorkerPart& part, StBatchedFolderSyncs& syncs) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_t thread;
    void* const argument = const_cast<WorkerPart*>(&part);
    const bool started = pthread_attr_setstacksize(&attributes, MainStackBytes()) == 0 &&
                         pthread_create(&thread, &attributes, DoWorkerPartOnThread, argument) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_join(thread, nullptr);  // never returns: the thread ends the process
  }
  DoWorkerPart(part, syncs);
}

// Starts a worker: a copy of this process, made after the application is
// ready (and before it exported anything), whose error output goes to a
// file in memory. It leaves its syncs to the batch of this process. A
// worker that cannot start leaves the claims to the others, or to this
// process.
Worker StartWorker(const Batch& batch, StBatchedFolderSyncs& syncs, SharedClaims& claims, int number) {
  Worker worker{-1, memfd_create("dezodavov-messages", MFD_CLOEXEC), memfd_create("dezodavov-folders", MFD_CLOEXEC),
                memfd_create("dezodavov-replacements", MFD_CLOEXEC)};
  if (worker.messages < 0 || worker.folders < 0 || worker.replacements < 0) return worker;
  std::fflush(nullptr);
  ++claims.Working();
  worker.pid = fork();
  if (worker.pid == 0) {
    dup2(worker.messages, STDERR_FILENO);
    RunWorkerPart(WorkerPart{batch, claims, worker, number}, syncs);
  }
  if (worker.pid < 0) --claims.Working();
  return worker;
}

// Takes a worker's end, once it has ended (waiting for it when `wait`),
// the folders it left to the batch and the files it replaced (those of a
// worker ended midway too: each was written whole); whether it has ended.
bool FinishWorker(Worker& worker, StBatchedFolderSyncs& syncs, bool wait) {
  if (worker.pid <= 0 || worker.waited) return true;
  int status = -1;
  pid_t waited;
  while ((waited = waitpid(worker.pid, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  if (waited == 0) return false;
  worker.waited = true;
  worker.ended = waited == worker.pid && WIFEXITED(status);
  if (worker.ended) TakeFolders(worker.folders, syncs);
  syncs.TakeReplacementsFrom(worker.replacements);
  return true;
}

// Whether every worker has ended (their ends taken).
bool AllEnded(std::vector<Worker>& workers, StBatchedFolderSyncs& syncs) {
  bool all = true;
  for (Worker& worker : workers) all = FinishWorker(worker, syncs, false) && all;
  return all;
}

// While claims are left and a worker takes them: starts another worker
// whenever the batch's share of the processors has grown (batches beside
// it ended), and puts on the disk what the workers have written so far,
// so that the batch's sync writes only the last of it, where it wrote all
// (0.2-0.4 s for 10,000 files). Once every claim is taken, the workers
// end within a claim.
void TendWorkers(const Batch& batch, SharedClaims& claims, std::vector<Worker>& workers,
                 StBatchedFolderSyncs& syncs) {
  const fs::path target = batch.targets.Of(batch.jobs.front().in);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  bool mayGrow = true;  // until a start fails: no retry every pause
  while (claims.Left() > 0 && !AllEnded(workers, syncs)) {
    if (mayGrow && WorkersWanted(batch, claims.Left()) > claims.Working()) {
      workers.push_back(StartWorker(batch, syncs, claims, int(workers.size())));
      mayGrow = workers.back().pid > 0;
    }
    StBatchedFolderSyncs::WriteOutSoFar(folder);
    usleep(10000);  // a pause, for an idle disk
  }
}

// Says a claim's messages, from what its worker said; what the claim came
// to. A claim nobody took (its workers all ended first) is exported here.
Outcome SayClaim(const Batch& batch, SharedClaims& claims, size_t c, const std::vector<std::string>& said) {
  const Claim& claim = claims[c];
  if (claim.worker < 0) return ExportRange(batch, claims.Begin(c), claims.End(c));
  const std::string& worker = said[size_t(claim.worker)];
  const bool done = claim.outcome >= 0;
  const size_t from = std::min(worker.size(), size_t(claim.saidFrom));
  const size_t to = done ? std::clamp(size_t(claim.saidTo), from, worker.size()) : worker.size();
  std::fwrite(worker.data() + from, 1, to - from, stderr);
  if (done) return Outcome(claim.outcome.load());
  const size_t stopped = claims.Begin(c) + claim.exported;
  Say(batch.jobs[stopped].in, "its export and that of the " + std::to_string(claims.End(c) - stopped - 1) +
                                  " inputs after it ended before it was done");
  return Outcome::kFailed;
}

bool LeftAClaimUnfinished(SharedClaims& claims, int worker) {
  for (size_t c = 0; c < claims.Count(); ++c)
    if (claims[c].worker == worker && claims[c].outcome < 0) return true;
  return false;
}

// A worker ended by a signal after its last claim, before it said where it
// wrote: its files may miss the batch's sync.
Outcome SayFilesMayBeUnsynced() {
  Say("the exported files", "not all written to the disk: a worker ended before it was done");
  return Outcome::kFailed;
}

// Exports every input on the workers and says their messages in the inputs'
// order: what one process would have said.
Outcome RunWorkers(const Batch& batch, size_t count, StBatchedFolderSyncs& syncs) {
  SharedClaims claims(batch.jobs.size());
  if (!claims.Mapped()) return ExportRange(batch, 0, batch.jobs.size());
  // What this process freed stays with its allocator until a large request
  // gathers it: done in each worker, that would write to (and so copy)
  // every page the freed memory is spread over. Gathered once, here.
  malloc_trim(0);
  std::vector<Worker> workers;
  for (size_t k = 0; k < count; ++k) workers.push_back(StartWorker(batch, syncs, claims, int(k)));
  TendWorkers(batch, claims, workers, syncs);
  for (Worker& worker : workers) FinishWorker(worker, syncs, true);
  std::vector<std::string> said;
  for (const Worker& worker : workers) said.push_back(worker.pid > 0 ? ReadAll(worker.messages) : std::string());
  Outcome worst = Outcome::kWhole;
  for (size_t c = 0; c < claims.Count(); ++c) worst = std::max(worst, SayClaim(batch, claims, c, said));
  for (const Worker& worker : workers) {
    CloseWorkerFiles(worker);
    if (worker.pid > 0 && !worker.ended && !LeftAClaimUnfinished(claims, int(&worker - workers.data())))
      worst = std::max(worst, SayFilesMayBeUnsynced());
  }
  return worst;
}

// The outputs the batch's sync left as they were (a replacing file it
// could not put in place): each input is not saved, said as its save would
// say it.
Outcome SayNotReplaced(const Batch& batch, const std::vector<StBatchedFolderSyncs::NotReplaced>& outputs) {
  if (outputs.empty()) return Outcome::kWhole;
  std::unordered_map<std::string, const std::string*> inputOf;
  for (const ExportJob& job : batch.jobs)
    if (!job.nameTakenBy) inputOf.emplace(batch.targets.Of(job.in), &job.in);
  for (const StBatchedFolderSyncs::NotReplaced& output : outputs) {
    CEqDocument::TellCannotSave(std::strerror(output.error));
    const auto input = inputOf.find(output.file.native());
    SayNotSaved(input != inputOf.end() ? *input->second : output.file.string(), output.file, {}, TakeMessages());
  }
  return Outcome::kFailed;
}

// Exports every input, on as many processors as the batch can use, then
// puts the files on the disk with one sync for them all, and those that
// replace old ones in place after it: the batch reports success only once
// they are there.
Outcome RunBatch(const Batch& batch) {
  StBatchedFolderSyncs syncs;
  const size_t count = WorkerCount(batch);
  Outcome worst = count < 2 ? ExportRange(batch, 0, batch.jobs.size()) : RunWorkers(batch, count, syncs);
  const OSErr synced = syncs.Sync();
  const int cause = LastFileErrno();
  worst = std::max(worst, SayNotReplaced(batch, syncs.FilesNotReplaced()));
  if (synced == noErr) return worst;
  Say("the exported files", std::string("not all written to the disk: ") + std::strerror(cause));
  return Outcome::kFailed;
}

// One job an input, the later of two inputs of one target refused.
std::vector<ExportJob> JobsOf(const std::vector<std::string>& inputs, const Targets& targets) {
  std::vector<ExportJob> jobs;
  jobs.reserve(inputs.size());
  std::unordered_map<std::string_view, const std::string*> firstInputOfTarget;
  firstInputOfTarget.reserve(inputs.size());
  for (const std::string& in : inputs) {
    ExportJob& job = jobs.emplace_back(ExportJob{in});
    const auto [first, isFirst] = firstInputOfTarget.emplace(targets.KeyOf(in), &in);
    if (!isFirst) job.nameTakenBy = first->second;
  }
  return jobs;
}

// ---- An output that is one of the inputs ----

// A file as the system knows it, whichever path or link names it.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileIdentityHash {
  size_t operator()(const FileIdentity& f) const { return std::hash<ino_t>()(f.inode) ^ std::hash<dev_t>()(f.device); }
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

// Says each input whose export would replace one of the inputs (its output
// is that file, under any name, through any link); whether there was one.
// Only outputs that exist can be inputs: a batch into a new folder looks at
// no input.
bool SayOutputsThatAreInputs(const std::vector<ExportJob>& jobs, const Targets& targets) {
  std::unordered_map<FileIdentity, size_t, FileIdentityHash> writerOfFile;  // the job that would write it
  for (size_t j = 0; j < jobs.size(); ++j) {
    if (jobs[j].nameTakenBy) continue;  // refused anyway: it writes nothing
    if (const std::optional<FileIdentity> file = IdentityOf(targets.Of(jobs[j].in))) writerOfFile.emplace(*file, j);
  }
  if (writerOfFile.empty()) return false;
  std::vector<std::pair<size_t, const std::string*>> replaced;  // the job, the input its output is
  for (const ExportJob& job : jobs)
    if (const std::optional<FileIdentity> file = IdentityOf(job.in))
      if (const auto writer = writerOfFile.find(*file); writer != writerOfFile.end())
        replaced.emplace_back(writer->second, &job.in);
  std::sort(replaced.begin(), replaced.end());
  for (const auto& [j, input] : replaced)
    Say(jobs[j].in, "not exported: its output " + targets.Of(jobs[j].in) + " is the input " + *input);
  return !replaced.empty();
}

// The end of the run: what the process holds goes with it, unfreed (for a
// large batch, freeing would write once more to each page the workers
// shared, for nothing).
[[noreturn]] void EndRun(int status) {
  DropPdfConverterAhead();
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace

const ExportTypeName* FindExportType(std::string_view name) {
  for (const ExportTypeName& t : kExportTypes)
    if (name == t.name) return &t;
  return nullptr;
}

void RunExport(const CommandLine& line) {
  DZ_WALK_HOP();
  const BatchSlot slot;  // taken before the start, so that batches started together all count
  const ExportTypeName* type = FindExportType(line.exportType);
  if (type == nullptr) {
    Say(line.exportType, "no such export type (kvf, eps, eps-gray, pdf, pict, pict-gray, png, jpeg, gif, tiff, "
                         "svg, tex, mathml, latex, amslatex, wiki, asciimath, speech)");
    EndRun(kUsageExitStatus);
  }
  std::error_code error;
  const bool intoFolder = fs::is_directory(line.output, error);
  if (line.files.size() > 1 && !intoFolder) {
    Say(line.output, "not a folder: several files are exported into a folder");
    EndRun(kUsageExitStatus);
  }
  const Targets targets{line.output, intoFolder, type->extension};
  std::vector<ExportJob> jobs = JobsOf(line.files, targets);
  // A document is never replaced by another form of itself: nothing is
  // exported, not even the inputs that could be.
  if (SayOutputsThatAreInputs(jobs, targets)) EndRun(kUsageExitStatus);
  // Ghostscript starts beside the program's own start; a child waiting
  // when workers fork would be shared by them, so only without workers.
  if (type->type == kPdfType && ExportsInThisProcess(jobs.size())) StartPdfConverterAhead();
  auto* app = new CEqApp(CEqApp::Showing::kNothing);  // ended with the process
  app->KeepPreferencesUnwritten();
  if (!app->Prepare()) EndRun(kExportFailed);
  UseRunSettings();
  // A batch's documents are opened only to be saved once, never edited:
  // nothing to recover, so no recovery file is made and removed for each.
  CEqPref::sAutoRecoveryON = 0;
  if (type->epsMode != 0) ExportEpsf_setEPSMode(type->epsMode);
  const Batch batch{slot, ProcessorCount(), *app, type->type, targets, std::move(jobs)};
  EndRun(StatusOf(RunBatch(batch)));
}
