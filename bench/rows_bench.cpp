// One row of many letters, at 10,000, 100,000 and 1,000,000 letters, all one
// word (the capital-words switch on, so that every letter asks how its word
// begins):
//   read   the row as one-letter runs ("\C(x)" each: the writer cuts a run
//          wherever the style changes), by the model's KVF reader as opening
//          a document reads it (the median of three reads);
//   paste  the same text through the editor's Paste into an empty equation
//          shown in a view, its layout and drawing included (the median of
//          three);
//   type   keys through the key handler at the end of a row of that many
//          letters, each laid out and drawn as the window runs a key, after
//          the key that starts the typing run (whose links are printed
//          apart: it walks back over the word once).
// Each prints its time a letter (a key), the links the word-case rule walked
// a letter (a key), and each size's time a letter over the smallest size's
// (linear: within 2x). A text past the reader's node budget is refused, and
// said so. Then rows of 1 and 10 MB of one-letter runs opened through the
// program's own route (`dezodavov --export kvf`), a process each: its CPU
// seconds against 2 s, stopped after 300 s. Run from a Release build.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ViewScene.h"
#include "editor/clipboard/EqClipboard.h"
#include "editor/typing/EqKeyEntry.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "platform/events/Events.h"
#include "platform/scrap/Scrap.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kSizes[] = {10000, 100000, 1000000};
constexpr int kKeys = 50;    // typed at the end of each row
constexpr int kRepeats = 3;  // reads and pastes of each row, the median kept
constexpr double kProgramGoalSeconds = 2.0, kProgramStopSeconds = 300.0;

// A document whose one row is `letters` one-letter runs.
std::string RowOfRuns(size_t letters) {
  std::string kvf = "\\SETTING{\\NOUCVAR(1)}\\CONTENT{\\B{";
  kvf.reserve(kvf.size() + 5 * letters + 2);
  for (size_t i = 0; i < letters; ++i) kvf += "\\C(x)";
  return kvf + "}}";
}

struct Cost {
  double seconds = 0;
  long links = 0;
  bool refused = false;
};

template <typename Run>
Cost Measure(Run&& run) {
  const long links = CEqWordCase::links_walked();
  const auto start = std::chrono::steady_clock::now();
  const bool done = run();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {seconds, CEqWordCase::links_walked() - links, !done};
}

// The median of kRepeats runs of measure() by time.
template <typename Run>
Cost Median(Run&& measure) {
  std::vector<Cost> costs;
  for (int i = 0; i < kRepeats; ++i) costs.push_back(measure());
  std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.seconds < b.seconds; });
  return costs[costs.size() / 2];
}

Cost Read(const std::string& kvf) {
  CEqEdit doc;
  CEq* tree = nullptr;
  const Cost cost = Measure([&] { return (tree = eq_load(doc, kvf.c_str(), EQSIZE_FULL)) != nullptr; });
  eq_dispose_all(tree);
  return cost;
}

Cost Paste(const std::string& kvf) {
  benchscene::ViewScene scene("\\SETTING{\\NOUCVAR(1)}\\CONTENT{\\B{}}");
  ClearCurrentScrap();
  ScrapRef scrap = nullptr;
  GetCurrentScrap(&scrap);
  PutScrapFlavor(scrap, edclip::kFlavorKVFM, 0, Size(kvf.size()), kvf.data());
  return Measure([&] { return scene.view->RunCommand([](CEqEdit& e) { return e.EPaste(); }) != 0; });
}

// kKeys keys typed at the end of a row of `letters` letters (made whole: a
// row past the reader's budget cannot be read), after the key that starts
// the typing run: the run's first key walks back over the whole word once.
Cost Type(size_t letters, long& first_key_links) {
  benchscene::ViewScene scene(0);
  CEqEdit& edit = scene.Editor();
  CEq* row = eqtest::Box();
  eqtest::Text(row, std::string(letters, 'x').c_str());
  edit.SetContent(row, 1);
  edit.m_no_uc_variable = 1;
  edit.m_offscreen_valid = 0;
  scene.view->Drawer().eq_draw_equation(1);
  edit.m_Caret.box = edit.m_root;
  edit.m_Caret.node = eqtest::Child(edit.m_root, int(letters) - 1);
  // As the window runs a key: the handler inside the view's command.
  const auto key = [&] {
    scene.view->RunCommand([](CEqEdit& e) {
      EventRecord x{};
      x.what = keyDown;
      x.message = (UInt32(0x07) << 8) | 'x';  // the X key
      ed_do_key(e, &x);
      return UInt8(1);
    });
  };
  const auto keys = [&](int count) {
    return Measure([&] {
      for (int i = 0; i < count; ++i) key();
      return true;
    });
  };
  first_key_links = keys(1).links;
  return keys(kKeys);
}

void Print(const char* what, const char* unit, const std::vector<Cost>& costs, bool per_key) {
  std::printf("%s\n  %9s %14s %16s %12s\n", what, "letters", (std::string("ns a ") + unit).c_str(),
              (std::string("links a ") + unit).c_str(), "x smallest");
  double smallest = 0;
  for (size_t i = 0; i < costs.size(); ++i) {
    const double count = per_key ? double(kKeys) : double(kSizes[i]);
    const double each = costs[i].seconds / count;
    if (costs[i].refused) {
      std::printf("  %9zu %14.1f %16s %12s  refused\n", kSizes[i], each * 1e9, "", "");
      continue;
    }
    if (smallest == 0) smallest = each;
    std::printf("  %9zu %14.1f %16.2f %12.2f\n", kSizes[i], each * 1e9, double(costs[i].links) / count,
                each / smallest);
  }
}

struct ProgramCost {
  double cpuSeconds = 0;
  int status = -1;
};

// The program's export of input, stopped after kProgramStopSeconds.
ProgramCost Open(const fs::path& input, const fs::path& output) {
  const pid_t pid =
      dztest::StartQuietly({DZ_PROGRAM_PATH, "--export", "kvf", "-o", output.string(), input.string()}, true);
  if (pid <= 0) return {};
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, WNOHANG, &usage) == pid)
      return {double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kProgramStopSeconds))
      kill(pid, SIGKILL);
    usleep(5000);
  }
}

void OpenRows() {
  const fs::path folder = fs::temp_directory_path() / ("dz_rows_" + std::to_string(getpid()));
  fs::create_directories(folder / "config");
  setenv("HOME", folder.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  std::printf("rows of one-letter runs through `dezodavov --export kvf`\n  %-34s %9s %8s %6s\n", "input", "bytes",
              "CPU s", "exit");
  for (const size_t megabytes : {1, 10}) {
    const fs::path file = folder / "row.kvf";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << RowOfRuns(megabytes * 1000000 / 5);
    const ProgramCost cost = Open(file, folder / "out.kvf");
    const std::string what = std::to_string(megabytes) + " MB of one-letter runs in one row";
    std::printf("  %-34s %9ju %8.2f %6d%s\n", what.c_str(), std::uintmax_t(fs::file_size(file)), cost.cpuSeconds,
                cost.status, cost.cpuSeconds > kProgramGoalSeconds || cost.status < 0 ? "  over" : "");
  }
  fs::remove_all(folder);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as soon as it is written
  eqtest::UseFactoryDocumentState();
  std::vector<Cost> read, paste, type;
  std::vector<long> first_key_links;
  for (const size_t letters : kSizes) {
    const std::string kvf = RowOfRuns(letters);
    read.push_back(Median([&] { return Read(kvf); }));
    paste.push_back(Median([&] { return Paste(kvf); }));
    type.push_back(Type(letters, first_key_links.emplace_back()));
  }
  Print("read: a row of one-letter runs, by the model's reader", "letter", read, false);
  Print("paste: the same text into an empty equation, laid out and drawn", "letter", paste, false);
  Print("type: keys at the end of a row, each laid out and drawn", "key", type, true);
  std::printf("  links of the key that starts the typing run:");
  for (const long links : first_key_links) std::printf(" %ld", links);
  std::printf("\n");
  OpenRows();
  return 0;
}
