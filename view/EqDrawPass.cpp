// The drawing pass: how the view puts the whole equation on the screen.
//
// A node that is drawn and unchanged keeps its pixels (it is left out of the
// erase); one that only moved is copied from the previous image; everything
// else is drawn by its drawer. Into the window directly (the complete pass,
// also used for pictures) or into the drawing buffer, which then becomes the
// previous image and is copied to the window.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "foundation/HOffScreen.h"
#include "platform/base/WalkHops.h"
#include "platform/framework/core/UDrawingState.h"
#include "view/CEqView.h"  // the pane a drawer may draw into
#include "view/ViewGeometry.h"
#include "view/ViewState.h"
#include "view/draw/DrawKit.h"

namespace {

bool is_drawn(const CEq& node) { return (node.m_flags & EQFLAG_DRAWN) != 0; }
bool is_template(const CEq& node, EQTEMP kind) { return node.m_type == EQTYPE_TEMPLATE && node.m_subtype == kind; }
bool is_empty_box(const CEq& node) { return node.m_type == EQTYPE_BOX && node.m_child == nullptr; }

bool fills_background(const CEqn& doc, const CEq& node) {
  return node.m_type == EQTYPE_BOX && node.m_back_color != 0 && CDrawingEnv::applies(doc, node.m_back_color);
}

HRect united(const HRect& a, const HRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// node's bounds as a rectangle at (h, v).
HRect bounds_at(const CEq& node, SInt32 h, SInt32 v) {
  return {h, v, h + eqview::width_of(node.m_bounds), v + eqview::height_of(node.m_bounds)};
}

// Whether a node may paint past its ink (a fill, an empty box's outline, a
// control mark), whatever the document shows.
bool may_paint_beyond_ink(const CEq& node) {
  return node.m_child != nullptr || node.m_type == EQTYPE_BOX || eqdraw::is_control_mark(node);
}

// A row's record of its children before a child (CEqRowPrefix), when what
// the drawing pass noted of them holds: the row stands as laid out, and the
// pass has seen those children in their places since they last moved.
const CEqRowPrefix* seen_prefix(const CEq& row) {
  const CEqRowPrefix* record = row.m_type == EQTYPE_BOX ? row.m_row_prefix.get() : nullptr;
  if (record == nullptr || record->first != row.m_child || (row.m_flags & kEqStateMask) != EQFLAG_CALCED) return nullptr;
  return record->drawn_generation == record->generation ? record : nullptr;
}

// A child's bounds as the row's record holds them: top and bottom from the
// row's baseline.
HRect from_baseline(const CEq& row, const CEq& child) {
  return eqview::offset_by(child.m_bounds, 0, -row.m_baseline);
}

// What the pass sees of a row's children before its record's end as it
// walks them, from the first or from where the record says the children in
// sight begin: the record notes each child it had not seen yet (whether it
// is nudged or may paint past its ink), and extends its first children out
// of sight while the children seen lie wholly outside the clip. Children at
// or after the record's end may move with the next key, and are not noted.
class PrefixSight {
 public:
  PrefixSight(CEq& row, const CEq* from, const HRect& placed, const HRect& clip)
      : m_row(row), m_placed(placed), m_clip(clip) {
    CEqRowPrefix* record = row.m_type == EQTYPE_BOX ? row.m_row_prefix.get() : nullptr;
    if (record == nullptr || record->first != row.m_child) return;
    if (from == row.m_child) {
      record->drawn_generation = record->generation;
      record->drawn_end = record->hidden_end = row.m_child;
      record->drawn_nudged = record->drawn_beyond_ink = false;
      record->hidden_bounds = HRect{};
    } else if (seen_prefix(row) != record || from != record->hidden_end) {
      return;
    }
    m_record = record;
  }
  void see(const CEq& child) {
    if (m_record == nullptr) return;
    if (&child == m_record->end) {
      m_record = nullptr;
      return;
    }
    if (&child == m_record->drawn_end) {
      m_record->drawn_nudged = m_record->drawn_nudged || eqview::is_nudged(child);
      m_record->drawn_beyond_ink = m_record->drawn_beyond_ink || may_paint_beyond_ink(child);
      m_record->drawn_end = child.m_next;
    }
    if (&child == m_record->hidden_end &&
        eqview::wholly_outside(eqview::offset_by(child.m_bounds, m_placed.left, m_placed.top), m_clip)) {
      const HRect b = from_baseline(m_row, child);
      m_record->hidden_bounds = m_record->hidden_end == m_row.m_child ? b : united(m_record->hidden_bounds, b);
      m_record->hidden_end = child.m_next;
    }
  }

 private:
  CEq& m_row;
  const HRect& m_placed;
  const HRect& m_clip;
  CEqRowPrefix* m_record = nullptr;
};

// What node and the nodes inside it paint beyond their ink, relative to its
// bounds' top-left: background fills, empty-box outlines and control marks.
// Taken from `known` when it holds it, and kept there (but for nodes without
// children, which cost no more to ask again). The children of a row before
// its record's end are not asked when none of them may paint past its ink.
std::optional<HRect> beyond_ink(const CEqn& doc, const CEq& node, eqview::BeyondInk* known) {
  if (node.m_child == nullptr) known = nullptr;
  if (known != nullptr)
    if (const auto* found = known->Find(node)) return *found;
  std::optional<HRect> painted;
  auto add = [&](const HRect& r) { painted = painted ? united(*painted, r) : r; };
  if (fills_background(doc, node)) add(bounds_at(node, 0, 0));
  if (is_empty_box(node)) add(eqdraw::empty_box_reach(doc, node));
  if (const auto mark = eqdraw::control_mark_reach(doc, node)) add(*mark);
  const CEqRowPrefix* seen = seen_prefix(node);
  const CEq* from = seen != nullptr && !seen->drawn_beyond_ink ? seen->drawn_end : node.m_child;
  for (const CEq* child = from; child != nullptr; child = child->m_next)
    if (const auto inside = beyond_ink(doc, *child, known))
      add(eqview::offset_by(*inside, child->m_bounds.left, child->m_bounds.top));
  if (known != nullptr) known->Keep(node, painted);
  return painted;
}

// What a node keeps or takes from the previous image is what it paints,
// exactly, relative to its bounds' top-left as its frame is: its ink box
// (drawers keep their ink inside it: strokes along the right and bottom
// edges stand at right - pen and bottom - pen), grown to the bounds of each
// box inside it that fills its background, since a fill reaches below the
// ink to the box's depth and into its side margins, to each empty box's
// outline and to each control mark inside it that is shown, whose strokes
// stand on and past their frame's edges. One pixel more would carry a
// neighbour's old pixels along when nodes abut, and leave them behind when
// the neighbour moves.
HRect painted_box(const CEqn& doc, const CEq& node, eqview::BeyondInk* known) {
  const HRect ink = is_empty_box(node) ? HRect{} : node.m_frame;
  const auto beyond = beyond_ink(doc, node, known);
  return beyond ? united(ink, *beyond) : ink;
}

// What a run draws of its accents: those that are not nudged (the nudge
// step draws the others by themselves), each in its bounds.
template <class Visit>
void for_each_drawn_accent(const CEq& node, Visit visit) {
  if (node.m_type != EQTYPE_CHAR) return;
  for (const CEq* accent = node.GetAccentInfo()->first; accent != nullptr; accent = accent->m_accent_next)
    if (!eqview::is_nudged(*accent)) visit(*accent);
}

// Everything a node paints in one rectangle, its accents included.
HRect reach_of(const CEqn& doc, const CEq& node, eqview::BeyondInk* known) {
  HRect reach = painted_box(doc, node, known);
  for_each_drawn_accent(node, [&](const CEq& accent) { reach = united(reach, accent.m_bounds); });
  return reach;
}

bool meets(const HRect& a, const HRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The nodes whose paint a node's may meet: in a row, the nodes beside it (a
// row's paint runs left to right); in a template, all its other parts (the
// line of a diagonal fraction crosses both slots), save in a matrix, whose
// cells stand apart in their grid.
template <class Visit>
void for_each_neighbour(const CEq& node, Visit visit) {
  const CEq* parent = node.m_parent;
  if (parent != nullptr && parent->m_type == EQTYPE_TEMPLATE && parent->m_subtype != EQTEMP_MATRIX) {
    for (const CEq* sibling = parent->m_child; sibling != nullptr; sibling = sibling->m_next)
      if (sibling != &node) visit(*sibling);
    return;
  }
  for (const CEq* neighbour : {node.m_prev, node.m_next})
    if (neighbour != nullptr) visit(*neighbour);
}

// Whether what a node paints meets what a neighbour paints, as laid out or
// as last drawn: then its old picture holds some of the neighbour's pixels,
// and copying it would carry them along. Called while the node and its
// neighbours have their relative coordinates.
bool paint_meets_neighbours(const CEqn& doc, const CEq& node, eqview::BeyondInk* known) {
  std::optional<HRect> ownReach;  // asked once there is a neighbour: the root has none
  bool met = false;
  for_each_neighbour(node, [&](const CEq& neighbour) {
    if (met) return;
    if (!ownReach) ownReach = reach_of(doc, node, known);
    const HRect& reach = *ownReach;
    const HRect neighbourReach = reach_of(doc, neighbour, known);
    met = meets(eqview::offset_by(reach, node.m_bounds.left, node.m_bounds.top),
                eqview::offset_by(neighbourReach, neighbour.m_bounds.left, neighbour.m_bounds.top)) ||
          meets(eqview::offset_by(reach, node.m_frame2.left, node.m_frame2.top),
                eqview::offset_by(neighbourReach, neighbour.m_frame2.left, neighbour.m_frame2.top));
  });
  return met;
}

void add_rect(RgnHandle region, const HRect& r) {
  eqview::StRegion part;
  const Rect qr = eqview::qd_rect(r);
  RectRgn(part, &qr);
  UnionRgn(region, part, region);
}

// The frame symbol of a framed box when it asks for a fill.
CEq* filled_frame_symbol(CEq& node) {
  if (!is_template(node, EQTEMP_TEMP_BOX) || node.m_child == nullptr) return nullptr;
  CEq* symbol = node.m_child->m_next;
  return symbol != nullptr && symbol->m_back_color != 0 ? symbol : nullptr;
}

// The rule nodes of a matrix template: rows, then columns.
template <class Visit>
void for_each_matrix_line(CEq& node, Visit visit) {
  if (!is_template(node, EQTEMP_MATRIX)) return;
  CEqMatrixRecord* matrix = node.GetMatrixInfo();
  for (SInt32 i = 0; i < matrix->m_rows; ++i)
    if (CEqMatrixRule* rule = matrix->HRule(i); rule != nullptr && rule->rule() != nullptr) visit(rule->rule());
  for (SInt32 i = 0; i < matrix->m_columns; ++i)
    if (CEqMatrixRule* rule = matrix->VRule(i); rule != nullptr && rule->rule() != nullptr) visit(rule->rule());
}

// Sets a switch for the time of a scope.
class StSetFlag {
 public:
  StSetFlag(bool& flag, bool value) : mFlag(flag), mSaved(std::exchange(flag, value)) {}
  ~StSetFlag() { mFlag = mSaved; }
  StSetFlag(const StSetFlag&) = delete;
  StSetFlag& operator=(const StSetFlag&) = delete;

 private:
  bool& mFlag;
  bool mSaved;
};

// Saves a node's nudge and clears it for the time of its drawing.
class StClearedNudge {
 public:
  explicit StClearedNudge(CEq& node) : mNode(node), mNudge(node.m_nudge) { node.m_nudge = HPoint(); }
  ~StClearedNudge() { mNode.m_nudge = mNudge; }
  StClearedNudge(const StClearedNudge&) = delete;
  StClearedNudge& operator=(const StClearedNudge&) = delete;
  const HPoint& saved() const { return mNudge; }

 private:
  CEq& mNode;
  HPoint mNudge;
};

// Names a node to the pass's watcher for the time of its drawing.
class StNamedNode {
 public:
  StNamedNode(CEqNodeWatcher* watcher, CEq* node) : mWatcher(watcher), mNode(node) {
    if (mWatcher != nullptr) mWatcher->eq_node_begins(mNode);
  }
  ~StNamedNode() {
    if (mWatcher != nullptr) mWatcher->eq_node_ends(mNode);
  }
  StNamedNode(const StNamedNode&) = delete;
  StNamedNode& operator=(const StNamedNode&) = delete;

 private:
  CEqNodeWatcher* mWatcher;
  CEq* mNode;
};

thread_local long t_nodes_walked = 0;

}  // namespace

long CEqPortDraw::nodes_walked() { return t_nodes_walked; }

// What nodes paint beyond their ink is asked of the memo from a pass's
// outermost start to its end.
class CEqPortDraw::StDrawPass {
 public:
  explicit StDrawPass(CEqPortDraw& draw) : mDraw(draw) {
    if (mDraw.m_open_passes++ == 0) mDraw.m_beyond_ink.BeginPass();
  }
  ~StDrawPass() { --mDraw.m_open_passes; }
  StDrawPass(const StDrawPass&) = delete;
  StDrawPass& operator=(const StDrawPass&) = delete;

 private:
  CEqPortDraw& mDraw;
};

// ---- The whole equation ----

bool CEqPortDraw::draws_directly() const {
  const bool buffers = m_offscreen != nullptr && m_prev_offscreen != nullptr && !m_offscreen->IsEmpty() &&
                       !m_prev_offscreen->IsEmpty();
  // The model's switch is the direct-drawing switch: on from every (re)making
  // of the buffers until a command has the whole equation drawn anew.
  return m_eqn->m_offscreen_valid != 0 || !buffers;
}

void CEqPortDraw::eq_draw_equation(unsigned char active) {
  DZ_WALK_HOP();
  if (m_eqn == nullptr) return;
  StDrawPass pass(*this);
  eqview::StFocusedPane focus(m_pane);
  StColorPenState portColoursAndPen;
  eqview::StTextState portText;
  if (m_pane != nullptr) m_pane->ApplyForeAndBackColors();
  CGrafPtr target = nullptr;
  GetPort(&target);
  try {
    eqview::StGlyphSwitches glyphs(m_eqn->m_outline_preferred != 0, m_eqn->m_preserve_glyph != 0);
    const HRect& root = m_eqn->m_root->m_bounds;
    const HRect position = eqview::offset_by(root, -m_scroll_x, -m_scroll_y);
    const HRect drawnPosition = eqview::offset_by(root, -m_drawn_scroll_x, -m_drawn_scroll_y);
    if (draws_directly()) {
      // The window may show the selection inverted over nodes that would
      // otherwise keep their pixels: erase everything, so that inverting it
      // again below does not take the highlight away.
      m_eqn->eq_set_all_flag(m_eqn->m_root, EQFLAG_DRAWN, 0);
      eq_erase_rect(m_eqn->m_root, position, drawnPosition);
      eq_draw_all(position);
    } else {
      // The layout overlays are drawn over the paint of every node, kept or
      // not, and the nest shading marks the caret's box: under them no node
      // keeps its pixels.
      if (any_overlay_on(true)) m_eqn->eq_set_all_flag(m_eqn->m_root, EQFLAG_DRAWN, 0);
      draw_offscreen(position, drawnPosition, target);
    }
  } catch (...) {
    // Nodes marked drawn whose pixels never reached the previous image must
    // not be copied from it: the next pass draws everything.
    m_eqn->eq_set_all_flag(m_eqn->m_root, EQFLAG_DRAWN, 0);
    throw;
  }
  m_drawn_scroll_x = m_scroll_x;
  m_drawn_scroll_y = m_scroll_y;
  m_eqn->m_rect2 = m_eqn->m_rect1;
  m_eqn->m_drawn_view_rate = m_eqn->m_view_rate;
  show_selection(active);
}

void CEqPortDraw::draw_offscreen(HRect position, HRect drawnPosition, CGrafPtr target) {
  // What this pass changes in the buffer: what it erases, then what it draws.
  eqview::StRegion erased, drawn;
  {
    StGrafPortSaver window;
    m_offscreen->SetPort();
    StColorPenState bufferColoursAndPen;
    eqview::StTextState bufferText;
    // What the buffer holds apart from its paint is its background: an erase
    // in the same background needs to reach only the paint.
    const RGBColor background = erase_colour();
    const bool sameBackground = background.red == m_buffer_background.red &&
                                background.green == m_buffer_background.green &&
                                background.blue == m_buffer_background.blue;
    if (!sameBackground) forget_buffer_paint();
    erase_changed(m_eqn->m_root, position, drawnPosition, m_buffer_paint, erased);
    m_buffer_background = background;
    const UInt32 reset = QDResetPortChanges(m_offscreen->GetGWorld());
    try {
      record_nudged_parents_drawn();
      eq_draw(position, drawnPosition);
    } catch (...) {
      forget_buffer_paint();
      throw;
    }
    m_nudged_parents_drawn.clear();
    if (reset == 0 || QDGetPortChanges(m_offscreen->GetGWorld(), drawn) != reset) {
      // No record of what was drawn: take it to be everywhere.
      Rect all;
      GetPortBounds(m_offscreen->GetGWorld(), &all);
      RectRgn(drawn, &all);
    }
  }
  // Erased pixels hold the background now: the paint left is the rest of
  // what there was, and what was drawn.
  if (m_buffer_paint == nullptr) {
    m_buffer_paint = NewRgn();
    if (m_buffer_paint == nullptr) throw MemoryFullError();
    Rect all;
    GetPortBounds(m_offscreen->GetGWorld(), &all);
    RectRgn(m_buffer_paint, &all);
  }
  DiffRgn(m_buffer_paint, erased, m_buffer_paint);
  UnionRgn(m_buffer_paint, drawn, m_buffer_paint);
  eqview::StRegion changed;
  UnionRgn(erased, drawn, changed);

  const Rect r =
      eqview::qd_rect(0, 0, m_eqn->m_rect1.right - m_eqn->m_rect1.left, m_eqn->m_rect1.bottom - m_eqn->m_rect1.top);
  PixMapHandle drawing = GetGWorldPixMap(m_offscreen->GetGWorld());
  PixMapHandle previous = GetGWorldPixMap(m_prev_offscreen->GetGWorld());
  LockPixels(drawing);
  LockPixels(previous);
  CopyBits(GetPortBitMapForCopyBits(m_offscreen->GetGWorld()), GetPortBitMapForCopyBits(m_prev_offscreen->GetGWorld()),
           &r, &r, srcCopy, changed);
  UnlockPixels(previous);
  StColorState colours;
  StColorState::Normalize();
  eqview::StRegion toWindow;
  const bool windowCopyOnly = window_changes_since_last_pass(target, toWindow);
  if (windowCopyOnly) UnionRgn(toWindow, changed, toWindow);
  CopyBits(GetPortBitMapForCopyBits(m_offscreen->GetGWorld()), GetPortBitMapForCopyBits(target), &r, &r,
           srcCopy, windowCopyOnly ? RgnHandle(toWindow) : nullptr);
  UnlockPixels(drawing);
  m_window_port = target;
  GetPortBounds(target, &m_window_bounds);
  m_window_changes = QDResetPortChanges(target);
}

// The window shows the previous image where nothing was drawn into it since
// the last pass copied it there (the caret, the highlight and the other
// panes draw into it too): true, with what was drawn, when that is known and
// the image stands where it stood. Otherwise all of it is copied.
bool CEqPortDraw::window_changes_since_last_pass(CGrafPtr target, RgnHandle drawnSince) const {
  if (target != m_window_port || m_window_changes == 0) return false;
  if (m_scroll_x != m_drawn_scroll_x || m_scroll_y != m_drawn_scroll_y) return false;
  Rect bounds;
  GetPortBounds(target, &bounds);
  if (!EqualRect(&bounds, &m_window_bounds)) return false;
  return QDGetPortChanges(target, drawnSince) == m_window_changes;
}

void CEqPortDraw::show_selection(unsigned char active) {
  RgnHandle block = m_eqn->m_OnScreen.blockRgn;
  if (block == nullptr || EmptyRgn(block)) return;
  if (active != 0) {
    InvertRgn(block);
    return;
  }
  StColorPenState pen;
  FrameRgn(block, GetPattern(kPatternBefore), patXor);
}

// ---- Erasing what changed ----

void CEqPortDraw::eq_erase_rect(CEq* root, HRect position, HRect drawnPosition) {
  eqview::StRegion erased;
  erase_changed(root, position, drawnPosition, nullptr, erased);
}

RGBColor CEqPortDraw::erase_colour() {
  StColorPenState penAndColours;
  const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBBackColor(&white);
  eq_apply_background_color();
  RGBColor background;
  GetBackColor(&background);
  return background;
}

// Erases everything but the nodes that keep their pixels, within `within`
// when it is given; `erased` receives what was erased.
void CEqPortDraw::erase_changed(CEq* root, HRect position, HRect drawnPosition, RgnHandle within, RgnHandle erased) {
  if (m_eqn == nullptr) return;
  StColorPenState penAndColours;
  const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBForeColor(&white);
  RGBBackColor(&white);
  eq_apply_background_color();

  const Rect area = eqview::qd_rect(0, 0, eqview::width_of(m_eqn->m_rect1), eqview::height_of(m_eqn->m_rect1));
  eqview::StRegion live;
  eq_get_live_rgn(root, position, drawnPosition, live);
  RectRgn(erased, &area);
  if (within != nullptr) SectRgn(erased, within, erased);
  DiffRgn(erased, live, erased);
  StClipRgnState clip;
  eqview::StRegion current;
  GetClip(current);
  SectRgn(erased, current, erased);
  SetClip(erased);
  EraseRect(&area);
}

// The tree as the erase sees it: kept(node, rect) for each part of a node
// whose pixels stay (drawn, unchanged and in the same place), and
// redrawn(node, ink, drawnInk) for each node without children that is drawn
// anew, with its ink as laid out and as last drawn.
template <class Kept, class Redrawn>
void CEqPortDraw::walk_drawn_state(CEq* node, HRect position, HRect drawnPosition, Kept& kept, Redrawn& redrawn) {
  if (m_eqn == nullptr || node == nullptr) return;
  ++t_nodes_walked;
  // A nudged node is drawn at its nudged place, and so recorded: it keeps
  // its pixels only if that place is where it was drawn.
  const SInt16 rate = m_eqn->m_view_rate;
  eqview::StMovedRect bounds(node->m_bounds, position.left + eq_nudge_to_view(node->m_nudge.h, rate),
                             position.top + eq_nudge_to_view(node->m_nudge.v, rate));
  eqview::StMovedRect frame2(node->m_frame2, drawnPosition.left, drawnPosition.top);
  const HRect& work = m_eqn->m_rect1;
  const HRect& drawnWork = m_eqn->m_rect2;
  const HRect& b = node->m_bounds;
  const HRect& f = node->m_frame2;
  if (eqview::wholly_outside(b, work)) return;
  const HRect placed = eqview::offset_by(b, -work.left, -work.top);
  const HRect drawnPlaced = eqview::offset_by(f, -drawnWork.left, -drawnWork.top);
  if (!is_drawn(*node) || placed != drawnPlaced) {
    for (CEq* child = first_child_in_sight(*node, b, work); child != nullptr; child = child->m_next)
      walk_drawn_state(child, b, f, kept, redrawn);
    if (node->m_child == nullptr) {
      const HRect painted = painted_box(*m_eqn, *node, known_beyond_ink());
      redrawn(node, eqview::offset_by(painted, b.left, b.top), eqview::offset_by(painted, f.left, f.top));
    }
    return;
  }
  if (node->m_type == EQTYPE_CHAR) {
    for (CEq* accent = node->GetAccentInfo()->first; accent != nullptr; accent = accent->m_accent_next) {
      const HRect a = eqview::offset_by(accent->m_bounds, b.left - work.left, b.top - work.top);
      const HRect drawnA = eqview::offset_by(accent->m_frame2, f.left - drawnWork.left, f.top - drawnWork.top);
      const bool overlapsWork = a.right > work.left && a.left < work.right && a.bottom > work.top && a.top < work.bottom;
      if (overlapsWork && a == drawnA) kept(node, a);
    }
  }
  kept(node, eqview::offset_by(painted_box(*m_eqn, *node, known_beyond_ink()), b.left, b.top));
}

void CEqPortDraw::eq_get_live_rgn(CEq* node, HRect position, HRect drawnPosition, RgnHandle region) {
  if (m_eqn == nullptr || node == nullptr) return;
  // Inks overlap (kerned letters, scripts tucked under a base): a node that
  // keeps its pixels where a redrawn node's ink lies, now or before, would
  // keep that node's old pixels or lose the order in which the two are
  // painted. Such a node is drawn again too, until no kept node meets one
  // that is drawn anew.
  // One walk finds both: untangling a kept part changes only its own flags
  // and its ancestors', which the walk has passed, so the parts it finds are
  // the ones a second walk would find, until one of them is untangled.
  std::vector<std::pair<CEq*, HRect>>& kept = m_kept_parts;
  for (bool changed = true; changed;) {
    eqview::StRegion redrawnInk;
    kept.clear();
    auto keep = [&](CEq* part, const HRect& r) { kept.emplace_back(part, r); };
    auto addInk = [&](CEq*, const HRect& ink, const HRect& drawnInk) {
      add_rect(redrawnInk, ink);
      add_rect(redrawnInk, drawnInk);
    };
    walk_drawn_state(node, position, drawnPosition, keep, addInk);
    changed = false;
    for (const auto& [part, r] : kept) {
      const Rect qr = eqview::qd_rect(r);
      if (!RectInRgn(&qr, redrawnInk)) continue;
      for (CEq* n = part; n != nullptr; n = n->m_parent) n->m_flags &= ~UInt32(EQFLAG_DRAWN);
      changed = true;
    }
  }
  for (const auto& [part, r] : kept) add_rect(region, r);
}

// ---- Overlays ----

bool CEqPortDraw::any_overlay_on(bool withMasterLines) const {
  const CEqn& e = *m_eqn;
  const bool any = e.m_show_baseline || e.m_show_nest_level || e.m_show_bounds || e.m_show_frames ||
                   e.m_show_center_line || e.m_show_max_width_line || e.m_show_base;
  return any || (withMasterLines && (e.m_show_master_baseline || e.m_show_master_center_line));
}

void CEqPortDraw::draw_overlay(CEq* node, const HRect& clip) {
  __draw_bound__(m_eqn, eqview::qd_rect(eqview::offset_by(node->m_bounds, -clip.left, -clip.top)),
                 eqview::qd_rect(node->m_frame), node->m_baseline, node);
}

// ---- The complete pass ----

void CEqPortDraw::__eq_draw_all(CEq* node, HRect position, const HRect& clip) {
  if (m_eqn == nullptr || node == nullptr) return;
  StDrawPass pass(*this);
  const SInt16 rate = m_eqn->m_view_rate;
  const SInt32 dh = position.left + eq_nudge_to_view(node->m_nudge.h, rate);
  const SInt32 dv = position.top + eq_nudge_to_view(node->m_nudge.v, rate);
  if (eqview::wholly_outside(eqview::offset_by(node->m_bounds, dh, dv), clip)) return;
  const bool overlaps = paints_over_neighbour(*node);
  {
    eqview::StMovedRect moved(node->m_bounds, dh, dv);
    const HRect& b = node->m_bounds;
    StNamedNode named(m_node_watcher, node);
    if (any_overlay_on(false)) draw_overlay(node, clip);

    if (CEq* symbol = filled_frame_symbol(*node))
      eq_draw_variable_frame_background(node, symbol);
    else if (node->m_type == EQTYPE_BOX && node->m_child != nullptr)
      eq_draw_box_background(node);

    {
      StSetFlag inside(m_inside_overlap, overlaps);
      for (CEq* child = node->m_child; child != nullptr; child = child->m_next) __eq_draw_all(child, b, clip);
    }
    if (is_template(*node, EQTEMP_MATRIX)) {
      for_each_matrix_line(*node, [&](CEq* line) { __eq_draw_all(line, b, clip); });
    } else if (node->m_child == nullptr) {
      eq_draw_object(node);
      draw_nudged_accents(node, clip);
    } else if (node->m_type == EQTYPE_MULTIBOX) {
      eq_draw_multibox(node);
    }
    if (node->m_parent == nullptr && (m_eqn->m_show_master_baseline || m_eqn->m_show_master_center_line))
      draw_overlay(node, clip);
    set_drawn_flag(node, overlaps);
  }
  eq_draw_set_frame2(node);
}

bool CEqPortDraw::paints_over_neighbour(const CEq& node) const {
  return m_inside_overlap || paint_meets_neighbours(*m_eqn, node, known_beyond_ink());
}

// A node drawn where its paint meets a neighbour's is drawn again on the next
// pass, neither kept nor copied: its part of this image holds some of the
// neighbour's paint, which stays there even when the neighbour is deleted
// (and so no longer a neighbour the next pass could check).
void CEqPortDraw::set_drawn_flag(CEq* node, bool overlaps) {
  eq_draw_set_flag(node);
  if (overlaps) node->m_flags &= ~UInt32(EQFLAG_DRAWN);
  m_beyond_ink.Redrawn(*node);
}

// A character run's drawer leaves out its nudged accents (the incremental
// pass draws them from the nudge list); the complete pass, which draws
// pictures too, draws them here, each at its nudged place.
void CEqPortDraw::draw_nudged_accents(CEq* run, const HRect& clip) {
  if (run->m_type != EQTYPE_CHAR) return;
  for (CEq* accent = run->GetAccentInfo()->first; accent != nullptr; accent = accent->m_accent_next)
    if (eqview::is_nudged(*accent)) __eq_draw_all(accent, run->m_bounds, clip);
}

// ---- The incremental pass ----

CEq* CEqPortDraw::__eq_draw_normal(CEq* node, HRect position, HRect drawnPosition, const HRect& clip) {
  if (node == nullptr) return nullptr;
  ++t_nodes_walked;
  CEq* const next = node->m_next;
  if (m_eqn == nullptr || eqview::is_nudged(*node)) return next;  // the nudge step draws those
  const HRect placed = eqview::offset_by(node->m_bounds, position.left, position.top);
  const bool outside = eqview::wholly_outside(placed, clip);
  const bool keeps =
      !outside && keeps_its_pixels(*node, placed, eqview::offset_by(node->m_frame2, drawnPosition.left, drawnPosition.top));
  // Asked while the node and its neighbours stand in their parent's frame,
  // and only of what is drawn.
  const bool overlaps = !outside && !keeps && paints_over_neighbour(*node);
  {
    eqview::StMovedRect bounds(node->m_bounds, position.left, position.top);
    eqview::StMovedRect frame2(node->m_frame2, drawnPosition.left, drawnPosition.top);
    const HRect& b = node->m_bounds;
    const HRect& f = node->m_frame2;
    if (any_overlay_on(true)) draw_overlay(node, clip);
    if (outside) {
      // Nothing of it shows, and the image holds none of it: marked drawn,
      // what the pass asked of it holds until a change takes the mark off
      // (a key then asks again only of the nodes around it, also out of sight).
      if (!is_drawn(*node)) set_drawn_flag(node, false);
    } else if (keeps) {
      // The erase left its pixels in the buffer.
    } else if (!overlaps && can_copy(node, b, f)) {
      copy_from_previous(node, b, f);
    } else {
      auto draw_children = [&] {
        StSetFlag inside(m_inside_overlap, overlaps);
        CEq* const from = first_child_in_sight(*node, b, clip);
        PrefixSight sight(*node, from, b, clip);
        for (CEq* child = from; child != nullptr;) {
          sight.see(*child);
          child = __eq_draw_normal(child, b, f, clip);
        }
      };
      if (node->m_type == EQTYPE_BOX && node->m_child != nullptr) {
        eq_draw_box_background(node);
        draw_children();
      } else if (node->m_type == EQTYPE_TEMPLATE) {
        if (CEq* symbol = filled_frame_symbol(*node)) eq_draw_variable_frame_background(node, symbol);
        for_each_matrix_line(*node, [&](CEq* line) { __eq_draw_normal(line, b, f, clip); });
        draw_children();
      } else if (node->m_child != nullptr) {
        draw_children();
        if (node->m_type == EQTYPE_MULTIBOX) eq_draw_multibox(node);
      } else {
        eq_draw_object(node);
      }
      set_drawn_flag(node, overlaps);
    }
  }
  eq_draw_set_frame2(node);
  return next;
}

// The first children of a row that the pass last saw wholly outside the
// clip (CEqRowPrefix) stay where it saw them: while they still lie outside
// it, a walk over what it shows passes them by (none of the children it saw
// is nudged into it, and no overlay is drawn over them).
CEq* CEqPortDraw::first_child_in_sight(CEq& node, const HRect& placed, const HRect& clip) const {
  const CEqRowPrefix* seen = seen_prefix(node);
  if (seen == nullptr || seen->hidden_end == node.m_child || seen->drawn_nudged || any_overlay_on(true))
    return node.m_child;
  const HRect hidden = eqview::offset_by(seen->hidden_bounds, placed.left, placed.top + node.m_baseline);
  return eqview::wholly_outside(hidden, clip) ? const_cast<CEq*>(seen->hidden_end) : node.m_child;
}

// Drawn and in the same place in the image, its accents too: the erase kept
// such a node's pixels (walk_drawn_state's test).
bool CEqPortDraw::keeps_its_pixels(const CEq& node, const HRect& b, const HRect& f) const {
  const HRect& work = m_eqn->m_rect1;
  const HRect& drawn = m_eqn->m_rect2;
  if (!is_drawn(node) || eqview::offset_by(b, -work.left, -work.top) != eqview::offset_by(f, -drawn.left, -drawn.top))
    return false;
  bool accentsStay = true;
  for_each_drawn_accent(node, [&](const CEq& accent) { accentsStay = accentsStay && accent.m_bounds == accent.m_frame2; });
  return accentsStay;
}

bool CEqPortDraw::can_copy(CEq* node, const HRect& b, const HRect& f) const {
  const HRect& work = m_eqn->m_rect1;
  const HRect& drawn = m_eqn->m_rect2;
  if (!is_drawn(*node) || node->m_drawn_nudge != HPoint() || m_eqn->m_view_rate != m_eqn->m_drawn_view_rate)
    return false;
  if (eqview::width_of(b) != eqview::width_of(f) || eqview::height_of(b) != eqview::height_of(f)) return false;
  const bool wasInSight = f.right > drawn.left && f.left < drawn.right && f.bottom > drawn.top && f.top < drawn.bottom;
  if (!wasInSight) return false;
  // What was cut off at the previous image's edge cannot be copied into view:
  // what is copied is what the node paints, which may reach past its bounds.
  const HRect reach = reach_of(*m_eqn, *node, known_beyond_ink());
  const HRect to = eqview::offset_by(reach, b.left, b.top), from = eqview::offset_by(reach, f.left, f.top);
  if (from.right > drawn.right && (from.left > to.left || eqview::width_of(drawn) < eqview::width_of(work)))
    return false;
  if (from.bottom > drawn.bottom && (from.top > to.top || eqview::height_of(drawn) < eqview::height_of(work)))
    return false;
  // The drawers round toward zero: left of the image's left edge and above
  // its top, where coordinates are negative, a node's strokes fall a pixel
  // apart from where they fall anywhere else. What reaches past either edge,
  // where it was drawn or where it goes, is drawn anew (this also keeps what
  // was cut off there from being copied into view).
  return from.left >= drawn.left && from.top >= drawn.top && to.left >= work.left && to.top >= work.top;
}

void CEqPortDraw::copy_from_previous(CEq* node, const HRect& b, const HRect& f) {
  StColorState colours;
  StColorState::Normalize();
  PixMapHandle previous = GetGWorldPixMap(m_prev_offscreen->GetGWorld());
  PixMapHandle drawing = GetGWorldPixMap(m_offscreen->GetGWorld());
  LockPixels(previous);
  LockPixels(drawing);
  auto copy = [&](const HRect& from, const HRect& to) {
    const Rect source = eqview::qd_rect(from), destination = eqview::qd_rect(to);
    CopyBits(GetPortBitMapForCopyBits(m_prev_offscreen->GetGWorld()),
             GetPortBitMapForCopyBits(m_offscreen->GetGWorld()), &source, &destination, srcOr, nullptr);
  };
  const HRect painted = painted_box(*m_eqn, *node, known_beyond_ink());
  copy(eqview::offset_by(painted, f.left, f.top), eqview::offset_by(painted, b.left, b.top));
  // A run's accents stand apart from its ink (over it, or beside it where a
  // script may tuck under them): each is copied on its own, so that nothing
  // between them and the ink comes along.
  for_each_drawn_accent(*node, [&](const CEq& accent) {
    copy(eqview::offset_by(accent.m_frame2, f.left, f.top), eqview::offset_by(accent.m_bounds, b.left, b.top));
  });
  UnlockPixels(drawing);
  UnlockPixels(previous);
}

// ---- Nudged nodes ----

void CEqPortDraw::__eq_draw_nudge(HRect position, HRect drawnPosition) {
  if (m_eqn == nullptr || m_eqn->m_nudge_list.IsEmpty()) return;
  const HRect clip = m_eqn->m_rect1;
  const SInt16 rate = m_eqn->m_view_rate;
  m_eqn->m_nudge_list.ForEach([&](CEq* n) {
    HRect p = position, q = drawnPosition;
    if (n->m_parent != nullptr) {
      HRect bounds, frame;
      m_eqn->eq_get_frame_nudge(n->m_parent, bounds, frame);
      p = eqview::offset_by(bounds, position.left, position.top);
      q = eqview::offset_by(nudged_parent_drawn(n), drawnPosition.left, drawnPosition.top);
    }
    StClearedNudge nudge(*n);
    const bool showParts = m_eqn->m_show_nudged_parts != 0;
    if (showParts) frame_nudged(n, p, clip, kPatternBefore);
    eqview::StMovedRect moved(n->m_bounds, eq_nudge_to_view(nudge.saved().h, rate),
                              eq_nudge_to_view(nudge.saved().v, rate));
    __eq_draw_normal(n, p, q, clip);
    if (showParts) frame_nudged(n, p, clip, kPatternAfter);
  });
}

// A nudged node's last drawing is found from its parent's drawn place. The
// pass records each node's new place once it is drawn, before the nudge step
// runs, so those places are read beforehand: from the records, a parent that
// moved would lead the copy test to the node's new place in the old image.
void CEqPortDraw::record_nudged_parents_drawn() {
  m_nudged_parents_drawn.clear();
  m_eqn->m_nudge_list.ForEach([&](CEq* n) {
    if (n->m_parent == nullptr) return;
    HRect bounds, frame;
    m_eqn->eq_get_frame2_nudge(n->m_parent, bounds, frame);
    m_nudged_parents_drawn.emplace_back(n, bounds);
  });
}

HRect CEqPortDraw::nudged_parent_drawn(CEq* node) const {
  for (const auto& [nudged, drawn] : m_nudged_parents_drawn)
    if (nudged == node) return drawn;
  HRect bounds, frame;
  m_eqn->eq_get_frame2_nudge(node->m_parent, bounds, frame);
  return bounds;
}

void CEqPortDraw::frame_nudged(CEq* node, const HRect& parent, const HRect& clip, SInt16 patternID) {
  StColorPenState penAndColours;
  if (PatHandle pattern = GetPattern(patternID)) PenPat(*pattern);
  const RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  const HRect at = eqview::offset_by(node->m_frame, node->m_bounds.left + parent.left - clip.left,
                                     node->m_bounds.top + parent.top - clip.top);
  const Rect r = eqview::qd_rect(at);
  FrameRect(&r);
}
