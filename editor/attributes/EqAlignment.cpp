/*
 * Sets and reads the horizontal and vertical alignment of multiboxes and matrices, for a subtree,
 * for the selection or for the nearest one around the caret. Setters write the pair and then flag
 * the node for recalculation; they do not lay out themselves. Readers gather values through
 * CommonValue and report separately whether a value was found and whether the values agreed. The
 * caret functions refuse to work while a selection is active, and the block functions need one.
 * The rest changes the alignment word of the nearest template and keeps the nudge list in step
 * with a subtree.
 */
#include "editor/attributes/EqAlignment.h"

#include <optional>
#include <span>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/caret/EqSelectionWalk.h"
#include "layout/CEqnLayout.h"
#include "platform/alerts/Alerts.h"


namespace {

// Bits of the which argument: 1 sets the horizontal value, 2 the vertical, 3 both. With neither
// bit the setters for a subtree and for the caret return false.
constexpr unsigned kAlignH = 1;
constexpr unsigned kAlignV = 2;

// A multibox's pair, or a matrix's own pair in its record.
std::optional<SInt32> own_align(CEq* node, bool horizontal) {
  if (node->m_type == EQTYPE_MULTIBOX) return horizontal ? node->GetAlignH() : node->GetAlignV();
  if (edbasics::is_matrix(node)) {
    // A matrix without a record yields no value, so readers treat it like a node that has no
    // alignment.
    const CEqMatrixRecord* m = node->FindMatrixInfo();
    if (m != nullptr) return horizontal ? m->m_halign : m->m_valign;
  }
  return std::nullopt;
}

// SetAlign takes both values at once, so the direction not asked for is passed its present value.
// With which = 1, h is new and v is written back unchanged.
void set_pair(CEq* node, unsigned which, SInt32 h, SInt32 v) {
  node->SetAlign((which & kAlignH) != 0 ? h : node->GetAlignH(), (which & kAlignV) != 0 ? v : node->GetAlignV());
}

// A multibox directly; a matrix on every column and on its own pair.
void align_one(CEq* node, unsigned which, SInt32 h, SInt32 v) {
  if (node->m_type == EQTYPE_MULTIBOX) {
    set_pair(node, which, h, v);
    return;
  }
  CEqMatrixRecord& m = *node->GetMatrixInfo();
  // Only children of type row box are columns to align. The record is written as well because
  // own_align reads a matrix's pair from there, not from its columns.
  for (CEq* column = node->m_child; column != nullptr; column = column->m_next)
    if (column->m_type == EQTYPE_ROWBOX) set_pair(column, which, h, v);
  if ((which & kAlignH) != 0) m.m_halign = h;
  if ((which & kAlignV) != 0) m.m_valign = v;
}

// The multibox or matrix that encloses the caret, from the caret node up.
CEq* normal_target(const CEqEdit& e) {
  // The search includes the starting node itself, so a caret node that is a multibox is its own
  // target.
  CEq* start = e.m_Caret.node != nullptr ? e.m_Caret.node : e.m_Caret.box;
  for (CEq* n = start; n != nullptr; n = n->m_parent)
    if (n->m_type == EQTYPE_MULTIBOX || edbasics::is_matrix(n)) return n;
  return nullptr;
}

// The first value read; a later different one makes the reading false.
class CommonValue {
 public:
  // Keeps the first value for good. For 2, 2, 3 it returns true, true, false, and m_value is still
  // 2, so a caller can report a value even when the reading is mixed.
  bool Take(SInt32 value) {
    if (m_found == 0) {
      m_found = 1;
      m_value = value;
      return true;
    }
    return value == m_value;
  }
  UInt8 m_found = 0;
  SInt32 m_value = 0;
};

// Children are read before the node's own pair, so the value kept is the first child's that has
// one. If a child gives 1 and the node itself holds 2, the result is false with 1 kept. A child
// without any value takes no part.
bool read_align(CEq* node, bool horizontal, CommonValue& common) {
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next) {
    CommonValue inner;
    if (read_align(child, horizontal, inner) && inner.m_found != 0 && !common.Take(inner.m_value)) return false;
  }
  if (const std::optional<SInt32> own = own_align(node, horizontal)) return common.Take(*own);
  return true;
}

}  // namespace

// ---- Setting ----

bool ed_set_align(CEqEdit& e, CEq* node, unsigned which, EQALIGN_H h, EQALIGN_V v) {
  // Works from the bottom up and changes every multibox and matrix in the subtree, nested ones
  // included. True means that a target was found, not that its value differed from before.
  if (node == nullptr || (which & (kAlignH | kAlignV)) == 0) return false;
  bool changed = false;
  // The call stands left of || so that it runs for each child; the other way round, the first
  // change would skip the remaining siblings.
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next)
    changed = ed_set_align(e, child, which, h, v) || changed;
  if (node->m_type == EQTYPE_MULTIBOX || edbasics::is_matrix(node)) {
    align_one(node, which, h, v);
    changed = true;
  }
  // Each level flags its own node on the way back up, so the nodes between a changed box and the
  // starting node are flagged too.
  if (changed) CEqnLayout(e).set_recalc_flag(node);
  return changed;
}

bool ed_set_block_align(CEqEdit& e, unsigned which, EQALIGN_H h, EQALIGN_V v) {
  if (e.m_Selection.active == 0) return false;
  // A part selected alone is refused with a beep, whereas a missing selection fails silently.
  if (e.ed_is_single_part_selected()) {
    SysBeep(1);
    return false;
  }
  bool changed = false;
  ed_for_each_selected_top(e, [&](CEq* node) { changed = ed_set_align(e, node, which, h, v) || changed; });
  return changed;
}

// Changes only the nearest enclosing multibox or matrix; others nested inside it keep their
// alignment, unlike with ed_set_align.
bool ed_set_normal_align(CEqEdit& e, unsigned which, EQALIGN_H h, EQALIGN_V v) {
  if (e.m_Selection.active != 0 || (which & (kAlignH | kAlignV)) == 0) return false;
  CEq* target = normal_target(e);
  if (target == nullptr) return false;
  align_one(target, which, h, v);
  CEqnLayout(e).set_recalc_flag(target);
  return true;
}

// Answers which node ed_set_normal_align would change, by the same search, without changing it.
CEq* ed_normal_align_target(const CEqEdit& e) { return e.m_Selection.active != 0 ? nullptr : normal_target(e); }

// ---- Reading ----

namespace {

// Each reading is the same for both directions: it works on the raw word, and
// the typed functions only cast it.

bool align_under(CEq* node, bool horizontal, unsigned char& found, SInt32& out) {
  // found tells whether any value turned up, the result whether all those compared agreed. Two
  // child multiboxes with 1 and 2 give found = 1, out = 1 and false. For a null node found is 0
  // and out stays untouched.
  CommonValue common;
  const bool agreed = node != nullptr && read_align(node, horizontal, common);
  found = common.m_found;
  if (common.m_found != 0) out = common.m_value;
  return agreed && common.m_found != 0;
}

// The nearest multibox or matrix with a pair of its own above the caret box
// (both its values are its own or neither is); null with a selection.
CEq* normal_align_holder(const CEqEdit& e) {
  if (e.m_Selection.active != 0) return nullptr;
  // own_align decides, not the type alone, so a matrix without a record is passed over and the
  // search goes on to its parent.
  for (CEq* n = e.m_Caret.box; n != nullptr; n = n->m_parent)
    if (own_align(n, true)) return n;
  return nullptr;
}

bool block_align(CEqEdit& e, bool horizontal, unsigned char& found, SInt32& out) {
  // Cleared first so that a refused reading does not leave the caller's old value in place.
  found = 0;
  if (e.m_Selection.active == 0 || e.ed_is_single_part_selected()) return false;
  CommonValue common;
  bool agreed = true;
  ed_for_each_selected_top(e, [&](CEq* node) {
    unsigned char one = 0;
    SInt32 value = 0;
    // The walk goes on to the end of the selection, so after the first disagreement the remaining
    // nodes are skipped here. For nodes reading 2, nothing and 3, the second is ignored and the
    // third ends the agreement: found = 1, out = 2, result false.
    if (!agreed) return;
    // A node whose own multiboxes differ makes the selection mixed too.
    if (align_under(node, horizontal, one, value))
      agreed = common.Take(value);
    else if (one != 0)
      agreed = (common.Take(value), false);
  });
  found = common.m_found;
  if (common.m_found != 0) out = common.m_value;
  return agreed && common.m_found != 0;
}

// Casts the raw word into the typed out when one was found.
template <class Align>
bool cast_out(bool result, bool found, SInt32 raw, Align& out) {
  // With nothing found the caller's variable keeps its value; with a mixed reading it receives the
  // first value.
  if (found) out = Align(raw);
  return result;
}

}  // namespace

bool ed_get_align_h(CEq* node, unsigned char& found, EQALIGN_H& out) {
  SInt32 raw = 0;
  // Needs its own statement: found and raw must be filled before they are passed to cast_out, and
  // C++ does not fix the order in which arguments are evaluated.
  const bool agreed = align_under(node, true, found, raw);
  return cast_out(agreed, found != 0, raw, out);
}

bool ed_get_align_v(CEq* node, unsigned char& found, EQALIGN_V& out) {
  SInt32 raw = 0;
  const bool agreed = align_under(node, false, found, raw);
  return cast_out(agreed, found != 0, raw, out);
}

bool ed_get_normal_align(const CEqEdit& e, EQALIGN_H& h, EQALIGN_V& v) {
  CEq* holder = normal_align_holder(e);
  if (holder == nullptr) return false;
  // Both dereferences hold a value, because the holder was chosen by own_align and its conditions
  // do not depend on the direction. On failure neither h nor v is written.
  h = EQALIGN_H(*own_align(holder, true));
  v = EQALIGN_V(*own_align(holder, false));
  return true;
}

bool ed_get_normal_align_h(const CEqEdit& e, EQALIGN_H& out) {
  // Takes the direction the caller did not ask for and is dropped.
  EQALIGN_V v{};
  return ed_get_normal_align(e, out, v);
}

bool ed_get_normal_align_v(const CEqEdit& e, EQALIGN_V& out) {
  EQALIGN_H h{};
  return ed_get_normal_align(e, h, out);
}

bool ed_get_block_align_h(CEqEdit& e, unsigned char& found, EQALIGN_H& out) {
  SInt32 raw = 0;
  const bool agreed = block_align(e, true, found, raw);
  return cast_out(agreed, found != 0, raw, out);
}

bool ed_get_block_align_v(CEqEdit& e, unsigned char& found, EQALIGN_V& out) {
  SInt32 raw = 0;
  const bool agreed = block_align(e, false, found, raw);
  return cast_out(agreed, found != 0, raw, out);
}

// ---- The nearest template's alignment word ----

namespace {

// No kind stands in two of the three lists, so a given template answers to only one of the setters
// below.
constexpr EQTEMP kFenceKinds[] = {EQTEMP_LEFT_RIGHT, EQTEMP_LEFT, EQTEMP_RIGHT, EQTEMP_MID};
constexpr EQTEMP kLargeOpKinds[] = {EQTEMP_INT_BOX,          EQTEMP_INT_SUB_BOX,      EQTEMP_INT_SUB_SUPER_BOX,
                                    EQTEMP_INT_UNDER_BOX,    EQTEMP_INT_UNDER_OVER_BOX, EQTEMP_OP_BOX,
                                    EQTEMP_OP_SUB_BOX,       EQTEMP_OP_SUB_SUPER_BOX, EQTEMP_OP_UNDER_BOX,
                                    EQTEMP_OP_UNDER_OVER_BOX};
constexpr EQTEMP kAlignedKinds[] = {
    EQTEMP_UPPER_HORIZONTAL, EQTEMP_LOWER_HORIZONTAL,   EQTEMP_VERTICAL_FRACTION, EQTEMP_SCRIPT_VERTICAL_FRACTION,
    EQTEMP_DIAGONAL_FRACTION, EQTEMP_SCRIPT_DIAGONAL_FRACTION, EQTEMP_SLASH_FRACTION, EQTEMP_SQRT,
    EQTEMP_ROOT_OF,          EQTEMP_DIVISION,           EQTEMP_DIVISION_QUOTIENT, EQTEMP_UNDERARROW,
    EQTEMP_OVERARROW,        EQTEMP_UNDER,              EQTEMP_OVER,              EQTEMP_RDIVISION,
    EQTEMP_RDIVISION_QUOTIENT, EQTEMP_TEMP_BOX,         EQTEMP_ANGLE_DIVISION,    EQTEMP_RSQRT,
    EQTEMP_RROOT_OF,         EQTEMP_CENTERARROW};

// The alignment word of the nearest template of kinds at the caret.
bool set_nearest_template_align(CEqEdit& e, std::span<const EQTEMP> kinds, SInt32 value, SInt32& old) {
  if (e.m_Selection.active != 0) return false;
  CEq* at = e.m_Caret.node != nullptr ? e.m_Caret.node : e.m_Caret.box;
  CEq* temp = CEqn::eq_find_template(at, kinds.data(), SInt32(kinds.size()));
  if (temp == nullptr) return false;
  // Read before the new value overwrites it, so the caller can restore it later. Without a
  // matching template old is not written.
  old = temp->GetTemplateAlign();
  temp->SetTemplateAlign(value);
  CEqnLayout(e).set_recalc_flag(temp);
  return true;
}

}  // namespace

bool ed_set_fence_align(CEqEdit& e, SInt32 value, SInt32& old) {
  return set_nearest_template_align(e, kFenceKinds, value, old);
}

bool ed_set_largeOp_align(CEqEdit& e, EQALIGN_LARGEOP value, EQALIGN_LARGEOP& old) {
  // The helper writes a plain SInt32, and a reference to the enum cannot bind to that, so the old
  // value passes through was and is cast only on success.
  SInt32 was = 0;
  if (!set_nearest_template_align(e, kLargeOpKinds, value, was)) return false;
  old = EQALIGN_LARGEOP(was);
  return true;
}

bool ed_set_template_align(CEqEdit& e, EQALIGN_TEMPLATE value, EQALIGN_TEMPLATE& old) {
  SInt32 was = 0;
  if (!set_nearest_template_align(e, kAlignedKinds, value, was)) return false;
  old = EQALIGN_TEMPLATE(was);
  return true;
}

// ---- Nudges ----

void ed_adjust_register_nudge(CEqEdit& e, CEq* node, unsigned char reg) {
  // Walks the whole subtree and enters its nudged nodes in the document's list when reg is
  // nonzero, or takes them out when it is 0.
  if (node == nullptr) return;
  auto adjust = [&](CEq* n) {
    // One nonzero direction is enough: h = 0 with v = 3 counts as nudged. A node with both at zero
    // is skipped when deleting too, so this must run while the nudge is still set.
    if (n == nullptr || (n->m_nudge.h == 0 && n->m_nudge.v == 0)) return;
    if (reg != 0)
      e.m_nudge_list.Add(n);
    else
      e.m_nudge_list.Delete(n);
  };
  adjust(node);
  // Accents hang on their own chain from the character, apart from the m_child walk below. Only
  // the accent's own nudge is looked at, not anything beneath it.
  if (node->m_type == EQTYPE_CHAR)
    for (CEq* a = node->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) adjust(a);
  if (const CEqMatrixRecord* m = node->FindMatrixInfo(); m != nullptr && edbasics::is_matrix(node)) {
    // A line below the last row or right of the last column is the matrix's
    // too: the entries run to the row and column counts.
    for (SInt32 i = 0; i < m->m_rows; ++i) adjust(m->HRule(i) != nullptr ? m->HRule(i)->rule() : nullptr);
    // A place without an entry passes null, which adjust skips; the row lines above work the same
    // way.
    for (SInt32 i = 0; i < m->m_columns; ++i) adjust(m->VRule(i) != nullptr ? m->VRule(i)->rule() : nullptr);
  }
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next) ed_adjust_register_nudge(e, child, reg);
}
