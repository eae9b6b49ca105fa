// The equation drag and the button drag: the flavours in order, the PDF made
// only when a receiver asks, the drag image at the view's rate, the record's
// blocks freed once, and a drag between two windows of the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/window/CEqFrameWnd.h"
#include "app/DragTasks.h"
#include "editor/clipboard/EqClipboard.h"
#include "editor/core/EqEditorServices.h"
#include "platform/base/LException.h"
#include "platform/drag/Drag.h"
#include "platform/events/Events.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/TestTrees.h"
#include "toolwindows/CClipWindowList.h"
#include "toolwindows/CMathClipWindow.h"
#include "app/CEqApp.h"
#include "platform/framework/controls/LStaticText.h"
#include "preferences/CEqPref.h"
#include "view/CEqView.h"
#include "view/EqDragAndDrop.h"

namespace {

using apptest::AppTest;
using namespace eqtest;

// Unpacks a four-character code from its high byte down, so the code for PICT reads back as
// "PICT".
std::string Name(FlavorType t) { return {char(t >> 24), char(t >> 16), char(t >> 8), char(t)}; }

// Stands for the desktop: notes what each drag offers, reads nothing.
class RecordingPresenter : public DragPresenter {
 public:
  // Notes what the first item offers and returns noErr without following the mouse, so queued
  // events play no part. The list is cleared first, so after several drags it describes the last
  // one alone.
  OSErr Track(DragRef drag, const EventRecord&) override {
    ++tracked;
    flavors.clear();
    DragItemRef item = 0;
    GetDragItemReferenceNumber(drag, 1, &item);
    UInt16 count = 0;
    CountDragItemFlavors(drag, item, &count);
    // Flavour indexes count from 1, hence the inclusive upper bound.
    for (UInt16 i = 1; i <= count; ++i) {
      FlavorType type = 0;
      GetFlavorType(drag, item, i, &type);
      FlavorFlags flags = 0;
      GetFlavorFlags(drag, item, type, &flags);
      // Flavours are joined by single spaces, and one marked sender-only gets a star, giving
      // strings such as "kvap* PICT urln".
      flavors += (flavors.empty() ? "" : " ") + Name(type) + (flags & flavorSenderOnly ? "*" : "");
    }
    // Kept in a member so that a test can measure the image after the drag call has returned.
    image = *GetDragImage(drag);
    if (readPdf) {
      Size size = 0;
      // Asking for the size of a promised flavour makes the sender produce its data, which is what
      // moves gPdfMade from 0 to 1.
      pdfErr = GetFlavorDataSize(drag, item, edclip::kFlavorPDF, &size);
    }
    return noErr;
  }
  int tracked = 0;
  std::string flavors;
  DragImage image;
  bool readPdf = false;
  // Starts as a value other than noErr, so a test expecting noErr fails if the PDF was never asked
  // for.
  OSErr pdfErr = 1;
};

// Counts calls of the stub PDF maker. It outlives a single test, so SetUp sets it back to 0.
int gPdfMade = 0;

// Gives each test one open document, stub EPS and PDF makers in the editor's services, and export
// options that are put back afterwards.
class DragTasks : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Only the ImportExportOption part of the preferences is kept here, the part that Options
    // changes and TearDown writes back.
    saved_ = CPref::GetDefault();
    EqEditorServices& s = eq_editor_services();
    s.make_eps = [](CEqEdit&, CEq*) { return NewHandle(4); };
    s.make_pdf = [](CEqEdit&, Handle) {
      ++gPdfMade;
      Handle pdf = NewHandle(5);
      // Exactly five bytes with no terminator, matching the handle's size.
      std::memcpy(*pdf, "%PDF-", 5);
      return pdf;
    };
    gPdfMade = 0;
    document = New();
    view = document->GetEqView();
    edit = document->GetEditor();
  }
  void TearDown() override {
    // The presenter is a member of the fixture, so the global pointer to it must be dropped before
    // the fixture is destroyed.
    SetDragPresenter(nullptr);
    // The cast limits the assignment to the saved base part; the other preferences stay as they
    // are.
    static_cast<ImportExportOption&>(CPref::GetDefault()) = saved_;
    ClearDragScrap();
    AppTest::TearDown();
  }
  // "abc" shown at the rate, all of it selected.
  void SelectAbc(CEqView& v, SInt16 rate = 100) {
    CEqEdit& e = *v.GetEditor();
    // Content is replaced before selecting, so a test can call this repeatedly and start from the
    // same three characters, whatever the last drag left.
    e.SetContent(Box({Char('a'), Char('b'), Char('c')}), 1);
    e.eq_set_view_rate(rate);
    v.RunCommand([](CEqEdit& edit) {
      edit.ed_select_all();
      return UInt8(1);
    });
  }
  static void Options(bool pdf, bool text) {
    CPref& o = CPref::GetDefault();
    o.clipPutPDF = pdf;
    o.clipPutText = text;
    o.clipTextKind = 6;  // AsciiMath (the KVF text kind gives drags no text)
  }
  // A drag of the view's selection begun at the centre of its frame.
  EventRecord PressIn(CEqView& v) {
    Rect frame;
    v.CalcPortFrameRect(frame);
    Point centre{SInt16((frame.top + frame.bottom) / 2), SInt16((frame.left + frame.right) / 2)};
    // Event positions are in screen coordinates, while the frame is in port coordinates. The
    // result therefore holds only for the window's position at the time of the call.
    v.PortToGlobalPoint(centre);
    EventRecord down;
    down.what = mouseDown;
    down.where = centre;
    return down;
  }

  CEqDocument* document = nullptr;
  CEqView* view = nullptr;
  CEqEdit* edit = nullptr;
  RecordingPresenter desktop;

 private:
  ImportExportOption saved_{};
};

TEST_F(DragTasks, TheOptionsChooseTheFlavoursInTheirOrder) {
  SetDragPresenter(&desktop);
  struct Case {
    bool pdf, text;
    const char* flavors;
  };
  // Turning on PDF puts it between kvap and PICT, and turning on text appends TEXT at the end, so
  // neither option disturbs the order of the others.
  for (const Case& c : {Case{false, false, "kvap* PICT urln"}, Case{true, false, "kvap* PDF  PICT urln"},
                        Case{false, true, "kvap* PICT urln TEXT"}, Case{true, true, "kvap* PDF  PICT urln TEXT"}}) {
    SCOPED_TRACE(c.flavors);
    Options(c.pdf, c.text);
    SelectAbc(*view);
    ASSERT_TRUE(view->CreateDragEvent(PressIn(*view)));
    EXPECT_EQ(desktop.flavors, c.flavors);
  }
  EXPECT_EQ(gPdfMade, 0);  // promised, never asked for
  // The options of the last case, PDF and text both on, still hold, so the same drag now differs
  // only in that the receiver reads the PDF.
  desktop.readPdf = true;
  SelectAbc(*view);
  ASSERT_TRUE(view->CreateDragEvent(PressIn(*view)));
  EXPECT_EQ(desktop.pdfErr, noErr);
  EXPECT_EQ(gPdfMade, 1);
}

TEST_F(DragTasks, TheImageShowsThePictureAtTheViewRate) {
  SetDragPresenter(&desktop);
  Options(false, false);
  int width100 = 0, height100 = 0;
  // Rate 100 has to come first, because it supplies the sizes the other two are compared with. If
  // the width there were 31, rate 50 would expect 15.5 and accept 15 or 16.
  for (const SInt16 rate : {100, 200, 50}) {
    SCOPED_TRACE(rate);
    SelectAbc(*view, rate);
    ASSERT_TRUE(view->CreateDragEvent(PressIn(*view)));
    if (rate == 100) {
      width100 = desktop.image.width;
      height100 = desktop.image.height;
      // With a very small image the tolerance of one pixel would hide a wrong scale.
      ASSERT_GT(width100, 4);
      continue;
    }
    EXPECT_NEAR(desktop.image.width, width100 * rate / 100.0, 1);
    EXPECT_NEAR(desktop.image.height, height100 * rate / 100.0, 1);
  }
}

// The task takes the record's blocks: the record keeps none, and each is
// freed once (the sanitizer checks), the outline staying the view's.
TEST_F(DragTasks, TheTaskTakesTheRecordsBlocksOver) {
  SetDragPresenter(&desktop);
  Options(true, true);
  SelectAbc(*view);
  KVFlavorData record;
  ASSERT_TRUE(view->GetDragItems(edit, record));
  ASSERT_NE(record.tex, nullptr);
  ASSERT_NE(record.text, nullptr);
  // Remembered before the task exists, to show at the end that the view still has this same region
  // handle.
  RgnHandle outline = record.outline;
  {
    // The inner scope destroys the task before record.Release() runs, so a block owned by both
    // would be freed twice and show up.
    CKVDragTask task(PressIn(*view), &record, edit);
    EXPECT_EQ(record.picture, nullptr);
    EXPECT_EQ(record.tex, nullptr);
    EXPECT_EQ(record.text, nullptr);
    EXPECT_FALSE(record.pdf);
    EXPECT_EQ(task.DoDrag(), noErr);
  }
  record.Release();  // nothing left: no second free
  EXPECT_EQ(view->Drawer().SelectionRegion(), outline);
}

TEST_F(DragTasks, WithoutAPictureNothingIsDragged) {
  SetDragPresenter(&desktop);
  // A default record has no picture. DoDrag answers paramErr before the presenter is reached, so
  // tracked stays 0.
  KVFlavorData empty;
  CKVDragTask task(PressIn(*view), &empty, edit);
  EXPECT_EQ(task.DoDrag(), paramErr);
  EXPECT_EQ(desktop.tracked, 0);
}

TEST_F(DragTasks, ADragNeedsAnEquationViewInFront) {
  SetDragPresenter(&desktop);
  // The press is worked out while the window is still visible; hiding it then leaves no equation
  // view in front.
  EventRecord down = PressIn(*view);
  document->GetFrameWnd()->Hide();
  // The same empty record gives paramErr when a view is in front. Here an exception is expected
  // instead, so the view must be looked up before the picture is checked.
  KVFlavorData empty;
  CKVDragTask task(down, &empty, edit);
  // Caught by hand instead of with EXPECT_THROW, so that the error code can be compared too.
  try {
    task.DoDrag();
    ADD_FAILURE() << "no exception";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), kNilPointerError);
  }
}

// A button's drag: its flavour and picture, the image filling its rectangle;
// without an image nothing is tracked and the result is 0.
TEST_F(DragTasks, AButtonDragCarriesItsFlavourAndPicture) {
  SetDragPresenter(&desktop);
  OpenCPicParams params;
  params.srcRect = Rect{0, 0, 10, 10};
  GWorldPtr world = nullptr;
  NewGWorld(&world, 32, &params.srcRect, nullptr, nullptr, 0);
  // OpenCPicture records drawing in the current port, so the offscreen world is made current
  // first.
  SetGWorld(world, nullptr);
  PicHandle picture = OpenCPicture(&params);
  PaintRect(&params.srcRect);
  ClosePicture();
  const char data[] = "button";
  // The order is top, left, bottom, right: 132 - 100 gives the width 32 and 124 - 100 the height
  // 24. The picture itself is 10 by 10, so an image of 32 by 24 shows that it was stretched to
  // this rectangle.
  const Rect bounds{100, 100, 124, 132};
  EventRecord down;
  down.where = Point{110, 110};
  // The length 6 leaves out the terminator of "button". The null is the drag image; the last
  // argument is the picture offered as a flavour.
  CRealDragTask none(down, bounds, 1, FourCC("kvbt"), data, 6, 0, nullptr, picture);
  EXPECT_EQ(none.DoDrag(), noErr);
  EXPECT_EQ(desktop.tracked, 0);
  CRealDragTask button(down, bounds, 1, FourCC("kvbt"), data, 6, 0, picture, picture);
  EXPECT_EQ(button.DoDrag(), noErr);
  EXPECT_EQ(desktop.tracked, 1);
  EXPECT_EQ(desktop.flavors, "kvbt PICT");
  EXPECT_EQ(desktop.image.width, 32);
  EXPECT_EQ(desktop.image.height, 24);
  KillPicture(picture);
  DisposeGWorld(world);
}

// Dragged from one window of the program to another, the equation arrives
// through 'kvap' (the drag scrap's text), at the other window's caret.
TEST_F(DragTasks, AnEquationDraggedToAnotherWindowArrivesThere) {
  // No presenter is installed in this test, so the drag is tracked inside the program from the
  // queued events.
  Options(false, false);
  CEqDocument* other = New();
  CEqView* target = other->GetEqView();
  // The window must be moved before PressIn(*target) is called, since that point is fixed in
  // screen coordinates.
  MoveWindow(other->GetFrameWnd()->GetMacWindow(), 600, 80, false);
  other->GetEditor()->SetContent(Box({Char('x')}), 1);
  SelectAbc(*view);
  const EventRecord down = PressIn(*view);
  const EventRecord over = PressIn(*target);
  EventRecord move = over;
  move.what = osEvt;
  // A mouse-moved event is an osEvt whose message carries its kind in the top byte, hence the
  // shift by 24.
  move.message = UInt32(mouseMovedMessage) << 24;
  QueueEventRecord(move);
  EventRecord up = over;
  up.what = mouseUp;
  // Both events are queued before the drag starts, the move ahead of the release, because
  // CreateDragEvent follows the mouse to its end before returning.
  QueueEventRecord(up);
  ASSERT_TRUE(view->CreateDragEvent(down));
  std::string characters;
  // Anything other than a character is written as '?', so a stray node changes the string. Four
  // are expected, the 'x' and the three dragged, and "abc" may stand on either side of the 'x'.
  for (const CEq* n = other->GetEditor()->m_root->m_child; n != nullptr; n = n->m_next)
    characters += n->m_type == EQTYPE_CHAR ? char(n->m_value) : '?';
  EXPECT_EQ(characters.size(), 4u) << characters;
  EXPECT_NE(characters.find("abc"), std::string::npos) << characters;
}

// A selection dropped on the clip window's table becomes a macro named
// after its document, selected and counted.
TEST_F(DragTasks, AnEquationDroppedOnTheClipWindowBecomesAMacro) {
  // These preferences are static and outlive the test, so their values are kept and restored at
  // the end.
  const WindowPlace savedPlace = CEqPref::sMathClipWinLocation;
  const UInt8 savedShown = CEqPref::sFloatWinState[2];
  CEqPref::sMathClipWinLocation = WindowPlace{};
  CEqPref::sFloatWinState[2] = 1;
  shell->ObeyCommand(12302, nullptr);
  CMathClipWindow* clip = shell->ClipWindow();
  ASSERT_NE(clip, nullptr);
  clip->MoveWindowTo(600, 80);
  auto* table = dynamic_cast<CClipWindowList*>(clip->FindPaneByID(CMathClipWindow::kTableID));
  ASSERT_NE(table, nullptr);
  SelectAbc(*view);
  const EventRecord down = PressIn(*view);
  Rect frame;
  table->CalcPortFrameRect(frame);
  // A point 30 pixels in from the table's top left corner, taken after the window has moved so
  // that its screen position is right.
  Point over{SInt16(frame.top + 30), SInt16(frame.left + 30)};
  table->PortToGlobalPoint(over);
  EventRecord move = down;
  move.what = osEvt;
  move.where = over;
  move.message = UInt32(mouseMovedMessage) << 24;
  QueueEventRecord(move);
  EventRecord up = move;
  up.what = mouseUp;
  // The release is copied from the move, so the mouse-moved message has to be cleared.
  up.message = 0;
  QueueEventRecord(up);
  ASSERT_TRUE(view->CreateDragEvent(down));
  MacroHotKey& macros = CEqEdit::m_EqMacroHotKey;
  ASSERT_EQ(macros.GetCount(), 1u);
  const Str255& name = macros.m_names.Element(0)->text;
  // A Str255 holds its length in byte 0, here 10, and its characters from byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Untitled-1");
  EXPECT_EQ(table->SelectedMacro(), 0);
  EXPECT_EQ(dynamic_cast<LStaticText*>(clip->FindPaneByID(CMathClipWindow::kCountLineID))->GetText(), "1 Macro");
  // The macro list is static, so the new macro would otherwise still be there for later tests.
  macros.RemoveAll();
  CEqPref::sMathClipWinLocation = savedPlace;
  CEqPref::sFloatWinState[2] = savedShown;
}

// A palette button's drag data: row, item, source kind 0 (a palette) and
// the palette selector (non-zero: the template palette), big-endian.
std::string PaletteButton(SInt32 row, SInt32 item, SInt32 templates) {
  return PaletteButtonDrag{row, item, PaletteButtonDrag::kFromPalette, templates}.Encode();
}

TEST_F(DragTasks, ADroppedPaletteButtonInsertsAsChoosingIt) {
  struct Case {
    const char* name;
    std::string button;
    std::function<UInt8(CEqEdit&)> choose;  // null: the drop changes nothing
  };
  // Row 18 appears with both selectors: it is valid among the symbols but past the end of the
  // templates, so the selector decides which range a row is checked against.
  const Case cases[] = {
      {"a template", PaletteButton(1, 0, 1), [](CEqEdit& e) { return e.ETemplate(1, 0); }},
      {"a symbol: its palette's row 0", PaletteButton(18, 3, 0), [](CEqEdit& e) { return e.ESymbol(18, 3); }},
      {"a template row past its palette", PaletteButton(18, 0, 1), nullptr},
      {"a symbol row past its palette", PaletteButton(36, 0, 0), nullptr},
      {"a symbol row before its palette", PaletteButton(5, 0, 0), nullptr},
  };
  const auto caretAfterA = [&] {
    edit->SetContent(Box({Char('a'), Char('b'), Char('c')}), 1);
    edit->m_Caret.box = edit->m_root;
    // The caret's node is the one it follows, so an insertion lands between 'a' and 'b'.
    edit->m_Caret.node = edit->m_root->m_child;
  };
  caretAfterA();
  const std::string abc = ContentOf(SavedText(*document));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    caretAfterA();
    DragItem item;
    item.Add(FourCC("kvbt"), c.button);
    view->ReceiveDragItem(item, {false, 0, 0});
    const std::string dropped = ContentOf(SavedText(*document));
    if (!c.choose) {
      EXPECT_EQ(dropped, abc);
      continue;
    }
    // Content and caret are reset so that the direct command starts from the same state as the
    // drop, which makes the two saved texts comparable.
    caretAfterA();
    ASSERT_EQ(view->RunCommand(c.choose), 1);
    // Without this check, a drop and a command that both did nothing would pass as equal.
    EXPECT_NE(dropped, abc);
    EXPECT_EQ(dropped, ContentOf(SavedText(*document)));
  }
}

}  // namespace
