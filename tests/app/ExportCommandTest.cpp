// The program's command-line export, run as a program without a display:
// each type that carries the equation opens again as the same equation,
// outside readers accept what it writes, and its exit statuses.
//
// The round trips take every 20th equation fixture (14 of them): all 280
// through seven types take minutes under the sanitizers (the PDF alone runs
// Ghostscript once per file).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/process/BatchSlots.h"
#include "tests/support/ArchitectureWalks.h"
#include "tests/app/LatexFormulas.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A KVF text from its settings on: the information block names the file,
// the window and the time of the save.
std::string EquationPart(const std::string& kvf) {
  const size_t at = kvf.find("\\SETTING");
  return at == std::string::npos ? "(no settings in " + kvf.substr(0, 40) + ")" : kvf.substr(at);
}

// The content section of a KVF text, without its line ends.
std::string ContentOf(const std::string& kvf) {
  std::string content = kvf.substr(std::min(kvf.find("\\CONTENT"), kvf.size()));
  std::erase_if(content, [](char c) { return c == '\r' || c == '\n'; });
  return content;
}

class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    folder = fs::path(DZ_TEST_OUTPUT_DIR) / "export-command" / name;
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    // The settings of a fresh user.
    setenv("XDG_CONFIG_HOME", (folder / "home/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "home/data").c_str(), 1);
    // The batches of other tests running at once leave this one's share.
    fs::create_directories(folder / "home/runtime");
    setenv("XDG_RUNTIME_DIR", (folder / "home/runtime").c_str(), 1);
    dztest::RunProgramsWithoutDisplay();
  }

  // The program's exit status; its error output in *err.
  static int Export(std::vector<std::string> args, std::string* err) {
    args.insert(args.begin(), {DZ_PROGRAM, "--export"});
    return dztest::RunProgram(args, err);
  }

  static std::vector<fs::path> SomeFixtures() {
    std::vector<fs::path> files;
    const std::vector<eqtest::EquationFixture> all = eqtest::ReadEquationIndex();
    for (size_t i = 0; i < all.size(); i += 20) files.push_back(eqtest::EquationFixtureFolder() / all[i].file);
    return files;
  }

  fs::path folder;
};

// ---- The export's walk ----

// An export takes the walk ARCHITECTURE.md describes: the hops it lists run,
// in its order, as the program logs them.
TEST_F(ExportCommand, AnExportTakesTheWalkTheNotesDescribe) {
  const std::vector<dztest::DocumentedWalk> walks = dztest::DocumentedWalks();
  ASSERT_EQ(walks.size(), 2u) << "the key's walk and the export's";
  const fs::path log = folder / "events.log", out = folder / "basel.png";
  std::string err;
  ASSERT_EQ(dztest::RunProgram({"env", "DZ_EVENT_LOG=" + log.string(), DZ_PROGRAM, "--export", "png", "-o",
                                out.string(), (eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf").string()},
                               &err),
            0)
      << err;
  const std::vector<std::string> logged = dztest::LoggedHops(dztest::LogText(log.string()));
  EXPECT_EQ(dztest::FirstHopNotRun(walks[1].hops, logged), "") << "the export ran:\n" << dztest::HopLines(logged);
}

// ---- Round trips ----

struct CarrierType {
  const char* name;
  const char* extension;
  // The outside check of one file, or none.
  std::vector<std::string> check;
};

void PrintTo(const CarrierType& type, std::ostream* out) { *out << type.name; }

class ExportRoundTrip : public ExportCommand, public ::testing::WithParamInterface<CarrierType> {};

// The PDF's own checks: qpdf finds it sound, it ends in one "%%EOF", and
// the equation's block stands before its last "startxref".
void CheckPdf(const fs::path& file) {
  std::string err;
  EXPECT_EQ(dztest::RunProgram({"qpdf", "--check", file.string()}, &err), 0) << err;
  const std::string pdf = ReadAll(file);
  const std::string tail = pdf.substr(pdf.size() - std::min<size_t>(pdf.size(), 1024));
  EXPECT_EQ(tail.find("%%EOF"), tail.rfind("%%EOF"));
  EXPECT_NE(tail.find("%%EOF"), std::string::npos);
  const size_t block = pdf.rfind("\r%%KVFDataEnd\r");
  ASSERT_NE(block, std::string::npos);
  EXPECT_EQ(pdf.find("startxref", block), pdf.rfind("startxref"));
  EXPECT_LT(pdf.find("\r%%KVFDataBegin\r"), block);
}

TEST_P(ExportRoundTrip, EachFixtureOpensAgainAsTheSameEquation) {
  const CarrierType& type = GetParam();
  const std::vector<fs::path> sources = SomeFixtures();
  std::vector<std::string> args = {type.name, "-o", (folder / "out").string()};
  fs::create_directories(folder / "out");
  fs::create_directories(folder / "back");
  for (const fs::path& source : sources) args.push_back(source.string());
  std::string err;
  ASSERT_EQ(Export(args, &err), 0) << err;

  std::vector<std::string> back = {"kvf", "-o", (folder / "back").string()};
  for (const fs::path& source : sources) {
    const fs::path written = folder / "out" / source.stem().concat(type.extension);
    ASSERT_TRUE(fs::is_regular_file(written)) << written;
    back.push_back(written.string());
    if (!type.check.empty()) {
      std::vector<std::string> check = type.check;
      check.push_back(written.string());
      std::string complaint;
      EXPECT_EQ(dztest::RunProgram(check, &complaint), 0) << written << ": " << complaint;
    }
    if (std::string(type.name) == "pdf") CheckPdf(written);
  }
  ASSERT_EQ(Export(back, &err), 0) << err;
  for (const fs::path& source : sources) {
    SCOPED_TRACE(source.filename().string());
    const std::string again = ReadAll(folder / "back" / source.stem().concat(".kvf"));
    EXPECT_EQ(eqtest::FirstDifference(EquationPart(ReadAll(source)), EquationPart(again)), "");
  }
}

// TIFF carries no equation.
INSTANTIATE_TEST_SUITE_P(Types, ExportRoundTrip,
                         ::testing::Values(CarrierType{"kvf", ".kvf", {}},
                                           CarrierType{"eps", ".eps", {}},
                                           CarrierType{"pdf", ".pdf", {}},
                                           CarrierType{"svg", ".svg", {"xmllint", "--noout"}},
                                           CarrierType{"pict", ".pict", {}},
                                           CarrierType{"png", ".png", {"pngcheck", "-q", "-t"}},
                                           CarrierType{"jpeg", ".jpg", {"rdjpgcom"}},
                                           CarrierType{"gif", ".gif", {"gifsicle", "--info"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A LaTeX file exports through the program's LaTeX route, without a
// display (a route that keeps no file was taken for a failure): the
// equation written is the LaTeX reader's, as the converter tool gives it.
TEST_F(ExportCommand, ALatexFileExportsThroughItsRoute) {
  const fs::path tex = folder / "in.tex";
  std::ofstream(tex) << "Some text $\\frac{a}{b}+\\sqrt{x}$ and more.\n";
  const fs::path kvf = folder / "out.kvf", latex = folder / "out.tex";
  std::string err;
  ASSERT_EQ(Export({"kvf", "-o", kvf.string(), tex.string()}, &err), 0) << err;
  ASSERT_EQ(Export({"latex", "-o", latex.string(), kvf.string()}, &err), 0) << err;
  const fs::path converted = folder / "converted.tex";
  ASSERT_EQ(dztest::RunWithFiles({DZ_CONVERT_TOOL, "latex", "latex", tex.string()}, "/dev/null", converted.string()),
            0);
  // The export wraps the formula line in the document and comments its
  // options ask for.
  const std::string formula = ReadAll(converted);
  ASSERT_FALSE(formula.empty());
  EXPECT_NE(ReadAll(latex).find("\n" + formula), std::string::npos) << formula;
}

// The converter tool reads LaTeX as the program does: over the everyday
// formulas in each of their forms (a document on one line), the tool's KVF
// text is the equation the program's export of each .tex file holds.
TEST_F(ExportCommand, TheConverterToolGivesTheProgramsEquationOfEachFormula) {
  const fs::path in = folder / "in", out = folder / "out";
  fs::create_directories(in);
  fs::create_directories(out);
  std::vector<std::string> args = {"kvf", "-o", out.string()};
  std::string lines;
  int row = 0;
  for (const latexforms::Formula& f : latexforms::kFormulas) {
    for (std::string form : {std::string(f.latex), "$$" + std::string(f.latex) + "$$",
                             "\\[" + std::string(f.latex) + "\\]", latexforms::InADocument(f.latex)}) {
      std::replace(form.begin(), form.end(), '\n', ' ');
      const fs::path tex = in / ("f" + std::to_string(++row) + ".tex");
      std::ofstream(tex, std::ios::binary) << form;
      args.push_back(tex.string());
      lines += form + "\n";
    }
  }
  std::string err;
  ASSERT_EQ(Export(args, &err), 0) << err;
  const fs::path table = folder / "table.txt", converted = folder / "converted.kvf";
  std::ofstream(table, std::ios::binary) << lines;
  ASSERT_EQ(dztest::RunWithFiles({DZ_CONVERT_TOOL, "latex", "kvf", "--lines", table.string()}, "/dev/null",
                                 converted.string()),
            0);
  // One KVF text a line of the table (its own lines end in CR).
  std::vector<std::string> tool;
  std::istringstream texts(ReadAll(converted));
  for (std::string text; std::getline(texts, text);) tool.push_back(ContentOf(text));
  ASSERT_EQ(tool.size(), size_t(row));
  for (int i = 1; i <= row; ++i) {
    SCOPED_TRACE(ReadAll(in / ("f" + std::to_string(i) + ".tex")));
    EXPECT_EQ(tool[size_t(i - 1)], ContentOf(ReadAll(out / ("f" + std::to_string(i) + ".kvf"))));
  }
}

// The types that carry no equation, each read by an outside program.
TEST_F(ExportCommand, OutsideReadersAcceptTheOtherTypes) {
  const fs::path source = eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf";
  const struct {
    const char* type;
    std::vector<std::string> check;
    const char* expected;  // in the file
  } cases[] = {
      {"tiff", {"tiffinfo"}, nullptr},
      {"eps-gray", {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage"}, "%%KVFDataBegin"},
      {"pict-gray", {}, "KVCL35##########"},
      {"mathml", {"xmllint", "--noout"}, "<math"},
      {"tex", {}, "$$"},
      {"latex", {}, "\\frac"},
      {"amslatex", {}, "\\frac"},
      {"wiki", {}, "\\frac"},
      {"asciimath", {}, "sum"},
      {"speech", {}, "sum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const fs::path out = folder / (std::string("basel.") + c.type);
    std::string err;
    ASSERT_EQ(Export({c.type, "-o", out.string(), source.string()}, &err), 0) << err;
    EXPECT_EQ(err, "");
    if (!c.check.empty()) {
      std::vector<std::string> check = c.check;
      check.push_back(out.string());
      EXPECT_EQ(dztest::RunProgram(check, &err), 0) << err;
    }
    if (c.expected) { EXPECT_NE(ReadAll(out).find(c.expected), std::string::npos); }
  }
}

// ---- Text inputs ----

// AsciiMath, spoken-text, LaTeX and MathML text files export as the
// equation their reader makes, and the same KVF whatever the locale of the
// run: the readers never look at it.
TEST_F(ExportCommand, MathTextFilesExportTheSameUnderAnyLocale) {
  constexpr char kJapanese[] = "ja_JP.UTF-8";
  if (std::setlocale(LC_ALL, kJapanese) == nullptr)
    GTEST_SKIP() << kJapanese << " is not installed (scripts/install-deps installs locales-all)";
  std::setlocale(LC_ALL, "C");
  const struct {
    const char* name;
    const char* text;
    const char* content;  // a part of the equation
  } inputs[] = {
      // AsciiMath is ASCII only; a spoken-text file skips other bytes.
      {"sum.txt", "sum_(i=1)^n a_i + text(Cafe) <= bb\"x\"", "\\L(450,1)"},
      {"spoken.mathtxt", "fraction a over b end fraction plus caf\xC3\xA9", "\\T(6)"},
      // Kinds whose document is never written back export too.
      {"latex.txt", "where $x \\in A, \xC3\xA9$", "\\S(226)"},
      {"piece.tex", "$\\frac{a}{b}$", "\\T(6)"},
      {"page.mml", "<math><mi>y</mi></math>", "\\C(y)"},
  };
  // One run a locale exports every input into its folder.
  std::vector<std::string> sources;
  for (const auto& input : inputs) {
    sources.push_back((folder / input.name).string());
    std::ofstream(sources.back(), std::ios::binary) << input.text;
  }
  for (const char* locale : {"C", kJapanese}) {
    SCOPED_TRACE(locale);
    setenv("LANG", locale, 1);
    setenv("LC_ALL", locale, 1);
    fs::create_directories(folder / locale);
    std::vector<std::string> args = {"kvf", "-o", (folder / locale).string()};
    args.insert(args.end(), sources.begin(), sources.end());
    std::string err;
    const int status = Export(args, &err);
    unsetenv("LC_ALL");
    unsetenv("LANG");
    ASSERT_EQ(status, 0) << err;
  }
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.name);
    const fs::path kvf = fs::path(input.name).replace_extension(".kvf");
    const std::string first = EquationPart(ReadAll(folder / "C" / kvf));
    EXPECT_NE(first.find(input.content), std::string::npos) << first;
    EXPECT_EQ(EquationPart(ReadAll(folder / kJapanese / kvf)), first);
  }
}

// ---- Exit statuses ----

// The settings and content of a KVF document (the file inspector takes a
// text it knows no other kind of for one).
std::string KvfDocument(const std::string& content) { return "\\SETTING{}\\CONTENT{" + content + "}"; }

std::string Repeated(const std::string& text, size_t times) {
  std::string all;
  for (size_t i = 0; i < times; ++i) all += text;
  return all;
}

// Run as a user: root reads and writes past every permission, so it gives
// up the two capabilities that let it.
std::vector<std::string> AsUser(std::vector<std::string> args) {
  if (geteuid() == 0) args.insert(args.begin(), {"setpriv", "--bounding-set", "-dac_override,-dac_read_search"});
  return args;
}

// Each bad input (or output) alone: the exit status and standard error,
// line for line. A loss exports with status 3 and its warning; a failure
// says why, naming the path, and ends with 1; the inputs after a failure
// are still exported.
TEST_F(ExportCommand, BadInputsGiveTheirStatusAndSayWhy) {
  const fs::path good = eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf";
  const fs::path overBracket = eqtest::EquationFixtureFolder() / "stretchy-17-over-bracket.kvf";
  const fs::path wide = eqtest::EquationFixtureFolder() / "stress-row-2000.kvf";
  const fs::path framed = eqtest::EquationFixtureFolder() / "template-57-framed-or-circled-box.kvf";
  const fs::path noEquation = folder / "noise.png";
  std::ofstream(noEquation, std::ios::binary) << "\x89PNG\r\n\x1A\n" + std::string(200, 'x');
  const fs::path deep = folder / "deep.kvf";
  std::ofstream(deep, std::ios::binary) << KvfDocument("\\B{\\C(a)" + Repeated("\\B{", 3000) +
                                                      std::string(3000, '}') + "}");
  const fs::path unknown = folder / "template-999.kvf";
  std::ofstream(unknown, std::ios::binary) << KvfDocument("\\B{\\C(a)\\T(999){\\B{\\C(b)}}\\C(c)}");
  const fs::path largeMatrix = folder / "matrix-33.kvf";
  std::ofstream(largeMatrix, std::ios::binary) << KvfDocument("\\B{\\T(47,33,33,0,1){\\R(0,1){\\B{\\C(a)}}}}");
  const fs::path locked = folder / "locked.kvf";
  fs::copy_file(good, locked);
  fs::permissions(locked, fs::perms::none);
  const fs::path readOnly = folder / "read-only";
  fs::create_directories(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path sameName = folder / "elsewhere" / good.filename();
  fs::create_directories(sameName.parent_path());
  fs::copy_file(eqtest::EquationFixtureFolder() / "equation-euler-identity.kvf", sameName);
  const fs::path pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path lockedTarget = folder / "locked.mml";
  std::ofstream(lockedTarget) << "kept";
  fs::permissions(lockedTarget, fs::perms::owner_read);
  const fs::path subfolder = folder / "a-folder";
  fs::create_directories(subfolder);
  const fs::path taken = folder / "taken";
  const fs::path folderInPlace = taken / (overBracket.stem().string() + ".tex");
  fs::create_directories(folderInPlace);
  const std::string missing = (folder / "missing.kvf").string();
  const fs::path file = folder / "file.kvf";
  std::ofstream(file) << "x";
  const std::string out = (folder / "out").string();
  fs::create_directories(out);
  const auto png = [&](const fs::path& in) { return (fs::path(out) / in.stem()).string() + ".png"; };
  const std::string kNotRead = ": warning: Not all of the equation could be read: ";

  const struct {
    const char* name;
    std::vector<std::string> args;  // after --export
    int status;
    std::string err;
  } cases[] = {
      {"one file", {"png", "-o", out, good.string()}, 0, ""},
      {"a folder", {"png", "-o", out, subfolder.string()}, 1, subfolder.string() + ": not a file\n"},
      {"a missing file", {"png", "-o", out, missing}, 1, missing + ": No such file or directory\n"},
      {"a pipe as the input", {"mathml", "-o", out, pipe.string()}, 1, pipe.string() + ": not a file\n"},
      {"an unreadable file", {"png", "-o", out, locked.string()}, 1, locked.string() + ": Permission denied\n"},
      {"no equation inside", {"png", "-o", out, noEquation.string()}, 1,
       noEquation.string() +
           ": The document \u201Cnoise.png\u201D could not be opened. No equation could be read from this file.\n"},
      {"3,001 levels", {"png", "-o", out, deep.string()}, 3,
       deep.string() + kNotRead + "objects nested deeper than 3000 levels.\n"},
      {"a matrix larger than the model holds", {"mathml", "-o", out, largeMatrix.string()}, 1,
       largeMatrix.string() + ": Not all of the equation could be read: a matrix of 33 x 33 cells (1 to 32 rows and "
                              "columns). The document \u201Cmatrix-33.kvf\u201D could not be opened. No equation could "
                              "be read from this file.\n"},
      {"template 999", {"png", "-o", out, unknown.string()}, 3,
       unknown.string() + kNotRead + "a template of unknown kind 999.\n"},
      {"an over-bracket to LaTeX", {"latex", "-o", out, overBracket.string()}, 3,
       overBracket.string() +
           ": warning: For better output : LaTeX has no horizontal over bracket: written as \\overbrace  Please use "
           "mathtools.\n"},
      {"a framed box to the TeX dialect", {"tex", "-o", out, framed.string()}, 3,
       framed.string() +
           ": warning: For better output : the TeX dialect has no framed box: written as its content\n"},
      {"a read-only output folder", {"png", "-o", (readOnly / "x.png").string(), good.string()}, 1,
       good.string() + ": not saved as " + (readOnly / "x.png").string() +
           ": The document could not be saved: Permission denied.\n"},
      {"a read-only output file", {"mathml", "-o", lockedTarget.string(), good.string()}, 1,
       good.string() + ": not saved as " + lockedTarget.string() +
           ": The document could not be saved: Permission denied.\n"},
      {"a folder in the text's place, found once the text is made", {"latex", "-o", taken.string(), overBracket.string()},
       1, overBracket.string() + ": not saved as " + folderInPlace.string() +
              ": The document could not be saved: Is a directory.\n"},
      {"two inputs of one name", {"png", "-o", out, good.string(), sameName.string(), good.string()}, 1,
       sameName.string() + ": not saved as " + png(good) + ": " + good.string() + " is exported to that name\n" +
           good.string() + ": not saved as " + png(good) + ": " + good.string() + " is exported to that name\n"},
      {"two inputs of one name, the folder named with its slash", {"png", "-o", out + "/", good.string(), sameName.string()},
       1, sameName.string() + ": not saved as " + png(good) + ": " + good.string() + " is exported to that name\n"},
      {"a pipe as the output", {"png", "-o", pipe.string(), good.string()}, 1,
       good.string() + ": not saved as " + pipe.string() +
           ": The document could not be saved: Operation not supported.\n"},
      {"a picture wider than a picture holds", {"png", "-o", out, wide.string()}, 1,
       wide.string() + ": not saved as " + png(wide) +
           ": The picture would be 50656 x 54 pixels, more than a picture holds (32767 a side). Choose a smaller "
           "scale. The picture of the equation could not be made. The document could not be converted.\n"},
      {"a failure and a loss", {"png", "-o", out, missing, deep.string()}, 1,
       missing + ": No such file or directory\n" + deep.string() + kNotRead + "objects nested deeper than 3000 levels.\n"},
      {"unknown type", {"bmp", "-o", out, good.string()}, 2,
       "bmp: no such export type (kvf, eps, eps-gray, pdf, pict, pict-gray, png, jpeg, gif, tiff, svg, tex, mathml, "
       "latex, amslatex, wiki, asciimath, speech)\n"},
      {"several into a file", {"kvf", "-o", file.string(), good.string(), good.string()}, 2,
       file.string() + ": not a folder: several files are exported into a folder\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {DZ_PROGRAM, "--export"});
    std::string err;
    EXPECT_EQ(dztest::RunProgram(AsUser(args), &err), c.status) << err;
    std::string expected;
    for (size_t at = 0, end; at < c.err.size(); at = end + 1) {
      end = c.err.find('\n', at);
      expected += "dezodavov: " + c.err.substr(at, end - at + 1);
    }
    EXPECT_EQ(err, expected);
  }
  EXPECT_TRUE(fs::is_regular_file(png(good)));
  EXPECT_TRUE(fs::is_regular_file(png(deep))) << "exported, with its loss";
  EXPECT_FALSE(fs::exists(readOnly / "x.png"));
  EXPECT_EQ(ReadAll(lockedTarget), "kept");
  EXPECT_TRUE(fs::is_fifo(pipe));
}

// An input goes into the folder under its name's stem (up to its last dot,
// unless that is its first character) with the type's extension.
TEST_F(ExportCommand, EachInputIsExportedUnderItsNamesStem) {
  const fs::path good = eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf";
  const struct {
    const char* in;
    const char* out;
  } names[] = {
      {"basel.kvf", "basel.mml"}, {"two.dots.kvf", "two.dots.mml"}, {"no-extension", "no-extension.mml"},
      {".kvf", ".kvf.mml"},       {"..kvf", "..mml"},               {"ends-with-a-dot.", "ends-with-a-dot.mml"},
  };
  const fs::path in = folder / "in", out = folder / "out";
  fs::create_directories(in);
  fs::create_directories(out);
  std::vector<std::string> args = {"mathml", "-o", out.string()};
  std::set<std::string> expected;
  for (const auto& name : names) {
    fs::copy_file(good, in / name.in);
    args.push_back((in / name.in).string());
    expected.insert(name.out);
  }
  std::string err;
  EXPECT_EQ(Export(args, &err), 0) << err;
  std::set<std::string> made;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) made.insert(entry.path().filename().string());
  EXPECT_EQ(made, expected);
}

// The file-size limit stops the file part-way, as a full disk would: no
// file, and the reason.
TEST_F(ExportCommand, AWriteThatFailsMidwayIsReported) {
  const fs::path good = eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf";
  const fs::path out = folder / "basel.png";
  std::string err;
  EXPECT_EQ(dztest::RunProgram({"prlimit", "--fsize=2048", DZ_PROGRAM, "--export", "png", "-o", out.string(),
                                good.string()},
                               &err),
            1);
  EXPECT_EQ(err, "dezodavov: " + good.string() + ": not saved as " + out.string() +
                     ": The document could not be saved: File too large.\n");
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "only the home folder";
}

// The largest matrix the model holds, 32 x 32 with a rule in every gap and
// another such matrix in its first cell, exports as every text type and as
// a picture, each in bounded memory.
TEST_F(ExportCommand, TheLargestMatrixExportsAsEveryTextTypeAndAPicture) {
  constexpr int kSide = 32;  // the most rows and columns a KVF text opens
  const auto matrix = [](const std::string& firstCell) {
    std::string text = "\\T(47," + std::to_string(kSide) + "," + std::to_string(kSide) + ",0,1){";
    for (int gap = 0; gap + 1 < kSide; ++gap)
      text += "\\HL(23," + std::to_string(gap) + ",0," + std::to_string(kSide - 1) + ")\\VL(22," +
              std::to_string(gap) + ",0," + std::to_string(kSide - 1) + ")";
    for (int column = 0; column < kSide; ++column) {
      text += "\\R(0,1){";
      for (int row = 0; row < kSide; ++row)
        text += row == 0 && column == 0 ? "\\B{" + firstCell + "}" : "\\B{\\C(x)\\C(2)}";
      text += "}";
    }
    return text + "}";
  };
  const fs::path source = folder / "largest-matrix.kvf";
  std::ofstream(source, std::ios::binary) << KvfDocument("\\B{" + matrix(matrix("\\C(a)")) + "}");
  for (const char* type : {"kvf", "tex", "mathml", "latex", "amslatex", "wiki", "asciimath", "speech", "png"}) {
    SCOPED_TRACE(type);
    const fs::path out = folder / (std::string("out-") + type);
    std::string err;
    const int status = Export({type, "-o", out.string(), source.string()}, &err);
    // 3: written, with what the type cannot show named (rules in AsciiMath).
    EXPECT_TRUE(status == 0 || status == 3) << status << " " << err;
    EXPECT_EQ(err.find("could not"), std::string::npos) << err;
    EXPECT_GT(fs::exists(out) ? fs::file_size(out) : 0, uintmax_t(2 * kSide * kSide));
  }
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  EXPECT_LT(children.ru_maxrss / 1024, 1024) << "MB at the peak of an export";
}

// An existing output is replaced whole: nothing of a longer old file stays,
// and no temporary file is left beside it.
TEST_F(ExportCommand, AnExistingOutputIsReplacedWhole) {
  const fs::path out = folder / "out" / "eq.kvf";
  fs::create_directories(out.parent_path());
  std::ofstream(out) << std::string(100000, 'o');
  const fs::path source = eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf";
  std::string err;
  ASSERT_EQ(Export({"kvf", "-o", out.string(), source.string()}, &err), 0) << err;
  const std::string written = ReadAll(out);
  EXPECT_EQ(written.find('o' + std::string(20, 'o')), std::string::npos);
  EXPECT_EQ(EquationPart(written), EquationPart(ReadAll(source)));
  EXPECT_EQ(std::distance(fs::directory_iterator(out.parent_path()), fs::directory_iterator()), 1);
}

// An output that is one of the inputs, under any name or link, would
// replace the document by another form of it: the whole command is refused
// before anything is written, naming the output and the input.
TEST_F(ExportCommand, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
  const fs::path source = eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf";
  const std::string original = ReadAll(source);
  const fs::path doc = folder / "q.kvf", out = folder / "out";
  const fs::path symlink = folder / "link.png", hardLink = folder / "hard.kvf";
  const fs::path inOut = out / "q.kvf", elsewhere = folder / "elsewhere" / "q.png", other = folder / "other.kvf";
  fs::create_directories(out);
  fs::create_directories(elsewhere.parent_path());
  for (const fs::path& copy : {doc, inOut, elsewhere, other}) fs::copy_file(source, copy);
  fs::create_symlink(doc.filename(), symlink);
  fs::create_hard_link(doc, hardLink);
  const std::string q = doc.string();

  const struct {
    const char* name;
    std::vector<std::string> args;  // after --export
    std::string err;
  } cases[] = {
      {"the input itself", {"latex", "-o", q, q}, q + ": not exported: its output " + q + " is the input " + q},
      {"a link to the input", {"png", "-o", symlink.string(), q},
       q + ": not exported: its output " + symlink.string() + " is the input " + q},
      {"a second name of the input", {"kvf", "-o", hardLink.string(), q},
       q + ": not exported: its output " + hardLink.string() + " is the input " + q},
      {"the input in the output folder", {"kvf", "-o", out.string(), other.string(), inOut.string()},
       inOut.string() + ": not exported: its output " + inOut.string() + " is the input " + inOut.string()},
      {"another input's output", {"kvf", "-o", out.string(), elsewhere.string(), inOut.string()},
       elsewhere.string() + ": not exported: its output " + inOut.string() + " is the input " + inOut.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    EXPECT_EQ(Export(c.args, &err), 2);
    EXPECT_EQ(err, "dezodavov: " + c.err + "\n");
    for (const fs::path& input : {doc, inOut, elsewhere, other}) EXPECT_EQ(ReadAll(input), original) << input;
    EXPECT_TRUE(fs::is_symlink(symlink));
    EXPECT_FALSE(fs::exists(out / "other.kvf")) << "nothing is exported, not even an input that could be";
  }
}

// A batch's documents are saved once and never edited: none of them makes a
// recovery file (nor the folder of them) along the way.
TEST_F(ExportCommand, ABatchsDocumentsMakeNoRecoveryFiles) {
  const fs::path out = folder / "out";
  fs::create_directories(out);
  std::string err;
  ASSERT_EQ(Export({"kvf", "-o", out.string(), (eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf").string(),
                    (eqtest::EquationFixtureFolder() / "equation-euler-identity.kvf").string()},
                   &err),
            0)
      << err;
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder / "home"))
    EXPECT_NE(entry.path().filename(), "AutoRecovery") << entry.path();
}

// The comment a PDF carries records the date SOURCE_DATE_EPOCH gives, as
// the equation text inside it does, so that a build's PDF is reproducible.
TEST_F(ExportCommand, APdfRecordsTheSourceDate) {
  const fs::path out = folder / "eq.pdf";
  const fs::path source = eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf";
  setenv("SOURCE_DATE_EPOCH", "86400", 1);
  std::string err;
  const int status = Export({"pdf", "-o", out.string(), source.string()}, &err);
  unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_EQ(status, 0) << err;
  EXPECT_NE(ReadAll(out).find("%%Creator: Dezodavov Rire Edition Mac v9.77, 1970.1.2 00:00 "), std::string::npos);
}

// ---- Text copied out of a PDF ----

// The characters of a UTF-8 text with their counts, white space left out:
// a reader copies a PDF's text in an order of its own. pdftotext sets an
// accent over its letter as the combining character; it counts as the
// accent.
std::map<std::string, int> Characters(std::string_view utf8) {
  static const std::map<std::string, std::string> kSpacingAccent = {{"\u0302", "\u02C6"}, {"\u0307", "\u02D9"}};
  std::map<std::string, int> characters;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    if (static_cast<unsigned char>(utf8[i]) > 0x20) {
      const std::string c(utf8.substr(i, n));
      const auto spacing = kSpacingAccent.find(c);
      ++characters[spacing == kSpacingAccent.end() ? c : spacing->second];
    }
    i += n;
  }
  return characters;
}

// What one count of characters has more of than the other, as "∬ x1 ".
std::string More(const std::map<std::string, int>& a, const std::map<std::string, int>& b) {
  std::string more;
  for (const auto& [character, count] : a)
    if (const auto it = b.find(character); it == b.end() || it->second < count)
      more += character + " x" + std::to_string(count - (it == b.end() ? 0 : it->second)) + " ";
  return more;
}

// What each equation reads, in reading order, as a person writes it: every
// realistic equation, the integral signs, and letters beyond the Basic
// Multilingual Plane. Strokes that are not a sign (a fraction's bar, the
// line between a matrix's cells) read as nothing; integrals of several
// signs with a ring arrow have no character of their own.
struct CopiedText {
  const char* fixture;
  const char* text;
};
constexpr CopiedText kCopiedTexts[] = {
    {"equation-aligned-derivation", "(a+b)2=(a+b)(a+b) =a2+ab+ba+b2 =a2+2ab+b2"},
    {"equation-augmented-matrix", "[1234 0156 0017]"},
    {"equation-basel-problem", "∑n=1∞ 1n2 = π26"},
    {"equation-binomial-coefficient-sum", "∑k=0n (nk) = 2n"},
    {"equation-binomial-theorem", "(x+y)n = ∑k=0n (nk) xn−k yk"},
    {"equation-cauchy-integral-formula", "f(a) = 12πi ∮γ f(z)z−a dz"},
    {"equation-colors-and-nudges", "(a+b)2=a2+2ab+b2 (expand)"},
    {"equation-commutative-square", "A →f B g↓ ↓h C →k D"},
    {"equation-continued-fraction", "φ=1+ 1 1+ 1 1+ 1 1+⋯"},
    {"equation-derivative-limit", "f′(x) = limh→0 f(x+h)−f(x) h"},
    {"equation-determinant-3x3", "|abc def ghi| = a(ei−fh)−b(di−fg)+c(dh−eg)"},
    {"equation-double-integral", "∬D f(x,y)dA = ∫ab ∫cd f(x,y)dy dx"},
    {"equation-euler-identity", "eiπ+1=0"},
    {"equation-euler-product", "∏p prime 1 1−p−s = ζ(s)"},
    {"equation-floor-and-ceiling", "⌊x⌋+⌈y⌉ ≤ x+y+1"},
    {"equation-fourier-transform", "fˆ(ξ) = ∫−∞∞ f(x)e−2πixξ dx"},
    {"equation-gauss-sum", "1+2+⋯+n ⏞ n terms = n(n+1) 2"},
    {"equation-gaussian-integral", "∫−∞∞ e−x2 dx = √π"},
    {"equation-limit-with-text", "limn→∞, n even an = 0"},
    {"equation-maxwell-equations", "∇⋅E=ρε0 ∇⋅B=0 ∇×E=−∂B∂t ∇×B=μ0(J+ε0∂E∂t)"},
    {"equation-nested-radicals", "3=√1+2√1+3√1+4√1+⋯, 3√2+√5 + 3√2−√5 = 1"},
    {"equation-nuclear-decay", "92238U → 90234Th + 24He"},
    {"equation-piecewise-function", "|x| = {x, if x≥0 −x, if x<0"},
    {"equation-polynomial-division", "x+1 x−1 ⟌ x2−1"},
    {"equation-quadratic-formula", "x = −b±√b2−4ac 2a"},
    {"equation-schroedinger-equation", "iℏ ∂∂t Ψ = [−ℏ22m ∂2∂x2 +V] Ψ"},
    {"equation-set-builder", "S={x∈ℝ | x>0}"},
    {"equation-stirling-approximation", "n! ≈ √2πn (ne)n"},
    {"equation-taylor-series", "f(x) = ∑n=0∞ f(n)(a) n! (x−a)n"},
    {"equation-trigonometric-identity", "sin2θ+cos2θ=1"},
    {"equation-vector-norm", "‖x‖2 = √∑i=1n |xi|2"},
    {"integral-signs", "∫Df ∬Df ∭Df ∮Df ∯Df ∰Df ∲Df ∫∫⟳Df ∫∫∫⟳Df ∳Df ∫∫⟲Df ∫∫∫⟲Df ∬Sg"},
    {"style-33-blackboard-bold-style", "𝔸𝔹𝕒𝕓𝟙𝟚+𝕩"},
    {"style-34-calligraphic-style", "𝒜ℬ𝒶𝒷12+𝓍"},
    {"style-35-fraktur-style", "𝔄𝔅𝔞𝔟12+𝔵"},
};

// The text a reader copies out of the program's PDF of an equation is the
// equation's characters: the signs the program's fonts keep at codes of
// their own, a double integral and a contour integral each as their one
// character, a fence built of pieces once, a sign drawn in strokes, letters
// beyond the Basic Multilingual Plane. One batch makes every PDF.
TEST_F(ExportCommand, TextCopiedOutOfAPdfIsTheEquationsCharacters) {
  for (const char* tool : {"gs", "pdftotext"})
    if (dztest::InstalledProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  std::vector<std::string> args = {"pdf", "-o", (folder / "pdf").string()};
  fs::create_directories(folder / "pdf");
  for (const CopiedText& copied : kCopiedTexts)
    args.push_back((eqtest::EquationFixtureFolder() / (std::string(copied.fixture) + ".kvf")).string());
  std::string err;
  ASSERT_EQ(Export(args, &err), 0) << err;
  for (const CopiedText& copied : kCopiedTexts) {
    const fs::path pdf = folder / "pdf" / (std::string(copied.fixture) + ".pdf");
    std::string text;
    ASSERT_EQ(dztest::RunProgramWithOutput({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"}, &text), 0) << text;
    const std::map<std::string, int> read = Characters(text), meant = Characters(copied.text);
    EXPECT_EQ(More(read, meant), "") << copied.fixture << " reads these beyond \"" << copied.text << "\": " << text;
    EXPECT_EQ(More(meant, read), "") << copied.fixture << " lacks these of \"" << copied.text << "\": " << text;
  }
  // Every realistic equation is listed.
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    const std::string stem = fixture.file.substr(0, fixture.file.size() - 4);
    if (stem.rfind("equation-", 0) != 0) continue;
    EXPECT_TRUE(std::any_of(std::begin(kCopiedTexts), std::end(kCopiedTexts),
                            [&](const CopiedText& copied) { return stem == copied.fixture; }))
        << stem << " has no copied text";
  }
}

// Enough inputs for several workers (a few hundred each): links, each its
// own name, to every seventh fixture in turn.
std::vector<std::string> ManyInputs(const fs::path& folder, size_t count = 850) {
  std::vector<std::string> inputs;
  const std::vector<eqtest::EquationFixture> all = eqtest::ReadEquationIndex();
  fs::create_directories(folder);
  for (size_t i = 0; i < count; ++i) {
    const fs::path link = folder / (std::to_string(i) + ".kvf");
    fs::create_symlink(eqtest::EquationFixtureFolder() / all[(7 * i) % all.size()].file, link);
    inputs.push_back(link.string());
  }
  return inputs;
}

// A batch runs on every processor it may use, and says and writes what one
// process says and writes: the same files byte for byte, its messages in the
// inputs' order, the worst input's status.
TEST_F(ExportCommand, ABatchOnEveryProcessorGivesWhatOneProcessGives) {
  const fs::path unknown = folder / "template-999.kvf";
  std::ofstream(unknown, std::ios::binary) << KvfDocument("\\B{\\C(a)\\T(999){\\B{\\C(b)}}\\C(c)}");
  const fs::path noEquation = folder / "noise.png";
  std::ofstream(noEquation, std::ios::binary) << "\x89PNG\r\n\x1A\n" + std::string(200, 'x');
  std::vector<std::string> inputs = ManyInputs(folder / "in");
  // Bad inputs near both ends, so that they fall to different workers.
  inputs.insert(inputs.begin() + 2, (folder / "missing.kvf").string());
  inputs.insert(inputs.begin() + 5, unknown.string());
  inputs.insert(inputs.end() - 3, noEquation.string());

  // SOURCE_DATE_EPOCH: the files record one date, whenever they are written.
  const auto run = [&](const fs::path& out, std::vector<std::string> args, std::string* err) {
    fs::create_directories(out);
    args.insert(args.end(), {"env", "SOURCE_DATE_EPOCH=0", DZ_PROGRAM, "--export", "mathml", "-o", out.string()});
    args.insert(args.end(), inputs.begin(), inputs.end());
    return dztest::RunProgram(args, err);
  };
  std::string alone, together;
  const int aloneStatus = run(folder / "alone", {"taskset", "-c", "0"}, &alone);
  const int togetherStatus = run(folder / "together", {}, &together);
  EXPECT_EQ(aloneStatus, 1);
  EXPECT_EQ(togetherStatus, aloneStatus);
  EXPECT_EQ(together, alone);
  EXPECT_NE(alone.find("missing.kvf"), std::string::npos) << alone;
  EXPECT_LT(alone.find("missing.kvf"), alone.find("template-999.kvf")) << alone;
  EXPECT_LT(alone.find("template-999.kvf"), alone.find("noise.png")) << alone;
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder / "alone")) {
    ++files;
    EXPECT_EQ(ReadAll(folder / "together" / entry.path().filename()), ReadAll(entry.path())) << entry.path();
  }
  EXPECT_EQ(files, inputs.size() - 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "together"), fs::directory_iterator()), long(files));
}

// The batch's slot file is the test's own (XDG_RUNTIME_DIR): slots taken
// here are batches running beside the program's.
std::vector<std::unique_ptr<BatchSlot>> BatchesOnEveryProcessor() {
  std::vector<std::unique_ptr<BatchSlot>> batches;
  for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
    batches.push_back(std::make_unique<BatchSlot>());
  return batches;
}

// The workers the program has now.
size_t WorkersOf(pid_t program) {
  std::ifstream children("/proc/" + std::to_string(program) + "/task/" + std::to_string(program) + "/children");
  size_t count = 0;
  for (pid_t child; children >> child;) ++count;
  return count;
}

size_t FilesIn(const fs::path& out) {
  return size_t(std::distance(fs::directory_iterator(out), fs::directory_iterator()));
}

// The lines of a trace (strace -f) that name the text, in order.
std::vector<size_t> LinesNaming(const std::vector<std::string>& lines, std::initializer_list<std::string_view> texts) {
  std::vector<size_t> found;
  const auto names = [&texts](const std::string& line) {
    return std::all_of(texts.begin(), texts.end(), [&](std::string_view t) { return line.find(t) != std::string::npos; });
  };
  for (size_t i = 0; i < lines.size(); ++i)
    if (names(lines[i])) found.push_back(i);
  return found;
}

// A batch into a folder that holds its outputs (in one process, and on
// workers when the machine's share allows) replaces each output whole at
// the cost of making it: every replacing file is written under its
// temporary name, the data of them all is synced at once, and only then is
// each renamed over its old file, the folder synced after the last (a crash
// leaves each output old or new, never torn); no sync a file. It says what
// the batch that made them said, with the same status.
TEST_F(ExportCommand, ABatchOverItsOutputsSyncsTheirDataOnceBeforeItsRenames) {
  if (!dztest::RunQuietly({"strace", "-o", "/dev/null", "true"})) GTEST_SKIP() << "strace cannot run here";
  for (const size_t count : {size_t(24), size_t(850)}) {  // workers from 800 inputs on
    SCOPED_TRACE(std::to_string(count) + " inputs");
    const fs::path out = folder / ("out-" + std::to_string(count)), trace = folder / "trace.txt";
    std::vector<std::string> inputs = ManyInputs(folder / ("in-" + std::to_string(count)), count);
    inputs.insert(inputs.begin() + 2, (folder / "missing.kvf").string());
    fs::create_directories(out);
    const auto run = [&](std::vector<std::string> args, std::string* err) {
      args.insert(args.end(), {"env", "SOURCE_DATE_EPOCH=0", DZ_PROGRAM, "--export", "mathml", "-o", out.string()});
      args.insert(args.end(), inputs.begin(), inputs.end());
      return dztest::RunProgram(args, err);
    };
    std::string made, replaced;
    const int madeStatus = run({}, &made);
    const int replacedStatus =
        run({"strace", "-f", "-qq", "-o", trace.string(), "-e",
             "trace=openat,linkat,rename,renameat,renameat2,fsync,fdatasync,syncfs"},
            &replaced);
    EXPECT_EQ(madeStatus, 1) << made;
    EXPECT_EQ(replacedStatus, madeStatus);
    EXPECT_EQ(replaced, made);
    EXPECT_EQ(FilesIn(out), count) << "no temporary file left";

    std::vector<std::string> lines;
    std::istringstream text(ReadAll(trace));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    const std::string temporaries = out.string() + "/.";
    // Each made under its temporary name, or made unnamed and linked there.
    std::vector<size_t> written = LinesNaming(lines, {"openat(", temporaries, ".dz-save-", "O_CREAT"});
    for (const size_t linked : LinesNaming(lines, {"linkat(", temporaries, ".dz-save-"})) written.push_back(linked);
    std::sort(written.begin(), written.end());
    const std::vector<size_t> renamed = LinesNaming(lines, {"rename", temporaries, ".dz-save-"});
    ASSERT_EQ(written.size(), count);
    ASSERT_EQ(renamed.size(), count);
    // The last sync of the file system before the first rename: after every
    // replacing file was written.
    const std::vector<size_t> dataSyncs = LinesNaming(lines, {" syncfs("});
    const auto dataSync =
        std::find_if(dataSyncs.rbegin(), dataSyncs.rend(), [&](size_t i) { return i < renamed.front(); });
    ASSERT_NE(dataSync, dataSyncs.rend());
    EXPECT_LT(written.back(), *dataSync);
    const std::vector<size_t> fileSyncs = LinesNaming(lines, {"sync("});  // fsync and fdatasync
    ASSERT_EQ(fileSyncs.size(), 1u) << "the folder's, not one a file";
    EXPECT_GT(fileSyncs[0], renamed.back());
  }
}

// The inputs to MathML into the folder `out`, the program left running.
pid_t StartMathMLBatch(const std::vector<std::string>& inputs, const fs::path& out) {
  fs::create_directories(out);
  std::vector<std::string> command = {DZ_PROGRAM, "--export", "mathml", "-o", out.string()};
  command.insert(command.end(), inputs.begin(), inputs.end());
  return dztest::StartQuietly(command);
}

bool ExportedAll(int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3); }

// Batches running at once share the processors: while other batches hold
// every processor's share, a batch exports in its own process, starting no
// worker, and writes what it would have written.
TEST_F(ExportCommand, ABatchWhoseShareIsOneProcessorStartsNoWorker) {
  const std::vector<std::string> inputs = ManyInputs(folder / "in");
  const auto others = BatchesOnEveryProcessor();
  ASSERT_TRUE(others.front()->Held());
  const fs::path out = folder / "out";
  const pid_t program = StartMathMLBatch(inputs, out);
  ASSERT_GT(program, 0);
  bool workerSeen = false;
  int status = -1;
  while (waitpid(program, &status, WNOHANG) == 0) {
    workerSeen = workerSeen || WorkersOf(program) > 0;
    usleep(1000);
  }
  EXPECT_FALSE(workerSeen);
  EXPECT_TRUE(ExportedAll(status)) << status;
  EXPECT_EQ(FilesIn(out), inputs.size());
}

// Batches started beside a running one take their share: its workers beyond
// its own share leave the claims left to the others, long before the end,
// and every input is still exported.
TEST_F(ExportCommand, WorkersBeyondTheBatchsShareLeaveTheRestToTheOthers) {
  // Enough inputs that a worker's leaving (a look every 20 ms, then its
  // claim's end) comes well before half of them even on a loaded machine.
  const std::vector<std::string> inputs = ManyInputs(folder / "in", 2550);
  const fs::path out = folder / "out";
  const pid_t program = StartMathMLBatch(inputs, out);
  ASSERT_GT(program, 0);
  std::vector<std::unique_ptr<BatchSlot>> others;
  size_t filesWhenOneLeft = 0;
  int status = -1;
  while (waitpid(program, &status, WNOHANG) == 0) {
    const size_t workers = WorkersOf(program);
    // At two workers or more: on a loaded machine a poll can miss the moment
    // there were exactly two.
    if (others.empty() && workers >= 2) others = BatchesOnEveryProcessor();
    if (!others.empty() && workers == 1 && filesWhenOneLeft == 0) filesWhenOneLeft = FilesIn(out) + 1;
    usleep(1000);
  }
  ASSERT_FALSE(others.empty()) << "the batch never had two workers at once";
  EXPECT_GT(filesWhenOneLeft, 0u) << "no worker left";
  EXPECT_LT(filesWhenOneLeft, inputs.size() / 2);
  EXPECT_TRUE(ExportedAll(status)) << status;
  EXPECT_EQ(FilesIn(out), inputs.size());
}

// A worker that ends midway (killed here) loses only the inputs of the claim
// it was exporting, which are named: the other workers export the rest, and
// the batch fails.
TEST_F(ExportCommand, AWorkerEndedMidwayLosesOnlyItsClaimAndTheBatchSaysSo) {
  const std::vector<std::string> inputs = ManyInputs(folder / "in");
  const fs::path out = folder / "out", said = folder / "said.txt";
  fs::create_directories(out);
  std::vector<std::string> command = {"sh", "-c", "exec \"$0\" \"$@\" 2>" + said.string(), DZ_PROGRAM, "--export",
                                      "mathml", "-o", out.string()};
  command.insert(command.end(), inputs.begin(), inputs.end());
  const pid_t program = dztest::StartQuietly(command);
  ASSERT_GT(program, 0);
  // Its first worker, once the workers have written something.
  const std::string children = "/proc/" + std::to_string(program) + "/task/" + std::to_string(program) + "/children";
  pid_t worker = 0;
  for (int tries = 0; tries < 60000 && worker == 0; ++tries) {
    usleep(1000);
    if (!fs::is_empty(out)) std::ifstream(children) >> worker;
  }
  ASSERT_GT(worker, 0) << "no worker was seen";
  kill(worker, SIGKILL);
  EXPECT_EQ(dztest::WaitForExit(program), 1);

  const std::string err = ReadAll(said);
  const size_t files = size_t(std::distance(fs::directory_iterator(out), fs::directory_iterator()));
  const size_t stopped = err.find(": its export and that of the ");
  if (stopped == std::string::npos) {
    // Killed between two claims: every input is exported, none is said lost,
    // and the batch cannot say its files are on the disk.
    EXPECT_NE(err.find("the exported files: not all written to the disk: a worker ended before it was done"),
              std::string::npos)
        << err;
    EXPECT_EQ(files, inputs.size());
    return;
  }
  // The input it was exporting and the rest of its claim, and nothing else.
  const size_t lineStart = err.rfind('\n', stopped) == std::string::npos ? 0 : err.rfind('\n', stopped) + 1;
  const std::string input = err.substr(lineStart + std::string("dezodavov: ").size(),
                                       stopped - lineStart - std::string("dezodavov: ").size());
  const size_t after = std::stoul(err.substr(stopped + std::string(": its export and that of the ").size()));
  EXPECT_NE(std::find(inputs.begin(), inputs.end(), input), inputs.end()) << err;
  EXPECT_LT(after, 8u) << err;
  // Its file is there when the kill came after its link.
  EXPECT_GE(files, inputs.size() - after - 1) << err;
  EXPECT_LE(files, inputs.size() - after) << err;
}

// The lines of the loader's trace (LD_DEBUG) of the process that starts it:
// each begins with its process's number, and a helper the sanitizers start
// (the symbolizer) traces its own libraries.
std::string FirstProcessTrace(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line, first, own;
  while (std::getline(lines, line)) {
    const std::string process = line.substr(0, line.find(':'));
    if (first.empty() && !process.empty() && process.find_first_not_of(" 0123456789") == std::string::npos)
      first = process;
    if (!first.empty() && process == first) own += line + '\n';
  }
  return own;
}

// The program loads a module only for an input that needs it: an export of
// a KVF file maps none of the toolkit, the XML library or the network's, and
// reading MathML loads the XML reading module and none of the others.
TEST_F(ExportCommand, AModuleIsLoadedOnlyByAnInputThatNeedsIt) {
  const fs::path page = folder / "page.mml";
  std::ofstream(page) << "<math><mi>y</mi></math>";
  const struct {
    fs::path input;
    std::vector<const char*> loaded, unloaded;
  } runs[] = {
      {eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf",
       {},
       {"libgtk-3", "libgdk-3", "dezodavov-gtk", "dezodavov-xml", "libxerces-c", "dezodavov-net", "libcurl"}},
      // xerces-c brings a libcurl of its own.
      {page, {"dezodavov-xml", "libxerces-c"}, {"dezodavov-gtk", "dezodavov-net"}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.input);
    std::string output;
    ASSERT_EQ(dztest::RunProgram({"env", "LD_DEBUG=files", DZ_PROGRAM, "--export", "kvf", "-o",
                                  (folder / run.input.stem()).replace_extension(".kvf").string(), run.input.string()},
                                 &output),
              0)
        << output;
    const std::string trace = FirstProcessTrace(output);
    EXPECT_NE(trace.find("file=libc.so"), std::string::npos) << "the loader's trace is there";
    for (const char* library : run.loaded) EXPECT_NE(trace.find(library), std::string::npos) << library;
    for (const char* library : run.unloaded) EXPECT_EQ(trace.find(library), std::string::npos) << library;
  }
}

// A program without its XML reading module (an installation that lost it)
// still exports KVF files; an input that needs the module is refused with
// the reader's message, and the others go on.
TEST_F(ExportCommand, WithoutItsXmlModuleOnlyXmlInputsFail) {
  const fs::path alone = folder / "bin" / "dezodavov";
  fs::create_directories(alone.parent_path());
  fs::copy_file(DZ_PROGRAM, alone);
  const fs::path page = folder / "page.mml";
  std::ofstream(page) << "<math><mi>y</mi></math>";
  const fs::path kvf = eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf";
  fs::create_directories(folder / "out");
  std::string err;
  EXPECT_EQ(dztest::RunProgram({alone.string(), "--export", "mathml", "-o", (folder / "out").string(),
                                page.string(), kvf.string()},
                               &err),
            1);
  EXPECT_NE(err.find("page.mml: Error while Importing"), std::string::npos) << err;
  EXPECT_NE(err.find("because the program's XML reader could not start"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(folder / "out" / "page.mml"));
  EXPECT_NE(ReadAll(folder / "out" / "equation-basel-problem.mml").find("<math"), std::string::npos);
}

}  // namespace
