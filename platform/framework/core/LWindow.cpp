/*
 * Joins a tree of panes and a commander to a system window. Construction makes the window and
 * enters the object in a shared list, through which a WindowRef leads back to its object;
 * destruction undoes both. Showing, hiding and selecting go through UDesktop, which keeps the
 * order of windows. Clicks are sorted by window part, and a click in the close box becomes a close
 * command that may end with the object deleting itself.
 */
#include "platform/framework/core/LWindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display/Screens.h"
#include "platform/base/LException.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/UDesktop.h"

namespace {

std::vector<LWindow*>& OpenWindows() {
  // Built on first use, so a window made during static initialization still finds the list ready.
  static std::vector<LWindow*> windows;
  return windows;
}

SPaneInfo PaneInfoOf(const SWindowInfo& info) {
  SPaneInfo pane;
  // Only the size is passed on, as the place on the screen belongs to the system window. Bounds
  // from left 100 to right 400 give a width of 300.
  pane.width = SInt16(info.bounds.right - info.bounds.left);
  pane.height = SInt16(info.bounds.bottom - info.bounds.top);
  pane.userCon = info.userCon;
  return pane;
}

SViewInfo ViewInfoOf(const SWindowInfo& info) {
  SViewInfo view;
  // The image starts as large as the frame, so there is nothing to scroll; DoSetBounds keeps the
  // two equal.
  view.imageSize = SDimension32{info.bounds.right - info.bounds.left, info.bounds.bottom - info.bounds.top};
  return view;
}

SWindowInfo ReadWindowInfo(LStream* stream) {
  SWindowInfo info;
  *stream >> info;
  return info;
}

// Where a dragged window may be let go: anywhere on the screens.
Rect DesktopBounds() {
  Rect all{};
  // One rectangle around all screens: two side by side, 0 to 1024 and 1024 to 2048, give 0 to
  // 2048. With screens of uneven height it also takes in corners that no screen covers.
  for (const Rect& screen : GetScreenRects()) UnionRect(&all, &screen, &all);
  return all;
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------

LWindow::LWindow(const SWindowInfo& info) : LView(PaneInfoOf(info), ViewInfoOf(info)) { MakeMacWindow(info); }

LWindow::LWindow(const SWindowInfo& info, LCommander* superCommander)
    : LView(PaneInfoOf(info), ViewInfoOf(info)), LCommander(superCommander) {
  MakeMacWindow(info);
}

// The whole description is read before any base is built, because the pane and view parts are both
// derived from it.
LWindow::LWindow(LStream* stream) : LWindow(ReadWindowInfo(stream)) {}

void LWindow::MakeMacWindow(const SWindowInfo& info) {
  const OSStatus err = CreateNewWindow(info.windowClass, info.attributes, &info.bounds, &mMacWindow);
  // Thrown before the object is listed, so a window that could not be made is never found by
  // FetchWindowObject.
  if (err != noErr) LException::Throw(err);
  SetWTitle(mMacWindow, info.title);
  mVisible = ETriState::Off;  // made hidden and inactive
  mActive = ETriState::Off;
  mEnabled = ETriState::On;
  OpenWindows().push_back(this);
}

LWindow::~LWindow() {
  // Told first, while the window and its panes still exist.
  UDesktop::WindowIsGoingAway(this);
  // Panes and sub commanders go while the window is whole.
  while (!GetSubCommanders().empty()) delete GetSubCommanders().back();
  while (!GetSubPanes().empty()) delete GetSubPanes().back();
  // Unlisted before the system window is disposed of, so a lookup can no longer return an object
  // that is being destroyed.
  auto& windows = OpenWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  DisposeWindow(mMacWindow);
  mMacWindow = nullptr;
  // Comes last, when the dying window is neither listed nor on the screen and cannot be chosen
  // again.
  UDesktop::ActivateWindows();
}

LWindow* LWindow::FetchWindowObject(WindowRef window) {
  if (!window) return nullptr;
  // A window not made by this class is not in the list and gives null.
  for (LWindow* w : OpenWindows())
    if (w->mMacWindow == window) return w;
  return nullptr;
}

GrafPtr LWindow::GetMacPort() const { return GetWindowPort(mMacWindow); }

bool LWindow::IsFloating() const {
  WindowClass c = 0;
  GetWindowClass(mMacWindow, &c);
  return c == kFloatingWindowClass || c == kUtilityWindowClass;
}

bool LWindow::HasAttribute(WindowAttributes attribute) const {
  WindowAttributes attributes = 0;
  GetWindowAttributes(mMacWindow, &attributes);
  // When several bits are asked for, all must be set: asking for 6 of a window that has 2 gives
  // false.
  return (attributes & attribute) == attribute;
}

void LWindow::SetDescriptor(ConstStr255Param title) { SetWTitle(mMacWindow, title); }

StringPtr LWindow::GetDescriptor(Str255 outTitle) const {
  GetWTitle(mMacWindow, outTitle);
  return outTitle;
}

// ---- Order and activation ------------------------------------------------------------------

void LWindow::Show() {
  LView::Show();
  // The view's own state is changed first, so UDesktop deals with a window already marked as
  // shown.
  UDesktop::ShowDeskWindow(this);
}

void LWindow::Hide() {
  LView::Hide();
  UDesktop::HideDeskWindow(this);
}

void LWindow::Select() { UDesktop::SelectDeskWindow(this); }

void LWindow::Activate() {
  LView::Activate();
  // Skipped for floating windows, so that activating one leaves the target where it is, and for a
  // window that did not in fact become active.
  if (IsActive() && !IsFloating()) RestoreTarget();
}

void LWindow::Deactivate() {
  LView::Deactivate();
  // An inactive window should not keep the target, so it moves up to the super commander; a target
  // elsewhere is left alone.
  if (IsOnDuty()) SwitchTarget(GetSuperCommander());
}

// ---- Place and size ---------------------------------------------------------------------------

void LWindow::GetGlobalBounds(Rect& outBounds) const { GetWindowBounds(mMacWindow, kWindowContentRgn, &outBounds); }

void LWindow::DoSetBounds(const Rect& globalBounds) {
  Rect old;
  GetGlobalBounds(old);
  MoveWindow(mMacWindow, globalBounds.left, globalBounds.top, false);
  // Taken against the old bounds: going from 300 by 200 to 350 by 180 gives 50 and -20.
  const SInt16 dw = SInt16((globalBounds.right - globalBounds.left) - (old.right - old.left));
  const SInt16 dh = SInt16((globalBounds.bottom - globalBounds.top) - (old.bottom - old.top));
  // A mere move ends here, because frame and panes are in port coordinates, which do not change
  // with the window's place.
  if (dw == 0 && dh == 0) return;
  SizeWindow(mMacWindow, SInt16(globalBounds.right - globalBounds.left),
             SInt16(globalBounds.bottom - globalBounds.top), true);
  ResizeFrameBy(dw, dh, false);
  // Must follow ResizeFrameBy, since it copies the frame size that call has just set.
  ResizeImageTo(mFrameSize.width, mFrameSize.height, false);
  Refresh();  // panes bound to the far edges moved
}

void LWindow::MoveWindowTo(SInt16 left, SInt16 top) { MoveWindow(mMacWindow, left, top, false); }

// ---- Events -----------------------------------------------------------------------------------

void LWindow::HandleClick(const EventRecord& event, SInt16 part) {
  switch (part) {
    case inContent: ClickInContent(event); break;
    case inDrag: ClickInDrag(event); break;
    case inGoAway: ClickInGoAway(event); break;
    default: break;
  }
}

void LWindow::ClickInContent(const EventRecord& event) {
  if (!IsActive() || (!IsFloating() && FrontNonFloatingWindow() != mMacWindow)) {
    Select();
    // The click that brings an ordinary window forward is used up by doing so; a floating window
    // is selected and gets the click as well.
    if (!IsFloating()) return;
  }
  SMouseDownEvent mouseDown;
  mouseDown.macEvent = event;
  mouseDown.wherePort = event.where;
  // The event gives a global point, while panes are hit-tested in port coordinates.
  GlobalToPortPoint(mouseDown.wherePort);
  mouseDown.whereLocal = mouseDown.wherePort;
  Click(mouseDown);
}

void LWindow::ClickInDrag(const EventRecord& event) {
  // Holding the command key drags a window without changing the order of windows.
  if (!(event.modifiers & cmdKey)) Select();
  const Rect limit = DesktopBounds();
  DragWindow(mMacWindow, event.where, &limit);
  WindowDragged();
}

void LWindow::ClickInGoAway(const EventRecord& event) {
  // True only if the button is released inside the box. The command may delete this window, so
  // nothing may touch a member after it.
  if (TrackGoAway(mMacWindow, event.where)) ProcessCommand(cmd_Close, nullptr);
}

void LWindow::UpdatePort() {
  RgnHandle update = NewRgn();
  if (!update) throw MemoryFullError();
  Rect content;
  GetGlobalBounds(content);
  // Fetched before BeginUpdate, which empties the window's update region.
  GetWindowRegion(mMacWindow, kWindowUpdateRgn, update);
  // The region comes in global coordinates: with the content's left edge at 100, a region starting
  // at 120 moves to 20.
  OffsetRgn(update, SInt16(-content.left), SInt16(-content.top));  // port coordinates
  BeginUpdate(mMacWindow);
  try {
    // Only the erasing depends on the focus; Draw is called either way.
    if (FocusDraw()) {
      ApplyForeAndBackColors();
      EraseRgn(update);
    }
    Draw(update);
  } catch (...) {
    // BeginUpdate must be matched by EndUpdate even when a pane throws while drawing, and the
    // region is freed on this path too.
    EndUpdate(mMacWindow);
    DisposeRgn(update);
    throw;
  }
  EndUpdate(mMacWindow);
  DisposeRgn(update);
}

// ---- Commands ---------------------------------------------------------------------------------

bool LWindow::ObeyCommand(CommandT command, void* ioParam) {
  if (command != cmd_Close) return LCommander::ObeyCommand(command, ioParam);
  AttemptClose();
  // True even when the closing was refused, as the command has been dealt with. The window may
  // already be deleted here, so only a constant is returned.
  return true;
}

void LWindow::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                StringPtr outName) {
  if (command == cmd_Close)
    outEnabled = HasAttribute(kWindowCloseBoxAttribute);
  else
    LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

void LWindow::AttemptClose() {
  LCommander* super = GetSuperCommander();
  // Without a super commander there is nobody to ask, and the window closes at once.
  if (!super || super->AllowSubRemoval(this)) DoClose();
}

// Requires a window made with new; callers must not use the object afterwards.
void LWindow::DoClose() { delete this; }

// ---- Places --------------------------------------------------------------------------------------

void LWindow::SavePlace(LStream* stream) {
  Rect bounds;
  // Global bounds take the place of the frame and scroll position that LView would write, so the
  // panes are called directly and LView::SavePlace is bypassed.
  GetGlobalBounds(bounds);
  *stream << bounds;
  for (LPane* p : GetSubPanes()) p->SavePlace(stream);
}

void LWindow::RestorePlace(LStream* stream) {
  Rect bounds;
  *stream >> bounds;
  // Bounds without area, such as left and right both 100, are refused before the window is
  // changed.
  if (EmptyRect(&bounds)) LException::Throw(paramErr);
  // Resizing makes the panes adapt, so it comes before they read their own saved places.
  DoSetBounds(bounds);
  // A copy, since a pane may leave the window while restoring.
  const std::vector<LPane*> panes = GetSubPanes();
  for (LPane* p : panes) p->RestorePlace(stream);
}

// ---- Layout descriptions ----------------------------------------------------------------------------

LStream& operator<<(LStream& stream, const SWindowInfo& info) {
  return stream << info.windowClass << info.attributes << info.bounds << info.title << info.userCon;
}

LStream& operator>>(LStream& stream, SWindowInfo& info) {
  // Must keep the order of the writer above. The title takes its length byte plus its characters,
  // so userCon has no fixed offset.
  return stream >> info.windowClass >> info.attributes >> info.bounds >> info.title >> info.userCon;
}
