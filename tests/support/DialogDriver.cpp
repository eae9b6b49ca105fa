/*
 * Plays a user's part in a dialog by putting mouse and key events on the queue, without calling
 * the controls. Posting does not handle an event: the effect of a click or a typed text shows once
 * a loop has taken the events, so a value is read in a later step than the action that changes it.
 * RunPasses supplies that rhythm by emptying the queue before the first step and after each one.
 * Where a modal loop holds control, FrontWindowPerson runs the steps from inside it, during idle
 * time.
 */
#include "DialogDriver.h"

#include <gtest/gtest.h>

#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/text/TextEncoding.h"

namespace {

// A bound for one settling, so that a loop that keeps creating events fails the test instead of
// hanging it.
constexpr int kMaxPasses = 10000;

// A Point takes the vertical value first: top 10, left 20, bottom 30, right 60 gives v 20, h 40.
Point Centre(const Rect& r) { return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)}; }

}  // namespace

// ---- Finding panes ---------------------------------------------------------------------

LWindow* DialogDriver::Window() const {
  // Without a window of its own the driver looks up the front one at each call, so it follows
  // dialogs as they open and close.
  return mWindow ? mWindow : LWindow::FetchWindowObject(FrontWindow());
}

// A missing pane fails the test but does not stop it, so callers have to cope with a null result.
LPane* DialogDriver::Find(PaneIDT id) const {
  LWindow* window = Window();
  LPane* pane = window ? window->FindPaneByID(id) : nullptr;
  EXPECT_NE(pane, nullptr) << "no pane " << id << (window ? "" : " (no window)");
  return pane;
}

// Where a pane merely holds a control, positions and values are those of the control inside.
LPane* DialogDriver::ActedOn(PaneIDT id) const {
  LPane* pane = Find(id);
  if (auto* holder = dynamic_cast<LControlHolder*>(pane); holder && holder->GetControl()) return holder->GetControl();
  return pane;
}

// The offset counts from the top left of the frame. The sum is in port coordinates and is then
// converted in place to the screen's.
Point DialogDriver::GlobalPointIn(PaneIDT id, Point offset) const {
  LPane* pane = ActedOn(id);
  if (!pane) return Point{};
  Rect frame;
  pane->CalcPortFrameRect(frame);
  Point at{SInt16(frame.top + offset.v), SInt16(frame.left + offset.h)};
  pane->PortToGlobalPoint(at);
  return at;
}

Point DialogDriver::CentreOf(PaneIDT id) const {
  LPane* pane = ActedOn(id);
  if (!pane) return Point{};
  SDimension16 size;
  pane->GetFrameSize(size);
  return GlobalPointIn(id, Point{SInt16(size.height / 2), SInt16(size.width / 2)});
}

// ---- Posting events ---------------------------------------------------------------------

void DialogDriver::PostMouse(EventKind what, Point global, EventModifiers modifiers) {
  EventRecord e;
  e.what = what;
  e.when = TickCount();
  e.where = global;
  e.modifiers = modifiers;
  QueueEventRecord(e);
}

void DialogDriver::PostMove(Point global) {
  EventRecord e;
  e.what = osEvt;
  // For an osEvt the high byte of the message tells which kind it is.
  e.message = UInt32(mouseMovedMessage) << 24;
  e.when = TickCount();
  e.where = global;
  QueueEventRecord(e);
}

// Moves the clock one tick past the double-click time, so that the coming press is not paired with
// the one before it.
void DialogDriver::PauseBetweenClicks() { AdvanceTickCount(GetDblTime() + 1); }

void DialogDriver::Click(PaneIDT id, EventModifiers modifiers) {
  const Point at = CentreOf(id);
  PauseBetweenClicks();
  PostMouse(mouseDown, at, modifiers);
  PostMouse(mouseUp, at, modifiers);
}

void DialogDriver::ClickAt(PaneIDT id, Point offset, EventModifiers modifiers) {
  const Point at = GlobalPointIn(id, offset);
  PauseBetweenClicks();
  PostMouse(mouseDown, at, modifiers);
  PostMouse(mouseUp, at, modifiers);
}

void DialogDriver::DoubleClick(PaneIDT id) {
  const Point at = CentreOf(id);
  PauseBetweenClicks();
  // No pause between the two clicks: they must fall within the double-click time.
  for (int i = 0; i < 2; ++i) {
    PostMouse(mouseDown, at, 0);
    PostMouse(mouseUp, at, 0);
  }
}

void DialogDriver::Drag(PaneIDT id, Point fromOffset, Point toOffset) { DragThrough(id, fromOffset, {toOffset}); }

// All the points are worked out now, before the loop handles the press, so a pane that moves
// during the drag is not followed. With an empty path the button is released where it was pressed.
void DialogDriver::DragThrough(PaneIDT id, Point fromOffset, const std::vector<Point>& path) {
  Point at = GlobalPointIn(id, fromOffset);
  PauseBetweenClicks();
  PostMouse(mouseDown, at, 0);
  for (const Point offset : path) {
    at = GlobalPointIn(id, offset);
    PostMove(at);
  }
  PostMouse(mouseUp, at, 0);
}

void DialogDriver::Key(UInt8 keyCode, UInt8 character, EventModifiers modifiers) {
  EventRecord e;
  e.what = keyDown;
  // The key code sits in the second byte and the character in the lowest: code 0x33 with character
  // 0x08 makes 0x3308.
  e.message = (UInt32(keyCode) << 8) | character;
  e.when = TickCount();
  e.modifiers = modifiers;
  QueueEventRecord(e);
}

void DialogDriver::Type(PaneIDT id, std::string_view utf8) {
  auto* field = dynamic_cast<LCommander*>(Find(id));
  // A field without the keyboard is clicked first. The click waits in the queue ahead of the keys,
  // so it is handled before them. A pane that is no commander is not clicked, and the keys go
  // wherever the focus is.
  if (field && !field->IsTarget()) {
    SDimension16 size;
    Find(id)->GetFrameSize(size);
    ClickAt(id, Point{SInt16(size.height / 2), SInt16(size.width - 2)});  // at the end of the text
  }
  for (size_t at = 0; at < utf8.size();) {
    UInt32 codePoint = 0;
    const size_t length = DecodeUtf8(utf8, at, &codePoint);
    ASSERT_NE(length, 0u) << "not UTF-8: " << utf8;
    at += length;
    // Characters that Mac Roman has go out as ordinary key events; a negative answer means it has
    // none, and the code point is sent instead.
    const int roman = UnicodeToMacRoman(codePoint);
    if (roman < 0) {
      KeyBeyondRoman(codePoint);
      continue;
    }
    // Tab and Return carry their real key codes; other characters go with code 0 and are told by
    // the character alone. Return is '\r' here, not '\n'.
    const UInt8 code = roman == '\t' ? kVK_Tab : roman == '\r' ? kVK_Return : 0;
    Key(code, UInt8(roman));
  }
}

// The message is left without a character; the code point travels in the record's unicode field.
void DialogDriver::KeyBeyondRoman(UInt32 codePoint) {
  EventRecord e;
  e.what = keyDown;
  e.when = TickCount();
  e.unicode = codePoint;
  QueueEventRecord(e);
}

void DialogDriver::Retype(PaneIDT id, std::string_view utf8) {
  // Typing nothing just gives the field the focus. The text is measured as it stands now, while
  // the Deletes and the new text queue up behind that click.
  Type(id, "");
  for (size_t n = Text(id).size(); n > 0; --n) Key(kVK_Delete, 0x08);
  Type(id, utf8);
}

void DialogDriver::Choose(PaneIDT popupID, SInt16 item) {
  auto* popup = dynamic_cast<LStdPopupMenu*>(ActedOn(popupID));
  ASSERT_NE(popup, nullptr) << popupID << " is not a pop-up";
  // The open menu puts the current item over the pop-up; the release goes on
  // the item's row there.
  Rect row = popup->ItemRect(item);
  Point release = Centre(row);
  popup->LocalToPortPoint(release);
  popup->PortToGlobalPoint(release);
  PauseBetweenClicks();
  PostMouse(mouseDown, CentreOf(popupID), 0);
  PostMove(release);
  PostMouse(mouseUp, release, 0);
}

void DialogDriver::ChooseTab(PaneIDT tabsID, SInt16 tab) {
  auto* tabs = dynamic_cast<LTabsControl*>(Find(tabsID));
  ASSERT_NE(tabs, nullptr) << tabsID << " is not a row of tabs";
  Rect frame;
  tabs->CalcLocalFrameRect(frame);
  const Point centre = Centre(tabs->TabRect(tab));
  // ClickAt wants an offset from the frame, so the frame's corner is taken off: a centre at v 12,
  // h 90 in a frame starting at v 2, h 10 becomes v 10, h 80.
  ClickAt(tabsID, Point{SInt16(centre.v - frame.top), SInt16(centre.h - frame.left)});
}

// ---- Reading ----------------------------------------------------------------------------

SInt32 DialogDriver::Value(PaneIDT id) const {
  auto* control = dynamic_cast<LControl*>(ActedOn(id));
  EXPECT_NE(control, nullptr) << id << " is not a control";
  return control ? control->GetValue() : 0;
}

std::string DialogDriver::Text(PaneIDT id) const {
  LPane* pane = Find(id);
  // A cast of a null pane gives null, so the test for a missing pane can come after both. Other
  // panes answer through a Pascal string, whose first byte is its length, at most 255.
  if (auto* field = dynamic_cast<LEditText*>(pane)) return field->GetText();
  if (auto* text = dynamic_cast<LStaticText*>(pane)) return text->GetText();
  if (!pane) return {};
  Str255 descriptor;
  pane->GetDescriptor(descriptor);
  return std::string(reinterpret_cast<const char*>(descriptor + 1), descriptor[0]);
}

bool DialogDriver::IsEnabled(PaneIDT id) const {
  LPane* pane = Find(id);
  return pane && pane->IsEnabled();
}

bool DialogDriver::IsVisible(PaneIDT id) const {
  LPane* pane = Find(id);
  return pane && pane->IsVisible();
}

// ---- Running ----------------------------------------------------------------------------

MessageT DialogDriver::RunPasses(const Pass& pass, const std::vector<Step>& steps) {
  // Keeps the latest message that is not msg_Nothing, so passes giving nothing, A, nothing, B
  // return B.
  MessageT last = msg_Nothing;
  auto settle = [&] {
    EventRecord waiting;
    int passes = 0;
    // EventAvail looks without removing, so the pass has to take the event itself for the queue to
    // empty.
    for (; passes < kMaxPasses && EventAvail(everyEvent, &waiting); ++passes)
      if (const MessageT message = pass(); message != msg_Nothing) last = message;
    EXPECT_LT(passes, kMaxPasses) << "the loop does not settle";
  };
  settle();
  for (const Step& step : steps) {
    step(*this);
    settle();
  }
  return last;
}

void DialogDriver::RunLoop(LEventDispatcher& loop, const std::vector<Step>& steps) {
  RunPasses(
      [&loop] {
        // This loop reports no message, so the result of RunPasses carries nothing and is dropped.
        loop.ProcessNextEvent();
        return msg_Nothing;
      },
      steps);
}

// ---- A person in front of a modal loop ----------------------------------------------------

FrontWindowPerson::FrontWindowPerson(std::vector<DialogDriver::Step> steps) : mSteps(std::move(steps)) {
  // From here on SpendTime is called by whichever event loop is running, a modal dialog's
  // included.
  StartRepeating();
}

void FrontWindowPerson::SpendTime(const EventRecord&) {
  LWindow* front = LWindow::FetchWindowObject(FrontWindow());
  EventRecord waiting;
  // Waiting events mean the last step is not yet fully handled, so the next one holds off. One
  // step is run per call.
  if (front == nullptr || IsDone() || EventAvail(everyEvent, &waiting)) return;
  DialogDriver driver(front);
  // The index moves on before the step runs, so a step that opens a nested loop and brings control
  // back here gets the following step, not itself again.
  mSteps[mNext++](driver);
}
