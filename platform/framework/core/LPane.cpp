/*
 * Keeps a pane's frame, its three states and its link to the view that holds it, and uses them for
 * drawing, invalidating and clicks. The frame is stored in port coordinates, so changing views and
 * saving a place go through the view's mImageLocation. Show, Activate, Enable and their opposites
 * move a state through small helpers whose result decides whether the matching Self hook runs.
 * Draw and Click work out local coordinates, ask the attachments, and then call DrawSelf or
 * ClickSelf.
 */
#include "platform/framework/core/LPane.h"

#include <algorithm>

#include "platform/framework/core/LMouseTracker.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/LView.h"

namespace {

bool Fits16(SInt64 value) { return value >= -32768 && value <= 32767; }

// The tri-state a pane takes when it is `on` itself and its view is `superOn`.
ETriState StateFor(bool on, bool superOn) {
  if (!on) return ETriState::Off;
  return superOn ? ETriState::On : ETriState::Latent;
}

// The moves of a state: the pane turning it on or off itself, its view
// turning on or off. Each says whether the pane just came on, or went off.
bool TurnOn(ETriState& state, bool superOn) {
  // A latent pane counts as turned on already, so asking again changes nothing. From Off under a
  // view that is off, the state becomes Latent and the result is false; the hook then waits for
  // SuperTurnsOn.
  if (state != ETriState::Off) return false;
  state = StateFor(true, superOn);
  return state == ETriState::On;
}

bool TurnOff(ETriState& state) {
  // A latent pane goes to Off without reporting it, since it was not on and has nothing to undo.
  const bool wasOn = state == ETriState::On;
  state = ETriState::Off;
  return wasOn;
}

bool SuperTurnsOn(ETriState& state) {
  if (state != ETriState::Latent) return false;
  state = ETriState::On;
  return true;
}

bool SuperTurnsOff(ETriState& state) {
  if (state != ETriState::On) return false;
  // Latent rather than Off keeps the pane's own wish, so SuperTurnsOn can bring it back with its
  // view.
  state = ETriState::Latent;
  return true;
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------

LPane::LPane() : LPane(SPaneInfo{}) {}

LPane::LPane(const SPaneInfo& info) { InitPane(info); }

LPane::LPane(LStream* stream) {
  SPaneInfo info;
  *stream >> info;
  // The stream carries no view, so the default one is used; when that is null the pane starts
  // outside any view.
  info.superView = sDefaultView;
  InitPane(info);
}

void LPane::InitPane(const SPaneInfo& info) {
  mPaneID = info.paneID;
  mFrameSize = SDimension16{info.width, info.height};
  mFrameBinding = info.bindings;
  mUserCon = info.userCon;
  // Still relative to the image here; PutInside adds the view's image location.
  mFrameLocation = SPoint32{info.left, info.top};
  // The states start latent or off, and PutInside turns the latent ones on where the view allows
  // it.
  mVisible = info.visible ? ETriState::Latent : ETriState::Off;
  mActive = ETriState::Latent;
  mEnabled = info.enabled ? ETriState::Latent : ETriState::Off;
  // During construction this virtual call reaches LPane's own version, even when a subclass
  // overrides PutInside.
  if (info.superView) PutInside(info.superView);
}

LPane::~LPane() {
  // Without this the tracker could later call MouseLeave on a destroyed pane.
  LMouseTracker::ForgetPane(this);
  if (mSuperView) mSuperView->RemoveSubPane(this);
}

LPane* LPane::FindPaneByID(PaneIDT id) { return id == mPaneID ? this : nullptr; }

StringPtr LPane::GetDescriptor(Str255 outDescriptor) const {
  // The first byte of a Pascal string is its length, so this makes it empty.
  outDescriptor[0] = 0;
  return outDescriptor;
}

void LPane::FinishCreate() { FinishCreateSelf(); }

// ---- Place and size ----------------------------------------------------------------------

void LPane::PutInside(LView* view) {
  SPoint32 inImage = mFrameLocation;  // the place relative to the image it is in
  if (mSuperView) {
    // Takes the old image's offset off, and the new one is added below. A frame at 110 in an image
    // at 100 lies 10 in; a view whose image is at 40 then puts it at 50.
    inImage.h -= mSuperView->mImageLocation.h;
    inImage.v -= mSuperView->mImageLocation.v;
    mSuperView->RemoveSubPane(this);
  }
  mSuperView = view;
  if (view) {
    mFrameLocation = SPoint32{view->mImageLocation.h + inImage.h, view->mImageLocation.v + inImage.v};
    view->AddSubPane(this);
  } else {
    mFrameLocation = inImage;
  }
  // A state the pane turned off itself stays off; the others follow the new view. They are
  // assigned directly, so no Self hook runs for a change made here.
  if (mVisible != ETriState::Off) mVisible = StateFor(true, SuperIsVisible());
  if (mActive != ETriState::Off) mActive = StateFor(true, SuperIsActive());
  if (mEnabled != ETriState::Off) mEnabled = StateFor(true, SuperIsEnabled());
}

void LPane::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) {
  if (widthDelta == 0 && heightDelta == 0) return;
  // Marks the old frame, and the call at the end marks the new one; a shrinking pane would
  // otherwise leave its old edge undrawn.
  if (refresh) Refresh();
  // A size never goes below zero: a width of 20 changed by -30 becomes 0.
  mFrameSize.width = SInt16(std::max(0, mFrameSize.width + widthDelta));
  mFrameSize.height = SInt16(std::max(0, mFrameSize.height + heightDelta));
  LView::OutOfFocus(nullptr);
  if (refresh) Refresh();
}

void LPane::ResizeFrameTo(SInt16 width, SInt16 height, Boolean refresh) {
  // Passed on as a difference, so an override of ResizeFrameBy also sees sizes set this way.
  ResizeFrameBy(SInt16(width - mFrameSize.width), SInt16(height - mFrameSize.height), refresh);
}

void LPane::MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh) {
  if (horizDelta == 0 && vertDelta == 0) return;
  if (refresh) Refresh();
  mFrameLocation.h += horizDelta;
  mFrameLocation.v += vertDelta;
  LView::OutOfFocus(nullptr);
  if (refresh) Refresh();
}

void LPane::PlaceInSuperImageAt(SInt32 horizOffset, SInt32 vertOffset, Boolean refresh) {
  SPoint32 image;
  if (mSuperView) image = mSuperView->mImageLocation;
  // The wanted port position less the present one. With the image at -50 and an offset of 20 the
  // target is -30, so a frame at 10 moves by -40.
  MoveBy(image.h + horizOffset - mFrameLocation.h, image.v + vertOffset - mFrameLocation.v, refresh);
}

void LPane::AdaptToSuperFrameSize(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh) {
  // An edge bound to the view's edge keeps its distance from it: bound on
  // both sides the pane stretches, on the far side alone it moves.
  const SBooleanRect& b = mFrameBinding;
  // When the view widens by 30, a pane bound left and right widens by 30, one bound on the right
  // alone moves by 30, and one bound on the left alone or on neither side stays as it is.
  const SInt32 grow[2] = {b.left && b.right ? widthDelta : 0, b.top && b.bottom ? heightDelta : 0};
  const SInt32 move[2] = {!b.left && b.right ? widthDelta : 0, !b.top && b.bottom ? heightDelta : 0};
  ResizeFrameBy(SInt16(grow[0]), SInt16(grow[1]), refresh);
  MoveBy(move[0], move[1], refresh);
}

void LPane::AdaptToSuperImageMove(SInt32 dh, SInt32 dv) {
  // Pane and image move by the same amount, so the place within the image is unchanged. Nothing is
  // refreshed here.
  mFrameLocation.h += dh;
  mFrameLocation.v += dv;
}

// ---- Coordinates -----------------------------------------------------------------------------

bool LPane::CalcPortFrameRect(Rect& outRect) const {
  // Added up in 64 bits, so the sums cannot overflow before they are tested. A left of 32760 with
  // a width of 20 gives a right of 32780, which does not fit and makes the call fail.
  const SInt64 left = mFrameLocation.h, top = mFrameLocation.v;
  const SInt64 right = left + mFrameSize.width, bottom = top + mFrameSize.height;
  if (!Fits16(left) || !Fits16(top) || !Fits16(right) || !Fits16(bottom)) return false;
  outRect = Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
  return true;
}

bool LPane::CalcLocalFrameRect(Rect& outRect) const {
  Rect frame;
  if (!CalcPortFrameRect(frame)) return false;
  Point topLeft{frame.top, frame.left}, botRight{frame.bottom, frame.right};
  PortToLocalPoint(topLeft);
  PortToLocalPoint(botRight);
  outRect = Rect{topLeft.v, topLeft.h, botRight.v, botRight.h};
  return true;
}

bool LPane::CalcRevealedRect(Rect& outRect) const {
  Rect frame;
  if (!CalcPortFrameRect(frame)) {
    // The call on the superview below ignores the result and uses only the rectangle, so it has to
    // be empty on failure.
    outRect = Rect{};
    return false;
  }
  if (!mSuperView) {
    outRect = frame;
    return !EmptyRect(&frame);
  }
  Rect superRevealed;
  // Climbs to the topmost view, so the frame ends up clipped by each view on the way and not just
  // by the nearest.
  mSuperView->CalcRevealedRect(superRevealed);
  return SectRect(&frame, &superRevealed, &outRect);
}

void LPane::PortToLocalPoint(Point& ioPoint) const {
  if (mSuperView) mSuperView->PortToLocalPoint(ioPoint);
}

void LPane::LocalToPortPoint(Point& ioPoint) const {
  if (mSuperView) mSuperView->LocalToPortPoint(ioPoint);
}

// The window's port has its origin at (0, 0) in port coordinates.
void LPane::GlobalToPortPoint(Point& ioPoint) const {
  Rect content;
  // When the bounds cannot be had, the point is left as it came, still in global coordinates.
  if (GetWindowBounds(GetMacWindow(), kWindowContentRgn, &content) != noErr) return;
  // With the content's left edge at global 200, a global 250 becomes 50; PortToGlobalPoint adds
  // the same offset back.
  ioPoint.h = SInt16(ioPoint.h - content.left);
  ioPoint.v = SInt16(ioPoint.v - content.top);
}

void LPane::PortToGlobalPoint(Point& ioPoint) const {
  Rect content;
  if (GetWindowBounds(GetMacWindow(), kWindowContentRgn, &content) != noErr) return;
  ioPoint.h = SInt16(ioPoint.h + content.left);
  ioPoint.v = SInt16(ioPoint.v + content.top);
}

bool LPane::PointIsInFrame(SInt32 horizPort, SInt32 vertPort) const {
  // The right and bottom edges are outside: a pane at 10 with a width of 20 takes 10 to 29, so
  // neighbours that touch never share a point.
  return horizPort >= mFrameLocation.h && horizPort < mFrameLocation.h + mFrameSize.width &&
         vertPort >= mFrameLocation.v && vertPort < mFrameLocation.v + mFrameSize.height;
}

bool LPane::IsHitBy(SInt32 horizPort, SInt32 vertPort) { return IsVisible() && PointIsInFrame(horizPort, vertPort); }

GrafPtr LPane::GetMacPort() const { return mSuperView ? mSuperView->GetMacPort() : nullptr; }

WindowRef LPane::GetMacWindow() const { return mSuperView ? mSuperView->GetMacWindow() : nullptr; }

// ---- States ------------------------------------------------------------------------------------
// A view passes the Super... calls on to its panes (LView).

bool LPane::SuperIsVisible() const { return !mSuperView || mSuperView->IsVisible(); }
bool LPane::SuperIsActive() const { return !mSuperView || mSuperView->IsActive(); }
bool LPane::SuperIsEnabled() const { return !mSuperView || mSuperView->IsEnabled(); }

void LPane::Show() {
  if (!TurnOn(mVisible, SuperIsVisible())) return;
  ShowSelf();
  Refresh();
}

void LPane::Hide() {
  if (mVisible == ETriState::On) Refresh();  // while still in sight, so what it covered is drawn again
  if (TurnOff(mVisible)) HideSelf();
}

void LPane::SuperShow() {
  // Marks nothing for redrawing, unlike Show.
  if (SuperTurnsOn(mVisible)) ShowSelf();
}

void LPane::SuperHide() {
  if (SuperTurnsOff(mVisible)) HideSelf();
}

void LPane::Activate() {
  if (TurnOn(mActive, SuperIsActive())) ActivateSelf();
}

void LPane::Deactivate() {
  if (TurnOff(mActive)) DeactivateSelf();
}

void LPane::SuperActivate() {
  if (SuperTurnsOn(mActive)) ActivateSelf();
}

void LPane::SuperDeactivate() {
  if (SuperTurnsOff(mActive)) DeactivateSelf();
}

void LPane::Enable() {
  if (TurnOn(mEnabled, SuperIsEnabled())) EnableSelf();
}

void LPane::Disable() {
  if (TurnOff(mEnabled)) DisableSelf();
}

void LPane::SuperEnable() {
  if (SuperTurnsOn(mEnabled)) EnableSelf();
}

void LPane::SuperDisable() {
  if (SuperTurnsOff(mEnabled)) DisableSelf();
}

// ---- Drawing ----------------------------------------------------------------------------------

void LPane::Draw(RgnHandle superDrawRgn) {
  Rect frame;
  if (!IsVisible() || !CalcPortFrameRect(frame)) return;
  // Passes over panes outside the region before the focus is changed for them.
  if (superDrawRgn && !RectInRgn(&frame, superDrawRgn)) return;
  if (!FocusDraw()) return;
  Rect local;
  CalcLocalFrameRect(local);
  // The focus is already set, so an attachment can draw in local coordinates too; when the
  // attachments answer false, DrawSelf is skipped.
  if (ExecuteAttachments(msg_DrawOrPrint, &local)) DrawSelf();
}

// The superview sets up the port on the pane's behalf, so a pane without one cannot be drawn.
bool LPane::FocusDraw(LPane*) { return mSuperView && mSuperView->FocusDraw(this); }

void LPane::ApplyForeAndBackColors() const {
  if (mSuperView) {
    mSuperView->ApplyForeAndBackColors();
    return;
  }
  const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBForeColor(&black);
  RGBBackColor(&white);
}

void LPane::InvalPortRect(const Rect& portRect) const {
  if (WindowRef window = GetMacWindow()) InvalWindowRect(window, &portRect);
}

void LPane::Refresh() {
  Rect revealed;
  if (IsVisible() && CalcRevealedRect(revealed)) InvalPortRect(revealed);
}

void LPane::RefreshRect(const Rect& localRect) {
  Rect revealed;
  if (!IsVisible() || !CalcRevealedRect(revealed)) return;
  Point topLeft{localRect.top, localRect.left}, botRight{localRect.bottom, localRect.right};
  LocalToPortPoint(topLeft);
  LocalToPortPoint(botRight);
  Rect port{topLeft.v, topLeft.h, botRight.v, botRight.h};
  // Clipped to the revealed part, so a rectangle reaching past the frame marks nothing outside it.
  if (SectRect(&port, &revealed, &port)) InvalPortRect(port);
}

void LPane::DontRefresh() {
  Rect revealed;
  WindowRef window = GetMacWindow();
  // Takes the whole revealed rectangle out of the update, including what other panes had marked
  // there. Visibility is not tested, so this works for a hidden pane as well.
  if (window && CalcRevealedRect(revealed)) ValidWindowRect(window, &revealed);
}

void LPane::UpdatePort() {
  if (mSuperView) mSuperView->UpdatePort();
}

// ---- Clicks --------------------------------------------------------------------------------------

void LPane::Click(SMouseDownEvent& event) {
  // The caller must have filled in wherePort, as the local point is worked out from it.
  event.whereLocal = event.wherePort;
  PortToLocalPoint(event.whereLocal);
  // The attachments are asked first, so they hear of clicks on a disabled pane too; only ClickSelf
  // needs it enabled.
  if (ExecuteAttachments(msg_Click, &event) && IsEnabled()) ClickSelf(event);
}

// ---- Places -----------------------------------------------------------------------------------------

void LPane::SavePlace(LStream* stream) {
  SPoint32 image;
  // Saved relative to the image, so the place still holds if the image has moved by the time it is
  // read back.
  if (mSuperView) image = mSuperView->mImageLocation;
  *stream << mFrameSize.width << mFrameSize.height << SInt32(mFrameLocation.h - image.h)
          << SInt32(mFrameLocation.v - image.v);
}

void LPane::RestorePlace(LStream* stream) {
  SDimension16 size;
  SPoint32 inImage;
  *stream >> size.width >> size.height >> inImage.h >> inImage.v;
  // Size and place go through the ordinary calls, so overrides take part, but with refresh off:
  // redrawing is left to the caller.
  ResizeFrameTo(size.width, size.height, false);
  PlaceInSuperImageAt(inImage.h, inImage.v, false);
}

// ---- Layout descriptions --------------------------------------------------------------------------------

LStream& operator<<(LStream& stream, const SPaneInfo& info) {
  const SBooleanRect& b = info.bindings;
  return stream << info.paneID << info.width << info.height << info.visible << info.enabled << b.left << b.top
                << b.right << b.bottom << info.left << info.top << info.userCon;
}

LStream& operator>>(LStream& stream, SPaneInfo& info) {
  // The order and field widths must match operator<<; a field added to one alone would shift each
  // value read after it.
  SBooleanRect& b = info.bindings;
  return stream >> info.paneID >> info.width >> info.height >> info.visible >> info.enabled >> b.left >> b.top >>
         b.right >> b.bottom >> info.left >> info.top >> info.userCon;
}
