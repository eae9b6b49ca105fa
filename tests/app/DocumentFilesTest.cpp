// Documents and their files: every fixture opens, saves and reopens to the
// same text; a save that fails leaves the old file whole; the kinds of file
// and the names, places and fonts of new documents.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "app/window/CEqFrameWnd.h"
#include "app/DocumentWindows.h"
#include "editor/core/CEqEdit.h"
#include "model/kvf/KvfState.h"
#include "foundation/alerts.h"
#include "foundation/sixbit.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "app/document/DocumentMessages.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/MtefWriter.h"
#include "view/CEqView.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

class DocumentFiles : public AppTest {};

TEST_F(DocumentFiles, EveryFixtureOpensSavesAndReopensToTheSameText) {
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file);
    const fs::path path = CopyFixture(fixture.file, "eq.kvf");
    CEqDocument* first = Open(path);
    ASSERT_TRUE(first->IsSpecified());
    ASSERT_FALSE(first->IsModified());
    const std::string opened = SavedText(*first);
    first->SetModified(true);
    first->DoSave();
    EXPECT_FALSE(first->IsModified());
    const std::string saved = ReadFile(path);
    EXPECT_EQ(eqtest::FirstDifference(opened, saved), "");
    first->Close();

    CEqDocument* again = Open(path);
    EXPECT_EQ(eqtest::FirstDifference(saved, SavedText(*again)), "");
    again->Close();
  }
  EXPECT_TRUE(AlertsShown().empty()) << AlertsShown().front().params[0];
}

// The file-size limit stops the new file part-way, as a full disk would.
TEST_F(DocumentFiles, ASaveThatFailsPartWayKeepsTheOldFileAndTheChanges) {
  const fs::path path = CopyFixture("equation-basel-problem.kvf", "basel.kvf");
  const std::string before = ReadFile(path);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    CEqDocument* document = Open(path);
    document->SetModified(true);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    document->ProcessCommand(cmd_Save);
    const bool reported = LastAlertText() == Message(docmsg::kCannotSaveBecause, "File too large") &&
                          AlertsShown().back().kind == AlertKind::kCaution;
    const bool stillModified = document->IsModified() && document->GetFile()->GetPath() == path;
    _exit(reported ? (stillModified ? 0 : 2) : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no alert 201/66; 2: the document lost its changes or its file";
  EXPECT_EQ(ReadFile(path), before);
  for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path(), path) << "a left-over file";
}

// The packed form of a text, as the SVG comment carries it.
std::string Web(const std::string& text) {
  Handle web = MakeKVFWebData(HString(text.c_str()));
  std::string packed(*web, size_t(GetHandleSize(web)));
  DisposeHandle(web);
  return packed;
}

TEST_F(DocumentFiles, KindsOfFileOpenOrBecomeUntitled) {
  const std::string equation = ReadFile(eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf");
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
  };
  const Case cases[] = {
      {"short.KVF", "\\INFORMAT", false},  // 9 bytes: no equation
      {"lower.kvf", equation, true},
      {"noextension", equation, true},     // the text says it is a document
      {"picture.png", "\x89PNG\r\n\x1A\n" + std::string(40, '\0'), false},  // no equation inside
      {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\" height=\"1\"/></svg>", false},
      {"equation.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><!--KVFDATA" + Web(equation) + "--></svg>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAlerts();
    CEqDocument* document = Open(WriteFile(c.name, c.bytes));
    EXPECT_EQ(document->IsSpecified(), c.opens);
    if (c.opens) {
      EXPECT_EQ(Title(*document), c.name);
      EXPECT_TRUE(AlertsShown().empty());
    } else {
      EXPECT_EQ(Title(*document), Message(1));
      ASSERT_EQ(AlertsShown().size(), 1u);
      EXPECT_TRUE(LastAlertSaysNoEquationIn(c.name)) << LastAlertText();
      EXPECT_EQ(document->GetFile(), nullptr);
    }
    document->Close();
  }
}

// Spoken text and AsciiMath files open through their readers; a byte-order
// mark is skipped; a spoken-text file keeps its kind for Save, an
// AsciiMath file asks for a new one. Opened as the desktop opens a file, a
// plain text file read as AsciiMath (any words are: "pineapple" is pi, n,
// e, ...) says so in a note naming it; one named as AsciiMath needs no
// word. (An export of it loses nothing and says nothing: ExportCommand.)
TEST_F(DocumentFiles, SpokenTextAndAsciiMathFilesOpenAsEquations) {
  const struct {
    const char* name;
    std::string bytes;
    const char* content;
    OSType type;
    bool noted;
  } cases[] = {
      {"a.mathtxt", "x squared (plus) 1 \xE9", "\\T(17)", FourCC("SPCH"), false},
      {"a.mathtext", "fraction a over b end fraction", "\\T(6)", kKVFDocumentType, false},
      {"a.txt", "\xEF\xBB\xBFsum_(i=1)^n i", "\\L(450,1)", kKVFDocumentType, true},
      {"pineapple.TEXT", "pineapple", "\\S(", kKVFDocumentType, true},
      {"b.AMATH", "`x+1`", "\\S(378)", kKVFDocumentType, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAlerts();
    FSSpec spec{WriteFile(c.name, c.bytes)};
    shell->OpenDocument(&spec);
    CEqDocument* document = shell->DocumentOfFile(spec);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(AlertsShown().size(), c.noted ? 1u : 0u);
    if (c.noted)
      EXPECT_EQ(AlertsShown().front().params[0], "\xD2" + std::string(c.name) + "\xD3 was read as an AsciiMath equation.");
    EXPECT_EQ(Title(*document), c.name);
    EXPECT_EQ(document->GetFileType(), c.type);
    EXPECT_EQ(document->IsSpecified(), c.type == FourCC("SPCH"));
    EXPECT_NE(eqtest::SaveEquation(*document->GetEditor()).find(c.content), std::string::npos);
    document->Close();
  }
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A refusal says why; one over a reader's limit names the limit, as the
// LaTeX reader's does, and not as an error of the importer.
TEST_F(DocumentFiles, AFailedImportSaysWhy) {
  std::string deepMtef = mtef::Line(mtef::Var('x'));
  for (int i = 0; i < 150; ++i) deepMtef = mtef::Line(mtef::Tmpl(11, 0, deepMtef + mtef::Line(mtef::Var('y'))));
  const struct {
    const char* file;
    std::string bytes;
    std::string said;
  } cases[] = {
      {"bad.txt", "caf\xE9",
       "Error while Importing!!\n Not an ascii math data: it is empty, or holds bytes that are no UTF-8 text"},
      {"deep.txt", "`" + std::string(300, '(') + "x" + std::string(300, ')') + "`",
       "Not an ascii math data: nesting deeper than 200 levels"},
      {"deep.mml", "<math>" + Repeated("<msqrt>", 300) + "<mi>x</mi>" + Repeated("</msqrt>", 300) + "</math>",
       "Illegal MathML format: nesting deeper than 200 levels"},
      {"deep.wmf", mtef::AsStandardMetafile(mtef::Equation(deepMtef)),
       "Illegal MTEF format: nesting deeper than 200 levels"},
      // A text past the reader's length: the limit, and no name of a class.
      {"big.txt", std::string(MlImportBudget().textBytes + 1, 'x'),
       "Not an ascii math data: a text of more than " + std::to_string(MlImportBudget().textBytes) + " bytes"},
  };
  const UInt8 usedMtef = CPref::GetDefault().useMTEFIfFound;
  CPref::GetDefault().useMTEFIfFound = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ResetAlerts();
    CEqDocument* document = Open(WriteFile(c.file, c.bytes));
    ASSERT_EQ(AlertsShown().size(), 2u);
    EXPECT_EQ(AlertsShown().front().params[0], c.said);
    EXPECT_EQ(AlertsShown().back().params[1], Message(63));
    EXPECT_FALSE(document->IsSpecified());
    document->Close();
  }
  CPref::GetDefault().useMTEFIfFound = usedMtef;
}

// MathML files open through the engine as specified documents of type
// 'MML ': a bare math element, the prefixed form, the program's own XHTML
// page with entity names, and a page of several math elements, which opens
// one document per element when asked.
TEST_F(DocumentFiles, MathMLFilesOpenAsEquations) {
  std::string page;
  st_export_param params{};
  params.nHTMLPage = 1;
  params.nEntityMode = 2;
  ASSERT_TRUE(ExportToMathML(ReadFile(eqtest::EquationFixtureFolder() / "equation-quadratic-formula.kvf"), page,
                             params, "", "", ""));
  const struct {
    const char* name;
    std::string bytes;
    const char* content;
  } cases[] = {
      {"x.mml", "<math><mi>x</mi></math>", "\\C(x)"},
      {"m.mathml", "<m:math xmlns:m='http://www.w3.org/1998/Math/MathML'><m:mi>y</m:mi></m:math>", "\\C(y)"},
      {"page.xhtml", page, "\\S(379)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAlerts();
    CEqDocument* document = Open(WriteFile(c.name, c.bytes));
    EXPECT_TRUE(AlertsShown().empty()) << AlertsShown().front().params[0];
    EXPECT_EQ(Title(*document), c.name);
    EXPECT_EQ(document->GetFileType(), FourCC("MML "));
    EXPECT_TRUE(document->IsSpecified());
    EXPECT_FALSE(document->IsModified());
    EXPECT_NE(eqtest::SaveEquation(*document->GetEditor()).find(c.content), std::string::npos);
    document->Close();
  }

  const std::string three = "<html><body><math><mi>a</mi></math><p>and</p><math><mi>b</mi></math>"
                            "<math><mi>c</mi></math></body></html>";
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "open all" : "the first only");
    CPref::GetDefault().mathMLOpenAllInWindows = all ? 1 : 0;
    CEqDocument* first = Open(WriteFile("x.html", three));
    std::vector<std::string> titles;
    for (CEqDocument* document : shell->Documents()) titles.push_back(Title(*document));
    const std::vector<std::string> expected =
        all ? std::vector<std::string>{"x.html", "x.html #2", "x.html #3"} : std::vector<std::string>{"x.html"};
    EXPECT_EQ(titles, expected);
    for (CEqDocument* document : shell->Documents()) {
      const char letter = "abc"[document == first ? 0 : Title(*document).back() - '1'];
      EXPECT_NE(eqtest::SaveEquation(*document->GetEditor()).find(std::string("\\C(") + letter + ")"),
                std::string::npos);
      EXPECT_FALSE(document->IsModified());
    }
    for (CEqDocument* document : shell->Documents()) document->Close();
  }
  CPref::GetDefault().mathMLOpenAllInWindows = 0;
}

TEST_F(DocumentFiles, ABrokenMathMLFileSaysWhyAndStaysUntitled) {
  ResetAlerts();
  CEqDocument* document = Open(WriteFile("broken.mml", "<math><mi>x</mi>"));
  ASSERT_EQ(AlertsShown().size(), 2u);
  // Where the file breaks, in words, and no routine of the program.
  const std::string& alert = AlertsShown().front().params[0];
  EXPECT_EQ(alert.rfind("Error while Importing!!\n Parse error at line 1, column ", 0), 0u) << alert;
  EXPECT_EQ(alert.find("::"), std::string::npos) << alert;
  EXPECT_TRUE(LastAlertSaysNoEquationIn("broken.mml")) << LastAlertText();
  EXPECT_FALSE(document->IsSpecified());
  document->Close();
}

TEST_F(DocumentFiles, AnEPSNamedOnlyByItsExtensionGoesToThePostScriptLoader) {
  static std::vector<std::string> asked;
  CEqDocument::SetEmbeddedLoader(CEqDocument::Embedded::kPostScript, [](const KVFile& file, std::string&) {
    asked.push_back(file.CopyName());
    return false;
  });
  ResetAlerts();
  CEqDocument* document = Open(WriteFile(".EPS", "%!PS-Adobe-3.0 EPSF-3.0\n"));
  CEqDocument::SetEmbeddedLoader(CEqDocument::Embedded::kPostScript, nullptr);
  EXPECT_EQ(asked, std::vector<std::string>{".EPS"});
  EXPECT_FALSE(document->IsSpecified()) << "then read as KVF text, which it is not";
  EXPECT_TRUE(LastAlertSaysNoEquationIn(".EPS")) << LastAlertText();
}

// A picture that carries an equation opens unspecified: Save asks for a
// file, and the picture is never written over.
TEST_F(DocumentFiles, SavingADocumentReadFromAPictureAsksForANewFile) {
  CEqDocument::SetEmbeddedLoader(CEqDocument::Embedded::kPicture, [](const KVFile&, std::string& text) {
    text = AppTest::ReadFile(eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf");
    return true;
  });
  const std::string png = "\x89PNG\r\n\x1A\n" + std::string(64, '\x01');
  const fs::path picture = WriteFile("shot.png", png);
  CEqDocument* document = Open(picture);
  CEqDocument::SetEmbeddedLoader(CEqDocument::Embedded::kPicture, nullptr);
  ASSERT_NE(document->GetFile(), nullptr);
  EXPECT_FALSE(document->IsSpecified());
  EXPECT_EQ(document->GetFileType(), FourCC("KVFF"));
  EXPECT_EQ(Title(*document), "shot.png");

  document->SetModified(true);
  ScriptSaveAs(folder / "shot.kvf");
  document->ProcessCommand(cmd_Save);
  EXPECT_EQ(ReadFile(picture), png);
  EXPECT_EQ(eqtest::FirstDifference(ContentOf(SavedText(*document)), ContentOf(ReadFile(folder / "shot.kvf"))), "");
  EXPECT_NE(ReadFile(folder / "shot.kvf").find("\\WINLOC(235,4,535,624)"), std::string::npos)
      << "the text keeps its window's place";
  EXPECT_EQ(Title(*document), "shot.kvf");
  EXPECT_TRUE(document->IsSpecified());
  EXPECT_FALSE(document->IsModified());
}

TEST_F(DocumentFiles, AFailedSaveAsLeavesTheDocumentsFileAndType) {
  const fs::path path = CopyFixture("equation-basel-problem.kvf", "basel.kvf");
  CEqDocument* document = Open(path);
  document->SetModified(true);
  ScriptSaveAs(folder / "no such folder" / "copy.kvf");
  document->ProcessCommand(cmd_SaveAs);
  EXPECT_EQ(LastAlertText(), Message(docmsg::kCannotSaveBecause, "No such file or directory"));
  EXPECT_EQ(document->GetFile()->GetPath(), path);
  EXPECT_EQ(document->GetFileType(), FourCC("KVFF"));
  EXPECT_EQ(Title(*document), "basel.kvf");
  EXPECT_TRUE(document->IsModified());

  const fs::file_time_type written = fs::last_write_time(path);
  document->ProcessCommand(cmd_Save);
  EXPECT_FALSE(document->IsModified());
  EXPECT_GE(fs::last_write_time(path), written);
  EXPECT_EQ(eqtest::FirstDifference(SavedText(*document), ReadFile(path)), "");
}

// A file name of that many bytes (its ".kvf" among them): plain ASCII, or
// 3-byte characters (CJK) with ASCII letters making up the rest.
std::string NameOfBytes(size_t bytes, bool cjk) {
  std::string stem;
  while (cjk && stem.size() + 3 + 4 <= bytes) stem += "\xE6\x96\x87";  // 文
  return stem + std::string(bytes - 4 - stem.size(), 'n') + ".kvf";
}

// Any name the file system takes is saved under and saved over, whole, as
// short ones are: the save's temporary file keeps to the folder's limit on
// a name's bytes (".NAME.dz-save-000000" is 17 bytes longer than NAME).
TEST_F(DocumentFiles, ANameOfUpTo255BytesIsSavedAsAndSavedAgain) {
  const size_t longest = size_t(pathconf(folder.c_str(), _PC_NAME_MAX));
  ASSERT_GE(longest, 255u);
  const fs::path original = CopyFixture("equation-basel-problem.kvf", "basel.kvf");
  for (const bool cjk : {false, true})
    for (const size_t bytes : {size_t(200), size_t(238), size_t(240), longest}) {
      const std::string name = NameOfBytes(bytes, cjk);
      SCOPED_TRACE(std::to_string(bytes) + (cjk ? " bytes, CJK" : " bytes, ASCII"));
      CEqDocument* document = Open(original);
      ScriptSaveAs(folder / name);
      document->ProcessCommand(cmd_SaveAs);
      EXPECT_EQ(AlertsShown().size(), 0u) << LastAlertText();
      EXPECT_EQ(document->GetFile()->GetPath(), folder / name);
      document->SetModified(true);
      document->ProcessCommand(cmd_Save);
      EXPECT_EQ(AlertsShown().size(), 0u) << LastAlertText();
      EXPECT_FALSE(document->IsModified());
      EXPECT_EQ(eqtest::FirstDifference(SavedText(*document), ReadFile(folder / name)), "");
      document->Close();
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, (std::vector<std::string>{"basel.kvf", name})) << "no temporary file left";
      fs::remove(folder / name);
    }
}

// The clock the writer reads while a save runs: it notes the copy scale then,
// or stands for a failure (memory running out) in the middle of the save.
SInt16 gScaleDuringSave = 0;
void NoteScale(std::tm& now) {
  gScaleDuringSave = CEqPref::sCopyRateStatus;
  eqtest::FixtureLocalTime(now);
}
void FailMidway(std::tm&) { throw SInt32(1001); }

TEST_F(DocumentFiles, ASaveRunsAtTheExportScaleAndAFailureIsReported) {
  CEqPref::sCopyRateStatus = 100;
  CEqPref::sExportRateStatus = 400;
  const fs::path path = CopyFixture("equation-basel-problem.kvf", "basel.kvf");
  const std::string before = ReadFile(path);
  CEqDocument* document = Open(path);
  document->SetModified(true);
  KvfEnvironment environment = kvf_environment();
  environment.local_time = NoteScale;
  kvf_set_environment(&environment);
  document->DoSave();
  EXPECT_EQ(gScaleDuringSave, 400);
  EXPECT_EQ(CEqPref::sCopyRateStatus, 100);
  EXPECT_FALSE(document->IsModified());

  environment.local_time = FailMidway;
  kvf_set_environment(&environment);
  fs::copy_file(eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf", path,
                fs::copy_options::overwrite_existing);
  document->SetModified(true);
  ResetAlerts();
  EXPECT_NO_THROW(document->DoSave());
  EXPECT_EQ(CEqPref::sCopyRateStatus, 100);
  EXPECT_EQ(LastAlertText(), Message(docmsg::kCannotSaveBecause, "out of memory"));
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(ReadFile(path), before);
}

// The save event writes the document in its own type into the file it names.
TEST_F(DocumentFiles, TheSaveEventWritesTheTypeItNamesIntoTheNamedFile) {
  CEqDocument* document = Open(CopyFixture("equation-basel-problem.kvf", "basel.kvf"));
  FSSpec target{folder / "event.png"};
  document->DoAESave(target, FourCC("PNGf"));
  EXPECT_EQ(ReadFile(target.path).substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(document->GetFile()->GetPath(), target.path);
  EXPECT_EQ(document->GetFileType(), FourCC("PNGf"));
  EXPECT_EQ(Title(*document), "event.png");
}

TEST_F(DocumentFiles, UntitledNamesAndTheCascade) {
  CEqDocument* first = New();
  CEqDocument* second = New();
  EXPECT_EQ(Title(*first), Message(1));
  EXPECT_EQ(Title(*second), Message(1) + " 2");
  EXPECT_TRUE(first->IsNewUntitled());

  std::vector<Rect> places;
  for (CEqDocument* d : {first, second}) {
    Rect r;
    d->GetWindow()->GetGlobalBounds(r);
    places.push_back(r);
  }
  for (int i = 3; i <= 16; ++i) {
    Rect r;
    New()->GetWindow()->GetGlobalBounds(r);
    places.push_back(r);
  }
  EXPECT_EQ(places[0].left, 4);
  EXPECT_EQ(places[0].top, 235) << "under the toolbars' default places";
  EXPECT_EQ(places[1].left, 14);
  EXPECT_EQ(places[1].top, 260);
  EXPECT_EQ(places[15].left, places[0].left) << "the 16th window starts the cascade again";
  EXPECT_EQ(places[15].top, places[0].top);

  // With the first closed, its name is free again.
  first->ProcessCommand(cmd_Close);
  EXPECT_EQ(Title(*New()), Message(1));
}

// A remembered place from another screen set comes back onto the screens.
TEST_F(DocumentFiles, ARememberedPlaceIsFittedIntoTheScreens) {
  CEqPref::sRemberWinLoc = CEqPref::sRemberWinSize = 1;
  CEqPref::sNewWinLocation = Rect{3000, 5000, 3300, 5700};
  Rect screens;
  GetScreenBound(screens);
  Rect r;
  New()->GetWindow()->GetGlobalBounds(r);
  EXPECT_GE(r.left, screens.left);
  EXPECT_GE(r.top, screens.top);
  EXPECT_LE(r.left, screens.right);
  EXPECT_LE(r.top, screens.bottom);
  EXPECT_EQ(r.right - r.left, 700);
  EXPECT_EQ(r.bottom - r.top, 300);

  CEqPref::sNewWinLocation = Rect{200, 100, 250, 200};  // small: widened to the least size
  New()->GetWindow()->GetGlobalBounds(r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(r.bottom - r.top, 150);
}

TEST_F(DocumentFiles, ARememberedViewRateOfFiftyOrMoreApplies) {
  CEqPref::sRembemberViewRate = 1;
  const std::string equation = ReadFile(eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf");
  struct Case {
    int stored;
    SInt16 rate;       // 0: the rate a new view starts with
    SInt32 item;       // of the pop-up, 0 for unchanged
    const char* text;  // of item 6
  };
  const Case cases[] = {{150, 150, 2, "Other"}, {250, 250, 6, "250%"}, {900, 400, 5, "Other"}, {30, 0, 0, "Other"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string text = equation;
    const size_t at = text.find("\\VIEWRATE(");
    ASSERT_NE(at, std::string::npos);
    const size_t number = at + 10;
    text.replace(number, text.find(')', number) - number, std::to_string(c.stored));
    CEqDocument* document = Open(WriteFile("rate.kvf", text));
    const SInt16 fresh = New()->GetEditor()->m_view_rate;
    EXPECT_EQ(document->GetEditor()->m_view_rate, c.rate ? c.rate : fresh);
    auto* popup = dynamic_cast<LStdPopupMenu*>(document->GetWindow()->FindPaneByID(FourCC("VPOP")));
    ASSERT_NE(popup, nullptr);
    if (c.item) {
      EXPECT_EQ(popup->GetValue(), c.item);
    }
    EXPECT_EQ(popup->GetItemText(6), c.text);
    document->Close();
  }
}

// The names come from the file: they go into the message as text, never as
// a format.
TEST_F(DocumentFiles, MissingFontsMakeOneAlertWhoseListIsCut) {
  CEqDocument* document = New();
  CEqEdit& editor = *document->GetEditor();
  for (int entry = 3; entry < 16; ++entry) {
    const std::string name = "Missing Font %s%n Number " + std::to_string(entry) + " Of Many";
    editor.m_font[entry][0] = UInt8(name.size());
    std::memcpy(editor.m_font[entry] + 1, name.data(), name.size());
  }
  ResetAlerts();
  EXPECT_FALSE(document->check_dezodavov_doc_fonts());
  ASSERT_EQ(AlertsShown().size(), 1u);
  const std::string list(g_missing_doc_fonts.view());
  EXPECT_EQ(list.size(), 122u);
  EXPECT_EQ(list.substr(119), "...");
  EXPECT_NE(LastAlertText().find("Missing Font %s%n Number 3 Of Many, "), std::string::npos);

  // Installed fonts pass.
  ResetAlerts();
  g_missing_doc_fonts = "";
  for (int entry = 3; entry < 16; ++entry) {
    editor.m_font[entry][0] = 12;
    std::memcpy(editor.m_font[entry] + 1, "KVCenturyNew", 12);
  }
  EXPECT_TRUE(document->check_dezodavov_doc_fonts());
  EXPECT_TRUE(AlertsShown().empty());
}

}  // namespace
