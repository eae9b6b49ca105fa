// Hostile files of a megabyte or less, and KVF texts of unclosed groups of
// 10 and 100 MB (the latter past the 64 MB a document is read from), opened
// through the program's own route (`dezodavov --export kvf`), one process
// each: its CPU seconds and peak resident memory against the goal of 1 s and
// 500 MB. Every input is made here. Run from a Release build; a row over the
// goal is marked.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/sixbit.h"
#include "foundation/zip.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/MtefWriter.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr double kGoalSeconds = 1.0, kStopSeconds = 60.0;
constexpr long kGoalMB = 500;

struct Input {
  std::string what, extension, bytes;
  // For an input of many megabytes, written to the file piece by piece: the
  // program is spawned sharing this process's memory until it starts, so
  // its peak counts this process's peak too.
  std::function<void(std::ostream&)> write = nullptr;
};

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// KVF text of one run of `letters` letters, compressed and packed in the
// web form the program's pictures carry.
std::string PackedLetters(size_t letters) {
  const std::string kvf = "\\SETTING{}\\CONTENT{\\B{\\C(" + std::string(letters, 'x') + ")}}";
  Handle zipped = zip(kvf.data(), UInt32(kvf.size()));
  const SInt32 n = SInt32(GetHandleSize(zipped));
  std::string out(size_t(4 * n + 2) / 3 + 9, '\0');
  out.resize(size_t(make6BitWebData(reinterpret_cast<const unsigned char*>(*zipped), out.data(), n)));
  DisposeHandle(zipped);
  return out;
}

// A KVF text of about bytes bytes: its content, the piece over and over.
std::function<void(std::ostream&)> UnclosedText(std::string piece, size_t bytes) {
  return [piece, bytes](std::ostream& out) {
    out << "\\SETTING{}\\CONTENT{";
    const std::string block = Repeat(piece, 4096);
    for (size_t i = 0; i < bytes / block.size(); ++i) out << block;
  };
}

std::vector<Input> Inputs() {
  const std::string packed = PackedLetters(240000);
  const std::string mathml = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">";
  const std::string mtefChars = mtef::Equation(mtef::Line(Repeat(mtef::Var('x'), (1 << 20) / 5)));
  std::string pdf = "%PDF-1.4\n%%KVFDataBegin\n";
  for (size_t at = 0; at < packed.size(); at += 64) pdf += "%" + packed.substr(at, 64) + "\n";
  pdf += "%%KVFDataEnd\n" + std::string(100, ' ') + "\n%%EOF\n";
  return {
      {"packed KVF of 240,000 letters in a PNG", ".png",
       "\x89PNG\r\n\x1A\n....tEXtDezodavov" + std::string(1, '\0') + packed + std::string(24, '\0') + "IEND"},
      {"packed KVF of 240,000 letters in a PDF", ".pdf", pdf},
      {"packed KVF of 240,000 letters in an SVG", ".svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\"><!--KVFDATA" + packed + "--></svg>"},
      {"KVF, 100,000 nested boxes", ".kvf", hostile::NestedBoxes(100000)},
      {"KVF, 300,000 unclosed boxes", ".kvf", "\\SETTING{}\\CONTENT{" + Repeat("\\B{", 300000)},
      {"KVF, 10 MB of unclosed boxes", ".kvf", "", UnclosedText("\\B{", 10000000)},
      {"KVF, 10 MB of unclosed boxes each with a run", ".kvf", "", UnclosedText("\\B{\\C(x)", 10000000)},
      {"KVF, 100 MB of unclosed boxes", ".kvf", "", UnclosedText("\\B{", 100000000)},
      {"KVF, 1 MB of letters under 2,990 open boxes", ".kvf",
       "\\SETTING{}\\CONTENT{" + Repeat("\\B{", 2990) + "\\T(" + std::string(1000000, 'x') + ")"},
      {"LaTeX, 240,000 letters", ".tex", "\\[" + std::string(240000, 'x') + "\\]"},
      {"LaTeX, 10,000 \\color[RGB]", ".tex", "\\[" + [] {
         std::string s;
         for (int i = 0; i < 10000; ++i)
           s += "{\\color[RGB]{" + std::to_string(i % 256) + "," + std::to_string(i / 256) + ",7}x}";
         return s;
       }() + "\\]"},
      {"LaTeX, \\sqrt{ nested 20,000 times", ".tex", "\\[" + Repeat("\\sqrt{", 20000) + "x" + Repeat("}", 20000) + "\\]"},
      {"TeX dialect, a\\over x100k", ".tex", "$" + Repeat("a\\over ", 100000) + "a$"},
      {"TeX dialect, 200,000 letters", ".tex", "$$B" + std::string(199999, 'a') + "$$"},
      {"TeX dialect, 10,000 nested matrices", ".tex",
       "$$" + Repeat("\\begin{matrix}", 10000) + "x" + Repeat("\\end{matrix}", 10000) + "$$"},
      {"TeX dialect, 100,000 nested braces", ".tex", "$$" + Repeat("{", 100000) + "x" + Repeat("}", 100000) + "$$"},
      {"spoken, 200,000 words", ".mathtxt", Repeat("x plus ", 100000) + "y"},
      {"spoken, \"x to the power of\" x10k", ".mathtxt", Repeat("x to the power of ", 10000) + "y"},
      {"spoken, \"the square root of\" x20k", ".mathtxt", Repeat("the square root of ", 20000) + "x"},
      {"AsciiMath, sqrt x20k", ".amath", Repeat("sqrt ", 20000) + "x"},
      {"AsciiMath, frac x100k", ".amath", Repeat("frac ", 100000) + "x"},
      {"AsciiMath, - x200k", ".amath", Repeat("-", 200000) + "x"},
      {"AsciiMath, hat x100k", ".amath", Repeat("hat ", 100000) + "x"},
      {"AsciiMath, root(2) x50k", ".amath", Repeat("root(2)", 50000) + "x"},
      {"AsciiMath, ( nested 100,000 times", ".amath", Repeat("(", 100000) + "x" + Repeat(")", 100000)},
      {"MathML, 3,000 mathcolors", ".mml", mathml + [] {
         std::string s;
         for (int i = 0; i < 3000; ++i) {
           char colour[8];
           std::snprintf(colour, sizeof colour, "#%06X", i * 4099 % 0xFFFFFF);
           s += std::string("<mi mathcolor=\"") + colour + "\">x</mi>";
         }
         return s;
       }() + "</math>"},
      {"MathML, mfenced of 90,000 children", ".mml", mathml + "<mfenced>" + Repeat("<mi>x</mi>", 90000) + "</mfenced></math>"},
      {"MathML, 200,000 &InvisibleTimes;", ".mml", mathml + "<mrow>" + Repeat("<mo>&InvisibleTimes;</mo>", 200000 / 6) + "</mrow></math>"},
      {"MathML, 150,000 &alpha; (the bundled DTD)", ".mml",
       "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"http://www.w3.org/Math/DTD/mathml2/mathml2.dtd\">" +
           mathml + "<mi>" + Repeat("&alpha;", 150000) + "</mi></math>"},
      {"MathML, 1 MB, 105,000 comments", ".mml", hostile::MathMLWithComments(1 << 20)},
      {"MathML, <mrow> nested 50,000 times", ".mml", mathml + Repeat("<mrow>", 50000) + "<mi>x</mi>" + Repeat("</mrow>", 50000) + "</math>"},
      {"MathType, 1 MB of characters", ".pict", mtefChars + std::string(24, ' ')},
      {"MathType, one character with 20,000 embellishments", ".wmf",
       mtef::AsPlaceableMetafile(mtef::Equation(mtef::Line(mtef::EmbellishedChar(mtef::kVariable, 'x', Repeat(mtef::Embell(2), 20000)))), 1)},
  };
}

struct Cost {
  double cpuSeconds = 0;
  long peakMB = 0;
  int status = -1;  // exit status; -1 when stopped or killed
};

Cost Open(const std::string& program, const fs::path& input, const fs::path& output) {
  const pid_t pid = dztest::StartQuietly({program, "--export", "kvf", "-o", output.string(), input.string()}, true);
  Cost cost;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      cost.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
      cost.peakMB = usage.ru_maxrss / 1024;
      cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return cost;
    }
    if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kStopSeconds)) kill(pid, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  const fs::path folder = fs::temp_directory_path() / ("dz_hostile_open_" + std::to_string(getpid()));
  fs::create_directories(folder / "config");
  setenv("HOME", folder.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  std::printf("%-56s %9s %8s %8s %6s\n", "input", "bytes", "CPU s", "peak MB", "exit");
  for (const Input& input : Inputs()) {
    if (input.what.find(only) == std::string::npos) continue;
    const fs::path file = folder / ("input" + input.extension);
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      if (input.write) {
        input.write(out);
      } else {
        out << input.bytes;
      }
    }
    const size_t bytes = size_t(fs::file_size(file));
    const Cost cost = Open(DZ_PROGRAM_PATH, file, folder / "out.kvf");
    const bool over = cost.cpuSeconds > kGoalSeconds || cost.peakMB > kGoalMB || cost.status < 0;
    std::printf("%-56s %9zu %8.2f %8ld %6d%s\n", input.what.c_str(), bytes, cost.cpuSeconds,
                cost.peakMB, cost.status, over ? "  over" : "");
    std::fflush(stdout);
  }
  fs::remove_all(folder);
  return 0;
}
