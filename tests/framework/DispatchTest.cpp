// Windows driven through the event loop: events are posted as a user would
// make them, the dispatcher runs, and the test checks who got what and what
// the window's pixels show.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrameworkTestSupport.h"
#include "platform/framework/core/LView.h"
#include "platform/framework/core/UDesktop.h"

namespace fwtest {
namespace {

constexpr CommandT kEditorCommand = 1000;

// A view that is also a commander, as an editing view is: it takes the
// target when clicked, handles the key 'e' and command kEditorCommand.
class EditorView : public ProbeView, public LCommander {
 public:
  EditorView(Log& log, const SPaneInfo& info, LCommander* super)
      : ProbeView(log, 0x808000, info, ImageOf(info.width, info.height)), LCommander(super), mLog(log) {}

  void ClickSelf(const SMouseDownEvent& e) override {
    SwitchTarget(this);
    ProbeView::ClickSelf(e);
  }
  bool HandleKeyPress(const EventRecord& e) override {
    const char c = char(e.message & charCodeMask);
    mLog.push_back(std::string("editor key ") + c);
    return c == 'e' || LCommander::HandleKeyPress(e);
  }
  bool ObeyCommand(CommandT command, void* ioParam) override {
    mLog.push_back("editor command " + std::to_string(command));
    return command == kEditorCommand || LCommander::ObeyCommand(command, ioParam);
  }

 protected:
  void BeTarget() override { mLog.push_back("be target"); }
  void DontBeTarget() override { mLog.push_back("not target"); }

 private:
  Log& mLog;
};

// The nested window, shown and drawn, with an editing view beside the outer view.
class Dispatch : public NestedWindowTest {
 protected:
  void SetUp() override {
    NestedWindowTest::SetUp();
    editor = new EditorView(log, PaneAt(FourCC("edit"), window, 140, 10, 50, 50), window);
    window->Show();
    app->RunUntilIdle();
    log.clear();
  }

  LWindow* MakeWindow(SInt16 left, SInt16 top, WindowClass windowClass = kDocumentWindowClass) {
    return new LWindow(WindowAt(left, top, 200, 150, windowClass), app);
  }

  // A port point of a window as a global point.
  static Point Global(LWindow* w, SInt16 h, SInt16 v) {
    Point p{v, h};
    w->PortToGlobalPoint(p);
    return p;
  }

  EditorView* editor = nullptr;
};

TEST_F(Dispatch, ClicksReachThePaneUnderThePointerInItsOwnCoordinates) {
  struct Case {
    SInt16 h, v;  // port
    Log expected;
  };
  const Case cases[] = {
      {67, 68, {"click leaf 7,8"}},   // through outer and deep: deep's image coordinates
      {80, 90, {"click deep 20,30"}},  // a view: its own coordinates
      {40, 45, {"click innr 30,35"}},  // a pane: its view's image coordinates
      {20, 100, {"click outr 10,90"}},
      {180, 130, {}},  // the window's own content: no pane
  };
  for (const Case& c : cases) {
    log.clear();
    PostClick(Global(window, c.h, c.v));
    app->RunUntilIdle();
    EXPECT_EQ(log, c.expected) << c.h << "," << c.v;
  }
  log.clear();
  PostClick(Point{400, 600});  // the desk
  app->RunUntilIdle();
  EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, ScrolledViewsGiveClicksInImageCoordinates) {
  outer->ScrollImageBy(5, 10, true);
  app->RunUntilIdle();
  log.clear();
  PostClick(Global(window, 67, 68));  // now beside leaf, inside deep
  app->RunUntilIdle();
  EXPECT_EQ(log, (Log{"click deep 12,18"}));
}

TEST_F(Dispatch, DisabledAndHiddenPanesTakeNoClick) {
  deep->Disable();
  PostClick(Global(window, 67, 68));
  app->RunUntilIdle();
  EXPECT_TRUE(log.empty());  // leaf is hit but disabled with deep
  deep->Enable();
  deep->Hide();
  app->RunUntilIdle();
  EXPECT_EQ(log, (Log{"draw outr"})) << "where deep was is drawn again";
  log.clear();
  PostClick(Global(window, 67, 68));
  app->RunUntilIdle();
  EXPECT_EQ(log, (Log{"click outr 57,58"}));
}

TEST_F(Dispatch, AFirstClickInABackWindowOnlyBringsItForward) {
  LWindow* front = MakeWindow(250, 200);
  front->Show();
  app->RunUntilIdle();
  EXPECT_FALSE(window->IsActive());
  log.clear();
  const Point atLeaf = Global(window, 67, 68);  // not covered by the front window
  ASSERT_EQ(FindWindow(atLeaf, nullptr), inContent);
  PostClick(atLeaf);
  app->RunUntilIdle();
  EXPECT_TRUE(window->IsActive());
  EXPECT_FALSE(front->IsActive());
  EXPECT_EQ(UDesktop::FetchTopRegular(), window);
  EXPECT_EQ(log, (Log{"activate outr", "activate innr", "activate deep", "activate leaf", "activate edit"}));
  log.clear();
  PostClick(atLeaf);
  app->RunUntilIdle();
  EXPECT_EQ(log, (Log{"click leaf 7,8"}));
}

TEST_F(Dispatch, TheTargetFollowsTheActiveWindowAndComesBack) {
  PostClick(Global(window, 150, 20));  // the editor takes the target
  app->RunUntilIdle();
  EXPECT_EQ(LCommander::GetTarget(), editor);
  EXPECT_TRUE(window->IsOnDuty());

  LWindow* other = MakeWindow(300, 300);
  log.clear();
  other->Show();  // in front: the editor's window goes out of duty
  EXPECT_EQ(LCommander::GetTarget(), other);
  EXPECT_FALSE(window->IsOnDuty());
  EXPECT_NE(std::find(log.begin(), log.end(), "not target"), log.end());

  LWindow* palette = MakeWindow(500, 10, kFloatingWindowClass);
  palette->Show();  // floats: active, but takes no target
  EXPECT_TRUE(palette->IsActive());
  EXPECT_EQ(LCommander::GetTarget(), other);

  window->Select();  // the chain that was on duty in it comes back
  EXPECT_EQ(LCommander::GetTarget(), editor);
  EXPECT_TRUE(palette->IsActive());
  EXPECT_FALSE(other->IsActive());
  EXPECT_EQ(log.back(), "be target");
}

// Layers, front to back: modal dialogs, floating windows, documents. A
// dialog over a tool window takes the click where they overlap, as the
// desktop shows it in front.
TEST_F(Dispatch, AModalDialogLiesAboveFloatingWindowsAndTheyAboveDocuments) {
  LWindow* palette = MakeWindow(40, 40, kFloatingWindowClass);
  palette->Show();
  LWindow* dialog = MakeWindow(60, 60, kMovableModalWindowClass);
  dialog->Show();
  LWindow* document = MakeWindow(20, 100);
  document->Show();
  WindowRef hit = nullptr;
  ASSERT_EQ(FindWindow(Global(dialog, 5, 5), &hit), inContent);
  EXPECT_EQ(hit, dialog->GetMacWindow()) << "over the palette";
  ASSERT_EQ(FindWindow(Global(palette, 100, 40), &hit), inContent);
  EXPECT_EQ(hit, dialog->GetMacWindow()) << "the palette's part under the dialog";
  ASSERT_EQ(FindWindow(Global(palette, 10, 110), &hit), inContent);
  EXPECT_EQ(hit, palette->GetMacWindow()) << "over the document shown after it";
}

TEST_F(Dispatch, KeysGoToTheTargetAndUpTheChain) {
  LCommander::SwitchTarget(editor);
  log.clear();
  PostKey('e', 0x0E);
  PostKey('x', 0x07);
  PostKey('x', 0x07, 0, autoKey);
  PostKey('x', 0x07, 0, keyUp);  // key-up goes nowhere
  app->RunUntilIdle();
  EXPECT_EQ(log, (Log{"editor key e", "editor key x", "app key x", "editor key x", "app key x"}));
}

TEST_F(Dispatch, CommandsTravelUpTheChainUntilOneHandlesThem) {
  LCommander::SwitchTarget(editor);
  log.clear();
  EXPECT_TRUE(editor->ProcessCommand(kEditorCommand));
  EXPECT_TRUE(editor->ProcessCommand(TestApp::kAppCommand));
  EXPECT_FALSE(editor->ProcessCommand(3));
  EXPECT_EQ(log, (Log{"editor command 1000", "editor command 2000", "app command 2000", "editor command 3",
                      "app command 3"}));

  bool enabled = false, usesMark = false;
  UInt16 mark = 0;
  Str255 name = {0};
  editor->FindCommandStatus(cmd_Close, enabled, usesMark, mark, name);
  EXPECT_TRUE(enabled);  // answered by the window: it has a close box
  enabled = true;
  editor->FindCommandStatus(3, enabled, usesMark, mark, name);
  EXPECT_TRUE(enabled) << "nothing in the chain answers: the caller's value stays";
}

TEST_F(Dispatch, RefreshedAreasAreDrawnAtTheNextUpdateAndNothingElse) {
  EXPECT_EQ(PixelAt(window, 40, 45), 0xFF0000u);
  EXPECT_EQ(PixelAt(window, 67, 68), 0x0000FFu);
  // A mark in outer beside inner, drawn straight into the window.
  SetPort(window->GetMacPort());
  SetOrigin(0, 0);
  const Rect everywhere{-1000, -1000, 1000, 1000};
  ClipRect(&everywhere);
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  Rect mark{45, 75, 47, 77};
  PaintRect(&mark);
  const int leafDraws = leaf->DrawCount();

  inner->SetColour(0x800080);
  inner->Refresh();
  EXPECT_EQ(PixelAt(window, 40, 45), 0xFF0000u) << "nothing is drawn before the update";
  app->RunUntilIdle();
  EXPECT_EQ(PixelAt(window, 40, 45), 0x800080u);
  EXPECT_EQ(PixelAt(window, 75, 45), 0u) << "the mark outside the refreshed area stays";
  EXPECT_EQ(leaf->DrawCount(), leafDraws) << "a pane away from the area is not drawn";
  SavePicture(window, "framework_refresh");
}

TEST_F(Dispatch, DrawingIsClippedToWhatTheViewsReveal) {
  new ProbePane(log, 0x00FFFF, PaneAt(FourCC("wide"), deep, 40, 30, 40, 40));  // reaches past deep's frame
  window->Refresh();
  app->RunUntilIdle();
  EXPECT_EQ(PixelAt(window, 110, 95), 0x00FFFFu);
  EXPECT_EQ(PixelAt(window, 125, 95), 0xCCCCCCu) << "outside deep: outer's own colour";
  EXPECT_EQ(PixelAt(window, 135, 95), 0xFFFFFFu) << "outside outer: the erased window";
  SavePicture(window, "framework_nested");
}

TEST_F(Dispatch, ReleasingInTheCloseBoxClosesTheWindow) {
  LWindow* other = MakeWindow(300, 300);
  other->Show();
  window->Select();
  Rect box;
  GetWindowBounds(window->GetMacWindow(), kWindowCloseBoxRgn, &box);
  const Point inBox{SInt16(box.top + 2), SInt16(box.left + 2)};
  PostDrag(inBox, {Point{SInt16(box.top + 2), SInt16(box.right + 20)}});  // let go outside: nothing
  app->RunUntilIdle();
  EXPECT_EQ(LWindow::FetchWindowObject(window->GetMacWindow()), window);

  WindowRef closed = window->GetMacWindow();
  PostClick(inBox);
  app->RunUntilIdle();
  EXPECT_EQ(LWindow::FetchWindowObject(closed), nullptr);
  EXPECT_TRUE(other->IsActive());
  EXPECT_EQ(LCommander::GetTarget(), other);
}

TEST_F(Dispatch, DraggingTheTitleBarMovesTheWindow) {
  Rect bar;
  GetWindowBounds(window->GetMacWindow(), kWindowTitleBarRgn, &bar);
  const Point start{SInt16(bar.top + 5), SInt16(bar.left + 50)};
  PostDrag(start, {Point{SInt16(start.v + 10), SInt16(start.h + 5)}, Point{SInt16(start.v + 40), SInt16(start.h + 30)}});
  app->RunUntilIdle();
  Rect bounds;
  window->GetGlobalBounds(bounds);
  EXPECT_EQ(bounds, (Rect{90, 130, 240, 330}));
}

TEST_F(Dispatch, NewBoundsResizeThePanesByTheirBindings) {
  editor->SetFrameBinding(SBooleanRect{false, true, true, false});  // keeps to the top right
  window->DoSetBounds(Rect{60, 90, 230, 330});  // moved and 40 x 20 larger
  Rect bounds, frame;
  window->GetGlobalBounds(bounds);
  EXPECT_EQ(bounds, (Rect{60, 90, 230, 330}));
  EXPECT_TRUE(editor->CalcPortFrameRect(frame));
  EXPECT_EQ(frame, (Rect{10, 180, 60, 230}));
  app->RunUntilIdle();
  EXPECT_EQ(PixelAt(window, 235, 100), 0xFFFFFFu);  // the new area is drawn (erased)
  EXPECT_EQ(PixelAt(window, 200, 30), 0x808000u);   // the editor at its new place
  EXPECT_EQ(PixelAt(window, 150, 30), 0xFFFFFFu);   // and not at its old one
}

TEST_F(Dispatch, ActivateAndSuspendEventsReachTheWindows) {
  EventRecord e;
  e.what = activateEvt;
  e.message = reinterpret_cast<unsigned long>(window->GetMacWindow());
  e.modifiers = 0;
  QueueEventRecord(e);
  app->RunUntilIdle();
  EXPECT_FALSE(window->IsActive());
  e.modifiers = activeFlag;
  QueueEventRecord(e);
  app->RunUntilIdle();
  EXPECT_TRUE(window->IsActive());

  PostEvent(osEvt, UInt32(suspendResumeMessage) << 24);
  app->RunUntilIdle();
  EXPECT_FALSE(window->IsActive());
  EXPECT_TRUE(UDesktop::IsSuspended());
  PostEvent(osEvt, (UInt32(suspendResumeMessage) << 24) | resumeFlag);
  app->RunUntilIdle();
  EXPECT_TRUE(window->IsActive());
}

TEST_F(Dispatch, AttachmentsSeeEventsAndClicksFirst) {
  struct Swallow : LAttachment {
    Swallow(MessageT message, Log& log) : LAttachment(message, false), mLog(log) {}
    void ExecuteSelf(MessageT message, void*) override { mLog.push_back("attachment " + std::to_string(message)); }
    Log& mLog;
  };
  leaf->AddAttachment(new Swallow(msg_Click, log));
  PostClick(Global(window, 67, 68));
  app->RunUntilIdle();
  EXPECT_EQ(log, (Log{"attachment 812"}));

  log.clear();
  auto* events = new Swallow(msg_Event, log);
  app->AddAttachment(events);
  PostKey('x', 7);
  app->ProcessNextEvent();
  EXPECT_EQ(log, (Log{"attachment 810"}));  // the key went no further
  delete events;                             // leaves the application
  EXPECT_TRUE(app->GetAttachments().empty());
}

TEST_F(Dispatch, TheTitleAndTheModifiedMarkAreTheWindows) {
  const unsigned char title[] = "\x05Hello";
  window->SetDescriptor(title);
  Str255 read;
  window->GetDescriptor(read);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(read + 1), read[0]), "Hello");
  EXPECT_FALSE(IsWindowModified(window->GetMacWindow()));
  SetWindowModified(window->GetMacWindow(), true);
  EXPECT_TRUE(IsWindowModified(window->GetMacWindow()));
}

}  // namespace
}  // namespace fwtest
