/*
 * Keeps a tree of panes in step with the view that holds them. A move or scroll shifts the image
 * location, recomputes the port origin from it and then tells each pane, and a pane that is itself
 * a view does the same for its own panes. Changes of visibility, activity and enabling travel down
 * in the same way through the Super calls. One static pointer, shared by all views, records whose
 * origin and clip were last set; FocusDraw sets it and OutOfFocus clears it.
 */
#include "platform/framework/core/LView.h"

#include <algorithm>

#include "platform/framework/core/LStream.h"

namespace {

// Port origins are 16-bit, while image locations are 32-bit. Clamping pins 40000 to 32767, where a
// plain cast would wrap it to -25536.
SInt16 Clamp16(SInt32 value) { return SInt16(std::clamp<SInt32>(value, -32768, 32767)); }

}  // namespace

// ---- Construction ----------------------------------------------------------------------

LView::LView() : LView(SPaneInfo{}, SViewInfo{}) {}

LView::LView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LPane(paneInfo) { InitView(viewInfo); }

LView::LView(LStream* stream) : LPane(stream) {
  SViewInfo info;
  *stream >> info;
  InitView(info);
}

void LView::InitView(const SViewInfo& info) {
  mImageSize = info.imageSize;
  mScrollUnit = info.scrollUnit;
  // Needs the frame location that the LPane constructor has set. A frame at 20 scrolled by 50 puts
  // the image at -30, and so the port origin at 30.
  mImageLocation = SPoint32{mFrameLocation.h - info.scrollPos.h, mFrameLocation.v - info.scrollPos.v};
  CalcPortOrigin();
}

LView::~LView() {
  // Cleared first, so that the shared focus pointer does not outlive the view.
  OutOfFocus(this);
  while (!mSubPanes.empty()) delete mSubPanes.back();  // each leaves the list
}

void LView::AddSubPane(LPane* pane) { mSubPanes.push_back(pane); }

void LView::RemoveSubPane(LPane* pane) {
  // A pane that is not in the list changes nothing.
  mSubPanes.erase(std::remove(mSubPanes.begin(), mSubPanes.end(), pane), mSubPanes.end());
}

// Through a copy: a pane may leave the view in the call.
template <class F>
void LView::ForEachSubPane(F f) const {
  // The copy holds bare pointers, so f must not delete a pane whose turn is still to come.
  const std::vector<LPane*> panes = mSubPanes;
  for (LPane* pane : panes) f(pane);
}

// Turning off is passed on whatever the view's state was: afterwards the view
// is not on, and no pane of a view that is not on may be on.
void LView::PassOn(void (LPane::*call)()) {
  ForEachSubPane([call](LPane* p) { (p->*call)(); });
}

LPane* LView::FindPaneByID(PaneIDT id) {
  // The view itself is asked first, then its panes depth-first in list order; when an id occurs
  // twice, the first one met wins.
  if (LPane* self = LPane::FindPaneByID(id)) return self;
  for (LPane* pane : mSubPanes)
    if (LPane* found = pane->FindPaneByID(id)) return found;
  return nullptr;
}

void LView::FinishCreate() {
  // The panes finish before the view does, so FinishCreateSelf can rely on them.
  ForEachSubPane([](LPane* p) { p->FinishCreate(); });
  FinishCreateSelf();
}

// ---- Image -----------------------------------------------------------------------------

void LView::CalcPortOrigin() { mPortOrigin = Point{Clamp16(-mImageLocation.v), Clamp16(-mImageLocation.h)}; }

void LView::GetScrollPosition(SPoint32& outPosition) const {
  outPosition = SPoint32{mFrameLocation.h - mImageLocation.h, mFrameLocation.v - mImageLocation.v};
}

void LView::ResizeImageTo(SInt32 width, SInt32 height, Boolean refresh) {
  mImageSize = SDimension32{width, height};
  // Told after the new size is stored, so the surrounding view can read it from this one.
  if (mSuperView) mSuperView->SubImageChanged(this);
  if (refresh) Refresh();
}

void LView::ResizeImageBy(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh) {
  ResizeImageTo(mImageSize.width + widthDelta, mImageSize.height + heightDelta, refresh);
}

void LView::ScrollImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh) {
  if (leftDelta == 0 && topDelta == 0) return;
  // Scrolling right moves the image left under a frame that stays put. With the image at -30, a
  // delta of 10 gives -40, a port origin of 40 and panes shifted by -10.
  mImageLocation.h -= leftDelta;
  mImageLocation.v -= topDelta;
  CalcPortOrigin();
  ForEachSubPane([&](LPane* p) { p->AdaptToSuperImageMove(-leftDelta, -topDelta); });
  // Views further down have new origins too, so the focus is dropped whichever view holds it; the
  // next FocusDraw sets the port again.
  OutOfFocus(nullptr);
  if (refresh) Refresh();
}

void LView::ScrollImageTo(SInt32 left, SInt32 top, Boolean refresh) {
  SPoint32 at;
  GetScrollPosition(at);
  if (left != at.h || top != at.v) ScrollImageBy(left - at.h, top - at.v, refresh);
}

bool LView::ScrollPinnedImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh) {
  // Within 0 and the image's far edge meeting the frame's; a view already
  // beyond them may come back but not go further.
  SPoint32 at;
  GetScrollPosition(at);
  auto pinned = [](SInt32 pos, SInt32 delta, SInt32 image, SInt32 frame) {
    const SInt32 limit = std::max<SInt32>(image - frame, 0);
    // With image 300 and frame 100 the limit is 200: at 180, a delta of 50 is cut to 20. At 250,
    // already beyond, the upper bound becomes 250 itself, so +10 gives 0 while -30 passes whole.
    // The lower bound is at most 0 and the upper at least 0, as clamp requires.
    return std::clamp(pos + delta, std::min<SInt32>(pos, 0), std::max(pos, limit)) - pos;
  };
  const SInt32 dh = pinned(at.h, leftDelta, mImageSize.width, mFrameSize.width);
  const SInt32 dv = pinned(at.v, topDelta, mImageSize.height, mFrameSize.height);
  // Each axis is pinned separately, so one that is stuck does not stop the other.
  if (dh == 0 && dv == 0) return false;
  ScrollImageBy(dh, dv, refresh);
  return true;
}

// ---- Place and size ------------------------------------------------------------------------

void LView::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) {
  // The frame changes first, so panes that look at this view while adapting find its new size.
  LPane::ResizeFrameBy(widthDelta, heightDelta, refresh);
  ForEachSubPane([&](LPane* p) { p->AdaptToSuperFrameSize(widthDelta, heightDelta, refresh); });
}

void LView::ExpandSubPane(LPane* subPane, Boolean horizontally, Boolean vertically) {
  ExpandSubPaneWithin(subPane, horizontally, vertically, Rect{});
}

void LView::ExpandSubPaneWithin(LPane* subPane, Boolean horizontally, Boolean vertically, const Rect& margins) {
  if (!subPane || subPane->GetSuperView() != this) return;
  SPoint32 at;
  SDimension16 size;
  subPane->GetFrameLocation(at);
  subPane->GetFrameSize(size);
  // In the image's coordinates, where the pane is placed.
  SInt32 left = at.h - mImageLocation.h, top = at.v - mImageLocation.v;
  if (horizontally) {
    // The frame's left edge in image coordinates is the scroll position. A frame at 20 with its
    // image at -30 gives 50, and a margin of 5 makes it 55.
    left = mFrameLocation.h - mImageLocation.h + margins.left;
    // Margins wider than the frame give a width of 0, not a negative one.
    size.width = SInt16(std::max(0, mFrameSize.width - margins.left - margins.right));
  }
  if (vertically) {
    top = mFrameLocation.v - mImageLocation.v + margins.top;
    size.height = SInt16(std::max(0, mFrameSize.height - margins.top - margins.bottom));
  }
  // Neither call refreshes; redrawing is left to the caller.
  subPane->ResizeFrameTo(size.width, size.height, false);
  subPane->PlaceInSuperImageAt(left, top, false);
}

void LView::MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh) {
  LPane::MoveBy(horizDelta, vertDelta, refresh);
  // The image takes the same deltas as the frame, so that moving a view does not scroll it.
  mImageLocation.h += horizDelta;
  mImageLocation.v += vertDelta;
  CalcPortOrigin();
  ForEachSubPane([&](LPane* p) { p->AdaptToSuperImageMove(horizDelta, vertDelta); });
}

void LView::PutInside(LView* view) {
  const SPoint32 before = mFrameLocation;
  LPane::PutInside(view);
  // The new place is settled inside LPane::PutInside, so the shift is measured from before and
  // after and then applied to the image and the panes.
  const SInt32 dh = mFrameLocation.h - before.h, dv = mFrameLocation.v - before.v;
  mImageLocation.h += dh;
  mImageLocation.v += dv;
  CalcPortOrigin();
  ForEachSubPane([&](LPane* p) { p->AdaptToSuperImageMove(dh, dv); });
  // Both on and off are passed on, since the new surroundings may differ from the old in either
  // direction.
  PassOn(IsVisible() ? &LPane::SuperShow : &LPane::SuperHide);
  PassOn(IsActive() ? &LPane::SuperActivate : &LPane::SuperDeactivate);
  PassOn(IsEnabled() ? &LPane::SuperEnable : &LPane::SuperDisable);
}

void LView::AdaptToSuperImageMove(SInt32 dh, SInt32 dv) {
  LPane::AdaptToSuperImageMove(dh, dv);
  mImageLocation.h += dh;
  mImageLocation.v += dv;
  CalcPortOrigin();
  // Reaches the whole tree, because a pane that is a view runs this same method.
  ForEachSubPane([&](LPane* p) { p->AdaptToSuperImageMove(dh, dv); });
}

// ---- Coordinates ------------------------------------------------------------------------------

void LView::PortToLocalPoint(Point& ioPoint) const {
  // With a port origin of 30, port point 25 becomes local 55. LocalToPortPoint subtracts the same
  // origin and so undoes this.
  ioPoint.h = SInt16(ioPoint.h + mPortOrigin.h);
  ioPoint.v = SInt16(ioPoint.v + mPortOrigin.v);
}

void LView::LocalToPortPoint(Point& ioPoint) const {
  ioPoint.h = SInt16(ioPoint.h - mPortOrigin.h);
  ioPoint.v = SInt16(ioPoint.v - mPortOrigin.v);
}

LPane* LView::FindSubPaneHitBy(SInt32 horizPort, SInt32 vertPort) const {
  // Walks from the back of the list because later panes are drawn over earlier ones.
  for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it)
    if ((*it)->IsHitBy(horizPort, vertPort)) return *it;
  return nullptr;
}

LPane* LView::FindDeepSubPaneContaining(SInt32 horizPort, SInt32 vertPort) const {
  LPane* hit = FindSubPaneHitBy(horizPort, vertPort);
  auto* view = dynamic_cast<LView*>(hit);
  // Covers both a miss, where the cast of null is null, and a pane that is not a view. A view with
  // none of its panes at the point is itself the answer, below.
  if (!view) return hit;
  LPane* deeper = view->FindDeepSubPaneContaining(horizPort, vertPort);
  return deeper ? deeper : hit;
}

// ---- States ------------------------------------------------------------------------------------

void LView::Show() {
  LPane::Show();
  // Asked again after the call, since showing the view need not make it visible; its panes are
  // told only if it is. The active and enabled states below follow the same pattern.
  if (IsVisible()) PassOn(&LPane::SuperShow);
}

void LView::Hide() {
  LPane::Hide();
  PassOn(&LPane::SuperHide);
}

void LView::SuperShow() {
  LPane::SuperShow();
  // A view that stays hidden stops the message here, so nothing beneath it is switched on.
  if (IsVisible()) PassOn(&LPane::SuperShow);
}

void LView::SuperHide() {
  LPane::SuperHide();
  PassOn(&LPane::SuperHide);
}

void LView::Activate() {
  LPane::Activate();
  if (IsActive()) PassOn(&LPane::SuperActivate);
}

void LView::Deactivate() {
  LPane::Deactivate();
  PassOn(&LPane::SuperDeactivate);
}

void LView::SuperActivate() {
  LPane::SuperActivate();
  if (IsActive()) PassOn(&LPane::SuperActivate);
}

void LView::SuperDeactivate() {
  LPane::SuperDeactivate();
  PassOn(&LPane::SuperDeactivate);
}

void LView::Enable() {
  LPane::Enable();
  if (IsEnabled()) PassOn(&LPane::SuperEnable);
}

void LView::Disable() {
  LPane::Disable();
  PassOn(&LPane::SuperDisable);
}

void LView::SuperEnable() {
  LPane::SuperEnable();
  if (IsEnabled()) PassOn(&LPane::SuperEnable);
}

void LView::SuperDisable() {
  LPane::SuperDisable();
  PassOn(&LPane::SuperDisable);
}

// ---- Drawing ----------------------------------------------------------------------------------

void LView::Draw(RgnHandle superDrawRgn) {
  LPane::Draw(superDrawRgn);
  // Panes are drawn after the view so that they lie on top of it. All get the same region, and a
  // view that is not visible draws none of them.
  if (IsVisible()) ForEachSubPane([&](LPane* p) { p->Draw(superDrawRgn); });
}

bool LView::FocusDraw(LPane*) {
  GrafPtr port = GetMacPort();
  // Without a port nothing is changed, not even the recorded focus.
  if (!port) return false;
  SetPort(port);
  SetOrigin(mPortOrigin.h, mPortOrigin.v);
  Rect revealed;
  const bool inSight = CalcRevealedRect(revealed);
  // The revealed rectangle is in port coordinates, but ClipRect works from the origin just set: a
  // left edge of 20 with origin 30 must become 50.
  OffsetRect(&revealed, mPortOrigin.h, mPortOrigin.v);
  ClipRect(&revealed);
  // Recorded even when nothing is in sight, because origin and clip have been set; the result only
  // tells whether drawing would show.
  sInFocus = this;
  return inSight;
}

void LView::OutOfFocus(LView* view) {
  if (!view || view == sInFocus) sInFocus = nullptr;
}

// ---- Clicks ------------------------------------------------------------------------------------

void LView::Click(SMouseDownEvent& event) {
  // A hit pane that is a view repeats this search, so the click sinks to the deepest pane; LPane's
  // own handling runs only when no pane is hit.
  if (LPane* hit = FindSubPaneHitBy(event.wherePort.h, event.wherePort.v))
    hit->Click(event);
  else
    LPane::Click(event);
}

// ---- Places ------------------------------------------------------------------------------------

void LView::SavePlace(LStream* stream) {
  LPane::SavePlace(stream);
  SPoint32 at;
  GetScrollPosition(at);
  *stream << at.h << at.v;
  // Panes are written without count or id, so RestorePlace needs the same panes in the same order.
  for (LPane* p : mSubPanes) p->SavePlace(stream);
}

void LView::RestorePlace(LStream* stream) {
  LPane::RestorePlace(stream);
  SPoint32 at;
  *stream >> at.h >> at.v;
  // Scrolled before the panes read their places, because scrolling shifts them and would disturb
  // places already restored.
  ScrollImageTo(at.h, at.v, false);
  ForEachSubPane([stream](LPane* p) { p->RestorePlace(stream); });
}

// ---- Layout descriptions ----------------------------------------------------------------------------

LStream& operator<<(LStream& stream, const SViewInfo& info) {
  return stream << info.imageSize.width << info.imageSize.height << info.scrollPos.h << info.scrollPos.v
                << info.scrollUnit.h << info.scrollUnit.v;
}

LStream& operator>>(LStream& stream, SViewInfo& info) {
  // Fields are read one at a time in the order they are written. If the stream ends midway, those
  // already read stay changed and the marker stays after them.
  return stream >> info.imageSize.width >> info.imageSize.height >> info.scrollPos.h >> info.scrollPos.v >>
         info.scrollUnit.h >> info.scrollUnit.v;
}
