/*
 * Covers what surrounds the drawing pass: it picks a node's drawer by type, starts the incremental
 * and complete passes, keeps the two off-screen buffers as large as the work rectangle, and hands
 * window matters to the pane when one is attached. A size change runs from eq_set_work_rect
 * through eq_make_offscreen_bitmap to ResizeBuffers or MakeBuffers, and the outcome lands in the
 * equation's m_offscreen_valid. CEqView::FinishCommand reads that flag to force one full redraw.
 * CDrawingEnv brackets a single node drawer: it saves the port's pen and colours, sets the
 * foreground, and restores all of it at the end.
 */
#include "view/CEqPortDraw.h"

#include <algorithm>
#include <cmath>

#include "foundation/HOffScreen.h"
#include "platform/draw/ColorSync.h"
#include "platform/events/Events.h"
#include "platform/framework/core/UDrawingState.h"
#include "view/CEqView.h"
#include "view/ViewGeometry.h"

using namespace eqview;

CEqPortDraw::~CEqPortDraw() {
  // Also disposes of the buffer-paint region, so only the selection region is left to free here.
  DeleteBuffers();
  if (m_select_rgn != nullptr) DisposeRgn(m_select_rgn);
}

void CEqPortDraw::forget_buffer_paint() {
  if (m_buffer_paint != nullptr) DisposeRgn(m_buffer_paint);
  m_buffer_paint = nullptr;
}

// ---- Drawing one node by its type ----

void CEqPortDraw::eq_draw_object(CEq* node) {
  if (node == nullptr) return;
  switch (node->m_type) {
    case EQTYPE_BOX: eq_draw_box(node); break;
    case EQTYPE_CHAR:
      switch (node->m_subtype) {
        case EQCHAR_ONEBYTE: eq_draw_english(node); break;
        case EQCHAR_TWOBYTE: eq_draw_twobyte(node); break;
        case EQCHAR_SYMBOL: eq_draw_symbol(node); break;
        default: break;
      }
      break;
    case EQTYPE_ACCENT: eq_draw_accent(node); break;
    // The subtype indexes a table of member pointers; calling through this still reaches an
    // override, since the stretchy drawers are virtual.
    case EQTYPE_VARIABLE:
      // The model makes kinds 0-94; anything past the table draws nothing.
      if (node->m_subtype >= 0 && node->m_subtype < kVariableKindCount)
        (this->*eq_draw_variable_action[node->m_subtype])(node);
      break;
    case EQTYPE_LARGEOP: eq_draw_large_symbol(node); break;
    case EQTYPE_WIDE_SYMBOL: eq_draw_wide_symbol(node); break;
    case EQTYPE_INTEGRAL: eq_draw_int(node); break;
    case EQTYPE_MATHSTRUCT:
    case EQTYPE_MATHSTRUCT_ASCENT:
    case EQTYPE_MATHSTRUCT_DESCENT: eq_draw_mathstruct(node); break;
    case EQTYPE_VPHANTOM: eq_draw_vphantom(node); break;
    case EQTYPE_HPHANTOM: eq_draw_hphantom(node); break;
    case EQTYPE_ALIGN: eq_draw_align(node); break;
    case EQTYPE_TAB: eq_draw_tab(node); break;
    case EQTYPE_SPACE:
    case EQTYPE_HFILL: eq_draw_space(node); break;
    case EQTYPE_MATHSTRUCT_H: eq_draw_mathstruct_h(node); break;
    default: break;  // multiboxes, matrix columns and templates draw through their children
  }
}

// ---- Whole-tree entry points ----

RGBColor eq_display_color(const CEqn& eqn, const RGBColor& colour) {
  if (eqn.m_gray_display == 0) return colour;
  // One 16-bit grey level goes into all three channels, which keeps the result neutral.
  const UInt16 grey = CMConvertRGBToGray(colour);
  return RGBColor{grey, grey, grey};
}

void CEqPortDraw::eq_apply_background_color() {
  if (m_eqn == nullptr || m_eqn->m_back_color == 0 || m_eqn->m_colors == nullptr) return;
  COLOR_UNIT colour{};
  if (m_eqn->m_colors->getByUID(m_eqn->m_back_color, &colour) < 0) return;
  const RGBColor shown = eq_display_color(*m_eqn, colour.rgb);
  // The colour stays set in the current port after the return; nothing here puts the earlier one
  // back.
  RGBBackColor(&shown);
}

void CEqPortDraw::eq_draw(HRect position, HRect drawnPosition) {
  if (m_eqn == nullptr || m_eqn->m_root == nullptr) return;
  // A copy, because the pass takes its clip by reference: a change to m_rect1 during the pass must
  // not move the clip.
  const HRect work = m_eqn->m_rect1;
  eq_apply_background_color();
  __eq_draw_normal(m_eqn->m_root, position, drawnPosition, work);
  // Nudged nodes come after the normal pass, so their paint lands on top of what it drew.
  if (!m_eqn->m_nudge_list.IsEmpty()) __eq_draw_nudge(position, drawnPosition);
}

void CEqPortDraw::eq_draw_all(HRect position) {
  if (m_eqn == nullptr || m_eqn->m_root == nullptr) return;
  const HRect work = m_eqn->m_rect1;
  eq_apply_background_color();
  __eq_draw_all(m_eqn->m_root, position, work);
}

// ---- Bookkeeping after each node ----

namespace {

// Kinds drawn anew on every pass: stretchy symbols and the control marks
// (struts, phantoms, alignment marks, tabs, spaces, fills).
bool drawn_on_every_pass(const CEq& node) {
  if (node.m_type == EQTYPE_VARIABLE) return true;
  // Compares enumerator values: a new type numbered between these two would be redrawn on every
  // pass as well.
  if (node.m_type >= EQTYPE_MATHSTRUCT && node.m_type <= EQTYPE_MATHSTRUCT_H) return true;
  // The integral of an integral template with sub- or super-script stretches with it.
  const CEq* parent = node.m_parent;
  return node.m_type == EQTYPE_INTEGRAL && parent != nullptr && parent->m_type == EQTYPE_TEMPLATE &&
         (parent->m_subtype == EQTEMP_INT_SUB_BOX || parent->m_subtype == EQTEMP_INT_SUB_SUPER_BOX);
}

void record_drawn_place(CEq* node) {
  node->m_frame2 = node->m_bounds;
  node->m_drawn_nudge = node->m_nudge;
}

}  // namespace

void CEqPortDraw::eq_draw_set_flag(CEq* node) {
  if (node == nullptr) return;
  if (drawn_on_every_pass(*node))
    node->m_flags &= ~UInt32(EQFLAG_DRAWN);
  else
    node->m_flags |= EQFLAG_DRAWN;
}

void CEqPortDraw::eq_draw_set_frame2(CEq* node) {
  if (node == nullptr) return;
  if (node->m_type == EQTYPE_CHAR)
    for (CEq* accent = node->GetAccentInfo()->first; accent != nullptr; accent = accent->m_accent_next)
      record_drawn_place(accent);
  record_drawn_place(node);
}

namespace {

// The work rectangle moved so that its top-left is (0, 0).
Rect buffer_rect(const HRect& work) { return qd_rect(0, 0, work.right - work.left, work.bottom - work.top); }

}  // namespace

// ---- Work area and buffers ----

bool CEqPortDraw::eq_set_work_rect(unsigned width, unsigned height) {
  if (m_eqn == nullptr) return false;
  // The top-left stays put and only the far edges move: with left 10, a width of 300 gives right
  // 310. The rectangle keeps its new size even if the buffers then cannot be made.
  HRect& work = m_eqn->m_rect1;
  work.right = work.left + SInt32(width);
  work.bottom = work.top + SInt32(height);
  return eq_make_offscreen_bitmap();
}

// Only the width counts, rounded up to whole groups of 16 with 8 for each group: 96 gives 111 >> 4
// = 6, so 48, and 100 gives 115 >> 4 = 7, so 56.
long CEqPortDraw::eq_need_memory_offscreen_bitmap(Rect rect) { return ((rect.right + 15 - rect.left) >> 4) << 3; }

void CEqPortDraw::DeleteBuffers() {
  delete m_offscreen;
  delete m_prev_offscreen;
  // Both pointers are cleared because this runs again before each fresh build, after a failure and
  // in the destructor.
  m_offscreen = m_prev_offscreen = nullptr;
  forget_buffer_paint();
}

bool CEqPortDraw::MakeBuffers() {
  DeleteBuffers();
  Rect bounds = buffer_rect(m_eqn->m_rect1);
  for (HOffScreen** buffer : {&m_offscreen, &m_prev_offscreen}) {
    *buffer = new HOffScreen;
    (*buffer)->SetBound(bounds);
    (*buffer)->CreateOffScreen();
    // A half-finished pair is left as it is; eq_make_offscreen_bitmap deletes it on false.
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
  // Rect lists top, left, bottom, right. Going from 300 wide by 200 high to 400 by 150, the shared
  // part is 300 by 150, anchored at the top-left.
  const Rect shared{0, 0, std::min(oldRect.bottom, newRect.bottom), std::min(oldRect.right, newRect.right)};
  if (shared.right > 0 && shared.bottom > 0) {
    PixMapHandle from = GetGWorldPixMap(old.GetGWorld());
    PixMapHandle to = GetGWorldPixMap(fresh->GetGWorld());
    // The pixels must stay locked while CopyBits works on them, since an unlocked pixel image may
    // move or be purged.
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

bool CEqPortDraw::ResizeBuffers() {
  // m_rect2 is taken as the size the present buffers have, m_rect1 as the size wanted.
  const Rect oldRect = buffer_rect(m_eqn->m_rect2);
  const Rect newRect = buffer_rect(m_eqn->m_rect1);
  {
    // CopyBits tints its result with the port's foreground and background, so both are normalised
    // for the copies. The inner scope restores the port's colours before the redraw further down.
    StColorState colours;
    StColorState::Normalize();
    for (HOffScreen** buffer : {&m_offscreen, &m_prev_offscreen}) {
      HOffScreen* fresh = resized_buffer(**buffer, oldRect, newRect);
      if (fresh == nullptr) return false;
      // The old buffer goes only after its image has been copied. If the second buffer fails, the
      // first is already replaced, and the caller drops both.
      delete *buffer;
      *buffer = fresh;
    }
  }
  // Must precede the redraw below, whose pass would otherwise rely on a region recorded for the
  // old buffers.
  forget_buffer_paint();
  // A wider pane shows more of the equation at once; a taller one waits for
  // its next drawing.
  if (m_pane != nullptr && width_of(m_eqn->m_rect1) > width_of(m_eqn->m_rect2)) eq_draw_equation(m_pane->IsActive());
  return true;
}

bool CEqPortDraw::eq_make_offscreen_bitmap() {
  if (m_eqn == nullptr) return false;
  try {
    // Resizing needs two usable buffers to copy from; with either one missing or empty, both are
    // built anew.
    const bool resizing =
        m_offscreen != nullptr && m_prev_offscreen != nullptr && !m_offscreen->IsEmpty() && !m_prev_offscreen->IsEmpty();
    const bool made = resizing ? ResizeBuffers() : MakeBuffers();
    if (!made) DeleteBuffers();
    // After a resize too, 1 makes FinishCommand clear the drawn flag throughout the tree, so the
    // next pass there draws every node.
    m_eqn->m_offscreen_valid = made ? 1 : 0;
    return made;
  } catch (...) {
    // An exception may leave one buffer new and the other old, so both go and the caller just sees
    // false.
    DeleteBuffers();
    m_eqn->m_offscreen_valid = 0;
    return false;
  }
}

// ---- Regions of the selection highlight ----

void CEqPortDraw::InvertRgn(RgnHandle region) {
  // The :: in the port branch matters: a bare InvertRgn would call this method again without end.
  if (m_pane != nullptr)
    m_pane->InvertRgn(region);
  else
    ::InvertRgn(region);
}

void CEqPortDraw::FrameRgn(RgnHandle region, Pattern** pattern, short mode) {
  if (m_pane != nullptr) {
    // The pane makes its own null checks, so a null region or pattern draws nothing on either
    // path.
    m_pane->FrameRgn(region, pattern, mode);
  } else if (region != nullptr && pattern != nullptr) {
    PenPat(*pattern);
    PenMode(mode);
    ::FrameRgn(region);
  }
}

// ---- The pane's window; a port has none ----

void CEqPortDraw::eq_document_changed() {
  if (m_pane != nullptr) m_pane->SetDirty(1);
}

// ---- Scrolling: the pane's; a port has nothing to scroll ----

void CEqPortDraw::eq_adjust_scroll() {
  if (m_pane != nullptr) m_pane->AdjustScroll();
}

void CEqPortDraw::eq_offset_scroll(long dx, long dy) {
  // The pane limits the result to the equation: 500 wide in a 300 work area, scrolled 150 and
  // moved by 100, it stops at 200.
  if (m_pane != nullptr && m_eqn != nullptr) m_pane->OffsetScroll(dx, dy);
}

bool CEqPortDraw::eq_get_view_mouse(Point& where) {
  if (m_pane == nullptr) return CEqDraw::eq_get_view_mouse(where);
  // The result is relative to the pane's frame, with no scroll added: a port point at h 120 with
  // the frame's left at 20 gives 100.
  GetGlobalMouse(&where);
  m_pane->GlobalToPortPoint(where);
  Rect frame;
  m_pane->CalcPortFrameRect(frame);
  where.h = SInt16(where.h - frame.left);
  where.v = SInt16(where.v - frame.top);
  return true;
}

// ---- CDrawingEnv ----

CDrawingEnv::CDrawingEnv(CEqPortDraw* draw) : m_draw(draw) {
  // These calls read the current port, and finish writes to whichever port is current then, so the
  // same port must be current at both ends.
  GetPenState(&m_pen);
  GetForeColor(&m_fore);
  GetBackColor(&m_back);
}

CDrawingEnv::~CDrawingEnv() {
  // Skipped after an explicit finish, so that pen or colour changes made since then are not
  // undone.
  if (!m_finished) finish();
  m_draw = nullptr;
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
  if (m_draw == nullptr || m_draw->m_eqn == nullptr || !find_applied(*m_draw->m_eqn, colourId, colour)) return false;
  const RGBColor shown = eq_display_color(*m_draw->m_eqn, colour.rgb);
  RGBForeColor(&shown);
  return true;
}

void CDrawingEnv::finish() {
  SetPenState(&m_pen);
  // prepare sets only the foreground, but a drawer may change the background as well, so both are
  // put back.
  RGBBackColor(&m_back);
  RGBForeColor(&m_fore);
  m_finished = true;
}
