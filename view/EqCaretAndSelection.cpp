// The caret and the selection highlight, which the editor asks the view to
// draw. Both are drawn by inverting, so drawing the same thing again takes it
// away: the caret blinks by being drawn twice, and the highlight changes by
// inverting only what differs between the old and the new selection.
#include <cmath>
#include <optional>
#include <vector>

#include "platform/framework/core/UDrawingState.h"
#include "preferences/CEqPref.h"
#include "view/CEqView.h"
#include "view/ViewGeometry.h"
#include "view/ViewState.h"

namespace {

// The caret's pen side in pixels at a view rate.
SInt16 caret_pen_width(SInt16 rate) { return rate < 300 ? 1 : rate < 800 ? 2 : 3; }

// A selected piece: bounds in image coordinates, frame relative to them.
struct FramePair {
  HRect bounds;
  HRect frame;
};

bool has_children(const CEq* node) { return node != nullptr && node->m_child != nullptr; }

CEq* last_child(const CEq* box) {
  CEq* last = box->m_child;
  while (last != nullptr && last->m_next != nullptr) last = last->m_next;
  return last;
}

}  // namespace

// ---- The caret ----

void CEqPortDraw::eq_draw_caret(HRect& boxBounds, HRect& boxFrame, long caretOffset) {
  if (m_eqn == nullptr) return;
  eqview::StFocusedPane focus(m_pane);
  StColorPenState pen;
  const SInt32 ox = -m_scroll_x, oy = -m_scroll_y;
  const SInt16 w = caret_pen_width(m_eqn->m_view_rate);
  PenMode(patXor);
  PenSize(w, w);
  const SInt32 bottom = boxBounds.top + boxFrame.bottom + oy;
  if (CEqPref::sShowCursor != 0) {
    // The extent of the caret's box, under it.
    MoveTo(eqview::qd_coord(boxBounds.left + boxFrame.left + ox), eqview::qd_coord(bottom));
    LineTo(eqview::qd_coord(boxBounds.right - 1 + ox), eqview::qd_coord(bottom));
  }
  const SInt16 x = eqview::qd_coord(boxBounds.left + caretOffset + ox);
  MoveTo(x, eqview::qd_coord(boxBounds.top + boxFrame.top + oy));
  LineTo(x, eqview::qd_coord(bottom - w));
}

// ---- The selection ----

namespace {

// Whether the caret stands in a template's or a character run's own list,
// where the selection is the one current node.
bool selects_current_node(const KvfSelection& s) {
  const CEq* parent = s.current != nullptr ? s.current->m_parent : nullptr;
  return parent != nullptr && (parent->m_type == EQTYPE_TEMPLATE || parent->m_type == EQTYPE_CHAR);
}

// The frame pairs of what the selection covers; none when nothing is
// selected.
std::vector<FramePair> selected_pieces(const CEqn& eqn, const KvfSelection& s) {
  std::vector<FramePair> pieces;
  auto node_piece = [&](CEq* node) {
    FramePair p{};
    eqn.eq_get_frame_nudge(node, p.bounds, p.frame);
    pieces.push_back(p);
  };
  // A run of siblings; a run that is no run (a missing end) adds nothing,
  // where an all-zero pair would highlight a stray pixel at the origin.
  auto range_piece = [&](CEq* from, CEq* to) {
    if (from == nullptr || to == nullptr) return;
    FramePair p{};
    eqn.eq_get_frame_range(from, to, p.bounds, p.frame);
    pieces.push_back(p);
  };
  auto whole_box_piece = [&](CEq* box) {
    FramePair p{};
    if (box->m_parent == nullptr) {
      eqn.eq_get_all_frame(p.bounds, p.frame);
      eqview::offset(p.frame, -p.bounds.left, -p.bounds.top);
    } else {
      eqn.eq_get_frame_nudge(box, p.bounds, p.frame);
    }
    if (box->m_child == nullptr) {
      p.frame.left -= 1;
      p.frame.bottom += 1;
    }
    pieces.push_back(p);
  };

  if (selects_current_node(s)) {
    node_piece(s.current);
    return pieces;
  }
  CEq* const start = s.first_box;
  if (start == nullptr) return pieces;
  if (start->m_type == EQTYPE_MULTIBOX) {
    whole_box_piece(start);
  } else if (start == s.last_box) {
    if ((s.first_anchor == nullptr && s.last_anchor == nullptr) || start->m_child == nullptr)
      whole_box_piece(start);
    else if (s.first_anchor == nullptr)
      range_piece(start->m_child, s.last_anchor);
    else if (s.last_anchor == nullptr)
      range_piece(start->m_child, s.first_anchor);
    else if (s.first_anchor == s.last_anchor)
      ;  // an empty selection between two equal anchors
    else if (s.first_position <= s.last_position)
      range_piece(s.first_anchor->m_next, s.last_anchor);
    else
      range_piece(s.last_anchor->m_next, s.first_anchor);
  } else if (s.last_box != nullptr) {
    const bool inOrder = s.first_order <= s.last_order;
    CEq* const first = inOrder ? start : s.last_box;
    CEq* const last = inOrder ? s.last_box : start;
    CEq* const firstAnchor = inOrder ? s.first_anchor : s.last_anchor;
    CEq* const lastAnchor = inOrder ? s.last_anchor : s.first_anchor;
    if (has_children(first))
      range_piece(firstAnchor == nullptr ? first->m_child : firstAnchor->m_next, last_child(first));
    for (CEq* line = first->m_next; line != nullptr && line != last; line = line->m_next) {
      if (has_children(line))
        range_piece(line->m_child, last_child(line));
      else
        node_piece(line);
    }
    if (lastAnchor != nullptr) range_piece(last->m_child, lastAnchor);
  }
  return pieces;
}

// A piece's rectangle in the view (scrolled by sx, sy), cut to the work
// area; a piece under four points is widened (or heightened) by a pixel on
// each side so that it stays visible.
Rect highlight_rect(const FramePair& piece, SInt32 sx, SInt32 sy, SInt16 rate, const Rect& work, bool grown) {
  const HRect& b = piece.bounds;
  const HRect& f = piece.frame;
  HRect r{std::max<SInt32>(b.left - sx, 0), std::max<SInt32>(b.top + f.top - sy, 0),
          std::min<SInt32>(b.right - sx, work.right - work.left),
          std::min<SInt32>(b.top + f.bottom - sy, work.bottom - work.top)};
  const double pixelsPerPoint = rate / 100.0;
  if (eqview::width_of(r) / pixelsPerPoint < 4.0) {
    r.left -= 1;
    r.right += 1;
  }
  if (eqview::height_of(r) / pixelsPerPoint < 4.0) {
    r.top -= 1;
    r.bottom += 1;
  }
  if (grown) r = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  const Rect qr = eqview::qd_rect(r);
  Rect cut{};
  SectRect(&qr, &work, &cut);
  return cut;
}

Rect local_to_global(const Rect& r) {
  Point topLeft{r.top, r.left}, bottomRight{r.bottom, r.right};
  LocalToGlobal(&topLeft);
  LocalToGlobal(&bottomRight);
  return Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

}  // namespace

void CEqPortDraw::eq_draw_block() {
  if (m_eqn == nullptr || m_eqn->m_Selection.active == 0) return;
  eqview::StFocusedPane focus(m_pane);
  try {
    const Rect work = eqview::qd_rect(eqview::offset_by(m_eqn->m_rect1, -m_eqn->m_rect1.left, -m_eqn->m_rect1.top));
    const KvfSelection s = m_eqn->ed_selection();
    // The one node of a template's or a run's list is shown with a pixel to
    // spare on every side.
    const bool grown = selects_current_node(s);
    eqview::StRegion highlight;
    RgnHandle selection = NewRgn();
    if (selection == nullptr) return;
    try {
      eqview::StRegion part;
      for (const FramePair& piece : selected_pieces(*m_eqn, s)) {
        const Rect local = highlight_rect(piece, m_scroll_x, m_scroll_y, m_eqn->m_view_rate, work, grown);
        const Rect global = local_to_global(local);
        RectRgn(part, &global);
        UnionRgn(selection, part, selection);
        RectRgn(part, &local);
        UnionRgn(highlight, part, highlight);
      }
    } catch (...) {
      DisposeRgn(selection);
      throw;
    }
    if (m_select_rgn != nullptr) DisposeRgn(m_select_rgn);
    m_select_rgn = selection;
    RgnHandle& shown = m_eqn->m_OnScreen.blockRgn;
    if (shown == nullptr) shown = NewRgn();
    if (shown == nullptr) return;
    eqview::StRegion changed;
    XorRgn(highlight, shown, changed);
    if (!EmptyRgn(changed)) InvertRgn(changed);
    CopyRgn(highlight, shown);
  } catch (const MemoryFullError&) {
    // Short of memory: the old highlight stays as it is.
  }
}
