// Saving a document in each type: what the file holds and the type and
// creator it gets, the refusals, the settings a PDF save borrows, and the
// save-in-type request.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/document/CEqDocument.h"
#include "app/document/DocumentMessages.h"
#include "exchange/TextExports.h"
#include "export/eps/EpsWriter.h"
#include "model/EqServices.h"
#include "model/kvf/KvfState.h"
#include "platform/alerts/Alerts.h"
#include "platform/folders/Folders.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

class SaveTypes : public AppTest {};

TEST_F(SaveTypes, EveryTypeWritesItsDataTypeAndCreator) {
  CEqDocument* document = Open(CopyFixture("equation-basel-problem.kvf", "basel.kvf"));
  const struct {
    OSType type;
    std::string start;  // the data's first bytes
    OSType finderType;
    OSType creator;
  } cases[] = {
      {FourCC("KVFF"), "\\INFORMATION\r", FourCC("KVFF"), FourCC("BWKV")},
      {FourCC("EPSF"), "%!PS-Adobe-3.0 EPSF-3.0\r", FourCC("EPSF"), FourCC("BWKV")},
      {FourCC("PDF "), "%PDF-", FourCC("PDF "), FourCC("BWKV")},
      {FourCC("PICT"), std::string(512, '\0'), FourCC("PICT"), FourCC("BWKV")},
      {FourCC("PNGf"), "\x89PNG\r\n\x1A\n", FourCC("PNGf"), FourCC("BWKV")},
      {FourCC("JPEG"), "\xFF\xD8\xFF", FourCC("JPEG"), FourCC("BWKV")},
      {FourCC("GIFf"), "GIF89a", FourCC("GIFf"), FourCC("BWKV")},
      {FourCC("TIFF"), "", FourCC("TIFF"), FourCC("ogle")},
      {FourCC("TEXT"), "$$", FourCC("TEXT"), FourCC("BWKV")},
      {FourCC("MML "), "<", FourCC("TEXT"), FourCC("BWKV")},
      {FourCC("LTeX"), "", FourCC("TEXT"), FourCC("BWKV")},
      {FourCC("AMTX"), "", FourCC("TEXT"), FourCC("BWKV")},
      {FourCC("WIKI"), "", FourCC("TEXT"), FourCC("BWKV")},
      {FourCC("AMAT"), "", FourCC("TEXT"), FourCC("BWKV")},
      {FourCC("SPCH"), "", FourCC("TEXT"), FourCC("BWKV")},
  };
  const bool haveGhostscript = !dztest::InstalledProgram("gs").empty();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    if (c.type == FourCC("PDF ") && !haveGhostscript) continue;
    // A longer file stands there first: nothing of it may stay.
    const fs::path path = WriteFile("out-" + std::to_string(c.type), std::string(400000, 'Z'));
    ResetAlerts();
    ASSERT_TRUE(document->Plug_In_DoAESave(FSRef{path}, c.type));
    const std::string data = ReadFile(path);
    EXPECT_EQ(data.substr(0, c.start.size()), c.start);
    EXPECT_EQ(data.find("ZZZZZZZZ"), std::string::npos);
    EXPECT_GT(data.size(), c.start.size());
    OSType type = 0, creator = 0;
    ASSERT_TRUE(GetFileTypeAndCreator(path, &type, &creator));
    EXPECT_EQ(type, c.finderType);
    EXPECT_EQ(creator, c.creator);
    EXPECT_EQ(document->GetFileType(), c.type);
    EXPECT_TRUE(AlertsShown().empty()) << AlertsShown().front().params[0];
  }
}

// The command line makes the engine's text types and the TeX dialect from a
// KVF file's text with no window: every fixture gives the very text its
// document saves. (The packed document text that MathML and LaTeX may carry
// is left out: made without a window, it names no window's title and place.)
TEST_F(SaveTypes, TextsWithoutAWindowAreTheDocumentsOwn) {
  const OSType types[] = {FourCC("MML "), FourCC("LTeX"), FourCC("AMTX"), FourCC("WIKI"),
                          FourCC("AMAT"), FourCC("SPCH"), kTeXDialectType};
  CPref& options = CPref::GetDefault();
  const auto keptMathML = options.mathMLIncludeKVF, keptTeX = options.texIncludeKVF;
  options.mathMLIncludeKVF = options.texIncludeKVF = 0;
  // Every third fixture: all of them take over a minute under the sanitizers.
  const std::vector<eqtest::EquationFixture> fixtures = eqtest::ReadEquationIndex();
  for (size_t i = 0; i < fixtures.size(); i += 3) {
    const eqtest::EquationFixture& fixture = fixtures[i];
    SCOPED_TRACE(fixture.file);
    const std::string text = ReadFile(eqtest::EquationFixtureFolder() / fixture.file);
    CEqDocument* document = Open(CopyFixture(fixture.file, fixture.file));
    for (const OSType type : types) {
      SCOPED_TRACE(type);
      const fs::path saved = folder / "saved";
      ResetAlerts();
      const bool savedByDocument = document->SaveInto(FSRef{saved}, type);
      const size_t documentAlerts = AlertsShown().size();
      ResetAlerts();
      std::string made;
      const EngineText result = MakeTextExportOfKVF(type, text, made);
      // An empty text is no file: the document says so (the command line
      // then lets it).
      ASSERT_EQ(result == EngineText::kMade && !made.empty(), savedByDocument);
      if (!savedByDocument) continue;
      EXPECT_EQ(AlertsShown().size(), documentAlerts);
      EXPECT_EQ(made, ReadFile(saved));
    }
    document->Close();
  }
  options.mathMLIncludeKVF = keptMathML;
  options.texIncludeKVF = keptTeX;
}

// The creator comment of a MathML or LaTeX text ends with the date and time
// of the export: month and day as they are, hour and minute in two digits.
TEST_F(SaveTypes, TheCreatorCommentGivesTheExportsDateAndTime) {
  static std::tm when;
  const KvfEnvironment kept = kvf_environment();
  KvfEnvironment fixed = kept;
  fixed.local_time = [](std::tm& now) { now = when; };
  kvf_set_environment(&fixed);
  CPref& options = CPref::GetDefault();
  const CPref keptOptions = options;
  options.mathMLIncludeKVF = options.texIncludeKVF = 1;
  options.mathMLIncludeCompactKVF = options.texIncludeCompactKVF = 0;
  options.mathMLOptimizeForWord = 0;
  const std::string text = ReadFile(eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf");
  const struct {
    int year, month, day, hour, minute;
    const char* stamp;
  } cases[] = {
      {2026, 3, 9, 8, 5, "2026.3.9 08:05 "},
      {1999, 12, 31, 23, 59, "1999.12.31 23:59 "},
      {2001, 1, 1, 0, 0, "2001.1.1 00:00 "},
      {2010, 10, 10, 10, 10, "2010.10.10 10:10 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamp);
    when = std::tm{};
    when.tm_year = c.year - 1900;
    when.tm_mon = c.month - 1;
    when.tm_mday = c.day;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    for (const OSType type : {FourCC("MML "), FourCC("LTeX")}) {
      std::string made;
      ASSERT_EQ(MakeTextExportOfKVF(type, text, made), EngineText::kMade);
      EXPECT_NE(made.find(std::string(" converter, ") + c.stamp), std::string::npos) << made.substr(0, 400);
    }
  }
  options = keptOptions;
  kvf_set_environment(&kept);
}

// Made from a KVF text, no text lays the equation out: the tree and its
// tables are all the writers read (the texts equal the document's, above).
TEST_F(SaveTypes, TextsWithoutAWindowLayNothingOut) {
  static int passes;
  passes = 0;
  EqModelServices& services = eq_model_services();
  const EqModelServices kept = services;
  services.calc_all = services.calc = [](CEqn&, CEq*) { ++passes; };
  const std::vector<eqtest::EquationFixture> fixtures = eqtest::ReadEquationIndex();
  for (size_t i = 0; i < fixtures.size(); i += 20) {
    SCOPED_TRACE(fixtures[i].file);
    const std::string text = ReadFile(eqtest::EquationFixtureFolder() / fixtures[i].file);
    for (const OSType type : {FourCC("MML "), FourCC("LTeX"), FourCC("AMAT"), FourCC("SPCH"), kTeXDialectType}) {
      std::string made;
      EXPECT_NE(MakeTextExportOfKVF(type, text, made), EngineText::kNoEquation);
    }
  }
  services = kept;
  EXPECT_EQ(passes, 0);
}

// Inputs of the other text kinds go the same way: the KVF text their route
// makes with no document converts to what the document opened from them
// saves, with the same messages. (Every ninth fixture, as LaTeX, MathML and
// AsciiMath the engine wrote.) A TeX dialect piece needs a document: no text.
TEST_F(SaveTypes, TextInputsGiveWithoutADocumentWhatTheirDocumentSaves) {
  const struct {
    const char* extension;
    OSType type;
  } inputs[] = {{".tex", FourCC("LTeX")}, {".mml", FourCC("MML ")}, {".amath", FourCC("AMAT")}};
  const OSType types[] = {FourCC("MML "), FourCC("LTeX"), FourCC("AMAT")};
  CPref& options = CPref::GetDefault();
  const auto keptMathML = options.mathMLIncludeKVF, keptTeX = options.texIncludeKVF;
  options.mathMLIncludeKVF = options.texIncludeKVF = 0;
  const std::vector<eqtest::EquationFixture> fixtures = eqtest::ReadEquationIndex();
  for (size_t i = 0; i < fixtures.size(); i += 9) {
    const std::string kvf = ReadFile(eqtest::EquationFixtureFolder() / fixtures[i].file);
    for (const auto& input : inputs) {
      const std::string name = fs::path(fixtures[i].file).stem().string() + input.extension;
      SCOPED_TRACE(name);
      std::string text;
      if (MakeTextExportOfKVF(input.type, kvf, text) != EngineText::kMade || text.empty()) continue;
      const fs::path path = WriteFile(name, text);
      ResetAlerts();
      CEqDocument* document = Open(path);
      const size_t openingAlerts = AlertsShown().size();
      ResetAlerts();
      const std::optional<std::string> equation = CEqDocument::EquationKVFText(FSSpec{path.string()});
      EXPECT_EQ(AlertsShown().size(), openingAlerts);
      ASSERT_EQ(equation.has_value(), document->OpenedFile());
      for (const OSType type : types) {
        if (!equation) break;
        SCOPED_TRACE(type);
        const fs::path saved = folder / "saved";
        std::string made;
        const bool savedByDocument = document->SaveInto(FSRef{saved}, type);
        ASSERT_EQ(MakeTextExportOfKVF(type, *equation, made) == EngineText::kMade && !made.empty(),
                  savedByDocument);
        if (savedByDocument) EXPECT_EQ(made, ReadFile(saved));
      }
      document->Close();
    }
  }
  // The TeX dialect's own text gives its equation without a document too.
  const fs::path dialect = WriteFile("dialect.tex", "$${{a}\\over{b}}$$");
  const std::optional<std::string> equation = CEqDocument::EquationKVFText(FSSpec{dialect.string()});
  ASSERT_TRUE(equation);
  CEqDocument* document = Open(dialect);
  const fs::path saved = folder / "saved";
  std::string made;
  ASSERT_TRUE(document->SaveInto(FSRef{saved}, FourCC("MML ")));
  ASSERT_EQ(MakeTextExportOfKVF(FourCC("MML "), *equation, made), EngineText::kMade);
  EXPECT_EQ(made, ReadFile(saved));
  document->Close();
  options.mathMLIncludeKVF = keptMathML;
  options.texIncludeKVF = keptTeX;
}

TEST_F(SaveTypes, TypesThatGiveNothingAreRefusedAndWriteNothing) {
  CEqDocument* empty = New();
  const struct {
    CEqDocument* document;
    OSType type;
    std::string said;
  } cases[] = {
      {empty, FourCC("PNGf"), Message(67)},
      {empty, FourCC("????"), Message(67)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ResetAlerts();
    const fs::path path = folder / "refused";
    EXPECT_FALSE(c.document->Plug_In_DoAESave(FSRef{path}, c.type));
    EXPECT_FALSE(fs::exists(path));
    ASSERT_GE(AlertsShown().size(), 1u);
    EXPECT_EQ(LastAlertText(), c.said);
    EXPECT_EQ(c.document->GetFileType(), FourCC("KVFF"));
  }
}

// The engine's texts are written as they are made; the file-size limit stops
// one part-way, as a full disk would: the old file stays whole, the failure
// is said, and the document keeps its file and type.
TEST_F(SaveTypes, AnEngineTextThatFailsPartWayKeepsTheOldFile) {
  CEqDocument* document = Open(CopyFixture("equation-basel-problem.kvf", "basel.kvf"));
  for (const OSType type : {FourCC("MML "), FourCC("LTeX")}) {
    SCOPED_TRACE(type);
    const std::string old(4000, 'Z');
    const fs::path path = WriteFile("old-text", old);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      ResetAlerts();
      const rlimit limit{64, 64};
      setrlimit(RLIMIT_FSIZE, &limit);
      const bool refused = !document->Plug_In_DoAESave(FSRef{path}, type);
      const bool said = LastAlertText() == Message(docmsg::kCannotSaveBecause, "File too large");
      const bool kept = document->GetFileType() == FourCC("KVFF") && document->GetFile()->GetPath() != path;
      _exit(!refused ? 1 : !said ? 2 : !kept ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved; 2: no alert 201/66; 3: the document took the file";
    EXPECT_EQ(ReadFile(path), old);
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_TRUE(entry.path() == path || entry.path().extension() == ".kvf") << entry.path() << ": a left-over file";
  }
}

// A PDF is made from a colour EPS without two-byte fonts; the settings it
// borrows are put back whether Ghostscript is there or not.
TEST_F(SaveTypes, APDFSavePutsBackTheSettingsItBorrows) {
  CEqDocument* document = Open(CopyFixture("equation-basel-problem.kvf", "basel.kvf"));
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  for (bool withGhostscript : {true, false}) {
    SCOPED_TRACE(withGhostscript ? "with gs" : "without gs");
    if (!withGhostscript) setenv("PATH", folder.c_str(), 1);
    ExportEpsf_setEPSMode(1);
    CPref::GetDefault().epsEmbedTwoByteFonts = 1;
    ResetAlerts();
    const fs::path out = folder / "eq.pdf";
    EXPECT_EQ(document->Plug_In_DoAESave(FSRef{out}, FourCC("PDF ")), withGhostscript);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(ExportEpsf_getEPSMode(), 1);
    EXPECT_EQ(CPref::GetDefault().epsEmbedTwoByteFonts, 1);
    EXPECT_FALSE(eps_call_from_pdf());
    if (!withGhostscript) {
      ASSERT_EQ(AlertsShown().size(), 1u);
      EXPECT_NE(AlertsShown().front().params[0].find("Ghostscript"), std::string::npos);
    }
  }
  CPref::GetDefault().epsEmbedTwoByteFonts = 0;
}

// The save-in-type request writes the type it names ('****': the
// document's own) and takes the file's name only when that worked.
TEST_F(SaveTypes, SaveInTypeWritesTheTypeAskedAndRetitlesOnlyOnSuccess) {
  CEqDocument* document = Open(CopyFixture("equation-basel-problem.kvf", "basel.kvf"));
  FSSpec eps{folder / "asked.eps"};
  document->DoAESave(eps, FourCC("EPSF"));
  EXPECT_EQ(ReadFile(eps.path).substr(0, 10), "%!PS-Adobe");
  EXPECT_EQ(Title(*document), "asked.eps");
  EXPECT_EQ(document->GetFileType(), FourCC("EPSF"));

  FSSpec svg{folder / "asked.svg"};
  document->DoAESave(svg, FourCC("svg "));
  EXPECT_NE(ReadFile(svg.path).find("<svg xmlns="), std::string::npos);
  EXPECT_EQ(Title(*document), "asked.svg");
  EXPECT_EQ(document->GetFileType(), FourCC("svg "));

  CEqDocument* other = Open(CopyFixture("equation-basel-problem.kvf", "other.kvf"));
  FSSpec own{folder / "own"};
  other->DoAESave(own, FourCC("****"));
  EXPECT_EQ(ReadFile(own.path).substr(0, 12), "\\INFORMATION");
  EXPECT_EQ(Title(*other), "own");
}

// A PDF with no block and no MathType data is no equation: the note says so.
TEST_F(SaveTypes, APDFWithoutTheBlockOpensNothing) {
  std::string pdf = "%PDF-1.4\n";
  for (int i = 0; i < 2000; ++i) pdf += "1 0 obj << /Length 10 >> stream\nabcdefghij\nendstream endobj\n";
  pdf += "startxref\n9\n%%EOF\n";
  ResetAlerts();
  CEqDocument* document = Open(WriteFile("plain.pdf", pdf));
  EXPECT_EQ(document->GetFile(), nullptr);
  EXPECT_TRUE(LastAlertSaysNoEquationIn("plain.pdf")) << LastAlertText();
}

}  // namespace
