// Copy, Cut and Paste: the flavours Copy puts for each set of options, the
// round trip of a selection through the clipboard, the routes Paste takes
// for each kind of clipboard, and undo that relinks the very nodes. The
// libraries above the editor stand in through fakes of its seam.
#include <string>
#include <vector>

#include "editor/clipboard/CAction_Clipboard.h"
#include "editor/clipboard/CAction_Paste.h"
#include "editor/clipboard/EqBufferPaste.h"
#include "editor/clipboard/EqClipboard.h"
#include "editor/clipboard/EqCopy.h"
#include "editor/clipboard/EqPasteRoutes.h"
#include "foundation/alerts.h"
#include "foundation/sixbit.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/resources/Resources.h"
#include "preferences/CPref.h"
#include "tests/editor/EditingTest.h"
#include "tests/support/EquationFixtures.h"

namespace edtest {
namespace {

using namespace edclip;

// Takes the four bytes of the type from high to low, so the name keeps any padding. The PDF type
// ends in a space, which is why an expected list reads "PDF  TEXT" with two spaces.
std::string Name(ScrapFlavorType t) {
  return {char(t >> 24), char(t >> 16), char(t >> 8), char(t)};
}

// Serves as a default argument below. C++ evaluates that at each call, so a helper called after
// ClearCurrentScrap asks for the current scrap again instead of using an earlier reference.
ScrapRef Clipboard() {
  ScrapRef s = nullptr;
  GetCurrentScrap(&s);
  return s;
}

// The flavours of a scrap, in the order they were put.
std::string Flavors(ScrapRef scrap = Clipboard()) {
  // The count comes first so that the vector can be sized. It is then passed again with the list,
  // and the loop uses the value that second call leaves in it.
  UInt32 n = 0;
  GetScrapFlavorCount(scrap, &n);
  std::vector<ScrapFlavorInfo> info(n);
  GetScrapFlavorInfoList(scrap, &n, info.data());
  std::string out;
  for (UInt32 i = 0; i < n; ++i) out += (i ? " " : "") + Name(info[i].flavorType);
  return out;
}

std::string Data(ScrapFlavorType type, ScrapRef scrap = Clipboard()) {
  Size size = 0;
  if (GetScrapFlavorSize(scrap, type, &size) != noErr) return "<none>";
  std::string bytes(size_t(size), '\0');
  GetScrapFlavorData(scrap, type, &size, bytes.data());
  return bytes;
}

// The ASSERT needs a void function and ends this helper, not the test that called it. After a
// failed Put the calling test runs on with the flavour missing.
void Put(ScrapFlavorType type, const std::string& bytes, ScrapRef scrap = Clipboard()) {
  ASSERT_EQ(PutScrapFlavor(scrap, type, 0, Size(bytes.size()), bytes.data()), noErr);
}

// What the fakes of the seam were asked, in order.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// The handle holds exactly the bytes given, with no terminating NUL, so sizes and comparisons in
// the tests match the string. The caller has the new handle to dispose of or pass on.
Handle HandleOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), *h);
  return h;
}

// The KVF text of a small equation written as text (EditedTrees.h).
std::string KvfOf(const std::string& tree) {
  // A separate editor does the export, so the fixture's document, selection and undo list stay
  // untouched. The rate is fixed at 100 before the content goes in. An empty result stands for a
  // refused export.
  CEqEdit e;
  e.eq_set_view_rate(100);
  e.SetContent(ParseTree(tree), 1);
  e.ed_select_all();
  HString out;
  if (!e.ed_block_to_export(out)) return {};
  return std::string(out.view());
}

// Gives each test empty scraps, no recorded alerts, an empty log and known copy options. The
// options are process-wide, so they are saved before the first change and put back in TearDown.
class Clipboards : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // The member has the type ImportExportOption, so this assignment keeps just that part of the
    // preferences. It must come before the call to Options below, or the test's values would be
    // saved as the user's.
    saved_ = CPref::GetDefault();
    ClearCurrentScrap();
    ClearDragScrap();
    ResetAlerts();
    Log().clear();
    // With everything switched off a Copy puts KVFM alone. A test that needs more calls Options
    // again.
    Options(false, false, false, false, false, 2);
  }
  void TearDown() override {
    // The cast makes this an assignment of the ImportExportOption part alone, the counterpart of
    // the copy taken in SetUp. Other fields of CPref are left as they are.
    static_cast<ImportExportOption&>(CPref::GetDefault()) = saved_;
    ClearCurrentScrap();
    EditingTest::TearDown();
  }
  // Sets all six options together, so no value from an earlier table row can linger. The kind
  // chooses what the text option yields: in the cases below 10 gives the KVF text, while 0 and 9
  // give no text at all.
  static void Options(bool pict, bool pdf, bool text, bool jpeg, bool urln, SInt16 kind) {
    CPref& o = CPref::GetDefault();
    o.clipPutPICT = pict;
    o.clipPutPDF = pdf;
    o.clipPutText = text;
    o.clipPutJPEG = jpeg;
    o.clipPutURLName = urln;
    o.clipTextKind = kind;
  }
  // Fakes of the pictures, images, EPS and text formats.
  static void Makers() {
    // This is a reference to the shared services, so the fakes stay installed after Makers
    // returns. A test may then replace single entries, as the warning and PDF tests do.
    EqEditorServices& s = eq_editor_services();
    // The handle holds plain tagged bytes, not a real picture, and the cast merely satisfies the
    // signature. The image fakes below ignore the picture they are given. The text pointer is
    // dereferenced unchecked, so the caller must supply one.
    s.make_picture = [](CEqEdit&, HString* text) {
      return reinterpret_cast<PicHandle>(HandleOf("PICT:" + std::string(text->view())));
    };
    // The result repeats the packed text behind a tag, which lets a test read back from the
    // clipboard what the maker was handed.
    s.make_png = [](PicHandle, const HString& packed) { return HandleOf("PNG:" + std::string(packed.view())); };
    s.make_jpeg = [](PicHandle, const HString& packed) { return HandleOf("JPEG:" + std::string(packed.view())); };
    s.make_eps = [](CEqEdit&, CEq*) { return HandleOf("%!PS"); };
    s.make_pdf = [](CEqEdit&, Handle) { return HandleOf("%PDF"); };
    // The two answers differ so that a test can see which form was asked for. The urln test
    // expects "$$x$$", the minimal one.
    s.write_tex_dialect = [](CEqEdit&, CEq*, bool minimal, HString& out) {
      return out.copy(minimal ? "$$x$$" : "$$\\rm x$$");
    };
    // Echoes the request as text, so the expected string "format 1 mode 4" checks the format and
    // mode that the caller passed down.
    s.write_text = [](const std::string&, const EqTextRequest& r, EqTextReply& reply) {
      reply.text = "format " + std::to_string(int(r.format)) + " mode " + std::to_string(r.mode);
      return true;
    };
  }
  void SelectAll() {
    edit->ed_select_all();
    Settle();
  }

 private:
  ImportExportOption saved_{};
};

// ---- Copy ----

struct FlavorCase {
  const char* name;
  bool pict, pdf, text, jpeg, urln;
  SInt16 kind;
  bool makers;  // the seam's makers installed
  const char* flavors;
};

// The expected strings also fix the order of the flavours. The urln option puts its flavour right
// after KVFM, whereas text of kind 4 adds urln after TEXT. The JPEG option brings PNGf with it.
const FlavorCase kFlavorCases[] = {
    {"all off", false, false, false, false, false, 2, true, "KVFM"},
    {"factory settings", false, false, false, true, false, 2, true, "KVFM JPEG PNGf"},
    {"text of kind 10 is the KVF text", false, false, true, false, false, 10, true, "KVFM TEXT"},
    {"text of kind 9 is none", false, false, true, false, false, 9, true, "KVFM"},
    {"text of kind 0 is none", false, false, true, false, false, 0, true, "KVFM"},
    {"picture and AMS LaTeX", true, false, true, false, false, 2, true, "KVFM PICT TEXT"},
    {"every flavour", true, true, true, true, true, 6, true, "KVFM urln PICT JPEG PNGf PDF  TEXT"},
    {"TeX dialect as text adds its urln", false, false, true, false, false, 4, true, "KVFM TEXT urln"},
    {"without the makers: KVFM alone", true, true, false, true, true, 2, false, "KVFM"},
};

TEST_F(Clipboards, CopyPutsTheFlavoursTheOptionsAskFor) {
  for (const FlavorCase& c : kFlavorCases) {
    SCOPED_TRACE(c.name);
    // Drops the fakes of the row before. Without this the last row, which expects KVFM alone
    // although the picture, PDF, JPEG and urln options are on, would still find makers installed.
    eq_editor_services() = EqEditorServices();
    if (c.makers) Makers();
    Options(c.pict, c.pdf, c.text, c.jpeg, c.urln, c.kind);
    Set("abc");
    // Each end is a line and the index of the node it follows, with -1 for the start of the line.
    // From (0, -1) to (0, 1) in "abc" therefore selects "ab".
    Select(0, -1, 0, 1);
    ClearCurrentScrap();
    EXPECT_EQ(edit->ECopy(), 1);
    EXPECT_EQ(Flavors(), c.flavors);
  }
}

TEST_F(Clipboards, CopiedTextsEndAsTheirReceiversReadThem) {
  Makers();
  // Kind 10 makes TEXT the KVF text itself, so it can be compared byte for byte with the KVFM
  // flavour.
  Options(false, false, true, true, true, 10);
  Set("abc");
  Select(0, -1, 0, 1);
  ASSERT_EQ(edit->ECopy(), 1);
  const std::string kvfm = Data(kFlavorKVFM);
  HString expected;
  // Exports the selection a second time, which works because Copy leaves it in place.
  ASSERT_TRUE(edit->ed_block_to_export(expected));
  EXPECT_EQ(kvfm, expected.view());
  EXPECT_NE(kvfm.back(), '\0');
  EXPECT_EQ(Data(kFlavorText), kvfm);
  // The explicit length 6 counts the five characters and the closing NUL; without it the string
  // would stop before the NUL. The urln text ends in a NUL while KVFM and TEXT do not.
  EXPECT_EQ(Data(kFlavorURLName), std::string("$$x$$\0", 6));
  // The images carry the packed web text of the selection.
  const std::string png = Data(kFlavorPNG);
  ASSERT_EQ(png.rfind("PNG:KVF.", 0), 0u) << png;
  EXPECT_EQ(png.substr(png.size() - 4), ".kvf");
}

// A refusal must come before the clipboard is cleared. An empty equation with Select All and a
// document with no selection are both tried, and the other program's text has to survive all four
// calls.
TEST_F(Clipboards, RefusedSelectionsLeaveTheClipboardAsItWas) {
  Makers();
  Put(kFlavorText, "theirs");
  Set("");
  edit->ed_select_all();
  EXPECT_FALSE(ed_copy(*edit));
  Set("abc");
  EXPECT_FALSE(ed_copy(*edit));  // nothing selected
  EXPECT_FALSE(ed_not_make_picture_copy(*edit));
  EXPECT_FALSE(ed_copyAsAsciiMath(*edit, nullptr));
  EXPECT_EQ(Flavors(), "TEXT");
  EXPECT_EQ(Data(kFlavorText), "theirs");
}

TEST_F(Clipboards, TheBlockFormLeavesTheClipboardAlone) {
  Makers();
  Put(kFlavorText, "theirs");
  Set("abc");
  Select(0, -1, 0, 2);
  // The starting size of 100 is arbitrary, since the call resizes the handle to its result. The
  // first text is 6 + 1 + 15 + 7 = 29 bytes, and with the two-byte line end it is 30.
  Handle out = NewHandle(100);
  // The mark picks the line end after the opening tag: 0 gives "\n" and 2 gives "\r\n".
  CPref::GetDefault().texNewLineMark = 0;
  ASSERT_TRUE(ed_copyAsLaTeX(*edit, 8, out));
  EXPECT_EQ(std::string(*out, size_t(GetHandleSize(out))), "[math]\nformat 1 mode 4[/math]");
  CPref::GetDefault().texNewLineMark = 2;
  ASSERT_TRUE(ed_copyAsLaTeX(*edit, 8, out));
  EXPECT_EQ(std::string(*out, size_t(GetHandleSize(out))), "[math]\r\nformat 1 mode 4[/math]");
  DisposeHandle(out);
  EXPECT_EQ(Flavors(), "TEXT");
}

TEST_F(Clipboards, CopyAsShowsWarningsAndErrorsAsText) {
  Makers();
  // The percent signs would be altered, or read missing arguments, if the warning were ever used
  // as a format string. The alert has to show them unchanged.
  eq_editor_services().write_text = [](const std::string&, const EqTextRequest&, EqTextReply& reply) {
    reply.text = "x";
    reply.warnings = "%n%s%x";
    return true;
  };
  Set("abc");
  Select(0, -1, 0, 2);
  // Warnings do not make the copy fail: it returns 1, TEXT is put, and one alert is shown.
  ASSERT_EQ(edit->ECopyAsAsciiMath(), 1);
  EXPECT_EQ(Flavors(), "KVFM TEXT");
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].params[0], "%n%s%x");
  eq_editor_services().write_text = [](const std::string&, const EqTextRequest&, EqTextReply& reply) {
    reply.message = "%n%n";
    reply.detail = "detail";
    reply.explained = "%n%n: detail";
    return false;
  };
  ResetAlerts();
  EXPECT_EQ(edit->ECopyAsLaTeX(1), 0);
  // The failed export leaves KVFM from this copy on the clipboard, and the TEXT of the copy before
  // is gone.
  EXPECT_EQ(Flavors(), "KVFM");
  ASSERT_EQ(AlertsShown().size(), 1u);
  // The alert is built from the explained field, not from message and detail, and its percent
  // signs again come through as text.
  EXPECT_EQ(AlertsShown()[0].params[0], "Error while exporting!! %n%n: detail");
  // Built without a mode, the action has no LaTeX form to write, and Do reports that by returning
  // 0.
  CAction_CopyAsLaTeX noMode(edit.get());
  EXPECT_EQ(noMode.Do(), 0);
}

// The PDF is promised for selections up to 288 points, the size being the
// bounds at the view rate measured back in points, and made once, when
// first read.
TEST_F(Clipboards, ThePromisedPdfIsMeasuredInPointsAndMadeWhenRead) {
  Makers();
  // Static, because a lambda without captures can reach it and still convert to the plain function
  // the services hold. It keeps its value between rounds, so the loop sets it back to 0.
  static int made = 0;
  eq_editor_services().make_pdf = [](CEqEdit&, Handle) {
    ++made;
    return HandleOf("%PDF");
  };
  Options(false, true, false, false, false, 2);
  Set("abc");
  // The bounds grow with the view rate. A selection 80 wide at 100 measures about 320 at 400,
  // which would exceed 288 unless it were scaled back to points first, so the same "abc" must pass
  // at each rate.
  for (const SInt16 rate : {50, 100, 150, 200, 400}) {
    SCOPED_TRACE(rate);
    edit->eq_set_view_rate(rate);
    Select(0, -1, 0, 2);
    made = 0;
    ASSERT_TRUE(ed_copy(*edit));
    EXPECT_EQ(Flavors(), "KVFM PDF ");
    // Copy lists the flavour without calling the maker. The first read below calls it and the
    // second gets the bytes already made, hence a count of 1.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Data(kFlavorPDF), "%PDF");
    EXPECT_EQ(Data(kFlavorPDF), "%PDF");
    EXPECT_EQ(made, 1);
  }
  // A run wider than 288 points at 100 %: refused with the alert.
  Set(std::string(60, 'w'));
  edit->eq_set_view_rate(100);
  Select(0, -1, 0, 59);
  // Checks the test's own premise. At rate 100 the bounds are already points, so they can be
  // compared with 288 directly; a narrower font would make the rest of the test meaningless.
  ASSERT_GT(edit->m_root->m_bounds.right - edit->m_root->m_bounds.left, 288);
  ResetAlerts();
  // An oversized selection costs just the PDF: the copy still succeeds with KVFM, and one alert
  // tells the user.
  ASSERT_TRUE(ed_copy(*edit));
  EXPECT_EQ(Flavors(), "KVFM");
  EXPECT_EQ(AlertsShown().size(), 1u);
}

TEST_F(Clipboards, ACopyActionRunsOnce) {
  Set("abc");
  Select(0, -1, 0, 1);
  CAction_Copy copy(edit.get());
  EXPECT_EQ(copy.Do(), 1);
  // An action object is good for one Do, and a second call raises the internal assertion instead
  // of copying again.
  EXPECT_THROW(copy.Do(), InternalAssertError);
}

// ---- Cut ----

TEST_F(Clipboards, CutUndoAndRedoRelinkTheVeryNodes) {
  Set("{abc|def}");
  // The addresses are kept to compare after Undo. Equal text alone would not show whether the
  // nodes were linked back or built anew.
  CEq* b = NodeAt(Line(*edit, 0), 1);
  CEq* d = NodeAt(Line(*edit, 1), 0);
  // Runs from after "a" to after "d", so "bc" and "d" go and the two lines join as "aef".
  Select(0, 0, 1, 0);
  ASSERT_EQ(edit->ECut(), 1);
  EXPECT_EQ(Shown(), "aef");
  EXPECT_EQ(Flavors(), "KVFM");
  edit->m_ActionMgr.Undo();
  EXPECT_EQ(Shown(), "{abc|def}");
  EXPECT_EQ(NodeAt(Line(*edit, 0), 1), b);
  EXPECT_EQ(NodeAt(Line(*edit, 1), 0), d);
  edit->m_ActionMgr.Redo();
  EXPECT_EQ(Shown(), "aef");
  // Nothing selected: nothing copied, nothing removed, nothing kept.
  const UInt32 undos = Undos();
  // Redo has left no selection, so this Cut has nothing to take. It must not add an undo entry
  // that would do nothing.
  EXPECT_EQ(edit->ECut(), 0);
  EXPECT_EQ(Undos(), undos);
}

// ---- Paste ----

// A selection copied and pasted over itself gives the same document, and
// the same KVF text when copied again; Undo and Redo give back both texts.
TEST_F(Clipboards, ASelectionPastesBackAsTheSameKvf) {
  for (const char* file : {"character-runs.kvf", "attribute-colors.kvf", "attribute-nudges.kvf",
                           "equation-aligned-derivation.kvf", "equation-augmented-matrix.kvf",
                           "equation-continued-fraction.kvf", "equation-limit-with-text.kvf",
                           "equation-piecewise-function.kvf", "accent-03-vec.kvf"}) {
    SCOPED_TRACE(file);
    Open(file);
    const std::string before = Text();
    SelectAll();
    ASSERT_TRUE(ed_copy(*edit));
    const std::string copied = Data(kFlavorKVFM);
    // Selected again so that the paste replaces the whole document; the result can then be
    // compared with the text from before.
    SelectAll();
    ASSERT_EQ(edit->EPaste(), 1);
    EXPECT_EQ(Text(), before);
    SelectAll();
    HString again;
    ASSERT_TRUE(edit->ed_block_to_export(again));
    EXPECT_EQ(again.view(), copied);
    edit->m_ActionMgr.Undo();
    EXPECT_EQ(Text(), before);
    edit->m_ActionMgr.Redo();
    EXPECT_EQ(Text(), before);
  }
}

// One clipboard and what a paste of it must do. The log separates routes that end in the same
// text, and alerts and beeps are counted apart because a failure may give either or both.
struct PasteCase {
  const char* name;
  std::vector<std::pair<ScrapFlavorType, std::string>> flavors;
  const char* after;   // the tree after; the start "xyw" with y selected when it fails
  const char* log;     // the readers asked
  int alerts;          // alerts shown
  long beeps;
};

class PasteRoutes : public Clipboards {
 protected:
  void SetUp() override {
    Clipboards::SetUp();
    EqEditorServices& s = eq_editor_services();
    // Readers that note what they were given; the LaTeX reader reads what
    // holds a "z", and of a "$$" piece what holds a "t" or a "k".
    s.read_latex = [](const std::string& text, std::string& kvf, bool& pieceRefused, EqTextReply& failure) {
      // Logs the request before deciding, so refused attempts show too. Just the first letter is
      // searched for, but the whole string is returned: "$$t$$" gives "tu", which cannot be
      // mistaken for the raw text.
      Log().push_back("latex:" + text);
      const bool piece = text.find("$$") != std::string::npos;
      for (const char* letters : piece ? std::vector<const char*>{"tu", "k"} : std::vector<const char*>{"z"})
        if (text.find(letters[0]) != std::string::npos) {
          kvf = KvfOf(letters);
          return true;
        }
      // Set for "$$" pieces alone. In the "$$q$$" row the paste then stops with one alert, and the
      // TEXT flavour beside it is not tried.
      pieceRefused = piece;
      failure.message = "no equation";
      return false;
    };
    s.read_mathml = [](const std::string& text, std::string&, EqTextReply& failure) {
      Log().push_back("mathml:" + text);
      failure.message = "bad";
      return false;
    };
    s.is_latex_text = [](const std::string&) { return false; };
    // Refuses everything, so plain text ends up inserted character by character, while the log
    // still proves that the linear readers were asked first.
    s.read_linear_text = [](const std::string& text, std::string&) {
      Log().push_back("linear:" + text);
      return false;
    };
    // Finds no equation in EPS or PDF data, which is what sends "%PDF-1.4" down the failing route
    // with two alerts and a beep.
    s.kvf_from_eps_or_pdf = [](std::string_view, std::string&) { return false; };
  }
};

// Copies the packed bytes out by the handle's size and then disposes of the handle. The text goes
// in through c_str, so it must not contain a NUL.
std::string Web(const std::string& kvf) {
  Handle h = MakeKVFWebData(HString(kvf.c_str()));
  std::string out(*h, size_t(GetHandleSize(h)));
  DisposeHandle(h);
  return out;
}

TEST_F(PasteRoutes, EachClipboardTakesItsRoute) {
  const std::string ab = KvfOf("ab");
  const std::string empty = KvfOf("");
  // "y" is replaced between "x" and "w", so pasting "ab" shows "xabw". The refused MathML costs
  // one alert, then falls through to the linear readers and lastly to plain characters.
  // "[math]x[/math]" has 14 characters and skips the LaTeX reader, while the 25 characters of the
  // forum text reach it with the tags removed.
  const PasteCase cases[] = {
      {"KVFM before picture and text", {{kFlavorKVFM, ab}, {kFlavorPICT, "p"}, {kFlavorText, "t"}}, "xabw", "", 0, 0},
      {"packed web text", {{kFlavorText, "see " + Web(ab) + " here"}}, "xabw", "", 0, 0},
      {"plain characters", {{kFlavorText, "abc"}}, "xabcw", "linear:abc", 0, 0},
      {"AsciiMath", {{kFlavorText, "x^2"}}, "xx^2w", "linear:x^2", 0, 0},
      {"MathML", {{kFlavorText, "<math><mi>x</mi></math>"}}, "x<math><mi>x</mi></math>w",
       "mathml:<math><mi>x</mi></math> linear:<math><mi>x</mi></math>", 1, 0},
      {"MediaWiki LaTeX", {{kFlavorText, "<math>z</math> in a wiki"}}, "xzw", "latex:<math>z</math> in a wiki", 0,
       0},
      {"[math] LaTeX", {{kFlavorText, "[math]z[/math] in a forum"}}, "xzw", "latex:z", 0, 0},
      {"a short text goes to the linear readers", {{kFlavorText, "[math]x[/math]"}}, "x[math]x[/math]w",
       "linear:[math]x[/math]", 0, 0},
      {"a TeX dialect piece in urln", {{kFlavorURLName, "$$t$$"}}, "xtuw", "latex:$$t$$", 0, 0},
      {"a piece read as KVF text", {{kFlavorURLName, "$$k$$"}}, "xkw", "latex:$$k$$", 0, 0},
      // Said, and nothing inserted.
      {"a piece no reader reads", {{kFlavorURLName, "$$q$$"}, {kFlavorText, "abc"}}, "xyw",
       "latex:$$q$$", 1, 0},
      {"utf8 address", {{kFlavorUTF8, "www.x"}}, "xwww.xw", "", 0, 0},
      {"utf8 underscore", {{kFlavorUTF8, "_"}}, "x_w", "", 0, 0},
      {"PDF without data", {{kFlavorPDF, ""}}, "xyw", "", 0, 0},
      {"PDF without the program's data", {{kFlavorPDF, "%PDF-1.4"}}, "xyw", "", 2, 1},
      {"50 bytes of EMBO", {{kFlavorEMBO, std::string(50, 'e')}}, "xyw", "", 1, 1},
      {"50 bytes of rtfd", {{kFlavorRTFD, std::string(50, 'r')}}, "xyw", "", 1, 1},
      {"EMBO holding KVF text", {{kFlavorEMBO, ab + std::string(120, '\0')}}, "xabw", "", 0, 0},
      {"an empty equation", {{kFlavorKVFM, empty}}, "xyw", "", 0, 0},
      {"nothing", {}, "xyw", "", 1, 1},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCurrentScrap();
    for (const auto& [type, bytes] : c.flavors) Put(type, bytes);
    Set("xyw");
    Select(0, 0, 0, 1);
    // Cleared after the document is set up, so the counts below belong to the paste alone. Beeps
    // have a running total instead, hence the difference.
    ResetAlerts();
    Log().clear();
    const long beeps = BeepCount();
    const UInt8 done = edit->EPaste();
    EXPECT_EQ(Shown(), c.after);
    std::string log;
    for (const std::string& entry : Log()) log += (log.empty() ? "" : " ") + entry;
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(int(AlertsShown().size()), c.alerts);
    EXPECT_EQ(BeepCount() - beeps, c.beeps);
    // The unchanged "xyw" doubles as the mark of a failing row. A new row that succeeds must
    // therefore not leave that same text, or it would be checked as a failure.
    if (std::string(c.after) == "xyw") {
      EXPECT_EQ(done, 0);
      EXPECT_EQ(edit->m_Selection.active, 1) << "a failed paste keeps the selection";
    } else {
      EXPECT_EQ(done, 1);
    }
  }
}

TEST_F(PasteRoutes, ADropReadsTheDragScrapAndSaysNothing) {
  Put(kFlavorText, "theirs");
  ClearDragScrap();
  ScrapRef drag = nullptr;
  GetDragScrap(&drag);
  // The same data pasted from the clipboard gives two alerts and a beep in the table above. In a
  // drop the paste fails without any alert.
  Put(kFlavorPDF, "%PDF-1.4", drag);
  Set("xyw");
  Select(0, 0, 0, 1);
  {
    // While this object lives, EPaste reads the drag scrap. The braces end it before the clipboard
    // is looked at again.
    ScopedDropScrap dropping;
    EXPECT_EQ(edit->EPaste(), 0);
  }
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(Data(kFlavorText), "theirs");
  // Added beside the PDF that is still on the drag scrap, so this also shows KVFM being taken
  // first.
  Put(kFlavorKVFM, KvfOf("ab"), drag);
  {
    ScopedDropScrap dropping;
    EXPECT_EQ(edit->EPaste(), 1);
  }
  EXPECT_EQ(Shown(), "xabw");
}

// A row of one-letter runs (the writer cuts a run wherever the style
// changes) is pasted in work that grows with its length: read, styled and
// laid out without walking back along its word for each letter.
TEST_F(Clipboards, ARowOfShortRunsIsPastedInLinearWork) {
  struct Case {
    const char* what;
    const char* first;  // then piece over and over
    const char* piece;
    EQSTYLE last;  // the style of the row's last letter
  };
  const Case cases[] = {
      {"lower-case word", "\\C(x)", "\\C(x)", EQSTYLE_VARIABLE},
      {"word with a capital first", "\\C(B)", "\\C(x)\\C(y)", EQSTYLE_MATH},
  };
  for (const Case& c : cases) {
    long walked[2] = {};
    // Four times the pieces should cost about four times the steps if the work is linear, and
    // about sixteen if each letter walked back along its word. The limit of 5 below tells the two
    // apart with some slack.
    for (const int pieces : {2000, 8000}) {
      std::string text = "\\SETTING{\\NOUCVAR(1)}\\CONTENT{\\B{" + std::string(c.first);
      for (int i = 0; i < pieces; ++i) text += c.piece;
      ClearCurrentScrap();
      Put(kFlavorKVFM, text + "}}");
      Set("");
      edit->m_no_uc_variable = 1;
      // The counter is static and keeps growing, so the work of one paste is the difference around
      // it.
      const long before = CEqWordCase::links_walked();
      ASSERT_EQ(edit->EPaste(), 1) << c.what;
      // The comparison is false for 2000 and true for 8000, which picks index 0 or 1.
      walked[pieces == 8000] = CEqWordCase::links_walked() - before;
      CEq* last = Line(*edit, 0)->m_child;
      while (last->m_next != nullptr) last = last->m_next;
      // Confirms that the styling really ran over the whole row: the last letter is a variable in
      // a lower-case word but math style when the word begins with a capital.
      EXPECT_EQ(last->m_style, c.last) << c.what;
    }
    EXPECT_LE(walked[1], 5 * walked[0]) << c.what;
  }
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(Clipboards, PasteOverASelectionUndoesToTheVeryNodes) {
  Put(kFlavorKVFM, KvfOf("{pq|rs}"));
  Set("{abc|def}");
  CEq* b = NodeAt(Line(*edit, 0), 1);
  CEq* e = NodeAt(Line(*edit, 1), 1);
  // Takes "bc" and "de", leaving "a" and "f". The first pasted line joins "a" and the last joins
  // "f", giving "{apq|rsf}".
  Select(0, 0, 1, 1);
  ASSERT_EQ(edit->EPaste(), 1);
  EXPECT_EQ(Shown(), "{apq|rsf}");
  edit->m_ActionMgr.Undo();
  EXPECT_EQ(Shown(), "{abc|def}");
  EXPECT_EQ(NodeAt(Line(*edit, 0), 1), b);
  EXPECT_EQ(NodeAt(Line(*edit, 1), 1), e);
  EXPECT_EQ(edit->m_Selection.active, 1);
  edit->m_ActionMgr.Redo();
  EXPECT_EQ(Shown(), "{apq|rsf}");
  edit->m_ActionMgr.Undo();
  EXPECT_EQ(Shown(), "{abc|def}");
}

// Lines pasted at a line's start split it; pasted over everything they
// replace it all. Undo gives back the very nodes, line breaks included at
// either end of the pasted lines (a first or last pasted line left empty),
// and a multibox the paste wrapped around a box goes again.
TEST_F(Clipboards, AMultiboxSplitsTheCaretsLine) {
  struct Case {
    const char* pasted;
    const char* start;
    bool overAll;  // Select All first
    const char* after;
  };
  // For "{pq|rs}" into "abc" with the caret after "a", "pq" ends the caret's line and "rs" begins
  // the next one ahead of "bc". An empty last line, as in "{pq|}", leaves "bc" on a line of its
  // own.
  for (const auto& [pasted, start, overAll, after] : {Case{"{pq|rs}", "abc", false, "{apq|rsbc}"},
                                                      Case{"{pq|rs}", "{abc|de}", false, "{apq|rsbc|de}"},
                                                      Case{"{pq|}", "abc", false, "{apq|bc}"},
                                                      Case{"{pq|}", "{abc|de}", false, "{apq|bc|de}"},
                                                      Case{"{|x}", "{abc|de}", false, "{a|xbc|de}"},
                                                      Case{"{|x}", "abc", true, "{|x}"},
                                                      Case{"{pq|rs}", "abc", true, "{pq|rs}"},
                                                      Case{"{|x}", "{abc|de}", true, "{|x}"},
                                                      Case{"{pq|}", "{abc|de}", true, "{pq|}"}}) {
    SCOPED_TRACE(std::string(pasted) + (overAll ? " over " : " into ") + start);
    ClearCurrentScrap();
    Put(kFlavorKVFM, KvfOf(pasted));
    Set(start, 0, 0);
    // Looks the node up afresh at each call, because the paste may put a multibox above the old
    // root and Undo takes it away again. A kept pointer to the line could then name the wrong box.
    const auto firstNode = [&] {
      return NodeAt(edit->m_root->m_type == EQTYPE_MULTIBOX ? Line(*edit, 0) : edit->m_root, 0);
    };
    CEq* const first = firstNode();
    const std::string before = Text();
    if (overAll) SelectAll();
    ASSERT_EQ(edit->EPaste(), 1);
    EXPECT_EQ(Shown(), after);
    // The second round starts from a redone state, so it checks that Redo leaves a record that can
    // be undone again.
    for (int round = 0; round < 2; ++round) {
      edit->m_ActionMgr.Undo();
      EXPECT_EQ(Shown(), start);
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
      EXPECT_EQ(firstNode(), first);
      edit->m_ActionMgr.Redo();
      EXPECT_EQ(Shown(), after);
    }
  }
}

// A multibox of one line (a selection of one line) goes in as its line: the
// caret stays in the box it was in.
TEST_F(Clipboards, AOneLineMultiboxGoesInAsItsLine) {
  CEq* lines = ParseTree("{pq|rs}");
  // Cuts the second line out of the parsed tree to leave a multibox with one line. Both sibling
  // links are cleared before the disposal, so neither line still points at the other.
  CEq* second = lines->m_child->m_next;
  lines->m_child->m_next = nullptr;
  second->m_prev = nullptr;
  eq_dispose_all(second);
  CEqEdit source;
  source.SetContent(lines, 1);
  source.ed_select_all();
  HString kvf;
  ASSERT_TRUE(source.ed_block_to_export(kvf));
  Put(kFlavorKVFM, std::string(kvf.view()));
  Set("ab", 0, 0);
  ASSERT_EQ(edit->EPaste(), 1);
  EXPECT_EQ(Shown(), "apqb");
  // The caret's box is still the root, so no multibox was wrapped around it for the single pasted
  // line.
  EXPECT_EQ(edit->m_Caret.box, edit->m_root);
  edit->m_ActionMgr.Undo();
  EXPECT_EQ(Shown(), "ab");
}

TEST_F(Clipboards, UndoGivesTheBoxItsOwnBackgroundBack) {
  CEqEdit source;
  source.SetContent(ParseTree("pq"), 1);
  source.m_root->m_back_color = 7;
  source.ed_select_all();
  HString kvf;
  ASSERT_TRUE(source.ed_block_to_export(kvf));
  Put(kFlavorKVFM, std::string(kvf.view()));
  Set("ab", 0, 0);
  ASSERT_EQ(edit->m_root->m_back_color, 0u);
  ASSERT_EQ(edit->EPaste(), 1);
  // Whatever background the paste gives is recorded, not assumed to be 7. The test asks just that
  // Undo restores 0 and Redo brings this same value back.
  const UInt32 pasted = edit->m_root->m_back_color;
  edit->m_ActionMgr.Undo();
  EXPECT_EQ(edit->m_root->m_back_color, 0u);
  edit->m_ActionMgr.Redo();
  EXPECT_EQ(edit->m_root->m_back_color, pasted);
}

TEST_F(Clipboards, EdPasteRefusesOverASelection) {
  Set("ab");
  Select(0, -1, 0, 0);
  ed_block_t record;
  const long beeps = BeepCount();
  // This lower-level call expects a caret and refuses with one beep when something is selected.
  // EPaste, in contrast, replaces the selection.
  EXPECT_FALSE(ed_paste(*edit, KvfOf("z").c_str(), &record));
  EXPECT_EQ(BeepCount() - beeps, 1);
  EXPECT_EQ(Shown(), "ab");
}

TEST_F(Clipboards, InsertEqGoesRightAfterTheCaret) {
  for (const auto& [start, k, after] : {std::tuple{"", -1, "z"}, {"ab", -1, "zab"}, {"ab", 0, "azb"}, {"ab", 1, "abz"}}) {
    SCOPED_TRACE(start);
    Set(start, 0, k);
    CEq* z = ParseTree("z");
    // Takes the node out of its parsed box. The links are cleared in both directions before the
    // box is disposed of, or the node would be freed along with it.
    CEq* node = z->m_child;
    z->m_child = nullptr;
    node->m_parent = nullptr;
    eq_dispose_all(z);
    // The returned pointer is the node itself, so it was linked in and not copied.
    EXPECT_EQ(ed_insert_eq(*edit, node), node);
    EXPECT_EQ(Shown(), after);
    EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
  }
}

// ---- Macros ----

class Macros : public Clipboards {
 protected:
  // The macro list is a static member of CEqEdit and outlives the fixture's editor, so it is
  // emptied here to keep one test's macros out of the next.
  void TearDown() override {
    CEqEdit::m_EqMacroHotKey.RemoveAll();
    Clipboards::TearDown();
  }
  static void AddMacro(const std::string& kvf) {
    // One byte more than the text, for the NUL written at the end.
    Handle text = NewHandle(Size(kvf.size() + 1));
    std::copy(kvf.begin(), kvf.end(), *text);
    (*text)[kvf.size()] = '\0';
    const HOTKEY none{};
    // A Pascal string: the length byte 1, then "m". The escape ends there because "m" is not a hex
    // digit; a name beginning with a letter from a to f would be swallowed into it.
    const unsigned char name[] = "\x01m";
    ASSERT_TRUE(CEqEdit::m_EqMacroHotKey.Append(&none, text, NewHandle(0), name));
  }
};

TEST_F(Macros, AMacroOverASelectionUndoesToTheVeryNodes) {
  // Appended in order, so index 0 is "pq", index 1 is the empty macro and index 2 lies past the
  // end.
  AddMacro(KvfOf("pq"));
  AddMacro(KvfOf(""));
  Set("abc");
  CEq* b = NodeAt(Line(*edit, 0), 1);
  Select(0, 0, 0, 1);
  ASSERT_EQ(edit->EMacro(0), 1);
  EXPECT_EQ(Shown(), "apqc");
  edit->m_ActionMgr.Undo();
  EXPECT_EQ(Shown(), "abc");
  EXPECT_EQ(NodeAt(Line(*edit, 0), 1), b);
  edit->m_ActionMgr.Redo();
  EXPECT_EQ(Shown(), "apqc");
  edit->m_ActionMgr.Undo();
  // An empty macro, or one past the list, changes nothing: the selection stays.
  Select(0, 0, 0, 1);
  EXPECT_EQ(edit->EMacro(1), 0);
  EXPECT_EQ(edit->EMacro(2), 0);
  EXPECT_EQ(Shown(), "abc");
  EXPECT_EQ(edit->m_Selection.active, 1);
  // Lists that disagree: message 35, nothing inserted.
  CEqEdit::m_EqMacroHotKey.m_pictures.Delete(0, 1);
  ResetAlerts();
  // One entry was deleted from the pictures alone, so the lists now differ in length. Even index
  // 0, whose text is still there, is refused with an alert.
  EXPECT_EQ(edit->EMacro(0), 0);
  EXPECT_EQ(AlertsShown().size(), 1u);
}

TEST(PercentUnescape, DecodesMacRomanToUtf8WithinItsBounds) {
  struct Case {
    const char* in;
    const char* out;
  };
  // "%" must be followed by two hex digits to be decoded, so "100%", "%4" and "%zz" stay as they
  // are. "%A5" takes three bytes and its UTF-8 form also takes three, so it fits in place.
  const Case cases[] = {
      {"a%20b", "a b"},  {"%41%42", "AB"},     {"100%", "100%"},
      {"%zz", "%zz"},    {"%4", "%4"},         {"x%A5y", "x\xE2\x80\xA2y"},  // a bullet in Mac OS Roman
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    edpaste::PercentUnescape(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
  std::string grows = "\xA5";  // longer as UTF-8 than the text: left alone
  // The single byte A5 would need three bytes as UTF-8. The call returns false and must leave the
  // string untouched, not half converted.
  EXPECT_FALSE(edpaste::PercentUnescape(grows));
  EXPECT_EQ(grows, "\xA5");
}

}  // namespace
}  // namespace edtest
