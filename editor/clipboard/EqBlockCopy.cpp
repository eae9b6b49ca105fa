// Deep copies of nodes and of the selection, their exchange with the live
// nodes, and the replacement of one node of the tree by another.
#include "editor/clipboard/EqBlockCopy.h"

#include <new>
#include <utility>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqNodeRuns.h"
#include "editor/caret/EqSelectionWalk.h"
#include "layout/CEqnLayout.h"
#include "model/EqTree.h"
#include "platform/base/LException.h"


namespace {

bool is_phantom(const CEq* node) { return node->m_type == EQTYPE_VPHANTOM || node->m_type == EQTYPE_HPHANTOM; }

// The rule entries a matrix uses: one per row in the horizontal table, one
// per column in the vertical table, as the drawing walks them.
template <class Visit>
void for_each_used_rule(CEqMatrixRecord& m, Visit&& visit) {
  // Both loops stop at kMaxRules even when the matrix has more rows or columns, so i is a valid
  // table index. The visitor's second argument is true for the horizontal table and false for the
  // vertical one.
  for (SInt32 i = 0; i < m.m_rows && i < CEqMatrixRecord::kMaxRules; ++i) visit(*m.HRule(i), true, i);
  for (SInt32 i = 0; i < m.m_columns && i < CEqMatrixRecord::kMaxRules; ++i) visit(*m.VRule(i), false, i);
}

// The character description exactly: the font description's own assignment
// respells the name and keeps the old size for a size of 0.
void copy_char_info(HCharInfo& to, const HCharInfo& from) {
  // Exactly: an assignment from a name without a block keeps the old text,
  // so an exchange would leave a font name where the other node had none.
  if (from.m_name.is_empty())
    to.m_name.empty();
  else
    to.m_name = from.m_name;
  to.m_face = from.m_face;
  to.m_size = from.m_size;
  to.m_ascent = from.m_ascent;
  to.m_descent = from.m_descent;
  to.m_widMax = from.m_widMax;
  to.m_leading = from.m_leading;
  to.m_code = from.m_code;
  to.m_width = from.m_width;
  to.m_lsb = from.m_lsb;
  to.m_left = from.m_left;
  to.m_top = from.m_top;
  to.m_right = from.m_right;
  to.m_bottom = from.m_bottom;
}

// Goes through copy_char_info three times instead of std::swap, which would use the description's
// own assignment and so could change the name or lose a size of 0.
void swap_char_info(HCharInfo& a, HCharInfo& b) {
  HCharInfo held;
  copy_char_info(held, a);
  copy_char_info(a, b);
  copy_char_info(b, held);
}

using AttachAccent = void (*)(CEq*, CEq*);
// Indexed by an accent's m_subtype, so the order must match the numbering of the positions: left
// is 0, right 1, upper 2, lower 3 and through 4.
constexpr AttachAccent kAttachAccent[kAccentPositionCount] = {
    eq_set_left_accent, eq_set_right_accent, eq_set_upper_accent, eq_set_lower_accent, eq_set_through_accent};

// Pairs the nodes of two sibling chains, forwards or backwards, until either
// ends or count pairs are done.
template <class Pair>
void pair_chains(CEq* a, CEq* b, bool forwards, Pair&& pair) {
  // Both next links are read before pair runs, so pair may relink the two nodes. Chains of 5 and 3
  // nodes give 3 pairs; the rest of the longer one is left alone.
  while (a != nullptr && b != nullptr) {
    CEq* const nextA = forwards ? a->m_next : a->m_prev;
    CEq* const nextB = forwards ? b->m_next : b->m_prev;
    pair(a, b);
    a = nextA;
    b = nextB;
  }
}

bool copy_owned(CEqEdit& e, CEq* source, CEq* copy);

// Copies one node with all it owns, calling copy_owned, which calls back here for each owned
// subtree. A false answer or a lack of memory at any depth disposes of the partial copy of that
// level and gives null, so the levels above fail in turn and nothing half made is left.
CEq* copy_tree(CEqEdit& e, CEq* source) {
  CEq* copy = eq_create_node();
  if (copy == nullptr) return nullptr;
  try {
    if (!copy_owned(e, source, copy)) {
      eq_dispose_all(copy);
      return nullptr;
    }
  } catch (const MemoryFullError&) {
    eq_dispose_all(copy);
    return nullptr;
  } catch (const std::bad_alloc&) {
    eq_dispose_all(copy);
    return nullptr;
  }
  return copy;
}

// The plain fields go first: ed_copy_info also clears the copy's accent record and matrix rules,
// and would drop pieces hung on it earlier.
bool copy_owned(CEqEdit& e, CEq* source, CEq* copy) {
  ed_copy_info(source, copy);
  // Each piece is hung on the copy as soon as it is made, so that a failure
  // later frees it with the copy.
  if (is_phantom(source) && source->m_phantom_box != nullptr) {
    CEq* box = copy_tree(e, source->m_phantom_box);
    if (box == nullptr) return false;
    box->m_parent = copy;
    copy->m_phantom_box = box;
  }
  if (source->m_type == EQTYPE_CHAR) {
    // ed_exchange_node later pairs accents by their place in this list, so the copy needs the same
    // accents in the same order as the source.
    for (CEq* a = source->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) {
      if (a->m_subtype < 0 || a->m_subtype >= kAccentPositionCount) edbasics::fail("an accent of no position");
      CEq* accent = copy_tree(e, a);
      if (accent == nullptr) return false;
      kAttachAccent[a->m_subtype](copy, accent);
    }
  }
  if (edbasics::is_matrix(source) && source->FindMatrixInfo() != nullptr) {
    CEqMatrixRecord& rules = *copy->GetMatrixInfo();
    // The rule walk cannot be stopped from inside the visitor. After a failed allocation the flag
    // makes the remaining calls do nothing, and the failure is reported after the walk.
    bool made = true;
    for_each_used_rule(*source->GetMatrixInfo(), [&](CEqMatrixRule& entry, bool row, SInt32 i) {
      if (!made || entry.rule() == nullptr) return;
      CEq* line = eq_create_node();
      if (line == nullptr) {
        made = false;
        return;
      }
      // A rule's node gets its fields only; no children are copied for it. The copy goes into the
      // entry of the same index with the same span, because the exchange pairs rules by table and
      // index.
      ed_copy_info(entry.rule(), line);
      line->m_parent = copy;
      if (row)
        rules.SetHRule(i, entry.first, entry.last, line);
      else
        rules.SetVRule(i, entry.first, entry.last, line);
    });
    if (!made) return false;
  }
  return ed_copy_run_into(e, copy, source->m_child, nullptr, nullptr);
}

// Builds a chain of sibling boxes: a holder for the upper line's selected nodes, a full copy of
// each line between, and a holder for the lower line's selected nodes. For the lines ab, cd, ef
// selected from b to e, the chain holds b, cd and e. Each box is linked in as soon as it exists,
// so freeing the chain from copy_box reaches them all after a failure.
bool copy_lines(CEqEdit& e, ed_block_copy_t& r, const SelectionShape& s) {
  r.org_box = s.upper;
  r.org_box_end = s.lower;
  r.org_first = s.first;
  r.org_last = s.last;
  // The upper holder carries the upper line's own information, which the
  // colour reaches too.
  r.copy_box = eq_create_node(EQBOX(0));
  if (r.copy_box == nullptr) return false;
  ed_copy_info(s.upper, r.copy_box);
  CEq* tail = r.copy_box;
  for (CEq* line = s.upper->m_next; line != nullptr && line != s.lower; line = line->m_next) {
    CEq* c = ed_copy_node(e, line);
    if (c == nullptr) return false;
    eq_set_insert_next(tail, c);
    tail = c;
  }
  // Unlike the upper holder, this one does not take its line's own information. The exchange
  // therefore swaps the nodes of the lower line but never the line itself.
  r.copy_box_end = eq_create_node(EQBOX(0));
  if (r.copy_box_end == nullptr) return false;
  eq_set_insert_next(tail, r.copy_box_end);
  // With nothing selected in the upper line, copy_first stays null and the exchange pairs no nodes
  // there. The same holds for copy_last and the lower line.
  if (s.first != nullptr) {
    if (!ed_copy_run_into(e, r.copy_box, s.first, nullptr, nullptr)) return false;
    r.copy_first = r.copy_box->m_child;
  }
  if (s.last != nullptr) {
    if (!ed_copy_run_into(e, r.copy_box_end, s.lower->m_child, s.last, &r.copy_last)) return false;
  }
  r.kind = kCopyLines;
  return true;
}

bool copy_selection(CEqEdit& e, ed_block_copy_t& r) {
  const SelectionShape s = ed_selection_shape(e);
  switch (s.kind) {
    case SelectionShape::kPart:
      // A part has no holder: copy_box stays null, and copy_first alone owns the copy.
      // ed_free_block_copy_side tells the two cases apart by this.
      r.org_first = r.org_last = s.first;
      r.copy_first = r.copy_last = ed_copy_node(e, s.first);
      if (r.copy_first == nullptr) return false;
      r.kind = kCopyPart;
      return true;
    case SelectionShape::kWholeBox: {
      const bool multibox = s.box->m_type == EQTYPE_MULTIBOX;
      // An empty plain box counts as a failure, since there is nothing to copy; a multibox passes
      // this test whatever it holds.
      if (!multibox && s.box->m_child == nullptr) return false;
      r.org_box = r.org_box_end = s.box;
      r.copy_box = r.copy_box_end = ed_copy_node(e, s.box);
      if (r.copy_box == nullptr) return false;
      r.kind = multibox ? kCopyMultibox : kCopyBox;
      return true;
    }
    case SelectionShape::kRun:
      r.org_box = r.org_box_end = s.box;
      r.org_first = s.first;
      r.org_last = s.last;
      // The copied run hangs on a holder of its own. For y to z out of x, y, z, the holder has the
      // children y and z, copy_first is the new y and copy_last the new z.
      r.copy_box = r.copy_box_end = eq_create_node(EQBOX(0));
      if (r.copy_box == nullptr) return false;
      if (!ed_copy_run_into(e, r.copy_box, s.first, s.last, &r.copy_last)) return false;
      r.copy_first = r.copy_box->m_child;
      r.kind = kCopyRun;
      return true;
    case SelectionShape::kLines: return copy_lines(e, r, s);
    case SelectionShape::kNone: return false;
  }
  return false;
}

// Swaps the spans of the rules and the low bit of two switches, but not the rule nodes, which
// ed_exchange_node pairs itself. The entries walked are those a uses, so b must have the same rows
// and columns, as a copy of it does.
void exchange_matrix_settings(CEq& a, CEq& b) {
  if (a.FindMatrixInfo() == nullptr || b.FindMatrixInfo() == nullptr) edbasics::fail("a matrix without its record");
  CEqMatrixRecord& ma = *a.GetMatrixInfo();
  CEqMatrixRecord& mb = *b.GetMatrixInfo();
  for_each_used_rule(ma, [&](CEqMatrixRule& entry, bool row, SInt32 i) {
    CEqMatrixRule& other = row ? *mb.HRule(i) : *mb.VRule(i);
    std::swap(entry.first, other.first);
    std::swap(entry.last, other.last);
  });
  const UInt8 equalA = ma.m_equal_widths & 1, secondA = ma.m_second_switch & 1;
  ma.m_equal_widths = mb.m_equal_widths & 1;
  ma.m_second_switch = mb.m_second_switch & 1;
  mb.m_equal_widths = equalA;
  mb.m_second_switch = secondA;
}

}  // namespace

// ---- Copies ----

void ed_copy_info(CEq* source, CEq* destination) {
  // Copying a node onto itself has to stop here, because the resets at the end would make it
  // forget its own accents and rules.
  if (source == nullptr || destination == nullptr || source == destination) return;
  CEq& to = *destination;
  const CEq& from = *source;
  to.m_type = from.m_type;
  to.m_style = from.m_style;
  to.m_size = from.m_size;
  to.m_part = from.m_part;
  to.m_color = from.m_color;
  to.m_back_color = from.m_back_color;
  to.m_value = from.m_value;
  to.m_subtype = from.m_subtype;
  // The parameter area and the matrix settings with their spans; never the
  // nodes they refer to.
  to.CopyParamFrom(from);
  to.m_bounds = from.m_bounds;
  to.m_frame2 = from.m_frame2;
  to.m_frame = from.m_frame;
  to.m_nudge = from.m_nudge;
  to.m_drawn_nudge = from.m_drawn_nudge;
  to.m_baseline = from.m_baseline;
  copy_char_info(to.m_char_info, from.m_char_info);
  to.m_visited = from.m_visited;
  to.m_flags = from.m_flags;
  // What the destination referred to is not the source's.
  if (to.m_type == EQTYPE_CHAR) *to.GetAccentInfo() = CEqAccentInfo();
  if (edbasics::is_matrix(&to) && to.FindMatrixInfo() != nullptr) to.GetMatrixInfo()->DisposeRules();
}

CEq* ed_copy_node(CEqEdit& e, CEq* source) { return source != nullptr ? copy_tree(e, source) : nullptr; }

// Hangs copies of first to last on holder as its children; a null last means up to the end of the
// chain. Each copy is linked in at once, so after a failure the caller frees them with the holder.
// lastCopy is written only on success, and gets null for an empty run.
bool ed_copy_run_into(CEqEdit& e, CEq* holder, CEq* first, CEq* last, CEq** lastCopy) {
  CEq* previous = nullptr;
  for (CEq* n = first; n != nullptr; n = n->m_next) {
    CEq* c = copy_tree(e, n);
    if (c == nullptr) return false;
    if (previous == nullptr)
      eq_set_leaf(holder, c);
    else
      eq_set_insert_next(previous, c);
    previous = c;
    if (n == last) break;
  }
  e.eq_reset_array(holder);
  if (lastCopy != nullptr) *lastCopy = previous;
  return true;
}

// The record is cleared without freeing what it referred to, so it must not own a copy on entry.
// Only its old kind is kept, and a failed call hands that back with all pointers null. Running out
// of memory is a plain false here, not an exception.
bool ed_block_copy(CEqEdit& e, ed_block_copy_t* record) {
  if (record == nullptr) return false;
  const UInt32 kind = record->kind;
  *record = ed_block_copy_t();
  record->kind = kind;
  if (e.m_Selection.active == 0) return false;
  bool made = false;
  try {
    made = copy_selection(e, *record);
  } catch (const MemoryFullError&) {
  } catch (const std::bad_alloc&) {
  }
  if (made) return true;
  // Nothing made so far outlives the failure.
  ed_free_block_copy_side(*record);
  record->kind = kind;
  return false;
}

// ---- Exchange ----

void ed_exchange_info(CEq* a, CEq* b) {
  // Swaps the attributes in place and leaves the nodes where they are in their trees. The links,
  // m_subtype and the parameter area are not swapped here, so both nodes should have the same
  // structure, as a node and its copy do.
  if (a == nullptr || b == nullptr || a == b) return;
  std::swap(a->m_type, b->m_type);
  std::swap(a->m_style, b->m_style);
  std::swap(a->m_size, b->m_size);
  std::swap(a->m_part, b->m_part);
  std::swap(a->m_color, b->m_color);
  std::swap(a->m_back_color, b->m_back_color);
  std::swap(a->m_value, b->m_value);
  std::swap(a->m_bounds, b->m_bounds);
  std::swap(a->m_frame, b->m_frame);
  std::swap(a->m_nudge, b->m_nudge);
  std::swap(a->m_baseline, b->m_baseline);
  std::swap(a->m_visited, b->m_visited);
  swap_char_info(a->m_char_info, b->m_char_info);
  // Where a node was last drawn (m_frame2, m_drawn_nudge) is a fact of the
  // screen, not of the node's attributes: it stays, so the next pass erases
  // what is really there. The live node (a) is laid out and drawn again.
  const UInt32 flags = a->m_flags;
  // Clearing the two bits marks the live node as neither calculated nor drawn, even if the copy
  // was taken when it was both. The saved side receives the live flags unchanged.
  a->m_flags = b->m_flags & ~UInt32(EQFLAG_CALCED | EQFLAG_DRAWN);
  b->m_flags = flags;
  // The types have been swapped by now, so this tests the type that came from b.
  if (edbasics::is_matrix(a)) exchange_matrix_settings(*a, *b);
}

// Exchanges two trees of the same shape, node by node, and returns a. Because live and saved
// values trade places, calling it again with the same pair brings the earlier attributes back,
// which lets one record serve undo and redo alike.
CEq* ed_exchange_node(CEq* a, CEq* b) {
  if (a == nullptr || b == nullptr) return a;
  ed_exchange_info(a, b);
  if (is_phantom(a)) ed_exchange_node(a->m_phantom_box, b->m_phantom_box);
  if (a->m_type == EQTYPE_CHAR) {
    CEq* x = a->GetAccentInfo()->first;
    CEq* y = b->GetAccentInfo()->first;
    for (; x != nullptr && y != nullptr; x = x->m_accent_next, y = y->m_accent_next) ed_exchange_node(x, y);
  }
  if (edbasics::is_matrix(a) && a->FindMatrixInfo() != nullptr) {
    CEqMatrixRecord& mb = *b->GetMatrixInfo();
    for_each_used_rule(*a->GetMatrixInfo(), [&](CEqMatrixRule& entry, bool row, SInt32 i) {
      if (entry.rule() == nullptr) return;
      // A rule the live matrix has and the saved one lacks means the two are no longer of the same
      // shape. That is a failure, since skipping it would leave the exchange half done.
      CEq* other = row ? mb.HRule(i)->rule() : mb.VRule(i)->rule();
      if (other == nullptr) edbasics::fail("matrix rules that do not pair up");
      ed_exchange_node(entry.rule(), other);
    });
  }
  pair_chains(a->m_child, b->m_child, true, [](CEq* x, CEq* y) { ed_exchange_node(x, y); });
  return a;
}

// Trades the attributes of the live nodes with those of the saved copies. The live nodes are found
// through the record's org_ pointers, not through the present selection, which only has to be
// active; those nodes must therefore still exist with the structure they had when copied.
bool ed_block_exchange(CEqEdit& e, ed_block_copy_t* record) {
  if (record == nullptr || e.m_Selection.active == 0) return false;
  ed_block_copy_t& r = *record;
  CEqnLayout layout(e);
  switch (r.kind) {
    case kCopyMultibox:
    case kCopyBox: {
      if (r.org_box == nullptr || r.org_box->m_child == nullptr || r.copy_box == nullptr) edbasics::fail("a saved box without content");
      layout.set_recalc_flag(r.org_box->m_child);
      const EQTYPE expected = r.kind == kCopyMultibox ? EQTYPE_MULTIBOX : EQTYPE_BOX;
      if (r.org_box->m_type != expected) edbasics::fail("a saved box of another kind");
      ed_exchange_node(r.org_box, r.copy_box);
      e.ed_restyle(r.org_box);
      layout.set_recalc_flag(r.org_box);
      return true;
    }
    case kCopyLines: {
      if (r.org_box == nullptr || r.copy_box == nullptr || r.copy_box_end == nullptr) edbasics::fail("saved lines without copies");
      CEq* multibox = r.org_box->m_parent;
      if (multibox == nullptr || multibox->m_type != EQTYPE_MULTIBOX) edbasics::fail("lines outside a multibox");
      ed_exchange_info(r.org_box, r.copy_box);
      // Nothing passes org_last here: the copied chain ends with the last copied node, and the
      // shorter chain ends the pairing.
      pair_chains(r.org_first, r.copy_first, true, [](CEq* x, CEq* y) { ed_exchange_node(x, y); });
      // Stops before the lower line, whose copy is only a holder for its selected nodes. With 4
      // lines selected, this exchanges the second and third whole.
      for (CEq *live = r.org_box->m_next, *copy = r.copy_box->m_next; live != nullptr && copy != nullptr &&
                                                                      copy != r.copy_box_end;
           live = live->m_next, copy = copy->m_next)
        ed_exchange_node(live, copy);
      // Goes backwards because the record keeps the last selected node of the lower line. The
      // copies start at that line's first node too, so both chains reach their beginnings
      // together.
      pair_chains(r.org_last, r.copy_last, false, [](CEq* x, CEq* y) { ed_exchange_node(x, y); });
      e.ed_restyle(multibox);
      layout.set_recalc_flag(r.org_box);
      return true;
    }
    case kCopyRun:
      if (r.org_box == nullptr || r.copy_first == nullptr) edbasics::fail("a saved run without copies");
      // The live chain may go on past the selection, but the copies end with it, so the nodes
      // after org_last are not touched.
      pair_chains(r.org_first, r.copy_first, true, [](CEq* x, CEq* y) { ed_exchange_node(x, y); });
      e.ed_restyle(r.org_box);
      layout.set_recalc_flag(r.org_box);
      return true;
    case kCopyPart:
      if (r.org_first == nullptr || r.copy_first == nullptr) edbasics::fail("a saved part without its copy");
      ed_exchange_node(r.org_first, r.copy_first);
      layout.set_recalc_flag(r.org_first);
      return true;
    default: edbasics::fail("a saved selection of no kind");
  }
}

// ---- Release and replacement ----

void ed_free_block_copy_side(ed_block_copy_t& r) {
  // Kinds 3 and 4 made holders before their copies; whatever is hung on
  // them goes with them.
  edrun::free_chain(r.copy_box);
  // With a holder, copy_first is one of its descendants and has gone with it; only a part's copy
  // stands alone and is disposed of here. Clearing the pointers below keeps a second call from
  // freeing anything twice.
  if (r.copy_box == nullptr && r.copy_first != nullptr) eq_dispose_all(r.copy_first);
  r.copy_box = r.copy_box_end = r.copy_first = r.copy_last = nullptr;
}

// Moves the saved copies into box, which then owns them, and frees what is left of the record's
// side. The kind stays set while the copies are gone, so ed_dispose_block_copy must not follow a
// successful call: it fails on a record without its copy. An unknown kind, or a saved box without
// content, returns early with the record as it was.
CEq* set_box_block(CEq* box, ed_block_copy_t* copy) {
  if (box == nullptr || copy == nullptr) return box;
  ed_block_copy_t& r = *copy;
  switch (r.kind) {
    case kCopyMultibox:
    case kCopyBox:
      if (r.copy_box == nullptr || r.copy_box->m_child == nullptr) return box;
      if (r.kind == kCopyMultibox) {
        box->m_type = EQTYPE_MULTIBOX;
        box->SetAlign(r.copy_box->GetAlignH(), r.copy_box->GetAlignV());
      }
      edrun::move_children_after(r.copy_box, nullptr, box);
      break;
    case kCopyLines:
      box->m_type = EQTYPE_MULTIBOX;
      box->SetAlign(3, 0);
      // The holders and line copies become the lines of the new multibox themselves, so each is
      // given the box type before the chain is hung on box.
      for (CEq* line = r.copy_box; line != nullptr; line = line->m_next) line->m_type = EQTYPE_BOX;
      eq_set_leaf(box, r.copy_box);
      // The chain belongs to box now. Were copy_box still set, the release below would free the
      // lines just inserted.
      r.copy_box = r.copy_first = nullptr;
      break;
    case kCopyRun:
      if (r.copy_box != nullptr) edrun::move_children_after(r.copy_box, nullptr, box);
      break;
    case kCopyPart:
      if (r.copy_first != nullptr) eq_set_leaf(box, r.copy_first);
      r.copy_first = nullptr;
      break;
    default: return box;
  }
  ed_free_block_copy_side(r);
  return box;
}

// Demands the copy its kind calls for before freeing it, so a record already released or used up
// is reported instead of passed over.
void ed_dispose_block_copy(ed_block_copy_t* record) {
  if (record == nullptr) return;
  switch (record->kind) {
    case kCopyMultibox:
    case kCopyBox:
    case kCopyRun:
    case kCopyLines:
      if (record->copy_box == nullptr) edbasics::fail("a saved selection without its copy");
      break;
    case kCopyPart:
      if (record->copy_first == nullptr) edbasics::fail("a saved part without its copy");
      break;
    default: edbasics::fail("a saved selection of no kind");
  }
  ed_free_block_copy_side(*record);
}

// Puts node in the place of old when both have the same type; otherwise answers false with the
// tree unchanged. The parent is read from node after the replacement, when the link is in place,
// and may be null for a node without one.
bool ed_swap_node(CEqEdit& e, CEq* old, CEq* node) {
  if (old == nullptr || node == nullptr || old->m_type != node->m_type) return false;
  edrun::replace(e, old, node);
  if (node->m_parent != nullptr) e.eq_reset_all_array(node->m_parent);
  return true;
}
