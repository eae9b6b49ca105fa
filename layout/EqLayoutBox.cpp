// Rows: a box places its children side by side on one baseline, each one
// its advance after the one before it, and the equation template wraps one
// box.
#include <algorithm>
#include <array>
#include <cmath>

#include "layout/CEqnLayout.h"
#include "layout/EqLayoutState.h"
#include "platform/base/WalkHops.h"

namespace {

// The nearest child at or before n that takes width; the first child when
// none does.
CEq* with_width_at_or_before(CEq* n) {
  while (n->m_prev != nullptr && eq_is_zero_width_type(n->m_type)) n = n->m_prev;
  return n;
}

void move_to(CEq* n, SInt32 left, SInt32 top) {
  HRect& b = n->m_bounds;
  b = HRect{left, top, left + (b.right - b.left), top + (b.bottom - b.top)};
}

HRect united(const HRect& a, const HRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// What children of a row reach, as the row's prefix record holds it: their
// bounds and what fix_rect takes of each, top and bottom from the row's
// baseline, so that it holds wherever the baseline falls.
struct RowReach {
  HRect bounds{}, frames{};
  bool any = false;

  void add(const HRect& b, const HRect& f) {
    bounds = any ? united(bounds, b) : b;
    frames = any ? united(frames, f) : f;
    any = true;
  }
  void add(const CEq* c) {
    const HRect& b = c->m_bounds;
    const SInt32 top = -c->m_baseline;
    const HRect placed{b.left, top, b.right, top + (b.bottom - b.top)};
    const bool emptyBox = c->m_type == EQTYPE_BOX && c->m_child == nullptr;
    add(placed, emptyBox ? placed : HRect{b.left, top + c->m_frame.top, b.right, top + c->m_frame.bottom});
  }
  void add(const RowReach& r) {
    if (r.any) add(r.bounds, r.frames);
  }
};

thread_local long t_row_children_read = 0;

// What the children of box before f reach: its record when the record holds
// exactly them, else the record with the children between its end and f
// added (the key moved on along the row: the children it held stay where
// they were), else taken anew. The record is kept for the next key.
RowReach reach_before(CEq* box, const CEq* f) {
  std::unique_ptr<CEqRowPrefix>& record = box->m_row_prefix;
  const bool sameStart = record != nullptr && record->first == box->m_child;
  if (sameStart && record->end == f) return RowReach{record->bounds, record->frames, true};
  RowReach reach;
  bool metEnd = false;
  for (const CEq* c = f->m_prev; c != nullptr && !metEnd; c = c->m_prev) {
    reach.add(c);
    ++t_row_children_read;
    metEnd = sameStart && c == record->end;
  }
  if (metEnd) {
    reach.add(RowReach{record->bounds, record->frames, true});
  } else {
    if (record == nullptr) record = std::make_unique<CEqRowPrefix>();
    ++record->generation;
  }
  record->first = box->m_child;
  record->end = f;
  record->bounds = reach.bounds;
  record->frames = reach.frames;
  return reach;
}

// What a row placed from its start keeps for the next change: what its
// children before the last few reach. A change in a row's last children (a
// nested template that ends its row, as in a nest of rows) then finds the
// record, or extends it by those few, and the first key after a whole
// layout reads no row around it in full. The reach before each of the last
// kTail children is kept as the placement goes.
class TailReaches {
 public:
  void before(const CEq* child, const RowReach& reach) { m_tail[m_placed++ % kTail] = {child, reach}; }
  void keep(CEq* box) const {
    if (m_placed <= kTail) return;  // a short row: read again at little cost
    const Entry& oldest = m_tail[m_placed % kTail];
    auto record = std::make_unique<CEqRowPrefix>();
    record->first = box->m_child;
    record->end = oldest.child;
    record->bounds = oldest.reach.bounds;
    record->frames = oldest.reach.frames;
    box->m_row_prefix = std::move(record);
  }

 private:
  static constexpr size_t kTail = 4;
  struct Entry {
    const CEq* child = nullptr;
    RowReach reach;
  };
  std::array<Entry, kTail> m_tail{};
  size_t m_placed = 0;
};

// The child a row's only change lies inside, as the marking recorded it,
// when the row is laid out from there: null otherwise.
CEq* changed_inside(CEq* box) {
  CEq* changed = box->m_relayout_inside;
  CEq* start = box->m_relayout_start;
  if (changed == nullptr || !box->m_relayout_start_exact || !(box->m_flags & EQFLAG_CALCED)) return nullptr;
  if (changed->m_parent != box || start == nullptr || start->m_parent != box) return nullptr;
  return start == changed || start->m_next == changed ? changed : nullptr;
}

}  // namespace

void CEqnLayout::eq_fix_box(CEq* box) {
  if (box != nullptr) fix_row(box, !(box->m_flags & EQFLAG_CALCED));
}

void CEqnLayout::eq_place_row_again(CEq* box) {
  if (box != nullptr && box->m_type == EQTYPE_BOX) fix_row(box, true);
}

void CEqnLayout::fix_row(CEq* box, bool full) {
  DZ_WALK_HOP();
  if (box->m_child == nullptr) return;
  // The default baseline: the share of the font size above it.
  const float fs = doc.eq_get_font_size(box);
  const float base = (100.0f - doc.spacing(Sp::kEmDescentShare).value()) / 100.0f * doc.eq_get_view_size(fs);
  // A change inside a child leaves the row's own font, and the line metrics
  // its last layout took, as they were.
  CEq* const changed = full ? nullptr : changed_inside(box);
  if (changed == nullptr) StGlyphMetrics::font_info(doc, box);
  const bool bearings = doc.spacing(Sp::kUseGlyphBearings).value() == 1.0f;

  CEq* first = box->m_child;
  // A row laid out from its start begins at the first letter's left bearing.
  auto row_start = [&]() -> SInt32 {
    if (bearings && first->m_type == EQTYPE_CHAR && first->m_char_info.m_lsb > 0) return first->m_char_info.m_lsb;
    return 0;
  };

  CEq* f = first;
  if (changed != nullptr) {
    // The row's children are the ones they were: only the advance of the
    // child before the changed one can depend on it.
    f = changed->m_prev != nullptr ? with_width_at_or_before(changed->m_prev) : changed;
  } else if (!full) {
    CEq* s = relayout_from(box);
    // The children before f keep their places: f is the last one before the
    // change whose advance cannot depend on it. An advance depends on the
    // next child with width and on whether that one ends the row (a sign at
    // the end of a script row is spaced as an ordinary character), so f
    // stands two children with width before the change.
    f = s->m_prev != nullptr ? s->m_prev : s;
    while (f->m_next != nullptr && layout_state::settled(f) && layout_state::settled(f->m_next)) f = f->m_next;
    f = with_width_at_or_before(f);
    if (f->m_prev != nullptr) f = with_width_at_or_before(f->m_prev);
  }
  SInt32 x = f == first ? row_start() : f->m_bounds.left;
  RowReach reach = f == first ? RowReach{} : reach_before(box, f);
  const bool fromStart = f == first;
  if (fromStart) box->m_row_prefix.reset();  // every child is placed again
  TailReaches tail;
  for (CEq* c = f; c != nullptr; c = c->m_next) {
    if (fromStart) tail.before(c, reach);
    move_to(c, x, c->m_bounds.top);
    x += eq_fix_auto_space(c);
    reach.add(c);
    ++t_row_children_read;
  }

  if (fromStart) tail.keep(box);

  // The baseline: the default one, or lower for a child that reaches higher.
  // The children before f stand where they stood unless it moved.
  const SInt32 m = std::max(SInt32(base), -reach.bounds.top);
  const bool baselineMoved = full || m != box->m_baseline;
  for (CEq* c = baselineMoved ? first : f; c != nullptr; c = c->m_next) move_to(c, c->m_bounds.left, m - c->m_baseline);
  if (baselineMoved && box->m_row_prefix != nullptr) ++box->m_row_prefix->generation;

  // Everything the pass laid out in this row is now settled (before f
  // nothing was: the pass starts at the change).
  for (CEq* c = f; c != nullptr; c = c->m_next) {
    if (!layout_state::clean(c)) settle(c);
  }
  // Laid out, but still marked when it was: the row that holds the box has
  // yet to place it, and takes a child without the mark for one it need not
  // move. That row's clean-up (or the end of the pass) clears the mark.
  box->m_flags = (box->m_flags & ~EQFLAG_ADDED) | EQFLAG_CALCED;
  box->m_relayout_start = nullptr;
  box->m_relayout_inside = nullptr;
  box->m_bounds = HRect{0, 0, std::max<SInt32>(0, x), std::max<SInt32>(0, m + reach.bounds.bottom)};
  box->m_baseline = m;
  set_frame(box, HRect{reach.frames.left, m + reach.frames.top, reach.frames.right, m + reach.frames.bottom});
}

long CEqnLayout::row_children_read() { return t_row_children_read; }

void CEqnLayout::eq_fix_equation(CEq* node) {
  if (node == nullptr || node->m_child == nullptr) return;
  eq_refresh_line_metrics(node);
  fix_frame(node);
  node->m_baseline = node->m_child->m_baseline + node->m_bounds.top;
  fix_rect(node);
}
