#include "view/CEqView.h"

#include <cstdlib>

#include "platform/framework/core/LStream.h"
#include "platform/framework/core/UDrawingState.h"
#include "preferences/CEqPref.h"
#include "view/ViewGeometry.h"

using namespace eqview;

namespace {

// The view rate of a new view by the preference's status 1-10; 300 % otherwise.
SInt16 view_rate_of_status(UInt8 status) {
  constexpr SInt16 kRates[] = {100, 150, 200, 300, 400, 500, 600, 800, 1600, 3200};
  return status >= 1 && status <= 10 ? kRates[status - 1] : 300;
}

// The work rectangle moved so that its top-left is (0, 0).
Rect buffer_rect(const HRect& work) { return qd_rect(0, 0, work.right - work.left, work.bottom - work.top); }

}  // namespace

// ---- Construction ----

CEqView::CEqView(LStream* stream) : LView(stream), LCommander() { InitEqView(); }

CEqView::CEqView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LView(paneInfo, viewInfo), LCommander() {
  InitEqView();
}

void CEqView::InitEqView() {
  auto* editor = new CEqEdit;
  m_eqn = editor;
  editor->m_draw = this;
  m_dirty = 0;
  const HRect& root = editor->m_root->m_bounds;
  ResizeImageTo(width_of(root), height_of(root), true);
  SDimension16 frame;
  GetFrameSize(frame);
  eq_set_work_rect(unsigned(frame.width), unsigned(frame.height));
  editor->eq_set_view_rate(view_rate_of_status(CEqPref::sViewRateStatus));
}

CEqView::~CEqView() {
  DeleteBuffers();
  if (m_select_rgn != nullptr) DisposeRgn(m_select_rgn);
  m_select_rgn = nullptr;
}

// ---- Framework ----

bool CEqView::FocusDraw(LPane* subPane) {
  const bool focused = LView::FocusDraw(subPane);
  SetOrigin(mPortOrigin.h, mPortOrigin.v);
  return focused;
}

void CEqView::SuperActivate() {
  if (GetEditor() == nullptr) return;
  LView::SuperActivate();
  Refresh();
  if (CEqPref::sShowCursor != 0) GetEditor()->m_caret_shown = 1;
  StartIdling();
}

void CEqView::SuperDeactivate() {
  if (GetEditor() == nullptr) return;
  StopIdling();
  LView::SuperDeactivate();
  Refresh();
}

void CEqView::Deactivate() { LView::Deactivate(); }

void CEqView::SpendTime(const EventRecord&) {
  // The caret blinks here once the editor draws its caret.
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

// ---- Work area and buffers ----

bool CEqView::eq_set_work_rect(unsigned width, unsigned height) {
  if (m_eqn == nullptr) return false;
  HRect& work = m_eqn->m_rect1;
  work.right = work.left + SInt32(width);
  work.bottom = work.top + SInt32(height);
  return eq_make_offscreen_bitmap();
}

long CEqView::eq_need_memory_offscreen_bitmap(Rect rect) { return ((rect.right + 15 - rect.left) >> 4) << 3; }

void CEqView::DeleteBuffers() {
  delete m_offscreen;
  delete m_prev_offscreen;
  m_offscreen = m_prev_offscreen = nullptr;
}

bool CEqView::MakeBuffers() {
  DeleteBuffers();
  Rect bounds = buffer_rect(m_eqn->m_rect1);
  for (HOffScreen** buffer : {&m_offscreen, &m_prev_offscreen}) {
    *buffer = new HOffScreen;
    (*buffer)->SetBound(bounds);
    (*buffer)->CreateOffScreen();
    if ((*buffer)->IsEmpty()) return false;
  }
  return true;
}

namespace {

// A buffer of the new size holding what the old one held where the two meet;
// null when the new world cannot be made.
HOffScreen* resized_buffer(HOffScreen& old, Rect oldRect, Rect newRect) {
  auto* fresh = new HOffScreen;
  fresh->SetBound(newRect);
  fresh->CreateOffScreen();
  if (fresh->IsEmpty()) {
    delete fresh;
    return nullptr;
  }
  const Rect shared{0, 0, std::min(oldRect.bottom, newRect.bottom), std::min(oldRect.right, newRect.right)};
  if (shared.right > 0 && shared.bottom > 0) {
    PixMapHandle from = GetGWorldPixMap(old.GetGWorld());
    PixMapHandle to = GetGWorldPixMap(fresh->GetGWorld());
    LockPixels(from);
    LockPixels(to);
    CopyBits(GetPortBitMapForCopyBits(old.GetGWorld()), GetPortBitMapForCopyBits(fresh->GetGWorld()), &shared,
             &shared, srcCopy, nullptr);
    UnlockPixels(to);
    UnlockPixels(from);
  }
  return fresh;
}

}  // namespace

bool CEqView::ResizeBuffers() {
  const Rect oldRect = buffer_rect(m_eqn->m_rect2);
  const Rect newRect = buffer_rect(m_eqn->m_rect1);
  {
    StColorState colours;
    StColorState::Normalize();
    for (HOffScreen** buffer : {&m_offscreen, &m_prev_offscreen}) {
      HOffScreen* fresh = resized_buffer(**buffer, oldRect, newRect);
      if (fresh == nullptr) return false;
      delete *buffer;
      *buffer = fresh;
    }
  }
  // A wider view shows more of the equation at once; a taller one waits for
  // its next drawing.
  if (width_of(m_eqn->m_rect1) > width_of(m_eqn->m_rect2)) eq_draw_equation(IsActive());
  return true;
}

bool CEqView::eq_make_offscreen_bitmap() {
  if (m_eqn == nullptr) return false;
  try {
    const bool resizing =
        m_offscreen != nullptr && m_prev_offscreen != nullptr && !m_offscreen->IsEmpty() && !m_prev_offscreen->IsEmpty();
    const bool made = resizing ? ResizeBuffers() : MakeBuffers();
    if (!made) DeleteBuffers();
    m_eqn->m_offscreen_valid = made ? 1 : 0;
    return made;
  } catch (...) {
    DeleteBuffers();
    m_eqn->m_offscreen_valid = 0;
    return false;
  }
}

// ---- Scrolling ----

void CEqView::SyncScrollOffset() {
  SPoint32 frame;
  GetFrameLocation(frame);
  m_scroll_x = frame.h - mImageLocation.h;
  m_scroll_y = frame.v - mImageLocation.v;
}

void CEqView::AdjustScrollBarsAndUnfocus() {
  LView::OutOfFocus(nullptr);
  if (m_scroller != nullptr) m_scroller->AdjustScrollBars();
  LView::OutOfFocus(nullptr);
  SetOrigin(0, 0);
}

void CEqView::ScrollImageBy(SInt32 dx, SInt32 dy, Boolean) {
  if (GetEditor() == nullptr) return;
  FocusDraw();
  mImageLocation.h -= dx;
  mImageLocation.v -= dy;
  if (GetEditor()->m_block_rgn != nullptr) OffsetRgn(GetEditor()->m_block_rgn, qd_coord(-dx), qd_coord(-dy));
  SyncScrollOffset();
  eq_draw_equation(IsActive());
  SDimension16 frame;
  GetFrameSize(frame);
  if (m_scroller != nullptr && mImageSize.height < frame.height) m_scroller->AdjustScrollBars();
}

void CEqView::ResizeFrameBy(SInt16 dw, SInt16 dh, Boolean refresh) {
  if (GetEditor() == nullptr) return;
  const HRect& work = m_eqn->m_rect1;
  eq_set_work_rect(unsigned(width_of(work) + dw), unsigned(height_of(work) + dh));
  LView::ResizeFrameBy(dw, dh, refresh);
  if (m_scroller != nullptr) m_scroller->AdjustScrollBars();
}

void CEqView::eq_adjust_scroll() {
  // Keeping the caret in sight waits for the editor's caret position.
}

void CEqView::eq_offset_scroll(long dx, long dy) {
  if (m_eqn == nullptr || (dx == 0 && dy == 0)) return;
  FocusDraw();
  SPoint32 frame;
  GetFrameLocation(frame);
  const HRect& root = m_eqn->m_root->m_bounds;
  const HRect& work = m_eqn->m_rect1;
  // Within the equation: no further than its far edge meets the work area's,
  // and never before its start.
  if (dx != 0) {
    const SInt32 x = std::max<SInt32>(std::min<SInt32>(m_scroll_x + SInt32(dx), width_of(root) - width_of(work)), 0);
    mImageLocation.h = frame.h - x;
    m_scroll_x = x;
  }
  if (dy != 0) {
    const SInt32 y =
        std::max<SInt32>(std::min<SInt32>(m_scroll_y + SInt32(dy), height_of(root) - height_of(work)), 0);
    mImageLocation.v = frame.v - y;
    m_scroll_y = y;
  }
  AdjustScrollBarsAndUnfocus();
}

// ---- CDrawingEnv ----

CDrawingEnv::CDrawingEnv(CEqView* view) : m_view(view) {
  GetPenState(&m_pen);
  GetForeColor(&m_fore);
  GetBackColor(&m_back);
}

CDrawingEnv::~CDrawingEnv() {
  if (!m_finished) finish();
  m_view = nullptr;
}

namespace {

// The colour of that id when the document's table holds it and it is applied.
bool find_applied(const CEqn& eqn, unsigned int colourId, COLOR_UNIT& colour) {
  return eqn.m_colors != nullptr && eqn.m_colors->getByUID(colourId, &colour) >= 0 && colour.weight != 0.0f;
}

}  // namespace

bool CDrawingEnv::applies(const CEqn& eqn, unsigned int colourId) {
  COLOR_UNIT colour{};
  return find_applied(eqn, colourId, colour);
}

bool CDrawingEnv::prepare(unsigned int colourId) {
  COLOR_UNIT colour{};
  if (m_view == nullptr || m_view->m_eqn == nullptr || !find_applied(*m_view->m_eqn, colourId, colour)) return false;
  const RGBColor shown = eq_display_color(*m_view->m_eqn, colour.rgb);
  RGBForeColor(&shown);
  return true;
}

void CDrawingEnv::finish() {
  SetPenState(&m_pen);
  RGBBackColor(&m_back);
  RGBForeColor(&m_fore);
  m_finished = true;
}
