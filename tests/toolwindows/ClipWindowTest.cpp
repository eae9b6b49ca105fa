// The macro clip window made from its layout in front of a document window:
// the table's shape and cells, the count line, renaming, moving and
// deleting macros, inserting one by a double click, drags out of the table,
// the information panel and the column snapping of a resize.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolWindowTest.h"
#include "editor/clipboard/EqPictureComments.h"
#include "editor/core/CEqEdit.h"
#include "foundation/HString.h"
#include "foundation/alerts.h"
#include "layout/EqLayout.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/core/LDropArea.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/picture/Pictures.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "toolwindows/CClipWindowList.h"
#include "toolwindows/CMathClipWindow.h"
#include "toolwindows/MacroClips.h"
#include "toolwindows/ToolWindowControls.h"
#include "view/CEqView.h"
#include "view/EqDragAndDrop.h"

namespace twtest {
namespace {

// An array rather than a pointer, so that sizeof gives the length of the text, counting its final
// zero.
constexpr char kKvf[] = "\\INFORMATION{\\VERSION(7, 3, 0)}\\CONTENT{\\B{\\C(x+1)}}";

// One static list shared with the program's editors. What a test appends stays there until
// TearDown empties it.
MacroHotKey& Macros() { return CEqEdit::m_EqMacroHotKey; }

// Macros are counted from 0. The name is a Pascal string: its first byte is the length and the
// characters start at the second, so "m1" is stored as 2, 'm', '1'.
std::string NameOf(UInt32 macro) {
  const Str255& name = Macros().m_names.Element(macro)->text;
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (UInt32 i = 0; i < Macros().GetCount(); ++i) names.push_back(NameOf(i));
  return names;
}

// The expected alert text is read from the same string list by its index, counted from 1, so the
// tests compare messages without repeating their wording.
std::string Message(SInt16 index) {
  Str255 text;
  GetIndString(text, kMessageStrings, index);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// A picture of a black rectangle, as a macro made at 400 % would be sized,
// carrying its equation as a macro's picture does.
Handle FilledPicture(SInt16 width, SInt16 height) {
  // A Rect is top, left, bottom, right, so height comes before width.
  const Rect frame{0, 0, height, width};
  PicHandle picture = OpenPicture(&frame);
  // The comment has to be written between OpenPicture and ClosePicture to be recorded in the
  // picture. The length leaves out the text's final zero.
  eqpict::WriteComment(eqpict::kApplicationComment, eqpict::equation_comment(kKvf, sizeof kKvf - 1));
  PaintRect(&frame);
  ClosePicture();
  return reinterpret_cast<Handle>(picture);
}

// Copies the final zero too, hence the extra byte: the block can be read as a C string.
Handle TextBlock(const std::string& text) {
  Handle block = NewHandle(Size(text.size() + 1));
  std::memcpy(*block, text.c_str(), text.size() + 1);
  return block;
}

// A drop area over a whole window that keeps the items dropped on it.
class Catcher : public LPane, public LDropArea {
 public:
  // The pane is its own drop area: LDropArea is given the same object as the pane it works for.
  explicit Catcher(const SPaneInfo& info) : LPane(info), LDropArea(this) {}
  bool ItemIsAcceptable(DragRef, DragItemRef) override { return true; }
  bool ReceiveDragItem(DragRef drag, DragAttributes, DragItemRef item, Rect&) override {
    // Keeps a copy of the item, so a test can look at its flavors after the drag is over.
    items.push_back(*DragItemOf(drag, item));
    return true;
  }
  std::vector<DragItem> items;
};

// SetUp provides an empty document view and the registered classes. A test then calls Open once,
// which fills the macro list and sets clip, table and driver; the helpers below that use the table
// or the window need Open first.
class ClipWindow : public ToolWindowTest {
 protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    eq_use_layout_driver();
    ResetAlerts();
    // The window's place and panel state are static preferences which the resize and triangle
    // tests change. They are saved here and put back in TearDown.
    savedPlace = CEqPref::sMathClipWinLocation;
    savedInfo = CEqPref::sMathClipWinShowMoreInfo;
    // The registrations must come before Open, where the reanimator builds the window and its
    // panes from the layout by their class IDs.
    RegisterFrameworkClasses();
    URegistrar::RegisterClass<CMathClipWindow>(CMathClipWindow::class_ID);
    URegistrar::RegisterClass<CClipWindowList>(CClipWindowList::class_ID);
    URegistrar::RegisterClass<CEditText>(CEditText::class_ID);
    URegistrar::RegisterClass<CCaption>(CCaption::class_ID);
    URegistrar::RegisterClass<CBevelButton>(CBevelButton::class_ID);
    // The front document, in the fixture's window.
    SViewInfo image;
    image.imageSize = SDimension32{300, 180};
    view = new CEqView(PaneAt(CEqView::class_ID, window, 10, 10, 300, 180), image);
  }
  void TearDown() override {
    // Without this the next test's Open would add to the macros left over, and its counts, names
    // and indices would be off.
    Macros().RemoveAll();
    CEqPref::sMathClipWinLocation = savedPlace;
    CEqPref::sMathClipWinShowMoreInfo = savedInfo;
    ToolWindowTest::TearDown();
  }
  // The clip window with `count` macros m1, m2, ...; the last `plain` of them without a picture.
  void Open(UInt32 count, UInt32 plain = 0) {
    // The macros are in the list before the window and its table are made. With Open(7, 1) the
    // test i + plain > count is false for i = 6 (7 > 7) and true for i = 7 (8 > 7), so m7 alone is
    // plain.
    for (UInt32 i = 1; i <= count; ++i) AddMacro("m" + std::to_string(i), i + plain > count);
    clip = UReanimator::CreateObject<CMathClipWindow>(CMathClipWindow::kLayoutID, app);
    clip->Show();
    clip->MakeTable();
    table = dynamic_cast<CClipWindowList*>(clip->FindPaneByID(CMathClipWindow::kTableID));
    driver = DialogDriver(clip);
    Run();
  }
  // An ASSERT here leaves this function but not Open, which would go on with a macro fewer.
  void AddMacro(const std::string& name, bool plain = false) {
    Str255 pascal;
    pascal[0] = UInt8(name.size());
    std::memcpy(pascal + 1, name.data(), name.size());
    const HOTKEY none{};
    // A plain macro has a handle of size 0 for its picture, not a null one. The others get 400 by
    // 200, which the drag test expects to leave at a quarter of that.
    ASSERT_TRUE(Macros().Append(&none, TextBlock(kKvf), plain ? NewHandle(0) : FilledPicture(400, 200), pascal));
  }
  // Selects straight through the table, without a mouse click.
  void Select(UInt32 macro) { table->SelectCell(table->CellOfMacro(macro)); }
  std::string CountLine() const {
    return dynamic_cast<LStaticText*>(clip->FindPaneByID(CMathClipWindow::kCountLineID))->GetText();
  }
  // The offset of a macro's cell centre in the table.
  Point CellCentre(UInt32 macro) const {
    const STableCell cell = table->CellOfMacro(macro);
    // Rows are 100 high and columns 110 wide, both counted from 1, and a Point is vertical first.
    // In three columns macro 4 is in row 2, column 2, which gives 140 down and 165 across.
    return Point{SInt16((cell.row - 1) * 100 + 40), SInt16((cell.col - 1) * 110 + 55)};
  }
  Rect Bounds() const {
    Rect r;
    clip->GetGlobalBounds(r);
    return r;
  }

  // SetUp makes the view; the window and the table stay null until Open.
  CEqView* view = nullptr;
  CMathClipWindow* clip = nullptr;
  CClipWindowList* table = nullptr;
  WindowPlace savedPlace{};
  UInt8 savedInfo = 1;
};

// ---- The table ----

TEST_F(ClipWindow, WithoutMacrosTheTableHasNoRowsAndSelectsNothing) {
  Open(0);
  EXPECT_EQ(table->CountRows(), 0);
  EXPECT_EQ(CountLine(), "0 Macro");
  // Cell 1, 1 does not exist in a table without rows, so the selection stays at -1, which stands
  // for none.
  table->SelectCell({1, 1});
  EXPECT_EQ(table->SelectedMacro(), -1);
  EXPECT_FALSE(driver.IsEnabled(CMathClipWindow::kDeleteID));
}

TEST_F(ClipWindow, SevenMacrosFillThreeColumnsOfThreeRowsAndAPlainOneGetsAPicture) {
  Open(7, 1);
  EXPECT_EQ(table->CountCols(), 3);
  // Seven macros in rows of three need a third row, which holds just the last one.
  EXPECT_EQ(table->CountRows(), 3);
  EXPECT_EQ(CountLine(), "7 Macros");
  EXPECT_EQ(table->SelectedMacro(), 0) << "the first is selected";
  EXPECT_EQ(driver.Text(CMathClipWindow::kNameFieldID), "m1");
  // Element 6 is m7, the plain macro, whose picture began as an empty handle in AddMacro.
  EXPECT_GT(GetHandleSize(*Macros().m_pictures.Element(6)), 0) << "drawn, the plain macro has its picture";
  Rect frame;
  // More than a size check: the new bytes must also read as a picture with bounds.
  ASSERT_TRUE(QDGetPictureBounds(reinterpret_cast<PicHandle>(*Macros().m_pictures.Element(6)), &frame));
  EXPECT_TRUE(dztest::WritePortPng(clip->GetMacPort(), dztest::TestOutputPath("toolwindows/clip-window-7.png")));
}

TEST_F(ClipWindow, ANameTooWideForTheCellEndsInAnEllipsis) {
  Open(1);
  // Text is measured in the current port with its font and size, so these are set before the cut,
  // and the TextWidth check below measures under the same settings.
  SetPort(clip->GetMacPort());
  TextFont(0);
  TextSize(9);
  EXPECT_EQ(CClipWindowList::CalcEnvNameWidthAndCut("short", 103), "short");
  const std::string cut = CClipWindowList::CalcEnvNameWidthAndCut("a name much too wide for one cell", 103);
  // At least one character must remain before the three dots; this also keeps the substr below
  // within the string.
  ASSERT_GE(cut.size(), 4u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_LT(TextWidth(cut.data(), 0, SInt16(cut.size())), 103);
  EXPECT_EQ(cut.substr(0, 6), "a name");
}

// ---- Actions ----

TEST_F(ClipWindow, RenamingRefusesAnotherMacrosNameAnEmptyNameAndALongOne) {
  Open(2);
  Select(0);
  struct Case {
    const char* typed;
    SInt16 message;  // 0: none
    const char* after;
  };
  // The cases run in order on the same macro. The first four leave it as m1, so the one that does
  // rename it comes last. Typing the macro's own name is no clash, and 32 characters are already
  // too many.
  const Case cases[] = {
      {"m1", 0, "m1"},
      {"m2", 36, "m1"},
      {"", 40, "m1"},
      {"a name of thirty-two characters!", 85, "m1"},
      {"renamed", 0, "renamed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetAlerts();
    // The first click puts the insertion point at the start, the second at the end.
    Run({[](DialogDriver& d) { d.ClickAt(CMathClipWindow::kNameFieldID, Point{11, 300}); },
         [](DialogDriver& d) { d.ClickAt(CMathClipWindow::kNameFieldID, Point{11, 300}); },
         [&](DialogDriver& d) { d.Retype(CMathClipWindow::kNameFieldID, c.typed); },
         [](DialogDriver& d) { d.Key(kVK_Return, '\r'); }});
    // Alerts are reset for each case, so the count is this case's alone. The assertion stops the
    // test before AlertsShown()[0] is read from an empty list.
    ASSERT_EQ(AlertsShown().size(), c.message != 0 ? 1u : 0u);
    if (c.message != 0) EXPECT_EQ(AlertsShown()[0].params[0], Message(c.message));
    EXPECT_EQ(NameOf(0), c.after);
  }
}

TEST_F(ClipWindow, MovesSwapNeighboursButNotPastEitherEnd) {
  Open(3);
  // A click below the last macro selects nothing.
  Run({[](DialogDriver& d) { d.ClickAt(CMathClipWindow::kTableID, Point{150, 55}); }});
  // The click was 150 down, in the second row, while three macros fill just the first.
  EXPECT_EQ(table->SelectedMacro(), -1);
  EXPECT_FALSE(driver.IsEnabled(CMathClipWindow::kDeleteID));
  Run({[this](DialogDriver& d) { d.ClickAt(CMathClipWindow::kTableID, CellCentre(0)); }});
  EXPECT_EQ(table->SelectedMacro(), 0);
  EXPECT_FALSE(driver.IsEnabled(CMathClipWindow::kLeftID));
  // Sending the message directly passes by the disabled button, so this checks that the window
  // itself refuses to move the first macro further left.
  clip->ListenToMessage(CMathClipWindow::kLeftID, nullptr);  // a disabled button's message changes nothing
  EXPECT_EQ(Names(), (std::vector<std::string>{"m1", "m2", "m3"}));
  Run({[](DialogDriver& d) { d.Click(CMathClipWindow::kRightID); }});
  EXPECT_EQ(Names(), (std::vector<std::string>{"m2", "m1", "m3"}));
  EXPECT_EQ(table->SelectedMacro(), 1) << "the moved macro stays selected";
  Run({[](DialogDriver& d) { d.Click(CMathClipWindow::kRightID); }});
  EXPECT_EQ(Names(), (std::vector<std::string>{"m2", "m3", "m1"}));
  EXPECT_FALSE(driver.IsEnabled(CMathClipWindow::kRightID));
  // The same at the other end: macro 2 is the last of three and has no neighbour to its right.
  clip->ListenToMessage(CMathClipWindow::kRightID, nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"m2", "m3", "m1"}));
  Run({[](DialogDriver& d) { d.Click(CMathClipWindow::kLeftID); }});
  EXPECT_EQ(Names(), (std::vector<std::string>{"m2", "m1", "m3"}));
  // The clip files written at quit keep the new order.
  const std::filesystem::path userData = dztest::TestOutputPath("toolwindows/clip-order");
  // Clip files left by an earlier run must not be what is read back.
  std::filesystem::remove_all(userData);
  std::filesystem::create_directories(userData);
  ASSERT_TRUE(WriteMacroClips(Macros(), userData));
  // Read into a separate list, so the names compared below come from the files and not from the
  // shared list. Names() reads the shared one, hence the loop here.
  MacroHotKey read;
  ASSERT_TRUE(ReadMacroClips(read, userData));
  std::vector<std::string> names;
  for (UInt32 i = 0; i < read.GetCount(); ++i) {
    const Str255& name = read.m_names.Element(i)->text;
    names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"m2", "m1", "m3"}));
}

TEST_F(ClipWindow, DeletingAsksAndCancelKeepsTheMacro) {
  Open(3);
  Select(1);
  // The answer is scripted before the click, because the alert comes up while Run is handling it.
  // Item 2 cancels and item 1 confirms.
  ScriptAlertItem(2);
  Run({[](DialogDriver& d) { d.Click(CMathClipWindow::kDeleteID); }});
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].alertID, 128);
  EXPECT_EQ(AlertsShown()[0].params[0], Message(56));
  EXPECT_EQ(Names(), (std::vector<std::string>{"m1", "m2", "m3"}));
  ScriptAlertItem(1);
  Run({[](DialogDriver& d) { d.Click(CMathClipWindow::kDeleteID); }});
  EXPECT_EQ(Names(), (std::vector<std::string>{"m1", "m3"}));
  // Macro 1 is gone, so the selection moves from 1 to 0 and not to m3, which has taken index 1.
  EXPECT_EQ(table->SelectedMacro(), 0) << "the one before is selected";
  EXPECT_EQ(CountLine(), "2 Macros");
}

TEST_F(ClipWindow, ADoubleClickInsertsTheMacroIntoTheFrontDocument) {
  Open(5);
  // Two clicks apart in time are no double click.
  Run({[this](DialogDriver& d) { d.ClickAt(CMathClipWindow::kTableID, CellCentre(4)); },
       [this](DialogDriver& d) { d.ClickAt(CMathClipWindow::kTableID, CellCentre(4)); }});
  // A root without a child is an equation that is still empty.
  EXPECT_EQ(view->GetEditor()->m_root->m_child, nullptr);
  // The table's centre is macro 4's cell (second row, middle column).
  Run({[](DialogDriver& d) { d.DoubleClick(CMathClipWindow::kTableID); }});
  // The equations, without the header (its time stamp is the second each was written).
  const auto kvf = [](CEqEdit& e) {
    // The export takes the selected block, so the whole equation is selected first.
    e.ESelect_All();
    HString text;
    EXPECT_TRUE(e.ed_block_to_export(text));
    const std::string all(text.view());
    // If the header's end is not found, find gives npos; taking the smaller of it and the size
    // yields an empty string instead of an exception from substr.
    return all.substr(std::min(all.find("\\CONTENT"), all.size()));
  };
  // The expected result is made by inserting the same macro directly into a fresh editor, and the
  // two exported texts are compared.
  CEqEdit expected;
  ASSERT_NE(expected.EMacro(4), 0);
  EXPECT_EQ(kvf(*view->GetEditor()), kvf(expected));
}

// ---- Drags ----

TEST_F(ClipWindow, AMacroDragsOutAsItsIndexAndAQuarterSizePictureLeavingTheStoredOneAsItWas) {
  Open(2);
  auto* other = new LWindow(dztest::WindowAt(400, 450, 200, 100), app);
  auto* catcher = new Catcher(PaneAt(77, other, 0, 0, 200, 100));
  other->Show();
  Handle stored = *Macros().m_pictures.Element(1);
  // The bytes are copied before the drag, since the handle would show any change made to the
  // picture in place.
  const std::string before(*stored, size_t(GetHandleSize(stored)));
  // From macro 1's cell to the middle of the other window.
  Rect tableFrame;
  table->CalcPortFrameRect(tableFrame);
  const Rect bounds = Bounds();
  // Global 500, 500 is the middle of the other window, which starts 400 across and 450 down and is
  // 200 by 100. The driver takes offsets within the table, so the clip window's corner and the
  // table's place in it are taken off.
  const Point target{SInt16(500 - bounds.top - tableFrame.top), SInt16(500 - bounds.left - tableFrame.left)};
  const Point from = CellCentre(1);
  Run({[&](DialogDriver& d) { d.DragThrough(CMathClipWindow::kTableID, from, {target}); }});
  ASSERT_EQ(catcher->items.size(), 1u);
  const DragItem& item = catcher->items[0];
  // 99 is no macro's index, so a flavor that was not read would show.
  UInt32 index = 99;
  ASSERT_NE(item.Find(kFlavorMacroClip), nullptr);
  EXPECT_TRUE(ReadMacroClipFlavor(*item.Find(kFlavorMacroClip), &index));
  EXPECT_EQ(index, 1u);
  const std::string* picture = item.Find(FourCC("PICT"));
  ASSERT_NE(picture, nullptr);
  // A picture begins with a two-byte size and four two-byte sides: top at 2, left at 4, bottom at
  // 6 and right at 8. Ten bytes are needed to read them all.
  ASSERT_GE(picture->size(), 10u);
  // Two bytes, high one first: 0 and 50 give 50. The casts to UInt8 keep a byte above 127 from
  // being extended as a negative number.
  const auto at = [&](size_t i) { return SInt16(UInt8((*picture)[i]) << 8 | UInt8((*picture)[i + 1])); };
  EXPECT_EQ(at(6), 50) << "bottom: 200 / 4";
  EXPECT_EQ(at(8), 100) << "right: 400 / 4";
  EXPECT_EQ(std::string(*stored, size_t(GetHandleSize(stored))), before);
}

TEST_F(ClipWindow, AMacroDroppedOnAnEquationIsInsertedAndOnTheDeleteButtonIsDeleted) {
  Open(2);
  Rect tableFrame, deleteFrame;
  table->CalcPortFrameRect(tableFrame);
  clip->FindPaneByID(CMathClipWindow::kDeleteID)->CalcPortFrameRect(deleteFrame);
  Rect viewFrame;
  view->CalcPortFrameRect(viewFrame);
  // The middle of the view is first in its own window's coordinates, then made global, and below
  // turned into an offset within the clip window's table, because the two are in different
  // windows.
  Point onView{SInt16((viewFrame.top + viewFrame.bottom) / 2), SInt16((viewFrame.left + viewFrame.right) / 2)};
  view->PortToGlobalPoint(onView);
  const Rect bounds = Bounds();
  const Point fromTableToView{SInt16(onView.v - bounds.top - tableFrame.top),
                              SInt16(onView.h - bounds.left - tableFrame.left)};
  Run({[&](DialogDriver& d) { d.DragThrough(CMathClipWindow::kTableID, CellCentre(1), {fromTableToView}); }});
  EXPECT_NE(view->GetEditor()->m_root->m_child, nullptr) << "macro 1 went in at the caret";
  // Inserting copies the macro into the equation; the list keeps it.
  EXPECT_EQ(Names(), (std::vector<std::string>{"m1", "m2"}));
  // Onto the delete button: the macro the drag carries goes, once confirmed.
  ResetAlerts();
  // The button and the table share a window, so the difference of their frames is enough and no
  // global point is needed.
  const Point toDelete{SInt16(deleteFrame.top + 10 - tableFrame.top), SInt16(deleteFrame.left + 10 - tableFrame.left)};
  ScriptAlertItem(1);
  Run({[&](DialogDriver& d) { d.DragThrough(CMathClipWindow::kTableID, CellCentre(1), {toDelete}); }});
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].alertID, 128);
  EXPECT_EQ(Names(), (std::vector<std::string>{"m1"}));
  EXPECT_EQ(CountLine(), "1 Macro");
}

TEST_F(ClipWindow, ForgedDragsFromElsewhereDoNothing) {
  Open(2);
  Select(0);
  struct Case {
    const char* what;
    FlavorType flavor;
    std::string bytes;
    Point where;  // global
  };
  Rect tableFrame;
  table->CalcPortFrameRect(tableFrame);
  const Rect bounds = Bounds();
  const Point overTable{SInt16(bounds.top + tableFrame.top + 30), SInt16(bounds.left + tableFrame.left + 30)};
  Rect deleteFrame;
  clip->FindPaneByID(CMathClipWindow::kDeleteID)->CalcPortFrameRect(deleteFrame);
  const Point overDelete{SInt16(bounds.top + deleteFrame.top + 5), SInt16(bounds.left + deleteFrame.left + 5)};
  // The first case puts a macro index under the equation flavor, over the table. The second has
  // the right flavor and an index that exists, over the delete button, but the drag did not start
  // in the table.
  const Case cases[] = {
      {"an equation drag of no running drag", FourCC("kvap"), MacroClipFlavor(7), overTable},
      {"a macro index from another window", kFlavorMacroClip, MacroClipFlavor(0), overDelete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragRef drag = nullptr;
    ASSERT_EQ(NewDrag(&drag), noErr);
    AddDragItemFlavor(drag, 1, c.flavor, c.bytes.data(), Size(c.bytes.size()), 0);
    {
      // The inner block ends the tracker before the drag it follows is disposed of.
      DropTracker tracker(drag);
      tracker.MoveTo(c.where);
      EXPECT_FALSE(tracker.Drop());
    }
    DisposeDrag(drag);
    EXPECT_EQ(Names(), (std::vector<std::string>{"m1", "m2"}));
    // Not even the question before a deletion may come up.
    EXPECT_TRUE(AlertsShown().empty());
  }
}

// ---- The window ----

TEST_F(ClipWindow, AResizeKeepsWholeColumns) {
  struct Case {
    SInt16 change, kept;
  };
  // Widening by 51 gains a whole column of 110 and by 50 gains none. Narrowing is not the mirror
  // image: a change of -60 still loses no column, while -170 loses one.
  for (const Case& c : {Case{60, 110}, Case{40, 0}, Case{-60, 0}, Case{-170, -110}, Case{51, 110}, Case{50, 0}, Case{-51, 0},
                        Case{220, 220}}) {
    EXPECT_EQ(CMathClipWindow::SnappedWidthChange(c.change), c.kept) << c.change;
  }
  Open(4);
  const Rect before = Bounds();
  Rect wider = before;
  wider.right = SInt16(wider.right + 60);
  clip->DoSetBounds(wider);
  // The 60 asked for becomes 110, one more column, so the four macros that took two rows now fit
  // in one.
  EXPECT_EQ(Bounds().right, before.right + 110);
  EXPECT_EQ(table->CountCols(), 4);
  EXPECT_EQ(table->CountRows(), 1);
  EXPECT_EQ(CEqPref::sMathClipWinLocation.frame.right, before.right + 110) << "the frame is kept";
}

TEST_F(ClipWindow, TheTriangleHidesAndShowsTheInformationPanel) {
  Open(1);
  const Rect before = Bounds();
  SDimension16 bar;
  // Measured before the panel is hidden, to compare with its height afterwards.
  clip->FindPaneByID(CMathClipWindow::kButtonBarID)->GetFrameSize(bar);
  Run({[](DialogDriver& d) { d.Click(CMathClipWindow::kTriangleID); }});
  EXPECT_EQ(Bounds().bottom, before.bottom - 54);
  EXPECT_EQ(Bounds().right, before.right) << "no column snapping";
  EXPECT_FALSE(driver.IsVisible(CMathClipWindow::kInfoPanelID));
  SDimension16 barNow;
  clip->FindPaneByID(CMathClipWindow::kButtonBarID)->GetFrameSize(barNow);
  EXPECT_EQ(barNow.height, bar.height) << "the button bar gives the panel's place back to the window";
  EXPECT_EQ(CEqPref::sMathClipWinShowMoreInfo, 0);
  // Called directly this time, not by the triangle; the window must get back the 54 it lost at the
  // bottom.
  clip->showMoreInfo(true);
  EXPECT_EQ(Bounds().bottom, before.bottom);
  EXPECT_TRUE(driver.IsVisible(CMathClipWindow::kInfoPanelID));
  EXPECT_EQ(CEqPref::sMathClipWinShowMoreInfo, 1);
}

}  // namespace
}  // namespace twtest
