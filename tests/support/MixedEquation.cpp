#include "tests/support/MixedEquation.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "model/EqBuilders.h"
#include "model/EqSymbolTable.h"
#include "model/EqTree.h"
#include "tests/support/TestTrees.h"

namespace eqtest {

namespace {

CEq* Last(CEq* first) {
  while (first != nullptr && first->m_next != nullptr) first = first->m_next;
  return first;
}

CEq* Nth(CEq* first, int n) {
  for (int i = 0; i < n && first != nullptr && first->m_next != nullptr; ++i) first = first->m_next;
  return first;
}

void Put(CEq* parent, CEq* n) {
  if (parent->m_child == nullptr)
    eq_set_leaf(parent, n);
  else
    eq_set_insert_next(Last(parent->m_child), n);
}

CEq* Letter(int i) {
  static const char kText[] = "x+2y=(a-b)c";
  return eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned char>(kText[i % (sizeof kText - 1)]));
}

UInt16 SymbolNamed(const char* name) {
  for (UInt32 i = 0; i < kEqSymbolCount; ++i)
    if (std::strcmp(CEqn::m_EqSymbolTbl[i].name, name) == 0) return UInt16(i);
  return 0;
}

// A template of a kind no builder makes, as the readers make it.
CEq* ByHand(EQTEMP kind, std::initializer_list<CEq*> children) {
  CEq* t = eq_create_node(kind, false);
  for (CEq* c : children) Put(t, c);
  return t;
}

CEq* Slot() { return eq_create_node(EQBOX_FULL); }

CEq* WideHat() {
  CEq* hat = eq_create_node();
  hat->m_type = EQTYPE_WIDE_SYMBOL;
  hat->m_value = SymbolNamed("\\widehat");
  return hat;
}

}  // namespace

CEq* MakeTemplateOfKind(SInt32 kind) {
  switch (EQTEMP(kind)) {
    case EQTEMP_LEFT_RIGHT: return eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN);
    case EQTEMP_LEFT: return eq_make_left(EQVARIABLE_LBRACE);
    case EQTEMP_RIGHT: return eq_make_right(EQVARIABLE_LINE);
    case EQTEMP_UPPER_HORIZONTAL: return eq_make_upper_horizontal(EQVARIABLE_OVERBRACE, SymbolNamed("\\overbrace"));
    case EQTEMP_LOWER_HORIZONTAL:
      return eq_make_lower_horizontal(EQVARIABLE_UNDERBRACE, SymbolNamed("\\underbrace"));
    case EQTEMP_MID: return eq_make_mid(EQVARIABLE_LINE);
    case EQTEMP_VERTICAL_FRACTION: return eq_make_vertical_fraction(EQVARIABLE_LINE2);
    case EQTEMP_SCRIPT_VERTICAL_FRACTION: return eq_make_script_vertical_fraction();
    case EQTEMP_DIAGONAL_FRACTION: return eq_make_diagonal_fraction();
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION: return eq_make_script_diagonal_fraction();
    case EQTEMP_SLASH_FRACTION: return eq_make_slash_fraction();
    case EQTEMP_SQRT: return eq_make_sqrt();
    case EQTEMP_ROOT_OF: return eq_make_root_of();
    case EQTEMP_DIVISION: return eq_make_division();
    case EQTEMP_DIVISION_QUOTIENT: return eq_make_division_quotient();
    case EQTEMP_SUBSCRIPT_SUPERSCRIPT: return eq_make_subscript_superscript();
    case EQTEMP_SUBSCRIPT: return eq_make_subscript();
    case EQTEMP_SUPERSCRIPT: return eq_make_superscript();
    case EQTEMP_LSUBSCRIPT_LSUPERSCRIPT: return eq_make_lsubscript_lsuperscript();
    case EQTEMP_LSUBSCRIPT: return eq_make_lsubscript();
    case EQTEMP_LSUPERSCRIPT: return eq_make_lsuperscript();
    case EQTEMP_UNDER_OVER_SCRIPT: return eq_make_under_over_script();
    case EQTEMP_UNDER_SCRIPT: return eq_make_under_script();
    case EQTEMP_OVER_SCRIPT: return eq_make_over_script();
    case EQTEMP_OP_SUB_SUPER: return eq_make_op_sub_super();
    case EQTEMP_OP_SUB: return eq_make_op_sub();
    case EQTEMP_OP_SUPER: return eq_make_op_super();
    case EQTEMP_OP_UNDER_OVER: return eq_make_op_under_over();
    case EQTEMP_OP_UNDER: return eq_make_op_under();
    case EQTEMP_OP_OVER: return eq_make_op_over();
    case EQTEMP_INT_BOX: return eq_make_int_box(0, EQINTEGRAL_PLAIN, 1);
    case EQTEMP_INT_SUB_BOX: return eq_make_int_sub_box(0, EQINTEGRAL_CONTOUR, 1);
    case EQTEMP_INT_SUB_SUPER_BOX: return eq_make_int_sub_super_box(1, EQINTEGRAL_PLAIN, 1);
    case EQTEMP_INT_UNDER_BOX: return eq_make_int_under_box(0, EQINTEGRAL_PLAIN, 2);
    case EQTEMP_INT_UNDER_OVER_BOX: return eq_make_int_under_over_box(0, EQINTEGRAL_PLAIN, 1);
    case EQTEMP_OP_BOX: return eq_make_op_box(kSymbolSum, 1);
    case EQTEMP_OP_SUB_BOX: return eq_make_op_sub_box(kSymbolSum, 1);
    case EQTEMP_OP_SUB_SUPER_BOX: return eq_make_op_sub_super_box(kSymbolSum, 1);
    case EQTEMP_OP_UNDER_BOX: return eq_make_op_under_box(kSymbolSum, 1);
    case EQTEMP_OP_UNDER_OVER_BOX: return eq_make_op_under_over_box(kSymbolSum, 1);
    case EQTEMP_LONGARROW_UNDER_OVER: return eq_make_longarrow_under_over_box(EQVARIABLE_RIGHTARROW);
    case EQTEMP_LONGARROW_UNDER: return eq_make_longarrow_under_box(EQVARIABLE_LEFTARROW);
    case EQTEMP_LONGARROW_OVER: return eq_make_longarrow_over_box(EQVARIABLE_LEFTRIGHTARROW);
    case EQTEMP_UNDERARROW: return eq_make_underarrow(EQVARIABLE_LEFTARROW);
    case EQTEMP_OVERARROW: return eq_make_overarrow(EQVARIABLE_RIGHTARROW);
    case EQTEMP_UNDER: return eq_make_under(EQVARIABLE_LINE2, 0);
    case EQTEMP_OVER: return eq_make_over(EQVARIABLE_LINE2, 0);
    case EQTEMP_MATRIX: return eq_make_matrix(2, 2, EQALIGN_H_CENTER, EQALIGN_V_BASELINE);
    case EQTEMP_LEFT_ACCENT: return eq_make_temp_left_accent(ACCENT_DEGREE);
    case EQTEMP_UPPER_ACCENT: return eq_make_temp_upper_accent(ACCENT_HAT);
    case EQTEMP_RIGHT_ACCENT: return eq_make_temp_right_accent(ACCENT_PRIME);
    case EQTEMP_EQUATION: return ByHand(EQTEMP_EQUATION, {Slot()});
    case EQTEMP_BUILDREL: return eq_make_buildrel();
    case EQTEMP_WIDE: return ByHand(EQTEMP_WIDE, {Slot(), WideHat()});
    case EQTEMP_RDIVISION: return ByHand(EQTEMP_RDIVISION, {Slot(), eq_create_node(EQVARIABLE_RDIVISION, 0)});
    case EQTEMP_RDIVISION_QUOTIENT:
      return ByHand(EQTEMP_RDIVISION_QUOTIENT, {Slot(), Slot(), eq_create_node(EQVARIABLE_RDIVISION, 0)});
    case EQTEMP_NEGATE: return eq_make_negate(EQVARIABLE_SLASH);
    case EQTEMP_TEMP_BOX: return eq_make_box(BOX_STYLE_ALL);
    case EQTEMP_TEMP_SLOT_FULL: return eq_make_slot_full();
    case EQTEMP_TEMP_SLOT_SYMBOL: return eq_make_slot_symbol();
    case EQTEMP_ANGLE_DIVISION:
      return ByHand(EQTEMP_ANGLE_DIVISION, {Slot(), eq_create_node(EQVARIABLE_ANGLE_DIVISION_VARIABLE_HEIGHT, 0)});
    case EQTEMP_RSQRT: return eq_make_rsqrt();
    case EQTEMP_RROOT_OF: return eq_make_rroot_of();
    case EQTEMP_CENTERARROW: return ByHand(EQTEMP_CENTERARROW, {Slot(), eq_create_node(EQVARIABLE_RIGHTARROW, 0)});
  }
  return nullptr;
}

namespace {

// The next kind of the mix after a kind, round the kind numbers.
SInt32 NextKind(SInt32 kind) { return (kind + 1) % kTemplateKindCount; }

// A multi-line box of two lines of two characters, aligned at "=".
CEq* TwoLines(int depth) {
  CEq* lines = eq_create_node(EQALIGN_H_EQUAL, EQALIGN_V_BASELINE);
  for (int line = 0; line < 2; ++line) {
    CEq* row = eq_create_node(EQBOX_FULL);
    Put(row, Letter(line + depth));
    Put(row, Letter(line + depth + 1));
    Put(lines, row);
  }
  return lines;
}

// A template of the kind with every slot filled; the first slot also holds
// the chain's next template, depth - 1 deep. kind moves on past the last
// kind used.
CEq* Chain(SInt32& kind, int depth) {
  CEq* t = MakeTemplateOfKind(kind);
  kind = NextKind(kind);
  bool first = true;
  for (CEq* slot = t->m_child; slot != nullptr; slot = slot->m_next) {
    if (slot->m_type != EQTYPE_BOX) continue;
    for (int i = 0; i < kMixCharsPerSlot; ++i) Put(slot, Letter(i + depth));
    if (first && depth > 1) Put(slot, Chain(kind, depth - 1));
    if (!first) Put(slot, TwoLines(depth));
    first = false;
  }
  return t;
}

}  // namespace

CEq* MakeMixedEquation(CEqn& doc, long nodes) {
  CEq* root = eq_create_node(EQBOX_FULL);
  SInt32 kind = NextKind(-1);
  for (long count = 1; count < nodes;) {
    CEq* chain = Chain(kind, kMixChainDepth);
    doc.set_default(EQSIZE_FULL, chain);
    count += CountNodes(chain);
    Put(root, chain);
  }
  return root;
}

TypingPlace DeepInsideTheMiddleChain(CEq* root) {
  int chains = 0;
  for (CEq* c = root->m_child; c != nullptr; c = c->m_next) ++chains;
  CEq* t = Nth(root->m_child, chains / 2);
  CEq* slot = nullptr;
  for (int depth = 0; depth < kMixChainDepth; ++depth) {
    slot = t->m_child;
    while (slot->m_type != EQTYPE_BOX) slot = slot->m_next;
    t = Last(slot->m_child);
  }
  return {slot, Nth(slot->m_child, kMixCharsPerSlot / 2)};
}

}  // namespace eqtest
