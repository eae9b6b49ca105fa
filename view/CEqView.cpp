#include "view/CEqView.h"

#include <algorithm>
#include <cmath>

#include "editor/core/EqEditorServices.h"
#include "platform/base/WalkHops.h"
#include "platform/framework/core/LStream.h"
#include "preferences/CEqPref.h"
#include "view/ViewGeometry.h"

namespace {

// The view rate of a new view by the preference's status 1-10; 300 % otherwise.
SInt16 view_rate_of_status(UInt8 status) {
  constexpr SInt16 kRates[] = {100, 150, 200, 300, 400, 500, 600, 800, 1600, 3200};
  return status >= 1 && status <= 10 ? kRates[status - 1] : 300;
}

}  // namespace

// ---- Construction ----

CEqView::CEqView(LStream* stream) : LView(stream), LCommander(), LDropArea(this) { InitEqView(); }

CEqView::CEqView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo)
    : LView(paneInfo, viewInfo), LCommander(), LDropArea(this) {
  InitEqView();
}

void CEqView::InitEqView() {
  m_editor = std::make_unique<CEqEdit>();
  SetDrawer(std::make_unique<CEqPortDraw>());
  m_dirty = 0;
  const HRect& root = m_editor->m_root->m_bounds;
  ResizeImageTo(eqview::width_of(root), eqview::height_of(root), true);
  SDimension16 frame;
  GetFrameSize(frame);
  m_drawer->eq_set_work_rect(unsigned(frame.width), unsigned(frame.height));
  m_editor->eq_set_view_rate(view_rate_of_status(CEqPref::sViewRateStatus));
  UpdateScrollUnit();
}

CEqView::~CEqView() { m_editor->m_draw = nullptr; }

void CEqView::SetDrawer(std::unique_ptr<CEqPortDraw> drawer) {
  if (m_drawer != nullptr) {
    // The new drawer takes over where the old one left the image.
    drawer->m_scroll_x = m_drawer->m_scroll_x;
    drawer->m_scroll_y = m_drawer->m_scroll_y;
  }
  m_drawer = std::move(drawer);
  m_drawer->m_eqn = m_editor.get();
  m_drawer->AttachPane(this);
  m_editor->m_draw = m_drawer.get();
  const HRect& work = m_editor->m_rect1;
  m_drawer->eq_set_work_rect(unsigned(eqview::width_of(work)), unsigned(eqview::height_of(work)));
}

// ---- Framework ----

bool CEqView::FocusDraw(LPane* subPane) {
  // The drawer subtracts the scroll itself: (0, 0) stays at the frame's
  // top-left, also after the framework worked the origin out anew from the
  // scrolled image location (a window resized or its scroller moved), which
  // would shift every drawing by the scroll once more.
  SPoint32 frame;
  GetFrameLocation(frame);
  mPortOrigin = Point{eqview::qd_coord(-frame.v), eqview::qd_coord(-frame.h)};
  const bool focused = LView::FocusDraw(subPane);
  SetOrigin(mPortOrigin.h, mPortOrigin.v);
  return focused;
}

void CEqView::SuperActivate() {
  LView::SuperActivate();
  Refresh();
  if (CEqPref::sShowCursor != 0) m_editor->m_OnScreen.caretOn = 1;
  StartIdling();
}

void CEqView::SuperDeactivate() {
  StopIdling();
  LView::SuperDeactivate();
  Refresh();
}

void CEqView::Deactivate() { LView::Deactivate(); }

void CEqView::SpendTime(const EventRecord&) { m_editor->ed_caret(); }

// ---- The calling protocol ----

UInt8 CEqView::RunCommand(const std::function<UInt8(CEqEdit&)>& command, ReferenceX referenceX) {
  DZ_WALK_HOP();
  m_editor->ed_hide_caret();
  const UInt8 result = command(*m_editor);
  FinishCommand(referenceX);
  return result;
}

void CEqView::FinishCommand(ReferenceX referenceX) {
  DZ_WALK_HOP();
  CEqEdit& edit = *m_editor;
  edit.ed_set_current_index();
  edit.ed_set_current_style();
  edit.ed_set_caret_pos();
  if (referenceX == ReferenceX::kUpdate) edit.ed_set_ref_caret_pos();
  const HRect& root = edit.m_root->m_bounds;
  ResizeImageTo(eqview::width_of(root), eqview::height_of(root), false);
  AdjustScroll();
  if (FocusDraw()) {
    if (edit.m_offscreen_valid != 0) {
      // The buffers were just made and hold no image to copy from: this pass
      // draws every node into them, the passes after it only what changed.
      edit.m_offscreen_valid = 0;
      edit.eq_set_all_flag(edit.m_root, EQFLAG_DRAWN, 0);
    }
    m_drawer->eq_draw_equation(IsActive() ? 1 : 0);
  }
  edit.ed_show_caret();
  if (const auto refresh = eq_editor_services().refresh_current_character) refresh(edit);
}

void CEqView::SavePlace(LStream* stream) {
  LView::SavePlace(stream);
  *stream << mImageSize.width << mImageSize.height;
}

void CEqView::RestorePlace(LStream* stream) {
  LView::RestorePlace(stream);
  *stream >> mImageSize.width >> mImageSize.height;
}

// ---- Selection highlight and the modified mark ----

bool CEqView::isBackgroundColorUsedInside(CEq* node) {
  if (node == nullptr) return false;
  if (node->m_type == EQTYPE_BOX && node->m_back_color != 0) return true;
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next)
    if (isBackgroundColorUsedInside(child)) return true;
  return false;
}

void CEqView::InvertRgn(RgnHandle region) {
  FocusDraw();
  // The system highlight colour would go here when the equation shows no
  // colour of its own; our drawing layer inverts in every case.
  ::InvertRgn(region);
  LView::OutOfFocus(nullptr);
}

void CEqView::FrameRgn(RgnHandle region, Pattern** pattern, short mode) {
  if (region == nullptr || pattern == nullptr) return;
  FocusDraw();
  PenPat(*pattern);
  PenMode(mode);
  ::FrameRgn(region);
  LView::OutOfFocus(nullptr);
}

void CEqView::SetDirty(unsigned char dirty) {
  m_dirty = dirty != 0;
  if (WindowRef window = GetMacWindow()) SetWindowModified(window, m_dirty != 0);
}

// ---- Scrolling ----

void CEqView::SyncScrollOffset() {
  SPoint32 frame;
  GetFrameLocation(frame);
  m_drawer->m_scroll_x = frame.h - mImageLocation.h;
  m_drawer->m_scroll_y = frame.v - mImageLocation.v;
}

void CEqView::AdjustScrollBarsAndUnfocus() {
  LView::OutOfFocus(nullptr);
  if (m_scroller != nullptr) m_scroller->AdjustScrollBars();
  LView::OutOfFocus(nullptr);
  SetOrigin(0, 0);
}

void CEqView::ScrollImageBy(SInt32 dx, SInt32 dy, Boolean) {
  FocusDraw();
  mImageLocation.h -= dx;
  mImageLocation.v -= dy;
  if (m_editor->m_OnScreen.blockRgn != nullptr)
    OffsetRgn(m_editor->m_OnScreen.blockRgn, eqview::qd_coord(-dx), eqview::qd_coord(-dy));
  SyncScrollOffset();
  m_drawer->eq_draw_equation(IsActive());
  SDimension16 frame;
  GetFrameSize(frame);
  if (m_scroller != nullptr && mImageSize.height < frame.height) m_scroller->AdjustScrollBars();
}

void CEqView::ResizeFrameBy(SInt16 dw, SInt16 dh, Boolean refresh) {
  const HRect& work = m_editor->m_rect1;
  m_drawer->eq_set_work_rect(unsigned(eqview::width_of(work) + dw), unsigned(eqview::height_of(work) + dh));
  LView::ResizeFrameBy(dw, dh, refresh);
  // A larger window shows more of the equation, never space past its end.
  if (ScrollIntoImage()) Refresh();
  if (m_scroller != nullptr) m_scroller->AdjustScrollBars();
}

namespace {

// How wide the caret's line is taken to be: its pen at the largest rates.
constexpr SInt32 kCaretReach = 3;

// The scroll offset along one axis that shows [low, high) in a window of
// that extent: the least move from where it is; the low edge wins when the
// span is larger than the window.
SInt32 scroll_to_show(SInt32 scroll, SInt32 low, SInt32 high, SInt32 extent) {
  if (scroll > low) return std::max<SInt32>(low, 0);
  if (scroll + extent < high) return std::max<SInt32>(std::min(high - extent, low), 0);
  return scroll;
}

// The same for a span whose core must show whatever the rest does: beside
// a tall matrix the caret's line is taller than the window, and the
// character typed last, low down on the baseline, is what has to be seen.
SInt32 scroll_to_show(SInt32 scroll, const CEqView::ScrollTarget::Span& whole,
                      const CEqView::ScrollTarget::Span& core, SInt32 extent) {
  const SInt32 shown = scroll_to_show(scroll, whole.low, whole.high, extent);
  // A core larger than the window shows its start.
  return std::max<SInt32>(std::clamp(shown, std::min(core.high - extent, core.low), core.low), 0);
}

// The farthest scroll along one axis that still has the image's end at the
// window's edge or beyond; 0 when the image is no larger than the window.
SInt32 farthest_scroll(SInt32 image, SInt32 extent) { return std::max<SInt32>(image - extent, 0); }

}  // namespace

std::optional<CEqView::ScrollTarget> CEqView::CaretScrollTarget() const {
  const CEqEdit& edit = *m_editor;
  // With a selection its moving end, where Shift and the mouse took it.
  const EqBlockSelection& selection = edit.m_Selection;
  CEq* box = selection.active != 0 ? selection.end.box : edit.m_Caret.box;
  CEq* node = selection.active != 0 ? selection.end.node : edit.m_Caret.node;
  if (box == nullptr) return std::nullopt;
  HRect bounds, frame;
  edit.eq_get_frame_nudge(box, bounds, frame);
  // The caret's line down the box's frame (drawn where the node before it
  // ends), and that node.
  const SInt32 caretX = bounds.left + (node != nullptr ? node->m_bounds.right - 1 : 0);
  HRect whole{caretX, bounds.top + frame.top, caretX + kCaretReach, bounds.top + frame.bottom};
  if (node != nullptr) {
    whole.left = std::min(whole.left, bounds.left + node->m_bounds.left);
    whole.top = std::min(whole.top, bounds.top + node->m_bounds.top);
    whole.bottom = std::max(whole.bottom, bounds.top + node->m_bounds.bottom);
  }
  // The core: the caret with a line of text before it on the box's
  // baseline, where the next character goes.
  const SInt32 line = ScrollLine();
  const SInt32 baseline = bounds.top + box->m_baseline;
  HRect core{std::max(whole.left, caretX - line), std::max(whole.top, baseline - line), whole.right,
             std::min(whole.bottom, baseline + line / 2)};
  if (core.bottom <= core.top) {
    core.top = whole.top;
    core.bottom = whole.bottom;
  }
  return ScrollTarget{whole, core};
}

std::optional<HRect> CEqView::CaretTarget() const {
  const std::optional<ScrollTarget> target = CaretScrollTarget();
  if (!target) return std::nullopt;
  return HRect{target->whole.left, target->whole.top, target->whole.right, target->whole.bottom};
}

bool CEqView::ScrollIntoImage() {
  const HRect& root = m_editor->m_root->m_bounds;
  const HRect& work = m_editor->m_rect1;
  SInt32& scrollX = m_drawer->m_scroll_x;
  SInt32& scrollY = m_drawer->m_scroll_y;
  const SInt32 x = std::clamp<SInt32>(scrollX, 0, farthest_scroll(eqview::width_of(root), eqview::width_of(work)));
  const SInt32 y = std::clamp<SInt32>(scrollY, 0, farthest_scroll(eqview::height_of(root), eqview::height_of(work)));
  if (x == scrollX && y == scrollY) return false;
  scrollX = x;
  scrollY = y;
  SPoint32 frame;
  GetFrameLocation(frame);
  mImageLocation.h = frame.h - scrollX;
  mImageLocation.v = frame.v - scrollY;
  return true;
}

void CEqView::AdjustScroll() {
  DZ_WALK_HOP();
  UpdateScrollUnit();
  const std::optional<ScrollTarget> target = CaretScrollTarget();
  if (!target) return;
  FocusDraw();
  SPoint32 frame;
  GetFrameLocation(frame);
  const HRect& work = m_editor->m_rect1;
  SInt32& scrollX = m_drawer->m_scroll_x;
  SInt32& scrollY = m_drawer->m_scroll_y;
  // The equation shrank (a zoom out, a deletion): no window past its end;
  // then the least move that shows the caret (which may stand a pen's width
  // past the image's end).
  ScrollIntoImage();
  const ScrollTarget::Span wholeX{target->whole.left, target->whole.right}, coreX{target->core.left, target->core.right};
  const ScrollTarget::Span wholeY{target->whole.top, target->whole.bottom}, coreY{target->core.top, target->core.bottom};
  scrollX = scroll_to_show(scrollX, wholeX, coreX, eqview::width_of(work));
  scrollY = scroll_to_show(scrollY, wholeY, coreY, eqview::height_of(work));
  mImageLocation.h = frame.h - scrollX;
  mImageLocation.v = frame.v - scrollY;
  AdjustScrollBarsAndUnfocus();
}

SInt32 CEqView::ScrollLine() const {
  return std::max<SInt32>(1, SInt32(std::lround(m_editor->eq_get_view_size(m_editor->eq_get_size_full()))));
}

void CEqView::UpdateScrollUnit() {
  const SInt32 line = ScrollLine();
  SetScrollUnit({line, line});
}

void CEqView::OffsetScroll(long dx, long dy) {
  if (dx == 0 && dy == 0) return;
  FocusDraw();
  SPoint32 frame;
  GetFrameLocation(frame);
  const HRect& root = m_editor->m_root->m_bounds;
  const HRect& work = m_editor->m_rect1;
  SInt32& scrollX = m_drawer->m_scroll_x;
  SInt32& scrollY = m_drawer->m_scroll_y;
  if (dx != 0) {
    const SInt32 x =
        std::max<SInt32>(std::min<SInt32>(scrollX + SInt32(dx), eqview::width_of(root) - eqview::width_of(work)), 0);
    mImageLocation.h = frame.h - x;
    scrollX = x;
  }
  if (dy != 0) {
    const SInt32 y =
        std::max<SInt32>(std::min<SInt32>(scrollY + SInt32(dy), eqview::height_of(root) - eqview::height_of(work)), 0);
    mImageLocation.v = frame.v - y;
    scrollY = y;
  }
  AdjustScrollBarsAndUnfocus();
}
