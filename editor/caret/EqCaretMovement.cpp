// Caret movement through the tree: steps left and right (into and out of
// templates, between lines and matrix cells), steps over whole nodes, Up and
// Down by the reference x, the ends of a box and of the equation, and Tab
// order. The primitives change only the caret and selection fields.
//
// Shapes they know: a box holds a row; a multibox holds lines, top to
// bottom; a matrix holds columns (row boxes), left to right, each holding
// its cells top to bottom; any other template holds its slots and symbols.
#include "editor/caret/EqCaretMovement.h"

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqNodeRuns.h"
#include "layout/CEqnLayout.h"
#include "model/EqServices.h"
#include "platform/base/LException.h"

namespace {

bool is_column(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_ROWBOX; }
bool is_template(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_TEMPLATE; }

// The row of a matrix cell: how many cells stand above it in its column.
int row_of(const CEq* cell) {
  // Counts the m_prev links above the cell, so the top cell is row 0 and one with two cells above
  // it is row 2.
  int row = 0;
  for (const CEq* c = cell->m_prev; c != nullptr; c = c->m_prev) ++row;
  return row;
}
// Walks down from the top cell, and gives null when the column is too short: row 2 in a column of
// two cells runs off the chain. Callers must test the result before using it.
CEq* cell_at(const CEq* column, int row) {
  CEq* c = column->m_child;
  for (; c != nullptr && row > 0; --row) c = c->m_next;
  return c;
}
// A cell entered from above (its first line) or from below (its last).
CEq* first_line_of(CEq* cell) { return edbasics::is_multibox(cell) ? cell->m_child : cell; }
CEq* last_line_of(CEq* cell) { return edbasics::is_multibox(cell) ? edrun::chain_end(cell->m_child) : cell; }

// The templates whose two slots come first among their children, and the
// symbols that follow the slots in the kinds that have one.
bool is_two_slot_kind(SInt32 kind) {
  // ed_tab relies on this list for its second-slot-first order. It tells the slots apart by what
  // follows them, so a kind added here needs its symbol in is_two_slot_symbol, or a case of its
  // own as EQTEMP_BUILDREL has.
  return kind == EQTEMP_VERTICAL_FRACTION || kind == EQTEMP_SCRIPT_VERTICAL_FRACTION ||
         kind == EQTEMP_LONGARROW_UNDER_OVER || kind == EQTEMP_BUILDREL || kind == EQTEMP_RDIVISION_QUOTIENT;
}
bool is_two_slot_symbol(const CEq* n) {
  // The switch looks at m_subtype alone, without m_type, so boxes and multiboxes are turned away
  // first. Null, meaning nothing follows the slot, also counts as no symbol.
  if (n == nullptr || edbasics::is_box(n) || edbasics::is_multibox(n)) return false;
  switch (n->m_subtype) {
    case EQVARIABLE_LINE2:
    case EQVARIABLE_HORIZONTAL_DOUBLE_LINE:
    case EQVARIABLE_LEFTARROW:
    case EQVARIABLE_RIGHTARROW:
    case EQVARIABLE_LEFTRIGHTARROW:
    case EQVARIABLE_RDIVISION:
    case EQVARIABLE_SRIGHT_LLEFT_ARROWS:
    case EQVARIABLE_LRIGHT_SLEFT_ARROWS:
    case EQVARIABLE_LRIGHT_LLEFT_ARROWS:
    case EQVARIABLE_SRIGHT_LLEFT_HARPOONS:
    case EQVARIABLE_LRIGHT_SLEFT_HARPOONS:
    case EQVARIABLE_LRIGHT_LLEFT_HARPOONS:
    case EQVARIABLE_HORIZONTAL_TRIPLE_LINE:
    case 59:  // a kind without a name
      return true;
    default: return false;
  }
}

}  // namespace

// ---- Helpers of one editor ----

namespace {

// Writes the caret's box and node as a pair, so that a move cannot leave a node that belongs to
// the former box. The node is the one the caret stands after; null means the start of the box. The
// selection fields are left alone.
class Caret {
 public:
  explicit Caret(CEqEdit& e) : e_(e) {}
  void at(CEq* box, CEq* node) {
    e_.m_Caret.box = box;
    e_.m_Caret.node = node;
  }
  void start_of(CEq* box) { at(box, nullptr); }
  void end_of(CEq* box) { at(box, edrun::last_child(box)); }
  // Before and after a template, in the box that holds it.
  void before(CEq* t) {
    // The caret goes after the template's previous sibling, whose null for a first child already
    // means the start of the box. A null template or one without a parent leaves the caret where
    // it was.
    if (t != nullptr && t->m_parent != nullptr) at(t->m_parent, t->m_prev);
  }
  void after(CEq* t) {
    if (t != nullptr && t->m_parent != nullptr) at(t->m_parent, t);
  }

 private:
  CEqEdit& e_;
};

}  // namespace

// ---- Left and right ----

void ed_left(CEqEdit& e) {
  // The cases run from the inside out: a template just left of the caret is entered, another node
  // is stepped over, and only at the start of the box (node null) does the parent decide where the
  // caret goes.
  CEq* const box = e.m_Caret.box;
  if (box == nullptr) return;
  CEq* const node = e.m_Caret.node;
  Caret caret(e);
  CEqnLayout layout(e);
  if (is_template(node)) {
    if (node->m_child == nullptr) edbasics::fail("a template without children");
    // A matrix is entered at the top cell of its last column.
    CEq* from = node->m_subtype == EQTEMP_MATRIX ? edrun::chain_end(node->m_child) : node->m_child;
    // The caret lands at the end of the box found, because it comes in from the right. When no box
    // is found it stays where it is.
    if (CEq* target = layout.eq_get_first_box(from)) caret.end_of(target);
    return;
  }
  if (node != nullptr) {
    e.m_Caret.node = node->m_prev;
    return;
  }
  CEq* const parent = box->m_parent;
  if (parent == nullptr) return;
  if (is_template(parent)) {
    // Left from the start of any slot leaves the template.
    if (edbasics::is_box(parent->m_parent)) caret.before(parent);
  } else if (is_column(parent)) {
    // The neighbour cell is sought in the same row: from row 1 of the third column to row 1 of the
    // second. While a selection is being extended the caret leaves the whole matrix instead, as it
    // does from the first column.
    if (parent->m_prev != nullptr && e.m_Selection.extending == 0) {
      CEq* cell = cell_at(parent->m_prev, row_of(box));
      if (edbasics::is_multibox(cell)) cell = layout.eq_get_end_box(cell->m_child);
      if (edbasics::is_box(cell)) caret.end_of(cell);
    } else {
      caret.before(parent->m_parent);
    }
  } else if (edbasics::is_multibox(parent)) {
    // Between lines the caret goes to the end of the line before. On the first line of the root
    // there is nowhere to go and it stays; on the first line of another multibox it leaves the
    // enclosing template.
    if (box->m_prev != nullptr) {
      if (edbasics::is_box(box->m_prev)) caret.end_of(box->m_prev);
    } else if (parent != e.m_root) {
      caret.before(layout.eq_get_template(box));
    }
  }
}

// The mirror of ed_left, decided by the node after the caret instead of the one before. A matrix
// needs no case of its own here, since its first child is already the leftmost column.
void ed_right(CEqEdit& e) {
  CEq* const box = e.m_Caret.box;
  if (box == nullptr) return;
  Caret caret(e);
  CEqnLayout layout(e);
  // With a null node the caret is at the start of the box, so the node to its right is the first
  // child. A null next therefore means the end of the box, an empty box included.
  CEq* const next = e.m_Caret.node != nullptr ? e.m_Caret.node->m_next : box->m_child;
  if (is_template(next)) {
    CEq* target = layout.eq_get_first_box(next->m_child);
    if (edbasics::is_box(target)) caret.start_of(target);
    return;
  }
  if (next != nullptr) {
    e.m_Caret.node = next;
    return;
  }
  CEq* const parent = box->m_parent;
  if (parent == nullptr) return;
  if (is_template(parent)) {
    if (edbasics::is_box(parent->m_parent)) caret.after(parent);
  } else if (is_column(parent)) {
    // Same row of the next column, at the start of the cell or of its first line. From the last
    // column, or while extending, the caret goes after the matrix as a whole.
    if (parent->m_next != nullptr && e.m_Selection.extending == 0) {
      CEq* cell = cell_at(parent->m_next, row_of(box));
      if (edbasics::is_multibox(cell)) cell = cell->m_child;
      if (edbasics::is_box(cell)) caret.start_of(cell);
    } else {
      caret.after(parent->m_parent);
    }
  } else if (edbasics::is_multibox(parent)) {
    if (box->m_next != nullptr) {
      if (edbasics::is_box(box->m_next)) caret.start_of(box->m_next);
    } else if (parent != e.m_root) {
      CEq* t = layout.eq_get_template(parent);
      if (t != nullptr && edbasics::is_box(t->m_parent)) caret.after(t);
    }
  }
}

// Moves by whole siblings and never enters a template. The check lets the move through when there
// is no selection or when one is being extended, and fails on a finished selection, which has to
// be collapsed first.
void ed_skip_left(CEqEdit& e) {
  if (e.m_Selection.extending != 1 && e.m_Selection.active != 0) edbasics::fail("a skip over a selection");
  if (e.m_root == nullptr) edbasics::fail("no equation");
  CEq* const box = e.m_Caret.box;
  if (e.m_Caret.node != nullptr) {
    e.m_Caret.node = e.m_Caret.node->m_prev;  // a template is passed whole
    return;
  }
  if (box == nullptr || box->m_parent == nullptr) return;
  if (edbasics::is_multibox(box->m_parent)) {
    // The caret node is null here, so ed_left goes straight to its line case and puts the caret at
    // the end of the previous line.
    if (box->m_prev != nullptr) return ed_left(e);
    if (box->m_parent == e.m_root) return;
  }
  // A matrix cell gets here too, since its parent is a column and not a multibox: a skip from its
  // start leaves the template and does not visit the neighbouring cells.
  Caret(e).before(CEqnLayout(e).eq_get_template(box));
}

void ed_skip_right(CEqEdit& e) {
  CEq* const box = e.m_Caret.box;
  if (box == nullptr) return;
  CEq* const next = e.m_Caret.node != nullptr ? e.m_Caret.node->m_next : box->m_child;
  if (next != nullptr) {
    e.m_Caret.node = next;
    return;
  }
  if (box->m_parent == nullptr) return;
  if (edbasics::is_multibox(box->m_parent)) {
    // The caret is at the end of the line, so ed_right finds no next node and moves to the start
    // of the line below.
    if (box->m_next != nullptr) return ed_right(e);
    if (box->m_parent == e.m_root) return;
  }
  Caret(e).after(CEqnLayout(e).eq_get_template(box));
}

// ---- Ends ----

void ed_home(CEqEdit& e) {
  // A null node is the start of the box, so the box itself stays as it is.
  if (e.m_Caret.box != nullptr) e.m_Caret.node = nullptr;
}

void ed_end(CEqEdit& e) {
  if (e.m_Caret.box == nullptr) edbasics::fail("no caret box");
  e.m_Caret.node = edrun::last_child(e.m_Caret.box);
}

// Goes to the start of the first line, or of the root itself when the root is a single box. The
// node is cleared at the end for both, since the old one may belong to another box.
void ed_top(CEqEdit& e) {
  if (e.m_Selection.extending != 1 && e.m_Selection.active != 0) edbasics::fail("Top over a selection");
  if (e.m_root == nullptr) return;
  if (edbasics::is_multibox(e.m_root)) {
    if (e.m_root->m_child != nullptr) e.m_Caret.box = e.m_root->m_child;
  } else if (edbasics::is_box(e.m_root)) {
    e.m_Caret.box = e.m_root;
  }
  e.m_Caret.node = nullptr;
}

void ed_bottom(CEqEdit& e) {
  if (e.m_Selection.extending != 1 && e.m_Selection.active != 0) edbasics::fail("Bottom over a selection");
  if (e.m_root == nullptr) return;
  Caret caret(e);
  if (edbasics::is_multibox(e.m_root)) {
    if (CEq* line = edrun::chain_end(e.m_root->m_child)) caret.end_of(line);
  } else if (edbasics::is_box(e.m_root)) {
    if (e.m_Caret.box == nullptr) edbasics::fail("no caret box");
    caret.end_of(e.m_root);
  }
}

// ---- Collapsing a selection ----

void ed_goto_block_begin(CEqEdit& e) {
  if (e.m_Selection.active != 1) edbasics::fail("no selection to collapse");
  if (e.m_root == nullptr) edbasics::fail("no equation");
  if (e.m_Caret.box == nullptr) return;
  Caret caret(e);
  // With a single part selected, the parent of the caret node is the template that holds the part,
  // so the caret goes before that whole template.
  if (e.ed_is_single_part_selected()) return caret.before(e.m_Caret.node->m_parent);
  // A multibox as the end box means that its lines are selected as a whole; the caret needs a box
  // that holds a row, hence the first line.
  if (edbasics::is_multibox(e.m_Selection.end.box)) {
    if (e.m_Selection.end.box->m_child != nullptr) caret.start_of(e.m_Selection.end.box->m_child);
    return;
  }
  if (e.m_Selection.start.box != e.m_Selection.end.box) {
    // Start and end are where the selection was begun and where it now ends, in either order.
    // Across lines the smaller top is the earlier one, so the bounds must come from a current
    // layout.
    const bool startFirst = e.m_Selection.start.box->m_bounds.top < e.m_Selection.end.box->m_bounds.top;
    return startFirst ? caret.at(e.m_Selection.start.box, e.m_Selection.start.node)
                      : caret.at(e.m_Selection.end.box, e.m_Selection.end.node);
  }
  // A null node stands before the first child, so if either end has one, that end is the start of
  // the box and no index needs comparing.
  if (e.m_Selection.start.node == nullptr || e.m_Selection.end.node == nullptr)
    return caret.start_of(e.m_Selection.start.box);
  // In one box the smaller nodeIndex comes first: with start after node 4 and end after node 2,
  // the caret goes after node 2. The stored indexes must agree with the nodes' present order.
  caret.at(e.m_Selection.start.box, e.m_Selection.end.nodeIndex < e.m_Selection.start.nodeIndex
                                        ? e.m_Selection.end.node
                                        : e.m_Selection.start.node);
}

void ed_goto_block_end(CEqEdit& e) {
  if (e.m_Selection.active != 1) edbasics::fail("no selection to collapse");
  if (e.m_Caret.box == nullptr || e.m_Selection.start.box == nullptr) return;
  Caret caret(e);
  if (e.ed_is_single_part_selected()) return caret.after(e.m_Caret.node->m_parent);
  if (edbasics::is_multibox(e.m_Selection.end.box)) {
    if (CEq* line = edrun::chain_end(e.m_Selection.end.box->m_child)) caret.end_of(line);
    return;
  }
  // The same comparison as in ed_goto_block_begin with the results swapped. With equal tops both
  // functions take the end place as the earlier one, so they still pick opposite ends.
  if (e.m_Selection.start.box != e.m_Selection.end.box) {
    const bool startFirst = e.m_Selection.start.box->m_bounds.top < e.m_Selection.end.box->m_bounds.top;
    return startFirst ? caret.at(e.m_Selection.end.box, e.m_Selection.end.node)
                      : caret.at(e.m_Selection.start.box, e.m_Selection.start.node);
  }
  CEq* const box = e.m_Selection.start.box;
  // A null node is the earliest place in the box, so when only one end is null the other is the
  // later one. When both are null the caret goes to the end of the box.
  if (e.m_Selection.start.node == nullptr && e.m_Selection.end.node == nullptr) return caret.end_of(box);
  if (e.m_Selection.start.node == nullptr) return caret.at(box, e.m_Selection.end.node);
  if (e.m_Selection.end.node == nullptr) return caret.at(box, e.m_Selection.start.node);
  caret.at(box, e.m_Selection.end.nodeIndex < e.m_Selection.start.nodeIndex ? e.m_Selection.start.node
                                                                            : e.m_Selection.end.node);
}

// ---- Up and down ----

namespace {

// The caret node in box nearest the reference x: after every child whose
// left boundary (its own left for the first, the right of the one before
// for the others) lies left of x. The comparison is signed: the reference
// of a caret after a zero-width first node at x 0 is -1.
CEq* scan_for_x(const CEqn& doc, CEq* box, SInt32 x) {
  // Children's bounds count from their box, while x is in the coordinates of the box's own
  // rectangle, so bounds.left is added before comparing. With the box at 100 and children ending
  // at 10, 25 and 40, x 120 passes the boundaries 100 and 110 and stops at 125: the caret goes
  // after the second child.
  HRect bounds, frame;
  doc.eq_get_rect(box, bounds, frame);
  CEq* node = nullptr;
  for (CEq* c = box->m_child; c != nullptr; c = c->m_next) {
    const SInt32 boundary = c->m_prev != nullptr ? c->m_prev->m_bounds.right : c->m_bounds.left;
    if (boundary + bounds.left >= x) break;
    node = c;
  }
  return node;
}

SInt32 middle_of(const CEq* n) { return n->m_bounds.top + n->eq_get_center(); }

// The first slot of box's template, in child order, whose middle lies above
// (up) or below box's own.
CEq* near_slot(CEq* box, bool up) {
  // Middles are compared between children of one template. Symbols are skipped, and the strict
  // comparison rules out box itself. The search takes the first match and not the closest: with
  // middles 10, 20 and 30, going up from 30 gives the slot at 10. A multibox slot yields its last
  // line going up and its first going down.
  if (box == nullptr || !is_template(box->m_parent)) return nullptr;
  const SInt32 own = middle_of(box);
  for (CEq* c = box->m_parent->m_child; c != nullptr; c = c->m_next) {
    if (!edbasics::is_box(c) && !edbasics::is_multibox(c)) continue;
    if (up ? middle_of(c) < own : middle_of(c) > own) return up ? last_line_of(c) : first_line_of(c);
  }
  return nullptr;
}

}  // namespace

CEq* ed_get_up_near_box(CEqEdit& e, CEq* box) { return near_slot(box, true); }
CEq* ed_get_down_near_box(CEqEdit& e, CEq* box) { return near_slot(box, false); }

// The caller supplies x. Moves between lines and between cells of a column place the caret by it
// through scan_for_x, while a move to another slot of a template goes to that slot's start and
// ignores it.
void ed_up(CEqEdit& e, SInt32 x) {
  if (e.m_Selection.extending != 1 && e.m_Selection.active != 0) edbasics::fail("Up over a selection");
  CEq* const box = e.m_Caret.box;
  if (box == nullptr || box->m_parent == nullptr) return;
  CEq* const parent = box->m_parent;
  Caret caret(e);
  auto scan_into = [&](CEq* target) { caret.at(target, scan_for_x(e, target, x)); };
  if (is_template(parent)) {
    if (CEq* slot = ed_get_up_near_box(e, box))
      caret.start_of(slot);
    else
      e.ELeft();
  } else if (is_column(parent)) {
    // Up goes to the cell above in the same column, entering a cell of several lines at its last
    // one. From the top cell, or while extending, the caret goes before the matrix.
    if (box->m_prev != nullptr && e.m_Selection.extending == 0)
      scan_into(last_line_of(box->m_prev));
    else
      caret.before(parent->m_parent);
  } else if (edbasics::is_multibox(parent)) {
    // This comes before the test of extending, so a selection can grow line by line within a
    // multibox; only its first line is treated differently below.
    if (box->m_prev != nullptr) return scan_into(box->m_prev);
    if (e.m_Selection.extending != 0) return void(e.ELeft());
    if (parent == e.m_root) return;
    CEq* const holder = parent->m_parent;
    if (is_template(holder)) {
      // The multibox is the slot here, not the line in it, so the multibox is what gets measured
      // against its siblings.
      if (CEq* slot = ed_get_up_near_box(e, parent))
        caret.start_of(slot);
      else
        caret.before(holder);
    } else if (is_column(holder)) {
      if (parent->m_prev != nullptr) scan_into(last_line_of(parent->m_prev));
    } else {
      e.ELeft();
    }
  } else {
    e.m_Caret.node = nullptr;
    ed_left(e);
  }
}

// Follows the cases of ed_up downwards. From a slot with no lower one in its template, the caret
// stays where it is.
void ed_down(CEqEdit& e, SInt32 x) {
  if (e.m_Selection.extending != 1 && e.m_Selection.active != 0) edbasics::fail("Down over a selection");
  CEq* const box = e.m_Caret.box;
  if (box == nullptr || box->m_parent == nullptr) return;
  CEq* const parent = box->m_parent;
  Caret caret(e);
  auto scan_into = [&](CEq* target) { caret.at(target, scan_for_x(e, target, x)); };
  if (is_template(parent)) {
    if (CEq* slot = ed_get_down_near_box(e, box)) caret.start_of(slot);
  } else if (is_column(parent)) {
    if (box->m_next != nullptr && e.m_Selection.extending == 0)
      scan_into(first_line_of(box->m_next));
    else
      caret.after(parent->m_parent);
  } else if (edbasics::is_multibox(parent)) {
    if (box->m_next != nullptr) return scan_into(box->m_next);
    if (e.m_Selection.extending != 0) return void(e.ERight());
    if (parent == e.m_root) return;
    CEq* const holder = parent->m_parent;
    if (is_template(holder)) {
      if (CEq* slot = ed_get_down_near_box(e, parent))
        caret.start_of(slot);
      else
        caret.after(holder);
    } else if (is_column(holder)) {
      // A line at the bottom of a cell continues into the first line of the cell below. Under the
      // last cell the caret goes after the matrix, which is the parent of the column.
      if (parent->m_next != nullptr)
        scan_into(first_line_of(parent->m_next));
      else
        caret.after(holder->m_parent);
    }
  } else {
    // Moving to the end first makes ed_right leave the box instead of stepping to the next node.
    ed_end(e);
    ed_right(e);
  }
}

// ---- Tab order ----

CEq* ed_prev_box(CEq* node) {
  // Searches backwards from node itself: a box ends the search, a multibox or column is entered at
  // its last child, and templates and symbols are passed over. It does not climb back out, so an
  // empty multibox ends it with null.
  for (CEq* n = node; n != nullptr;) {
    if (edbasics::is_box(n)) return n;
    n = edbasics::is_multibox(n) || is_column(n) ? edrun::chain_end(n->m_child) : n->m_prev;
  }
  return nullptr;
}

// Returns the box Tab goes to and, in outNode, the node the caret stands after there; a null
// outNode means the start of that box. A non-null node is the first one to the right of the caret
// to look at; a null node means the search starts beyond box. Nothing is written to the caret.
CEq* ed_get_next_box(CEqEdit& e, CEq* start, CEq* box, CEq* node, CEq*& outNode) {
  outNode = nullptr;
  if (box == nullptr || start == nullptr) return nullptr;
  CEqnLayout layout(e);
  auto at_end = [&](CEq* b) {
    outNode = edrun::last_child(b);
    return b;
  };
  auto after = [&](CEq* t) -> CEq* {
    if (t == nullptr) return nullptr;
    outNode = t;
    return t->m_parent;
  };
  // The first template from node on is entered at its first box. Without one the stop is the end
  // of this box, so that Tab in the middle of a row goes to its end before it leaves.
  if (node != nullptr) {
    for (CEq* n = node; n != nullptr; n = n->m_next) {
      if (!is_template(n)) continue;
      CEq* target = layout.eq_get_first_box(n->m_child);
      return target != nullptr ? target : box;
    }
    return at_end(box);
  }
  if (box->m_parent == nullptr) return at_end(box);
  // Looks among the later siblings: the next slot, line or cell below. A multibox or column on the
  // way is entered at its first child, and symbols between slots are stepped over.
  for (CEq* n = box->m_next; n != nullptr;) {
    if (edbasics::is_box(n)) return n;
    n = edbasics::is_multibox(n) || is_column(n) ? n->m_child : n->m_next;
  }
  // The next cell down a column, else the top of the next column, else out
  // of the matrix.
  auto next_cell = [&](CEq* cell) -> CEq* {
    CEq* column = cell->m_parent;
    if (cell->m_next != nullptr) return first_line_of(cell->m_next);
    if (column->m_next != nullptr) return first_line_of(column->m_next->m_child);
    return after(column->m_parent);
  };
  CEq* const parent = box->m_parent;
  if (is_column(parent)) {
    // No cell follows below, so the walk goes on at the top of the next column. With a, b in the
    // first column and c, d in the second, the order is a, b, c, d and then the place after the
    // matrix.
    if (parent->m_next != nullptr) return first_line_of(parent->m_next->m_child);
    return after(parent->m_parent);
  }
  if (edbasics::is_multibox(parent)) {
    // From the last line of the root the walk wraps to the start of the first.
    if (parent == e.m_root) return parent->m_child;
    if (is_column(parent->m_parent)) return next_cell(parent);
  }
  return after(layout.eq_get_template(box));
}

// The counterpart of ed_get_next_box, except that node is the one the caret stands after, so the
// search to the left begins with that node itself. Boxes are entered at their end.
CEq* ed_get_prev_box(CEqEdit& e, CEq*, CEq* box, CEq* node, CEq*& outNode) {
  outNode = nullptr;
  if (box == nullptr && node == nullptr) return nullptr;
  if (!edbasics::is_box(box)) edbasics::fail("Shift-Tab from a place that is no box");
  CEqnLayout layout(e);
  auto at_end = [&](CEq* b) {
    outNode = edrun::last_child(b);
    return b;
  };
  auto before = [&](CEq* t) -> CEq* {
    if (t == nullptr) return nullptr;
    outNode = t->m_prev;
    return t->m_parent;
  };
  // The bottom of a cell entered from below.
  auto end_of_cell = [&](CEq* cell) {
    CEq* target = edbasics::is_multibox(cell) ? layout.eq_get_end_box(cell->m_child) : cell;
    if (!edbasics::is_box(target)) edbasics::fail("a matrix cell that is no box");
    return at_end(target);
  };
  // The cell above, else the bottom of the previous column, else before
  // the matrix.
  auto prev_cell = [&](CEq* cell) -> CEq* {
    CEq* column = cell->m_parent;
    if (cell->m_prev != nullptr) return end_of_cell(cell->m_prev);
    if (column->m_prev != nullptr) return end_of_cell(edrun::chain_end(column->m_prev->m_child));
    return before(column->m_parent);
  };
  if (node != nullptr) {
    // The nearest template to the left is entered at the end of its last box. If there is none,
    // the start of this box is the stop, as outNode is still null.
    for (CEq* n = node; n != nullptr; n = n->m_prev) {
      if (!is_template(n)) continue;
      CEq* target = layout.eq_get_end_box(n->m_child);
      return target != nullptr ? at_end(target) : box;
    }
    return box;
  }
  if (box->m_parent == nullptr) return at_end(box);
  // An earlier slot, line or cell above comes first. The cases below are reached only when no such
  // box precedes this one among its siblings.
  if (CEq* earlier = ed_prev_box(box->m_prev)) return at_end(earlier);
  CEq* const parent = box->m_parent;
  if (is_column(parent)) return prev_cell(box);
  if (edbasics::is_multibox(parent)) {
    // From the first line of the root the walk wraps to the end of the last.
    if (parent == e.m_root) return at_end(edrun::chain_end(parent->m_child));
    if (is_column(parent->m_parent)) return prev_cell(parent);
  }
  return before(layout.eq_get_template(box));
}

void ed_tab(CEqEdit& e) {
  if (e.m_Selection.extending != 1 && e.m_Selection.active != 0) edbasics::fail("Tab over a selection");
  CEq* const box = e.m_Caret.box;
  if (box == nullptr) edbasics::fail("no caret box");
  CEq* const node = e.m_Caret.node;
  CEq* const parent = box->m_parent;
  CEq* const next = box->m_next;
  // With the cursor-move option the caret visits the two slots of a
  // two-slot template second slot first: Tab goes from the second slot to
  // the first, and from the first out of the template.
  const bool twoSlotRule = eq_settings().cursorMove == 1 && is_template(parent) &&
                           is_two_slot_kind(parent->m_subtype);
  // The second slot is the one followed by the template's symbol. EQTEMP_BUILDREL is told apart by
  // position instead: its second slot is the one with nothing after it.
  const bool second = twoSlotRule && (parent->m_subtype == EQTEMP_BUILDREL ? next == nullptr
                                                                           : is_two_slot_symbol(next));
  const bool first = twoSlotRule && !second;
  CEqnLayout layout(e);
  CEq* target = nullptr;
  CEq* targetNode = nullptr;
  if (node != nullptr) {
    // Applies to a root that is a single box, with the caret after its last node; targetNode stays
    // null, so the caret returns to the start.
    if (box == e.m_root && node->m_next == nullptr) {
      target = e.m_root;  // the walk wraps
    } else if (second) {
      target = box->m_prev;
    } else if (first) {
      // The walk starts from the second slot, not from this one, so it passes over that slot and
      // comes out after the template.
      target = ed_get_next_box(e, box, next, nullptr, targetNode);
    } else {
      // After the last node m_next is null, which tells ed_get_next_box to leave the box.
      // Otherwise the rest of the row is searched for a template first.
      target = ed_get_next_box(e, box, box, node->m_next, targetNode);
    }
  } else if (box->m_child == nullptr) {
    if (eq_settings().cursorMove == 1 && box == e.m_root) return;
    if (second)
      target = ed_get_prev_box(e, box, box, nullptr, targetNode);
    else if (first)
      target = ed_get_next_box(e, box, next, nullptr, targetNode);
    else
      target = ed_get_next_box(e, box, box, nullptr, targetNode);
  } else {
    // The caret is at the start of a box that is not empty: Tab goes into its first template, or
    // to the end of the box if it holds none.
    CEq* t = box->m_child;
    while (t != nullptr && !is_template(t)) t = t->m_next;
    if (t == nullptr) {
      target = box;
      targetNode = edrun::last_child(box);
    } else if (second && parent->m_subtype == EQTEMP_BUILDREL) {
      target = ed_get_prev_box(e, box, box, nullptr, targetNode);
    } else if (second) {
      if (!edbasics::is_box(box->m_prev)) edbasics::fail("a two-slot template whose first slot is no box");
      // The search begins at t, a template in the second slot, so it yields the end of the last
      // box in t. The first slot is the answer only when t has no box to enter.
      target = ed_get_prev_box(e, box, box->m_prev, t, targetNode);
    } else {
      target = layout.eq_get_first_box(t->m_child);
    }
  }
  // A slot can be a multibox, which cannot hold the caret itself, so its first line is used.
  if (edbasics::is_multibox(target)) target = target->m_child;
  if (target == nullptr) return;
  e.m_Caret.box = target;
  e.m_Caret.node = targetNode;
}

// Takes the plain tree order backwards, without the two-slot rule of ed_tab. The caret is written
// only after the target has proved to be a box, so a failure leaves it unchanged.
void ed_back_tab(CEqEdit& e) {
  if (e.m_Selection.extending != 1 && e.m_Selection.active != 0) edbasics::fail("Shift-Tab over a selection");
  if (e.m_Caret.box == nullptr) edbasics::fail("no caret box");
  CEq* node = nullptr;
  CEq* target = ed_get_prev_box(e, e.m_Caret.box, e.m_Caret.box, e.m_Caret.node, node);
  if (!edbasics::is_box(target)) edbasics::fail("Shift-Tab found no box");
  e.m_Caret.box = target;
  e.m_Caret.node = node;
}
