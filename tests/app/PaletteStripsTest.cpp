// The palette strips in a real document window: their top buttons, a grid
// opened by a scripted press (drawn into the window's pixels, the cell under
// the pointer highlighted, the pixels as they were once it closes), the item
// inserted or registered at the end of the press, the keyboard's grid, the
// number hints and the tear-off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/TearOffWindowMaker.h"
#include "app/window/CEqFrameWnd.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/drag/OutlineDrag.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/controls/UControlLook.h"
#include "platform/picture/Pictures.h"
#include "preferences/CEqPref.h"
#include "preferences/PalettePictures.h"
#include "platform/resources/Resources.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "toolwindows/PaletteStrips.h"
#include "view/CEqView.h"

namespace {

using apptest::AppTest;

constexpr SInt16 kTop = 1;                  // top edge of the top buttons in their strip
constexpr SInt16 kSymbolStripTop = 32;      // the symbol strip's place in the window
// The two tests that sample an open grid listen for this sound: it arrives while the grid is still
// on screen with a cell highlighted, which is the moment their pixels have to be read.
constexpr OSType kHighlightSound = FourCC("mnui");

// The window's pixels as 0xRRGGBB, row by row.
std::vector<UInt32> Pixels(LWindow& window, const Rect& r) {
  window.FocusDraw();  // the port's own origin, whichever pane drew last
  std::vector<UInt32> out;
  // Right and bottom are exclusive and the order is row by row, the same as in PixelsOf, so two
  // vectors from rectangles of equal size can be compared index by index.
  for (SInt16 v = r.top; v < r.bottom; ++v)
    for (SInt16 h = r.left; h < r.right; ++h) out.push_back(QDGetPixel(window.GetMacPort(), h, v));
  return out;
}

Rect WholeWindow(LWindow& window) {
  Rect r;
  GetPortBounds(window.GetMacPort(), &r);
  return r;
}

// A picture's pixels drawn on white into a world of `size`, as 0xRRGGBB.
std::vector<UInt32> PixelsOf(const std::function<void()>& draw, const Rect& size) {
  GWorldPtr world = nullptr;
  EXPECT_EQ(NewGWorld(&world, 32, &size, nullptr, nullptr, 0), noErr);
  CGrafPtr savedPort;
  GDHandle savedDevice;
  // The current port and device are kept so that drawing into the world leaves no trace on later
  // window drawing. They are put back before the world is disposed, since a disposed world must
  // not stay the current port.
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(world, nullptr);
  // Starts from white, so pixels that `draw` does not touch have a known value instead of whatever
  // the new world's memory held.
  EraseRect(&size);
  draw();
  std::vector<UInt32> out;
  // The world has the bounds of `size`, so the loop uses the caller's own coordinates. A `size`
  // that does not start at 0, 0 picks a part out of a larger drawing, and the rest is clipped
  // away.
  for (SInt16 v = size.top; v < size.bottom; ++v)
    for (SInt16 h = size.left; h < size.right; ++h) out.push_back(QDGetPixel(world, h, v));
  SetGWorld(savedPort, savedDevice);
  DisposeGWorld(world);
  return out;
}

// Gives each test a new document and its window, and turns button and cell numbers into port
// coordinates. The tests queue a complete mouse or key script with Down, Move, Up and Key, hand it
// over with Run, then compare the document's saved text or the window's pixels with a reference
// made another way.
class PaletteStrips : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetManualTickCount(1000);
    // The registered items are static and outlive a document, so they are emptied both here and in
    // TearDown; otherwise one test's registrations would count in the next.
    CEqEdit::m_EqButtonHotKey.RemoveAll();
    document = New();
    frame = document->GetFrameWnd();
    // Draws the window now, so that a test reading pixels first thing finds the strips already
    // painted.
    frame->UpdatePort();
  }
  // Undoes the process-wide state a test may have changed: the registered items, the shortcut
  // preference, the tear-off maker and any key still held down.
  void TearDown() override {
    CEqEdit::m_EqButtonHotKey.RemoveAll();
    CEqPref::sMagicShortcutKeyON = 0;
    SetTearOffWindowMaker(nullptr);
    ReleaseAllKeys();
    AppTest::TearDown();
  }

  // Looks the strip up on each call through the current `frame`, so the result belongs to that
  // window and must be fetched again after a test switches to another document. A missing strip
  // throws, which fails the test before a null reference can be used.
  CEqPaletteStrip& Strip(bool templates) const {
    auto* panels = dynamic_cast<LMultiPanelView*>(frame->FindPaneByID(FourCC(templates ? "EQPN" : "EQPs")));
    auto* strip = panels ? dynamic_cast<CEqPaletteStrip*>(panels->GetPanel(1)) : nullptr;
    if (strip == nullptr) throw std::runtime_error("no palette strip");
    return *strip;
  }

  // Port rectangle of a top button (30 x 30 from h 4 + 34i).
  static Rect TopButton(bool templates, SInt16 i) {
    // Rect and Point list the vertical value first. Symbol button 2, for example, gets v = 32 + 1
    // = 33 and h = 4 + 68 = 72, so its rectangle is {33, 72, 63, 102}.
    const SInt16 v = SInt16((templates ? 0 : kSymbolStripTop) + kTop);
    const SInt16 h = SInt16(4 + 34 * i);
    return Rect{v, h, SInt16(v + 30), SInt16(h + 30)};
  }
  static Point Centre(const Rect& r) { return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)}; }
  // The grid picture of a top button, and its frame.
  static Rect GridFrame(bool templates, SInt16 top) {
    Handle picture = nullptr;
    (templates ? PalettePictures::m_TemplateSubPicts : PalettePictures::m_SymbolSubPicts).Get(UInt32(top), &picture);
    Rect frame{};
    get_picture_rect(reinterpret_cast<PicHandle>(picture), &frame);
    return frame;
  }
  // The top-left of cell (row, column) of the grid under a top button; a
  // grid that would end less than 15 pixels inside the window moves left.
  Point Cell(bool templates, SInt16 top, SInt16 row, SInt16 column) const {
    // The grid starts 4 pixels below the button and its frame takes one more, hence the 5 down and
    // the 1 across. Template button 5 has left 174 and bottom 31, so its cell (1, 2) is at v = 31
    // + 5 + 30 = 66 and h = 174 + 1 + 60 = 235 when nothing is shifted.
    const Rect button = TopButton(templates, top);
    const SInt16 right = SInt16(button.left + GridFrame(templates, top).right + 1);
    // With a window 500 wide and a grid ending at 495, the shift is 495 + 15 - 500 = 10 pixels to
    // the left; a grid that ends at 485 or before stays under its button.
    const SInt16 shift = SInt16(std::max(0, right + 15 - WholeWindow(*frame).right));
    return Point{SInt16(button.bottom + 5 + 30 * row), SInt16(button.left - shift + 1 + 30 * column)};
  }
  static Point Inside(Point cellTopLeft) { return Point{SInt16(cellTopLeft.v + 15), SInt16(cellTopLeft.h + 15)}; }

  // ---- Scripted mouse, in the window's port coordinates ----
  Point Global(Point port) const {
    frame->PortToGlobalPoint(port);
    return port;
  }
  // Takes port coordinates and stores global ones, as a real event record has them. The conversion
  // uses `frame`, so `frame` must already be the window under test when the script is queued.
  void Post(EventKind what, Point port, EventModifiers modifiers = 0) {
    EventRecord e{};
    e.what = what;
    e.where = Global(port);
    e.when = TickCount();
    e.modifiers = modifiers;
    QueueEventRecord(e);
  }
  void Move(Point port, UInt32 ticks = 1) {
    EventRecord e{};
    e.what = osEvt;
    // A mouse-moved event is an osEvt whose kind sits in the top byte of the message.
    e.message = UInt32(mouseMovedMessage) << 24;
    e.where = Global(port);
    // `ticks` counts from the clock at the time of queueing, not from the previous event, so the
    // delays of several queued moves do not add up.
    e.when = TickCount() + ticks;
    QueueEventRecord(e);
  }
  void Down(Point port, EventModifiers modifiers = 0) { Post(mouseDown, port, modifiers); }
  void Up(Point port) { Post(mouseUp, port); }
  void Key(UInt8 code, UInt8 character, EventModifiers modifiers = 0) {
    EventRecord e{};
    e.what = keyDown;
    // The key code goes in the second byte and the character in the lowest: code 0x12 with '1'
    // (0x31) gives 0x1231. Time and place stay zero.
    e.message = UInt32(code) << 8 | character;
    e.modifiers = modifiers;
    QueueEventRecord(e);
  }
  // Hands every queued event to the application.
  void Run() { RunQueuedEvents(); }

  // Presses a top button, moves to `at` and releases there.
  void PressDragRelease(bool templates, SInt16 top, Point at) {
    // The press, the move and the release are all queued before Run, so the release is already
    // waiting when the press is handled.
    Down(Centre(TopButton(templates, top)));
    Move(at);
    Up(at);
    Run();
  }

  std::string Content() const { return ContentOf(SavedText(*document)); }
  // What the editor's own call makes of a new document.
  std::string Inserted(bool templates, SInt16 row, SInt16 item) {
    // Works on a second document so the one under test stays untouched, then selects the tested
    // window again. Call it only after `frame` has been set to that window.
    CEqDocument* reference = New();
    reference->GetEqView()->RunCommand(
        [&](CEqEdit& e) { return templates ? e.ETemplate(row, item) : e.ESymbol(row, item); });
    const std::string text = ContentOf(SavedText(*reference));
    frame->Select();
    return text;
  }

  // The two belong together: a test that opens a new document has to replace both, or events would
  // go to one window and the text be read from another.
  CEqDocument* document = nullptr;
  CEqFrameWnd* frame = nullptr;
};

// ---- The strips ----------------------------------------------------------------------------

TEST_F(PaletteStrips, EveryTopButtonShowsItsIcon) {
  for (bool templates : {true, false}) {
    const HCIconMgr& icons = templates ? PalettePictures::m_TemplatePicts : PalettePictures::m_SymbolPicts;
    // An assertion rather than an expectation, because the loop below asks for 18 buttons and
    // icons by index.
    ASSERT_EQ(Strip(templates).GetButtonCount(), 18u);
    for (SInt16 i = 0; i < 18; ++i) {
      SCOPED_TRACE(testing::Message() << (templates ? "template " : "symbol ") << i);
      // Inside the border the button draws around its icon.
      Rect icon = TopButton(templates, i);
      // The icon sits one pixel lower than the button's rectangle, and one pixel is cut off on
      // each side for the border. Template button 0, {1, 4, 31, 34}, becomes {3, 5, 31, 33}: 28 x
      // 28 pixels, the same size as `inner`.
      OffsetRect(&icon, 0, 1);
      InsetRect(&icon, 1, 1);
      const Rect inner{1, 1, 29, 29};
      EXPECT_EQ(Pixels(*frame, icon),
                PixelsOf([&] { UControlLook::DrawIcon(icons.Icon(UInt32(i)), Point{0, 0}); }, inner));
    }
  }
}

// ---- The grid in the window's pixels ---------------------------------------------------------

TEST_F(PaletteStrips, APressShowsTheGridUnderItsButtonAndLeavesNoTrace) {
  const std::vector<UInt32> before = Pixels(*frame, WholeWindow(*frame));
  const Point cell = Inside(Cell(true, 5, 1, 2));
  std::vector<UInt32> grid, expected;
  // Zero is not the expected gray, so the check on `highlight` fails if the listener never ran, a
  // case in which the two empty vectors `grid` and `expected` would still match.
  UInt32 highlight = 0, plainCorner = 0;
  // Samples the pixels during the press, because the grid is closed again by the time Run returns.
  SetThemeSoundListener([&](OSType sound) {
    if (sound != kHighlightSound) return;
    dztest::WritePortPng(reinterpret_cast<CGrafPtr>(frame->GetMacPort()), dztest::TestOutputPath("app/palette-grid.png"));
    Handle picture = nullptr;
    // Inside the lambda a failed assertion leaves only the lambda; the test itself goes on to the
    // checks after Run.
    ASSERT_TRUE(PalettePictures::m_TemplateSubPicts.Get(5, &picture));
    Rect frameOfGrid;
    get_picture_rect(reinterpret_cast<PicHandle>(picture), &frameOfGrid);
    const Rect button = TopButton(true, 5);
    Rect at = frameOfGrid;
    OffsetRect(&at, button.left, SInt16(button.bottom + 4));
    // The picture's first row of cells, away from the highlight, inside
    // the gray frame drawn on its edge.
    Rect firstRow = at;
    firstRow.bottom = SInt16(at.top + 30);
    InsetRect(&firstRow, 1, 0);
    firstRow.top = SInt16(firstRow.top + 1);
    grid = Pixels(*frame, firstRow);
    Rect local = firstRow;
    // Moves the rectangle back to the picture's own coordinates. For a picture frame starting at
    // 0, 0, `at` begins at v 35, h 174 and `firstRow` at 36, 175, which gives 1, 1 here; both
    // vectors then cover the same part of the grid.
    OffsetRect(&local, SInt16(-at.left), SInt16(-at.top));
    expected = PixelsOf([&] { DrawPicture(reinterpret_cast<PicHandle>(picture), &frameOfGrid); }, local);
    const Point corner = Cell(true, 5, 1, 2);
    highlight = QDGetPixel(frame->GetMacPort(), corner.h, corner.v);
    // A neighbouring cell that is not chosen, read one pixel further in, shows that the gray
    // belongs to the highlight and is not found on each cell.
    const Point other = Cell(true, 5, 1, 1);
    plainCorner = QDGetPixel(frame->GetMacPort(), SInt16(other.h + 1), SInt16(other.v + 1));
  });
  // Over a cell, then away from the grid: it closes with nothing chosen.
  const Point away{150, 560};
  Down(Centre(TopButton(true, 5)));
  Move(cell);
  Move(away);
  Up(away);
  Run();
  EXPECT_EQ(grid, expected) << "grid 2055 at (fh + top.left, fv + top.bottom + 4)";
  EXPECT_EQ(highlight, 0x9D9D9Du) << "the highlight's light gray edge on the cell under the pointer";
  EXPECT_NE(plainCorner, 0x9D9D9Du);
  const std::vector<UInt32> after = Pixels(*frame, WholeWindow(*frame));
  size_t differences = 0;
  // Counting the differing pixels lets a failure report one number instead of two vectors the size
  // of the window.
  for (size_t i = 0; i < before.size(); ++i) differences += before[i] != after[i];
  EXPECT_EQ(differences, 0u);
}

// The cell under the pointer is the one chosen: cells are 30 pixels apart,
// and cells past the row's items are none.
TEST_F(PaletteStrips, ThePointerChoosesTheCellUnderIt) {
  // Symbol top button 5 (row 23): 11 columns, 4 rows, 43 items.
  const Point origin = Cell(false, 5, 0, 0);
  // Offsets are from the top-left of cell 0. The column is dh / 30 and the row dv / 30, so 299 is
  // still column 9 and 300 is column 10. The offset (40, 35) is row 1, column 1: item 11 + 1 = 12.
  // The offset (305, 95) is row 3, column 10: 43, one past the last item, 42.
  struct Case {
    const char* what;
    SInt16 dh, dv;
    SInt16 item;  // -1: none
  } const kCases[] = {
      {"first cell", 0, 0, 0},
      {"left edge of column 10", 300, 10, 10},
      {"left 9 px of column 10", 308, 10, 10},
      {"last pixel of column 9", 299, 10, 9},
      {"second row", 40, 35, 12},
      {"grid margin left of column 0", -1, 10, -1},
      {"spare cell 43", 305, 95, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new document for each case keeps an item inserted by one case out of the next one's text.
    document = New();
    frame = document->GetFrameWnd();
    const std::string empty = Content();
    const std::string expected = c.item < 0 ? empty : Inserted(false, 23, c.item);
    // Comes after the reference was made, so that only alerts from the scripted press are counted.
    ResetAlerts();
    PressDragRelease(false, 5, Point{SInt16(origin.v + c.dv), SInt16(origin.h + c.dh)});
    EXPECT_EQ(Content(), expected);
    EXPECT_TRUE(AlertsShown().empty());
  }
}

// ---- Insertion -------------------------------------------------------------------------------

TEST_F(PaletteStrips, ClicksAndDragsInsertTheItemUnderThePointer) {
  const Point top = Centre(TopButton(true, 1));
  const Point cell = Inside(Cell(true, 1, 0, 1));  // template row 1 item 1
  const Point outside{150, 500};
  enum Kind { kDown, kUp, kMove };
  struct Step {
    Kind kind;
    Point at;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool inserts;
  } const kCases[] = {
      {"a quick click leaves the grid open: moving over a cell inserts nothing",
       {{kDown, top}, {kUp, top}, {kMove, cell}}, false},
      {"a second click on a cell inserts", {{kDown, top}, {kUp, top}, {kMove, cell}, {kDown, cell}, {kUp, cell}}, true},
      {"a second click outside closes",
       {{kDown, top}, {kUp, top}, {kMove, outside}, {kDown, outside}, {kUp, outside}}, false},
      {"press, drag and release inserts", {{kDown, top}, {kMove, cell}, {kUp, cell}}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    document = New();
    frame = document->GetFrameWnd();
    // Content() is read here, before any step is queued, so a case that inserts nothing is
    // compared with the document as it was before the press.
    const std::string expected = c.inserts ? Inserted(true, 1, 1) : Content();
    for (const Step& step : c.steps) {
      if (step.kind == kDown) Down(step.at);
      if (step.kind == kUp) Up(step.at);
      if (step.kind == kMove) Move(step.at);
    }
    Run();
    EXPECT_EQ(Content(), expected);
  }
}

TEST_F(PaletteStrips, SymbolTopButtonZeroInsertsRowEighteen) {
  // Symbol rows are numbered after the 18 template rows: symbol top button i stands for row 18 +
  // i, so button 0 is row 18, button 5 is row 23 and button 10 is row 28.
  const std::string expected = Inserted(false, 18, 3);
  PressDragRelease(false, 0, Inside(Cell(false, 0, 0, 3)));
  EXPECT_EQ(Content(), expected);
}

TEST_F(PaletteStrips, AnItemRefusedWhereTheSelectionStandsBeepsAndChangesNothing) {
  document->GetEqView()->RunCommand([](CEqEdit& e) { return e.ETemplate(1, 0); });
  CEqEdit& edit = *document->GetEditor();
  // A selection whose current node lies directly in the template.
  CEq* fraction = edit.m_Caret.box->m_parent;
  ASSERT_NE(fraction, nullptr);
  edit.m_Selection.active = 1;
  CEq* box = edit.m_Caret.box;
  edit.m_Caret.box = fraction;
  edit.m_Caret.node = box;
  const std::string before = Content();
  // The beep count runs on across calls, so the test compares with the count just before the
  // refused insertion.
  const long beeps = BeepCount();
  EXPECT_FALSE(Strip(true).Do(0, 0));
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Content(), before);
  // Puts the caret and selection fields back, so the document is not left with the state made by
  // hand when it is closed.
  edit.m_Caret.box = box;
  edit.m_Caret.node = nullptr;
  edit.m_Selection.active = 0;
}

// ---- Registration on the user toolbar ---------------------------------------------------------

TEST_F(PaletteStrips, CommandAtTheReleaseRegistersTheItem) {
  CHotKey& items = CEqEdit::m_EqButtonHotKey;
  const std::string empty = Content();
  // The scripted events carry no modifiers; Command is seen through the keyboard state alone. It
  // stays down for both presses, until TearDown releases it.
  SetKeyDown(kVK_Command, true);
  const Point cell = Inside(Cell(true, 1, 0, 1));
  PressDragRelease(true, 1, cell);
  ASSERT_EQ(items.GetCount(), 1u);
  CHotKey::Item item;
  ASSERT_TRUE(items.GetItem(0, item));
  EXPECT_EQ(item.row, 1);
  EXPECT_EQ(item.item, 1);
  EXPECT_EQ(Content(), empty) << "registered, not inserted";

  // The same item a second time: the list stays at one entry and the user gets message 55.
  PressDragRelease(true, 1, cell);
  EXPECT_EQ(items.GetCount(), 1u);
  EXPECT_EQ(LastAlertText(), Message(55));
}

TEST_F(PaletteStrips, TheListTakesAHundredItemsAndRefusesSomeOutright) {
  CEqPaletteStrip& templates = Strip(true);
  CEqPaletteStrip& symbols = Strip(false);
  long beeps = BeepCount();
  EXPECT_FALSE(templates.Do_Register(2, 8));
  EXPECT_EQ(BeepCount(), ++beeps) << "template row 2 item 8, on an empty list";
  EXPECT_TRUE(symbols.Do_Register(1, 27)) << "\\varpi stays welcome";
  // One item is already in the list, so this adds 98 more. Only 24 different items are used, so
  // the loop relies on Do_Register accepting repeats, unlike the repeated press in the test above,
  // which brings up an alert.
  for (short i = 0; CEqEdit::m_EqButtonHotKey.GetCount() < 99; ++i) ASSERT_TRUE(templates.Do_Register(3, short(i % 24)));
  EXPECT_TRUE(templates.Do_Register(0, 0)) << "the 100th";
  EXPECT_EQ(CEqEdit::m_EqButtonHotKey.GetCount(), 100u);
  EXPECT_FALSE(templates.Do_Register(0, 1)) << "the 101st";
  EXPECT_EQ(BeepCount(), ++beeps);
}

// Needs no window or document, hence no fixture. A refusal depends on the pair, not the row alone:
// row 19 refuses item 31 but takes item 27.
TEST(UserToolbarRefusals, OneTableForThePalettesAndTheToolbar) {
  struct Case {
    SInt32 row, item;
    bool refused;
  } const kCases[] = {
      {14, 1, true},  {2, 8, true},   {18, 25, true}, {18, 27, true}, {19, 31, true}, {33, 26, true},
      {35, 27, true}, {19, 27, false}, {0, 18, true}, {15, 40, true}, {0, 0, false}, {5, 12, true},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(IsRefusedOnUserToolbar(c.row, c.item), c.refused) << c.row << ", " << c.item;
}

// ---- The keyboard ----------------------------------------------------------------------------

TEST_F(PaletteStrips, KeysOpenAGridAndChooseByNumber) {
  // Keys count along one line, ten digits and then the letters: '1' is 0, 'b' is 11 and 'z' is 35.
  // That makes 'z' too large for a grid of 24 cells.
  CEqPref::sMagicShortcutKeyON = 1;
  struct Case {
    const char* what;
    UInt8 code, character;
    EventModifiers modifiers;
    SInt16 item;  // -1: nothing
  } const kCases[] = {
      {"b", 0x0B, 'b', 0, 11},
      {"1", 0x12, '1', 0, 0},
      {"z: beyond the grid's 24 cells", 0x06, 'z', 0, -1},
      {"Shift-Tab", kVK_Tab, '\t', shiftKey, -1},
      {"Control-b", 0x0B, 'b', controlKey, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    document = New();
    frame = document->GetFrameWnd();
    LCommander::SwitchTarget(document->GetEqView());
    const std::string expected = c.item < 0 ? Content() : Inserted(true, 0, c.item);
    // Inserted() opens another document and selects only the window again, so the view is made the
    // target once more before the keys are queued; otherwise they could reach the wrong document.
    LCommander::SwitchTarget(document->GetEqView());
    Key(0x12, '1', controlKey);  // Control-1: template top button 0
    Key(c.code, c.character, c.modifiers);
    Run();
    EXPECT_EQ(Content(), expected);
  }
}

// Control alone: the number hints on both strips; in an open grid without
// modifiers, the cells' numbers (past 35 with the shift mark).
TEST_F(PaletteStrips, NumberHintsComeWithControlAndGoWithIt) {
  CEqPref::sMagicShortcutKeyON = 1;
  // The 10 x 10 box in the lower right corner of template button 3, {22, 126, 32, 136}. The button
  // itself ends at v 31, h 136, so the box reaches one pixel below it.
  const Rect templateHint{SInt16(kTop + 30 - 9), 34 + 34 * 3 - 10 + 0, SInt16(kTop + 30 + 1), 34 + 34 * 3};
  const std::vector<UInt32> plain = Pixels(*frame, templateHint);
  EventRecord idle{};
  idle.modifiers = controlKey;
  // The modifiers are handed straight to the window's idle handling, without a key event in the
  // queue.
  frame->SpendTime(idle);
  const std::vector<UInt32> hinted = Pixels(*frame, templateHint);
  EXPECT_NE(hinted, plain) << "label 3 on template top button 3";
  Rect symbolHint = templateHint;
  OffsetRect(&symbolHint, 0, kSymbolStripTop);
  EXPECT_NE(Pixels(*frame, symbolHint), plain) << "label 21 on symbol top button 3";
  dztest::WritePortPng(reinterpret_cast<CGrafPtr>(frame->GetMacPort()), dztest::TestOutputPath("app/palette-top-hints.png"));
  idle.modifiers = 0;
  frame->SpendTime(idle);
  EXPECT_EQ(Pixels(*frame, templateHint), plain);

  // Symbol top button 10 (row 28), 39 cells: button 29 of the keys' line.
  std::vector<UInt32> label1, label37, label0, mark37;
  SetThemeSoundListener([&](OSType sound) {
    if (sound != kHighlightSound) return;
    dztest::WritePortPng(reinterpret_cast<CGrafPtr>(frame->GetMacPort()),
                         dztest::TestOutputPath("app/palette-cell-hints.png"));
    const auto label = [&](SInt16 row, SInt16 column, SInt16 left, SInt16 right) {
      // Cell() allows for a wide grid being moved left, so the label boxes follow the cells. This
      // grid has 13 columns: row 2, column 12 is cell 2 * 13 + 12 = 38, whose label is 38 - 36 =
      // 2, the same as that of cell 2.
      const Point c = Cell(false, 10, row, column);
      return Pixels(*frame, Rect{SInt16(c.v + 19), SInt16(c.h + left), SInt16(c.v + 29), SInt16(c.h + right)});
    };
    label0 = label(0, 0, 18, 28);
    label1 = label(0, 2, 18, 28);   // cell 2 (label 2), not the chosen one
    label37 = label(2, 12, 18, 28); // cell 38: label 2 again, shifted
    const Point c38 = Cell(false, 10, 2, 12);
    mark37 = Pixels(*frame, Rect{SInt16(c38.v + 20), SInt16(c38.h + 6), SInt16(c38.v + 29), SInt16(c38.h + 17)});
  });
  LCommander::SwitchTarget(document->GetEqView());
  Key(0x01, 's', controlKey);  // button 29: symbol top button 10
  Key(0x13, '2');              // chooses cell 1
  Run();
  // Stops here if the highlight sound never came, since the label vectors would then all be empty
  // and the comparison of equal labels would pass without showing anything.
  ASSERT_FALSE(label1.empty());
  EXPECT_EQ(label37, label1) << "labels start again at 0 after cell 35";
  EXPECT_NE(label0, label1);
  const Rect markBox{0, 0, 9, 11};
  EXPECT_EQ(mark37, PixelsOf([&] {
              PicHandle mark = reinterpret_cast<PicHandle>(GetResource(FourCC("PICT"), 11500));
              Rect at = markBox;
              DrawPicture(mark, &at);
            }, markBox)) << "the shift mark beside labels past 35";
  EXPECT_EQ(Content(), Inserted(false, 28, 1));
}

// ---- Tear-off ---------------------------------------------------------------------------------

LWindow* gMadeWindow = nullptr;
// -1 in the row means that no tear-off was asked for; the tests set it before a script and look at
// it afterwards.
Rect gTornFrame{};
SInt16 gTornRow = -1;
// Takes the place of the real window maker: it keeps the frame and row it is given and returns
// `gMadeWindow`, which stays null, so no window is opened.
LWindow* RecordTearOff(LCommander*, SInt16, SInt16 row, Handle, const Rect& frame, UInt32) {
  gTornFrame = frame;
  gTornRow = row;
  return gMadeWindow;
}

TEST_F(PaletteStrips, CommandControlOrSecondaryPressTearsOffAtOnce) {
  SetTearOffWindowMaker(RecordTearOff);
  for (EventModifiers modifiers : {EventModifiers(cmdKey), EventModifiers(controlKey)}) {
    gTornRow = -1;
    const std::string before = Content();
    Down(Centre(TopButton(false, 2)), modifiers);
    Up(Centre(TopButton(false, 2)));
    Run();
    EXPECT_EQ(gTornRow, 20) << "symbol top button 2";
    const Rect button = TopButton(false, 2);
    Point grid{button.bottom, button.left};
    frame->PortToGlobalPoint(grid);
    // The torn-off frame starts one pixel right of the button's left edge. Its top is never taken
    // from a value under 42: a global bottom of 100 gives 101 + 16 = 117, while 30 gives 42 + 16 =
    // 58.
    EXPECT_EQ(gTornFrame.left, grid.h + 1);
    EXPECT_EQ(gTornFrame.top, std::max<SInt16>(SInt16(grid.v + 1), 42) + 16);
    EXPECT_EQ(Content(), before);
  }
}

TEST_F(PaletteStrips, DraggingTheGridOutThroughItsStripTearsItOff) {
  SetTearOffWindowMaker(RecordTearOff);
  Handle picture = nullptr;
  ASSERT_TRUE(PalettePictures::m_TemplateSubPicts.Get(1, &picture));
  Rect frameOfGrid;
  get_picture_rect(reinterpret_cast<PicHandle>(picture), &frameOfGrid);
  const Rect button = TopButton(true, 1);
  // In the tear-off strip, a little above the grid's bottom.
  const Point inStrip{SInt16(button.bottom + 4 + frameOfGrid.bottom - 8), SInt16(button.left + 40)};
  const Point away{SInt16(inStrip.v + 60), SInt16(inStrip.h + 200)};
  Down(Centre(button));
  Move(inStrip, 40);  // held past the double-click time
  Move(Point{SInt16(inStrip.v + 1), inStrip.h});
  Move(away);
  Up(away);
  Run();
  EXPECT_EQ(gTornRow, 1);
  EXPECT_GE(gTornFrame.top, 34);

  // Released inside the grid: nothing torn off.
  gTornRow = -1;
  Down(Centre(button));
  Move(inStrip, 40);
  Move(Point{SInt16(inStrip.v + 1), inStrip.h});
  Move(Point{SInt16(inStrip.v + 2), SInt16(inStrip.h + 1)});
  Up(Point{SInt16(inStrip.v + 2), SInt16(inStrip.h + 1)});
  Run();
  EXPECT_EQ(gTornRow, -1);
}

// A desktop that cannot show the outline says how to tear off instead.
TEST_F(PaletteStrips, WithoutAnOutlineDragTheUserIsToldWhatToDo) {
  SetTearOffWindowMaker(RecordTearOff);
  // With a waiter that returns false the outline drag is not available, which the assertion below
  // confirms before the script relies on it. The waiter is global and is taken out again after
  // Run.
  SetEventWaiter([](UInt32) { return false; });
  ASSERT_FALSE(CanDragOutline());
  const Rect button = TopButton(true, 1);
  Handle picture = nullptr;
  ASSERT_TRUE(PalettePictures::m_TemplateSubPicts.Get(1, &picture));
  Rect frameOfGrid;
  get_picture_rect(reinterpret_cast<PicHandle>(picture), &frameOfGrid);
  const Point inStrip{SInt16(button.bottom + 4 + frameOfGrid.bottom - 5), SInt16(button.left + 40)};
  gTornRow = -1;
  Down(Centre(button));
  Move(inStrip, 40);
  Move(Point{SInt16(inStrip.v + 1), inStrip.h});
  Up(inStrip);
  Run();
  SetEventWaiter(nullptr);
  EXPECT_EQ(gTornRow, -1);
  EXPECT_NE(LastAlertText().find("right button of your mouse"), std::string::npos);
}

// ---- One item as a picture ---------------------------------------------------------------------

TEST_F(PaletteStrips, MakeButtonCopiesOneCell) {
  Handle grid = nullptr;
  ASSERT_TRUE(PalettePictures::m_SymbolSubPicts.Get(0, &grid));
  // Item 9 is row 1, column 2 because 9 = 1 * 7 + 2. With the one-pixel frame its cell starts at v
  // = 1 + 30 = 31 and h = 1 + 60 = 61, which is the rectangle `cell` below.
  PicHandle button = Strip(false).Make_Button(0, 9);  // row 1, column 2 of 7
  ASSERT_NE(button, nullptr);
  Rect frameOfButton, frameOfGrid;
  get_picture_rect(button, &frameOfButton);
  get_picture_rect(reinterpret_cast<PicHandle>(grid), &frameOfGrid);
  EXPECT_EQ(frameOfButton.right - frameOfButton.left, 30);
  const Rect cell{31, 61, 61, 91};
  std::vector<UInt32> whole = PixelsOf([&] { DrawPicture(reinterpret_cast<PicHandle>(grid), &frameOfGrid); }, cell);
  Rect at = frameOfButton;
  // Moves the single-cell picture onto the cell's place in the grid, so that both drawings are
  // read through the same rectangle.
  OffsetRect(&at, SInt16(cell.left - at.left), SInt16(cell.top - at.top));
  EXPECT_EQ(PixelsOf([&] { DrawPicture(button, &at); }, cell), whole);
  // The picture from Make_Button is the caller's to dispose of; the grid picture it was copied
  // from is left alone.
  DisposeHandle(reinterpret_cast<Handle>(button));
}

}  // namespace
