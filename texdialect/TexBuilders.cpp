#include "texdialect/TexBuilders.h"

#include <array>
#include <vector>

#include "model/CEqn.h"
#include "model/EqBuilders.h"
#include "model/EqPlugIn.h"
#include "model/EqTree.h"
#include "texdialect/TexNodeQueries.h"
#include "texdialect/TexReader.h"

namespace {

bool is_box(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_BOX; }
bool is_mark(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_ALIGN; }

void set_parent(CEq* first, CEq* parent) {
  for (CEq* n = first; n != nullptr; n = n->m_next) n->m_parent = parent;
}

// Takes first ... last (one list, in order) out of it: a detached chain.
CEq* cut(CEq* first, CEq* last) {
  CEq* before = first->m_prev;
  CEq* after = last->m_next;
  if (before != nullptr) before->m_next = after;
  else if (first->m_parent != nullptr) first->m_parent->m_child = after;
  if (after != nullptr) after->m_prev = before;
  first->m_prev = nullptr;
  last->m_next = nullptr;
  set_parent(first, nullptr);
  return first;
}

// Puts the detached chain list where node stands and frees node alone;
// the first node of list, or node's old successor when list is empty.
CEq* replace_by(CEq* node, CEq* list) {
  CEq* before = node->m_prev;
  CEq* after = node->m_next;
  CEq* parent = node->m_parent;
  eq_delete(node);  // unlinks and frees node; its children are list already
  if (list == nullptr) return after;
  CEq* tail = tex_last(list);
  set_parent(list, parent);
  list->m_prev = before;
  tail->m_next = after;
  if (before != nullptr) before->m_next = list;
  else if (parent != nullptr) parent->m_child = list;
  if (after != nullptr) after->m_prev = tail;
  return list;
}

// The children of box, detached; the box freed.
CEq* unwrap(CEq* box) { return eq_delete(box); }

// The sibling links tex_first, tex_last and tex_splice have stepped over.
thread_local long t_links_walked = 0;

}  // namespace

long tex_links_walked() { return t_links_walked; }

CEq* tex_first(CEq* node) {
  if (node == nullptr) return nullptr;
  for (; node->m_prev != nullptr; ++t_links_walked) node = node->m_prev;
  return node;
}

CEq* tex_last(CEq* node) {
  if (node == nullptr) return nullptr;
  for (; node->m_next != nullptr; ++t_links_walked) node = node->m_next;
  return node;
}

CEq* tex_splice(CEq* tail, CEq* list) {
  if (list == nullptr) return tail;
  list = tex_first(list);
  if (tail == nullptr) return tex_last(list);
  tail = tex_last(tail);
  tail->m_next = list;
  list->m_prev = tail;
  CEq* last = list;
  for (CEq* n = list; n != nullptr; n = n->m_next, ++t_links_walked) {
    n->m_parent = tail->m_parent;
    last = n;
  }
  return last;
}

CEq* yy_make_box(TexParser& p, CEq* node) {
  if (node != nullptr && (node->m_type == EQTYPE_BOX || node->m_type == EQTYPE_MULTIBOX)) return node;
  CEq* box = p.made(eq_create_node_box(EQBOX_FULL));
  if (box == nullptr) return nullptr;
  if (node != nullptr) eq_set_leaf(box, node);
  return box;
}

CEq* yy_eliminate_box(CEq* node) {
  CEq* n = tex_first(node);
  CEq* first = n;
  while (n != nullptr) {
    if (!is_box(n)) {
      n = n->m_next;
      continue;
    }
    const bool wasFirst = n == first;
    CEq* kids = n->m_child;
    n->m_child = nullptr;
    set_parent(kids, nullptr);
    // The walk goes on at the first child put in, so boxes that come up to
    // this level give way too.
    n = replace_by(n, kids);
    if (wasFirst) first = n;
  }
  return first;
}

CEq* yy_make_eqn(TexParser& p, CEq* node) {
  if (node == nullptr) return nullptr;
  if (node->m_type == EQTYPE_MULTIBOX) {
    CEq* eqn = p.made(eq_create_node_template(EQTEMP_EQUATION));
    if (eqn == nullptr) return nullptr;
    eq_set_leaf(eqn, node);
    return eqn;
  }
  if (node->m_type == EQTYPE_BOX) return unwrap(node);
  return node;
}

namespace {

// The cells of one matrix row: the row's list divided at its alignment
// marks (an empty cell where two marks meet or a mark ends the row).
std::vector<CEq*> row_cells(CEq* first) {
  std::vector<CEq*> cells{first != nullptr && !is_mark(first) ? first : nullptr};
  for (CEq* n = first; n != nullptr; n = n->m_next)
    if (is_mark(n)) cells.push_back(n->m_next != nullptr && !is_mark(n->m_next) ? n->m_next : nullptr);
  return cells;
}

// The nodes of a cell that starts at first: up to the next mark.
CEq* cut_cell(CEq* first) {
  if (first == nullptr) return nullptr;
  CEq* last = first;
  while (last->m_next != nullptr && !is_mark(last->m_next)) last = last->m_next;
  return cut(first, last);
}

// The model keeps a matrix of up to 32 rows and 32 columns.
constexpr size_t kMaxMatrixSide = 32;

}  // namespace

CEq* yy_make_matrix(TexParser& p, CEq* node) {
  if (node == nullptr || (node->m_type != EQTYPE_MULTIBOX && node->m_type != EQTYPE_BOX)) return nullptr;
  SInt32 h = EQALIGN_H(1), v = EQALIGN_V(0);
  std::vector<CEq*> rows;  // the first node of each row's list
  if (node->m_type == EQTYPE_MULTIBOX) {
    if (node->m_flags & kTexMarkAlignGiven) {
      h = node->GetAlignH();
      v = node->GetAlignV();
    }
    for (CEq* row = node->m_child; row != nullptr; row = row->m_next) {
      rows.push_back(row->m_child);
      if (rows.size() > kMaxMatrixSide) return nullptr;
    }
  } else {
    bool marked = false;
    for (CEq* n = node->m_child; n != nullptr && !marked; n = n->m_next) marked = is_mark(n);
    if (!marked) return nullptr;
    rows.push_back(node->m_child);
  }
  size_t columns = 1;
  std::vector<std::vector<CEq*>> cells;
  for (CEq* row : rows) {
    cells.push_back(row_cells(row));
    columns = std::max(columns, cells.back().size());
    if (columns > kMaxMatrixSide) return nullptr;
  }
  if (rows.empty()) rows.push_back(nullptr), cells.emplace_back(1, nullptr);
  CEq* matrix = p.made(eq_make_matrix(int(columns), int(rows.size()), EQALIGN_H(h), EQALIGN_V(v)));
  if (matrix == nullptr) return nullptr;
  // The cells move into the template's slots, column by column.
  CEq* column = matrix->m_child;
  for (size_t c = 0; c < columns && column != nullptr; ++c, column = column->m_next) {
    CEq* slot = column->m_child;
    for (size_t r = 0; r < rows.size() && slot != nullptr; ++r, slot = slot->m_next)
      if (c < cells[r].size() && cells[r][c] != nullptr) eq_set_leaf(slot, cut_cell(cells[r][c]));
  }
  // What is left of node (its marks and row boxes) goes with it.
  if (node->m_prev != nullptr || node->m_next != nullptr || node->m_parent != nullptr) {
    eq_set_insert_next(node, matrix);
  }
  TexParser::dispose_tree(cut(node, node));
  return matrix;
}

void yy_noalign(CEq* node) {
  if (node == nullptr || node->m_type != EQTYPE_MULTIBOX) return;
  for (CEq* row = node->m_child; row != nullptr; row = row->m_next)
    for (CEq* n = row->m_child; n != nullptr;) {
      CEq* next = n->m_next;
      if (is_mark(n)) eq_delete_all(n);
      n = next;
    }
}

// ---- Binding operands ----

namespace {

// The operand slots of an infix template: (left, right).
std::pair<CEq*, CEq*> infix_slots(CEq* t) {
  CEq* c1 = t->m_child;
  CEq* c2 = c1 != nullptr ? c1->m_next : nullptr;
  switch (t->m_subtype) {
    case EQTEMP_LEFT_RIGHT:
    case EQTEMP_EQUATION: {
      CEq* left = c1 != nullptr ? c1->m_child : nullptr;
      return {left, left != nullptr ? left->m_next : nullptr};
    }
    case EQTEMP_VERTICAL_FRACTION:
    case EQTEMP_SCRIPT_VERTICAL_FRACTION:
      return {c2, c1};
    default:
      return {c1, c2};
  }
}

// Puts a detached chain under slot (when there is a slot; else frees it).
void fill(CEq* slot, CEq* chain) {
  if (chain == nullptr) return;
  if (slot == nullptr) {
    TexParser::dispose_list(chain);
    return;
  }
  CEq* old = slot->m_child;
  slot->m_child = nullptr;
  TexParser::dispose_list(old);
  eq_set_leaf(slot, chain);
}

CEq* binding_mid(CEq* chain, long depth);

// The material a binding takes when it is a box: its children (bound by
// the infix rule first when asked), the box freed.
CEq* take_box(CEq* box, bool bind, long depth) {
  CEq* kids = unwrap(cut(box, box));
  return bind ? binding_mid(kids, depth + 1) : kids;
}

CEq* binding_mid(CEq* chain, long depth) {
  CEq* first = tex_first(chain);
  for (CEq* n = first; n != nullptr; n = n->m_next) {
    if (is_box(n)) {
      if (depth < kTexMaxTreeDepth) {
        CEq* kids = n->m_child;
        n->m_child = nullptr;
        set_parent(kids, nullptr);
        if (kids != nullptr) eq_set_leaf(n, yy_binding_largeop(binding_mid(kids, depth + 1)));
      }
      continue;
    }
    if (!(n->m_flags & (kTexMarkTakesBefore | kTexMarkTakesAfter))) continue;
    auto [left, right] = infix_slots(n);
    if ((n->m_flags & kTexMarkTakesBefore) && n->m_prev != nullptr && !is_mark(n->m_prev)) {
      CEq* material;
      CEq* start = n->m_prev;
      if (is_box(start)) {
        material = take_box(start, false, depth);
      } else {
        while (start->m_prev != nullptr && !is_mark(start->m_prev)) start = start->m_prev;
        material = cut(start, n->m_prev);
      }
      if (n->m_prev == nullptr) first = n;
      fill(left, material);
    }
    if ((n->m_flags & kTexMarkTakesAfter) && n->m_next != nullptr && !is_mark(n->m_next)) {
      CEq* material;
      if (is_box(n->m_next)) {
        material = take_box(n->m_next, depth < kTexMaxTreeDepth, depth);
      } else {
        CEq* end = n->m_next;
        while (end->m_next != nullptr && !is_mark(end->m_next) && !(end->m_next->m_flags & kTexMarkTakesBefore))
          end = end->m_next;
        material = cut(n->m_next, end);
      }
      fill(right, yy_binding_largeop(material));
    }
    n->m_flags &= ~(kTexMarkTakesBefore | kTexMarkTakesAfter);
  }
  return yy_binding_largeop(first);
}

}  // namespace

CEq* yy_binding(CEq* chain) { return yy_binding_mid(chain); }

CEq* yy_binding_mid(CEq* chain) { return binding_mid(chain, 0); }

// Each big operator takes what follows it up to the next alignment mark.
// Walking from the right end, every operator finds the ones after it bound
// already, as binding them first from the left would leave them; the
// operand chains are queued, not recursed into.
CEq* yy_binding_largeop(CEq* chain) {
  std::vector<CEq*> work{tex_first(chain)};
  CEq* result = nullptr;
  bool top = true;
  while (!work.empty()) {
    CEq* first = work.back();
    work.pop_back();
    CEq* n = tex_last(first);
    while (n != nullptr) {
      CEq* prev = n->m_prev;
      if (n->m_flags & kTexMarkOperand) {
        n->m_flags &= ~kTexMarkOperand;
        CEq* next = n->m_next;
        if (next != nullptr && !is_mark(next)) {
          CEq* operand;
          const bool boxed = is_box(next);
          if (boxed) {
            operand = take_box(next, false, 0);
          } else {
            CEq* end = next;
            while (end->m_next != nullptr && !is_mark(end->m_next)) end = end->m_next;
            operand = yy_eliminate_box(cut(next, end));
          }
          CEq* slot = n->m_child;
          fill(slot, operand);
          if (boxed && slot != nullptr && slot->m_child != nullptr) work.push_back(slot->m_child);
        }
      }
      if (prev == nullptr) first = n;
      n = prev;
    }
    CEq* bound = yy_eliminate_box(first);
    if (top) {
      result = bound;
      top = false;
    }
  }
  return result;
}

// ---- Sizes, styles, classes and fonts ----

namespace {

// Pre-order over node and its descendants (children only); visit returns
// whether to go below the node.
template <typename Visit>
void walk(CEq* node, Visit visit) {
  std::vector<CEq*> stack;
  if (node != nullptr) stack.push_back(node);
  while (!stack.empty()) {
    CEq* n = stack.back();
    stack.pop_back();
    if (!visit(n)) continue;
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next) stack.push_back(c);
  }
}

CEq* child(CEq* node, int n) {
  CEq* c = node != nullptr ? node->m_child : nullptr;
  for (int i = 1; i < n && c != nullptr; ++i) c = c->m_next;
  return c;
}

enum class Rule : UInt8 { Default, Box, AlignBox, Table };
struct Task {
  Rule rule;
  EQSIZE size;
  CEq* node;
};

// One step of a template's defaults: what to do to which child at which
// size.
enum class Op : UInt8 { End, MarkSelf, Mark, Sym, Box, Set, IntSign, Matrix };
enum class Sz : UInt8 { S, Sc, Sy };
struct Step {
  Op op;
  Sz size;
  UInt8 child;
};
using Steps = std::array<Step, 8>;

constexpr Step M{Op::MarkSelf, Sz::S, 0};
constexpr Step mark(int c) { return {Op::Mark, Sz::S, UInt8(c)}; }
constexpr Step sym(Sz s, int c) { return {Op::Sym, s, UInt8(c)}; }
constexpr Step box(Sz s, int c) { return {Op::Box, s, UInt8(c)}; }
constexpr Step set(Sz s, int c) { return {Op::Set, s, UInt8(c)}; }
constexpr Step isign(int c) { return {Op::IntSign, Sz::S, UInt8(c)}; }
// The sizes of the steps: the template's own, its script and its symbol size.
constexpr Sz SS = Sz::S, SC = Sz::Sc, SY = Sz::Sy;

// yy_set_default_action: the defaults of each template kind (0-60), in
// order; 61 to 63 have none.
constexpr Steps kDefaults[] = {
    /* 0 left_right */ {M, mark(2), sym(SS, 2), box(SS, 1), mark(1), mark(3), sym(SS, 3)},
    /* 1 left */ {M, box(SS, 1), sym(SS, 2)},
    /* 2 right */ {box(SS, 1), sym(SS, 2)},
    /* 3 upper_horizontal */ {M, box(SC, 2), sym(SS, 3), box(SS, 1)},
    /* 4 lower_horizontal */ {M, box(SC, 2), sym(SS, 3), box(SS, 1)},
    /* 5 mid */ {M, box(SS, 1), sym(SS, 3), box(SS, 2)},
    /* 6 vertical_fraction */ {M, box(SS, 2), sym(SS, 3), box(SS, 1)},
    /* 7 script_vertical_fraction */ {box(SC, 2), sym(SS, 3), box(SC, 1)},
    /* 8 diagonal_fraction */ {box(SS, 1), sym(SS, 3), box(SS, 2)},
    /* 9 script_diagonal_fraction */ {box(SC, 1), sym(SS, 3), box(SC, 2)},
    /* 10 slash_fraction */ {M, box(SS, 1), sym(SS, 3), box(SS, 2)},
    /* 11 sqrt */ {M, sym(SS, 2), box(SS, 1)},
    /* 12 root_of */ {M, sym(SS, 3), box(SC, 2), box(SS, 1)},
    /* 13 division */ {box(SS, 1)},
    /* 14 division_quotient */ {box(SS, 1), box(SS, 2)},
    /* 15 subscript_superscript */ {box(SC, 2), box(SC, 1)},
    /* 16 subscript */ {box(SC, 1)},
    /* 17 superscript */ {box(SC, 1)},
    /* 18 lsubscript_lsuperscript */ {box(SC, 2), box(SC, 1)},
    /* 19 lsubscript */ {box(SC, 1)},
    /* 20 lsuperscript */ {box(SC, 1)},
    /* 21 under_over_script */ {box(SS, 1), box(SC, 3), box(SC, 2)},
    /* 22 under_script */ {box(SS, 1), box(SC, 2)},
    /* 23 over_script */ {box(SS, 1), box(SC, 2)},
    /* 24 op_sub_super */ {box(SY, 1), box(SC, 3), box(SC, 2)},
    /* 25 op_sub */ {box(SY, 1), box(SC, 2)},
    /* 26 op_super */ {box(SY, 1), box(SC, 2)},
    /* 27 op_under_over */ {box(SY, 1), box(SC, 3), box(SC, 2)},
    /* 28 op_under */ {box(SY, 1), box(SC, 2)},
    /* 29 op_over */ {box(SY, 1), box(SC, 2)},
    /* 30 int_box */ {isign(2), box(SS, 1)},
    /* 31 int_sub_box */ {isign(3), box(SC, 2), box(SS, 1)},
    /* 32 int_sub_super_box */ {isign(4), box(SC, 3), box(SC, 2), box(SS, 1)},
    /* 33 int_under_box */ {isign(3), box(SC, 2), box(SS, 1)},
    /* 34 int_under_over_box */ {isign(4), box(SC, 3), box(SC, 2), box(SS, 1)},
    /* 35 op_box */ {sym(SY, 2), box(SS, 1)},
    /* 36 op_sub_box */ {sym(SY, 3), box(SC, 2), box(SS, 1)},
    /* 37 op_sub_super_box */ {sym(SY, 4), box(SC, 3), box(SC, 2), box(SS, 1)},
    /* 38 op_under_box */ {sym(SY, 3), box(SC, 2), box(SS, 1)},
    /* 39 op_under_over_box */ {sym(SY, 4), box(SC, 3), box(SC, 2), box(SS, 1)},
    /* 40 longarrow_under_over */ {box(SC, 2), sym(SS, 3), box(SC, 1)},
    /* 41 longarrow_under */ {sym(SS, 2), box(SC, 1)},
    /* 42 longarrow_over */ {sym(SS, 2), box(SC, 1)},
    /* 43 underarrow */ {sym(SS, 2), box(SS, 1)},
    /* 44 overarrow */ {sym(SS, 2), box(SS, 1)},
    /* 45 under */ {box(SS, 1), sym(SS, 2)},
    /* 46 over */ {box(SS, 1), sym(SS, 2)},
    /* 47 matrix */ {Step{Op::Matrix, SS, 0}},
    /* 48 temp_left_accent */ {box(SS, 1), sym(SS, 2)},
    /* 49 temp_upper_accent */ {box(SS, 1), sym(SS, 2)},
    /* 50 temp_right_accent */ {box(SS, 1), sym(SS, 2)},
    /* 51 multibox */ {box(SS, 1)},
    /* 52 buildrel */ {box(SS, 1), box(SS, 2)},
    /* 53 temp_wide */ {box(SS, 1), sym(SS, 2)},
    /* 54 rdivision */ {box(SS, 1)},
    /* 55 rdivision_quotient */ {box(SS, 1), box(SS, 2)},
    /* 56 negate */ {box(SS, 1), set(SS, 2)},
    /* 57 temp_box */ {box(SS, 1), set(SS, 2)},
    /* 58 temp_box */ {box(SS, 1), set(SS, 2)},
    /* 59 temp_box */ {box(SS, 1), set(SS, 2)},
    /* 60 angle_division */ {box(SS, 1), set(SS, 2)},
};
static_assert(std::size(kDefaults) == 61);

class Defaults {
 public:
  explicit Defaults(TexParser& p) : m_doc(&p.document()) {}

  void run(Rule rule, EQSIZE size, CEq* node) {
    m_tasks.push_back({rule, size, node});
    while (!m_tasks.empty()) {
      const Task t = m_tasks.back();
      m_tasks.pop_back();
      if (t.node == nullptr || texnode::has(t.node, kTexMarkSize)) continue;
      switch (t.rule) {
        case Rule::Default: by_type(t.size, t.node, true); break;
        case Rule::Box: box_rule(t.size, t.node); break;
        case Rule::AlignBox:
          t.node->m_size = t.size;
          for (CEq* c = t.node->m_child; c != nullptr; c = c->m_next) m_tasks.push_back({Rule::Box, t.size, c});
          break;
        case Rule::Table: table(t.size, t.node); break;
      }
    }
  }

 private:
  static void accents(EQSIZE s, CEq* character) {
    for (CEq* a = character->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) a->m_size = s;
  }

  // What a node (already of size s) passes on by its type.
  void by_type(EQSIZE s, CEq* n, bool top) {
    n->m_size = s;
    switch (n->m_type) {
      case EQTYPE_BOX: if (top) box_rule(s, n); else m_tasks.push_back({Rule::Box, s, n}); break;
      case EQTYPE_MULTIBOX: if (top) m_tasks.push_back({Rule::AlignBox, s, n}); break;
      case EQTYPE_TEMPLATE: m_tasks.push_back({Rule::Table, s, n}); break;
      case EQTYPE_CHAR: accents(s, n); break;
      case EQTYPE_VPHANTOM:
      case EQTYPE_HPHANTOM:
        if (n->m_phantom_box != nullptr && !texnode::has(n->m_phantom_box, kTexMarkSize)) {
          n->m_phantom_box->m_size = s;
          m_tasks.push_back({Rule::Box, s, n->m_phantom_box});
        }
        break;
      default: break;
    }
  }

  void box_rule(EQSIZE s, CEq* n) {
    n->m_size = s;
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next)
      if (!texnode::has(c, kTexMarkSize)) by_type(s, c, false);
  }

  void table(EQSIZE s, CEq* t) {
    if (t->m_subtype < 0 || t->m_subtype >= SInt32(std::size(kDefaults))) return;
    const EQSIZE sizes[] = {s, eq_size_script_plug_in(m_doc, s), eq_size_symbol_plug_in(m_doc, s)};
    for (const Step& step : kDefaults[t->m_subtype]) {
      if (step.op == Op::End) break;
      const EQSIZE x = sizes[UInt8(step.size)];
      CEq* c = child(t, step.child);
      switch (step.op) {
        case Op::MarkSelf: t->m_visited = 1; break;
        case Op::Mark: if (c) c->m_visited = 1; break;
        case Op::Sym: if (c && !texnode::has(c, kTexMarkSize)) c->m_size = x; break;
        case Op::Set: if (c) c->m_size = x; break;
        case Op::Box: m_tasks.push_back({Rule::Box, x, c}); break;
        case Op::IntSign:
          if (c && !texnode::has(c, kTexMarkSize)) c->m_size = c->m_type == EQTYPE_VARIABLE ? s : sizes[2];
          break;
        case Op::Matrix:
          for (CEq* column = t->m_child; column != nullptr; column = column->m_next) {
            if (!texnode::has(column, kTexMarkSize)) column->m_size = t->m_size;
            for (CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next)
              m_tasks.push_back({Rule::Box, s, cell});
          }
          break;
        case Op::End: break;
      }
    }
  }

  void* m_doc;
  std::vector<Task> m_tasks;
};

}  // namespace

void yy_set_math_type(CEq* node) {
  walk(node, [](CEq* n) {
    n->m_flags |= kTexMarkMathType;
    return true;
  });
}

void yy_set_default(TexParser& p, EQSIZE size, CEq* node) { Defaults(p).run(Rule::Default, size, node); }

void yy_set_box_style(TexParser& p, CEq* node, EQSIZE size) {
  Defaults defaults(p);
  walk(node, [&](CEq* n) {
    if (texnode::has(n, kTexMarkSize)) return false;
    bool below = false;
    if (texnode::has(n, kTexMarkMathType)) {
      defaults.run(Rule::Default, size, n);
    } else {
      n->m_size = size;
      below = true;
    }
    n->m_flags |= kTexMarkSize;
    return below;
  });
}

void yy_set_math_style(CEq* node, SInt32 style) {
  walk(node, [style](CEq* n) {
    if (texnode::has(n, kTexMarkMathType | kTexMarkStyle)) return false;
    n->m_style = EQSTYLE(style);
    n->m_char_info.m_face = 0;
    n->m_flags |= kTexMarkStyle;
    return true;
  });
}

void yy_set_char_style(CEq* node, UInt16 value) {
  walk(node, [value](CEq* n) {
    if (texnode::has(n, kTexMarkMathType | kTexMarkClass)) return false;
    n->m_part = value;
    n->m_flags |= kTexMarkClass;
    return true;
  });
}

void yy_split_style_words(CEq* root) {
  constexpr SInt32 kNoFunctionRow = 0xFF;
  walk(root, [](CEq* n) {
    if (n->m_type == EQTYPE_CHAR && n->m_style > 0xFF) {
      const SInt32 row = (n->m_style >> 8) & 0xFF;
      n->SetFunctionIndex(row == kNoFunctionRow ? -1 : row);
      n->m_style = EQSTYLE(n->m_style & 0xFF);
    }
    return true;
  });
}

void yy_fix_math_style(TexParser& p, CEq* box) {
  if (!is_box(box)) return;
  for (CEq* n = box->m_child; n != nullptr;) {
    long position = 0, length = 0;
    if ((n->m_style & 0xFF) == EQSTYLE_VARIABLE && eq_is_function_plug_in(&p.document(), n, &position, &length) &&
        length > 0) {
      for (long i = 0; i < length && n != nullptr; ++i, n = n->m_next) n->m_flags |= kTexMarkStyle;
      continue;
    }
    n = n->m_next;
  }
}
