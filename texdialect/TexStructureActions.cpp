// The actions of the grammar's structural rules: large operators and the
// templates that hold them with their limits, scripts, named operators,
// divisions, math classes, \mathop, long arrows with scripts, braces and
// wide accents; infix operators, fractions, binomials, roots, fences, cases,
// over and under marks, \buildrel, phantoms and matrices.
//
// Templates come from the model's builders (their slot boxes and fixed
// symbols); an action then moves its arguments into the slots. Every node
// is made before anything of the right-hand side is linked, so an action
// that fails leaves the right-hand side whole for the driver to free.
#include <initializer_list>

#include "model/CEqn.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "texdialect/TexBuilders.h"
#include "texdialect/TexNodeQueries.h"
#include "texdialect/TexReader.h"

namespace {

constexpr UInt32 kTexMarkInfix = kTexMarkTakesBefore | kTexMarkTakesAfter;
constexpr SInt32 kTokenLimits = 305;

// The marks a group's box carries over into the slot that takes its place.
constexpr UInt32 kTexMarksOfABox = kTexMarkMathType | kTexMarkSize | kTexMarkStyle | kTexMarkClass;

CEq* nth_child(CEq* node, int i) {
  CEq* c = node != nullptr ? node->m_child : nullptr;
  for (; i > 0 && c != nullptr; --i) c = c->m_next;
  return c;
}

int child_count(const CEq* node) {
  int n = 0;
  for (const CEq* c = node->m_child; c != nullptr; c = c->m_next) ++n;
  return n;
}

// Puts the detached node where child i of parent stands (the template's
// child array too) and frees the child it replaces with all it holds.
void replace_child(CEq* parent, int i, CEq* node) {
  CEq* old = nth_child(parent, i);
  if (old == nullptr || node == nullptr) return;
  node->m_prev = old->m_prev;
  node->m_next = old->m_next;
  node->m_parent = parent;
  if (old->m_prev != nullptr) old->m_prev->m_next = node;
  else parent->m_child = node;
  if (old->m_next != nullptr) old->m_next->m_prev = node;
  if (UInt32(i) < parent->m_array.GetCount()) *parent->m_array.Element(UInt32(i)) = node;
  old->m_prev = old->m_next = old->m_parent = nullptr;
  TexParser::dispose_tree(old);
}

// box(x) in slot i of t: a multibox alone takes the slot's place; a box
// alone hands its children (and the marks a styled group gave it) to the
// slot's box and is freed; anything else (a list given by any member, such
// as a root's unbound index row) fills the slot. Null leaves the slot empty.
void put_slot(CEq* t, int i, CEq* x) {
  CEq* slot = nth_child(t, i);
  if (x == nullptr || slot == nullptr) return;
  const bool alone = x->m_prev == nullptr && x->m_next == nullptr;
  if (alone && x->m_type == EQTYPE_MULTIBOX) {
    replace_child(t, i, x);
    return;
  }
  if (alone && x->m_type == EQTYPE_BOX) {
    slot->m_flags |= x->m_flags & kTexMarksOfABox;
    if (x->m_flags & kTexMarkSize) slot->m_size = x->m_size;
    x = eq_delete(x);
    if (x == nullptr) return;
  }
  eq_set_leaf(slot, x);
}

bool is_empty_box(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_BOX && n->m_child == nullptr; }

// A template without a builder: kind with the given children, in order.
CEq* hand_template(TexParser& p, EQTEMP kind, std::initializer_list<CEq*> children) {
  CEq* t = p.made(eq_create_node_template(kind));
  bool complete = t != nullptr;
  for (CEq* c : children) complete = complete && c != nullptr;
  if (!complete) {
    TexParser::dispose_tree(t);
    for (CEq* c : children) TexParser::dispose_tree(c);
    return nullptr;
  }
  CEq* last = nullptr;
  for (CEq* c : children) {
    if (last == nullptr) eq_set_leaf(t, c);
    else eq_set_append(last, c);
    last = c;
  }
  return t;
}

CEq* new_box(TexParser& p) { return p.made(eq_create_node_box(EQBOX_FULL)); }

// A multibox of two empty rows, centred, on the baseline: the two operands
// of \atop and of the brace-like infix operators.
CEq* stacking_node(TexParser& p) {
  CEq* stack = p.made(eq_create_node_align_box(EQALIGN_H(1), EQALIGN_V(0)));
  CEq* upper = new_box(p);
  CEq* lower = new_box(p);
  if (stack == nullptr || upper == nullptr || lower == nullptr) {
    for (CEq* n : {stack, upper, lower}) TexParser::dispose_tree(n);
    return nullptr;
  }
  eq_set_leaf(stack, upper);
  eq_set_append(upper, lower);
  return stack;
}

bool is_integral(const CEq* op) {
  return op->m_type == EQTYPE_INTEGRAL ||
         (op->m_type == EQTYPE_VARIABLE && (op->m_subtype == EQVARIABLE_INTEGRAL || op->m_subtype == EQVARIABLE_OINTEGRAL));
}

// The functions whose names take limits (lim_{n} puts n below).
bool takes_limits(std::string_view name) {
  static constexpr std::string_view kNames[] = {"Pr",     "det",     "gcd",       "glb",       "inf",       "injlim",
                                                "lim",    "liminf",  "limsup",    "max",       "min",       "projlim",
                                                "sup",    "varinjlim", "varliminf", "varlimsup", "varprojlim"};
  for (std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

// Whether node is a letter of a function name that takes limits.
bool is_limits_function_letter(const CEq* node) {
  if (node == nullptr || node->m_type != EQTYPE_CHAR || (node->m_style & 0xFF) != EQSTYLE_FUNCTION) return false;
  const UInt32 row = UInt32(node->m_style) >> 8;
  if (row >= CEqn::m_EqFunctionMgr.GetCount()) return false;
  return takes_limits((*CEqn::m_EqFunctionMgr.Element(row))->view());
}

}  // namespace

// ---- Shared pieces ----

short TexParser::large_operator(CEq* node) {
  if (made(node) == nullptr) return -1;
  yy_set_font(node);
  *C1_yyval = TexValue::Node(node);
  return 1;
}

short TexParser::symbol_operator(UInt16 row) {
  CEq* op = eq_create_node();
  if (op != nullptr) {
    op->m_type = EQTYPE_LARGEOP;
    op->m_subtype = row;
    op->m_value = 1;
    op->m_size = EQSIZE_SYMBOL;
    op->SetParamLong(0, 1);
  }
  return large_operator(op);
}

// t, complete, as the value: it takes the environment's font.
short TexParser::template_value(CEq* t) {
  yy_set_font(t);
  *C1_yyval = TexValue::Node(t);
  return 1;
}

// A template made by builder whose slots in order take the given values
// (null: the slot stays empty); the value.
short TexParser::filled(CEq* t, std::initializer_list<CEq*> slots) {
  if (made(t) == nullptr) return -1;
  int i = 0;
  for (CEq* x : slots) put_slot(t, i++, x);
  return template_value(t);
}

// ---- Large operators (rules 86 to 109, and the larger integrals added
// after the first rules) ----

namespace {
// Rules 86 and 93-103: the symbol rows of \sum, \prod, \coprod, \bigcap,
// \bigcup, \bigsqcup, \bigvee, \bigwedge, \bigodot, \bigotimes, \bigoplus,
// \biguplus.
constexpr UInt16 kOperatorRows[] = {609, 515, 171, 96, 98, 103, 108, 109, 100, 102, 101, 107};
}  // namespace

short TexParser::parser_action_86() { return symbol_operator(kOperatorRows[0]); }
short TexParser::parser_action_87() {
  const SInt32 count = rhs(1, 1).as_number();
  return large_operator(eq_create_node_integral(EQINTEGRAL_PLAIN, count > 0 ? count : 1));
}
short TexParser::parser_action_88() { return large_operator(eq_create_node_integral(EQINTEGRAL_PLAIN, 2)); }
short TexParser::parser_action_89() { return large_operator(eq_create_node_integral(EQINTEGRAL_PLAIN, 3)); }
// The contour integrals the writer writes for integral nodes with a ring.
short TexParser::parser_action_90() { return large_operator(eq_create_node_integral(EQINTEGRAL_CONTOUR, 1)); }
short TexParser::parser_action_91() { return large_operator(eq_create_node_integral(EQINTEGRAL_CONTOUR, 2)); }
short TexParser::parser_action_92() { return large_operator(eq_create_node_integral(EQINTEGRAL_CONTOUR, 3)); }

#define TEX_OPERATOR_ACTION(r) \
  short TexParser::parser_action_##r() { return symbol_operator(kOperatorRows[r - 92]); }
TEX_OPERATOR_ACTION(93)
TEX_OPERATOR_ACTION(94)
TEX_OPERATOR_ACTION(95)
TEX_OPERATOR_ACTION(96)
TEX_OPERATOR_ACTION(97)
TEX_OPERATOR_ACTION(98)
TEX_OPERATOR_ACTION(99)
TEX_OPERATOR_ACTION(100)
TEX_OPERATOR_ACTION(101)
TEX_OPERATOR_ACTION(102)
TEX_OPERATOR_ACTION(103)
#undef TEX_OPERATOR_ACTION

#define TEX_STRETCHY_INTEGRAL_ACTION(r, kind, count) \
  short TexParser::parser_action_##r() { return large_operator(eq_create_node_variable(kind, count)); }
TEX_STRETCHY_INTEGRAL_ACTION(104, EQVARIABLE_INTEGRAL, 1)
TEX_STRETCHY_INTEGRAL_ACTION(105, EQVARIABLE_INTEGRAL, 2)
TEX_STRETCHY_INTEGRAL_ACTION(106, EQVARIABLE_INTEGRAL, 3)
TEX_STRETCHY_INTEGRAL_ACTION(107, EQVARIABLE_OINTEGRAL, 1)
TEX_STRETCHY_INTEGRAL_ACTION(108, EQVARIABLE_OINTEGRAL, 2)
TEX_STRETCHY_INTEGRAL_ACTION(109, EQVARIABLE_OINTEGRAL, 3)
TEX_STRETCHY_INTEGRAL_ACTION(306, EQVARIABLE_INTEGRAL, 4)
TEX_STRETCHY_INTEGRAL_ACTION(307, EQVARIABLE_INTEGRAL, 5)
TEX_STRETCHY_INTEGRAL_ACTION(308, EQVARIABLE_OINTEGRAL, 4)
TEX_STRETCHY_INTEGRAL_ACTION(309, EQVARIABLE_OINTEGRAL, 5)
#undef TEX_STRETCHY_INTEGRAL_ACTION

// ---- Operators with limits (rules 201 to 207) ----

namespace {
// Where a rule's pieces stand on its right-hand side (0: absent).
struct Limited {
  int length, sub, sup;
  bool switched;
};
constexpr Limited kLimited[] = {
    {1, 0, 0, false}, {3, 3, 0, false}, {5, 3, 5, false}, {5, 5, 3, false},
    {4, 4, 0, true},  {6, 4, 6, true},  {6, 6, 4, true},
};

// The template of an operator: the integral kinds 30-34 or the operator
// kinds 35-39 by which scripts it has and whether they go below and above.
CEq* operator_template(bool integral, bool sub, bool sup, bool limits) {
  if (integral) {
    if (!sub) return eq_make_int_box(0, EQINTEGRAL_PLAIN, 1);
    if (!sup) return limits ? eq_make_int_under_box(0, EQINTEGRAL_PLAIN, 1) : eq_make_int_sub_box(0, EQINTEGRAL_PLAIN, 1);
    return limits ? eq_make_int_under_over_box(0, EQINTEGRAL_PLAIN, 1) : eq_make_int_sub_super_box(0, EQINTEGRAL_PLAIN, 1);
  }
  if (!sub) return eq_make_op_box(1, 1);
  if (!sup) return limits ? eq_make_op_under_box(1, 1) : eq_make_op_sub_box(1, 1);
  return limits ? eq_make_op_under_over_box(1, 1) : eq_make_op_sub_super_box(1, 1);
}
}  // namespace

// The body comes first (the row's binding fills it with what follows the
// operator), the limits next, the operator itself last.
short TexParser::limited_operator(int rule) {
  const Limited& r = kLimited[rule - 201];
  CEq* op = rhs(1, r.length).as_node();
  if (op == nullptr) return -1;
  const bool limits = r.switched && rhs(2, r.length).as_number() == kTokenLimits;
  CEq* t = made(operator_template(is_integral(op), r.sub != 0, r.sup != 0, limits));
  if (t == nullptr) return -1;
  if (r.sub) put_slot(t, 1, rhs(r.sub, r.length).as_node());
  if (r.sup) put_slot(t, 2, rhs(r.sup, r.length).as_node());
  replace_child(t, child_count(t) - 1, op);
  t->m_flags |= kTexMarkOperand;
  return template_value(t);
}

short TexParser::parser_action_201() { return limited_operator(201); }
short TexParser::parser_action_202() { return limited_operator(202); }
short TexParser::parser_action_203() { return limited_operator(203); }
short TexParser::parser_action_204() { return limited_operator(204); }
short TexParser::parser_action_205() { return limited_operator(205); }
short TexParser::parser_action_206() { return limited_operator(206); }
short TexParser::parser_action_207() { return limited_operator(207); }

// ---- Scripts (rules 211 to 234) ----

namespace {
CEq* script_template(bool left, bool sub, bool sup) {
  if (sub && sup) return left ? eq_make_lsubscript_lsuperscript() : eq_make_subscript_superscript();
  if (sub) return left ? eq_make_lsubscript() : eq_make_subscript();
  return left ? eq_make_lsuperscript() : eq_make_superscript();
}

CEq* limits_template(bool sub, bool sup) {
  if (sub && sup) return eq_make_under_over_script();
  return sub ? eq_make_under_script() : eq_make_over_script();
}
}  // namespace

// Scripts standing at the start of a group: the template alone.
short TexParser::bare_script(int length, int sub, int sup) {
  CEq* t = made(script_template(false, sub != 0, sup != 0));
  if (t == nullptr) return -1;
  int slot = 0;
  if (sub) put_slot(t, slot++, rhs(sub, length).as_node());
  if (sup) put_slot(t, slot, rhs(sup, length).as_node());
  return template_value(t);
}

short TexParser::parser_action_211() { return bare_script(4, 2, 4); }
short TexParser::parser_action_212() { return bare_script(4, 4, 2); }
short TexParser::parser_action_213() { return bare_script(2, 2, 0); }
short TexParser::parser_action_214() { return bare_script(2, 0, 2); }
short TexParser::parser_action_215() { return bare_script(5, 3, 5); }
short TexParser::parser_action_216() { return bare_script(5, 5, 3); }
short TexParser::parser_action_217() { return bare_script(3, 3, 0); }
short TexParser::parser_action_218() { return bare_script(3, 0, 3); }

// Scripts on a base. With limits, an under/over template holds the base;
// else a script template follows the base (it precedes what comes next when
// the base is an empty box: left scripts).
short TexParser::script_on_base(int length, int base, int sub, int sup, bool limits) {
  CEq* b = rhs(base, length).as_node();
  CEq* s = sub ? rhs(sub, length).as_node() : nullptr;
  CEq* u = sup ? rhs(sup, length).as_node() : nullptr;
  if (limits) {
    CEq* t = made(limits_template(sub != 0, sup != 0));
    if (t == nullptr) return -1;
    put_slot(t, 0, b);
    if (sub) put_slot(t, 1, s);
    if (sup) put_slot(t, sub ? 2 : 1, u);
    return template_value(t);
  }
  const bool left = is_empty_box(b);
  CEq* t = made(script_template(left, sub != 0, sup != 0));
  if (t == nullptr) return -1;
  CEq* front = b;
  if (b != nullptr && b->m_type == EQTYPE_MULTIBOX) {
    front = yy_make_eqn(*this, b);
    if (front == nullptr) {
      dispose_tree(t);
      return -1;
    }
    yy_set_font(front);
  } else if (b != nullptr) {
    front = yy_make_eqn(*this, b);
  }
  if (sub) put_slot(t, 0, s);
  if (sup) put_slot(t, sub ? 1 : 0, u);
  yy_set_font(t);
  *C1_yyval = TexValue::Node(tex_splice(front, t));
  return 1;
}

// Rules 227-234: the base, an optional limits switch, then the scripts.
short TexParser::script_rule(int length, int sub, int sup, bool switched) {
  const bool limits = switched ? rhs(2, length).as_number() == kTokenLimits
                               : is_limits_function_letter(tex_last(rhs(1, length).as_node()));
  return script_on_base(length, 1, sub, sup, limits);
}

short TexParser::parser_action_227() { return script_rule(5, 5, 3, false); }
short TexParser::parser_action_228() { return script_rule(5, 3, 5, false); }
short TexParser::parser_action_229() { return script_rule(3, 3, 0, false); }
short TexParser::parser_action_230() { return script_rule(3, 0, 3, false); }
short TexParser::parser_action_231() { return script_rule(6, 4, 6, true); }
short TexParser::parser_action_232() { return script_rule(6, 6, 4, true); }
short TexParser::parser_action_233() { return script_rule(4, 4, 0, true); }
short TexParser::parser_action_234() { return script_rule(4, 0, 4, true); }

// Named operators: the group is the base; with limits only for
// \operatornamewithlimits.
short TexParser::parser_action_219() { return script_on_base(6, 2, 4, 6, false); }
short TexParser::parser_action_220() { return script_on_base(6, 2, 6, 4, false); }
short TexParser::parser_action_221() { return script_on_base(4, 2, 0, 4, false); }
short TexParser::parser_action_222() { return script_on_base(4, 2, 4, 0, false); }
short TexParser::parser_action_223() { return script_on_base(6, 2, 6, 4, true); }
short TexParser::parser_action_224() { return script_on_base(6, 2, 4, 6, true); }
short TexParser::parser_action_225() { return script_on_base(4, 2, 0, 4, true); }
short TexParser::parser_action_226() { return script_on_base(4, 2, 4, 0, true); }

// ---- Long division, math classes, \mathop (rules 235 to 255) ----

short TexParser::parser_action_235() { return filled(eq_make_division(), {rhs(2, 2).as_node()}); }
short TexParser::parser_action_236() {
  return filled(eq_make_division_quotient(), {rhs(2, 4).as_node(), rhs(4, 4).as_node()});
}
short TexParser::parser_action_237() {
  return filled(eq_make_division_quotient(), {rhs(2, 5).as_node(), rhs(5, 5).as_node()});
}

// The division the other way has no builder: the reader alone makes it.
short TexParser::rdivision(CEq* arg, CEq* sub) {
  const bool quotient = sub != nullptr;
  CEq* bar = made(eq_create_node_variable(EQVARIABLE_RDIVISION, 0));
  CEq* t = quotient ? hand_template(*this, EQTEMP_RDIVISION_QUOTIENT, {new_box(*this), new_box(*this), bar})
                    : hand_template(*this, EQTEMP_RDIVISION, {new_box(*this), bar});
  if (t == nullptr) return -1;
  put_slot(t, 0, arg);
  if (quotient) put_slot(t, 1, sub);
  return template_value(t);
}

short TexParser::parser_action_238() { return rdivision(rhs(2, 2).as_node(), nullptr); }
short TexParser::parser_action_239() { return rdivision(rhs(2, 4).as_node(), rhs(4, 4).as_node()); }
short TexParser::parser_action_240() { return rdivision(rhs(2, 5).as_node(), rhs(5, 5).as_node()); }

// A math class on the argument's box and everything in it; no font.
short TexParser::math_class(UInt16 value) {
  CEq* box = yy_make_box(*this, rhs(2, 2).as_node());
  if (box == nullptr) return -1;
  yy_set_char_style(box, value);
  *C1_yyval = TexValue::Node(box);
  return 1;
}

short TexParser::parser_action_241() { return math_class(0); }
short TexParser::parser_action_242() { return math_class(1); }
short TexParser::parser_action_243() { return math_class(3); }
short TexParser::parser_action_244() { return math_class(4); }
short TexParser::parser_action_245() { return math_class(5); }
short TexParser::parser_action_246() { return math_class(6); }
short TexParser::parser_action_247() { return math_class(7); }

namespace {
CEq* mathop_template(bool sub, bool sup, bool limits) {
  if (sub && sup) return limits ? eq_make_op_under_over() : eq_make_op_sub_super();
  if (sub) return limits ? eq_make_op_under() : eq_make_op_sub();
  return limits ? eq_make_op_over() : eq_make_op_super();
}
}  // namespace

// \mathop{\bigoplus}: the operator slot holds the operator's symbol, as the
// editor's operator templates do, not an operator template of its own with
// nothing to apply to.
void TexParser::take_operator_symbol(CEq* t) {
  CEq* slot = nth_child(t, 0);
  CEq* op = slot != nullptr ? slot->m_child : nullptr;
  if (op == nullptr || op->m_next != nullptr || op->m_type != EQTYPE_TEMPLATE || op->m_subtype != EQTEMP_OP_BOX)
    return;
  const CEq* sign = nth_child(op, child_count(op) - 1);
  if (!is_empty_box(nth_child(op, 0)) || sign == nullptr || sign->m_type != EQTYPE_LARGEOP) return;
  CEq* symbol = made(eq_create_node_char(EQCHAR_SYMBOL, UInt16(sign->m_subtype)));
  if (symbol == nullptr) return;
  symbol->m_char_info.m_name = op->m_char_info.m_name;
  symbol->m_char_info.m_size = op->m_char_info.m_size;
  symbol->m_char_info.m_face = op->m_char_info.m_face;
  symbol->m_flags |= op->m_flags & (kTexMarkFontName | kTexMarkFontSize | kTexMarkFace);
  replace_child(slot, 0, symbol);
}

short TexParser::mathop(int length, int sub, int sup, bool switched) {
  const bool limits = switched && rhs(3, length).as_number() == kTokenLimits;
  CEq* t = made(mathop_template(sub != 0, sup != 0, limits));
  if (t == nullptr) return -1;
  put_slot(t, 0, rhs(2, length).as_node());
  take_operator_symbol(t);
  if (sub) put_slot(t, 1, rhs(sub, length).as_node());
  if (sup) put_slot(t, sub ? 2 : 1, rhs(sup, length).as_node());
  return template_value(t);
}

short TexParser::parser_action_248() { return mathop(5, 0, 5, true); }
short TexParser::parser_action_249() { return mathop(5, 5, 0, true); }
short TexParser::parser_action_250() { return mathop(7, 5, 7, true); }
short TexParser::parser_action_251() { return mathop(7, 7, 5, true); }
short TexParser::parser_action_252() { return mathop(4, 0, 4, false); }
short TexParser::parser_action_253() { return mathop(4, 4, 0, false); }
short TexParser::parser_action_254() { return mathop(6, 4, 6, false); }
short TexParser::parser_action_255() { return mathop(6, 6, 4, false); }

// ---- Long arrows with scripts (rules 256 to 263); a switch is ignored ----

short TexParser::arrow_scripts(int length, int sub, int sup) {
  CEq* arrow = rhs(1, length).as_node();
  if (arrow == nullptr) return -1;
  const EQVARIABLE kind = EQVARIABLE(arrow->m_subtype);
  CEq* t = made(sub && sup ? eq_make_longarrow_under_over_box(kind)
                           : sub ? eq_make_longarrow_under_box(kind) : eq_make_longarrow_over_box(kind));
  if (t == nullptr) return -1;
  if (sub) put_slot(t, 0, rhs(sub, length).as_node());
  if (sup) put_slot(t, sub ? 1 : 0, rhs(sup, length).as_node());
  replace_child(t, child_count(t) - 1, arrow);
  return template_value(t);
}

short TexParser::parser_action_256() { return arrow_scripts(5, 5, 3); }
short TexParser::parser_action_257() { return arrow_scripts(5, 3, 5); }
short TexParser::parser_action_258() { return arrow_scripts(3, 0, 3); }
short TexParser::parser_action_259() { return arrow_scripts(3, 3, 0); }
short TexParser::parser_action_260() { return arrow_scripts(6, 6, 4); }
short TexParser::parser_action_261() { return arrow_scripts(6, 4, 6); }
short TexParser::parser_action_262() { return arrow_scripts(4, 0, 4); }
short TexParser::parser_action_263() { return arrow_scripts(4, 4, 0); }

// ---- Braces and wide accents (rules 264 to 268) ----

namespace {
constexpr int kOverbraceRow = 471, kUnderbraceRow = 646;
constexpr int kOverbracketRow = 476, kUnderbracketRow = 651, kOverparenRow = 480, kUnderparenRow = 655;
}  // namespace

short TexParser::parser_action_264() {
  return filled(eq_make_over(EQVARIABLE_OVERBRACE, kOverbraceRow), {rhs(2, 2).as_node()});
}
short TexParser::parser_action_265() {
  return filled(eq_make_upper_horizontal(EQVARIABLE_OVERBRACE, kOverbraceRow), {rhs(2, 4).as_node(), rhs(4, 4).as_node()});
}
short TexParser::parser_action_266() {
  return filled(eq_make_under(EQVARIABLE_UNDERBRACE, kUnderbraceRow), {rhs(2, 2).as_node()});
}
short TexParser::parser_action_267() {
  return filled(eq_make_lower_horizontal(EQVARIABLE_UNDERBRACE, kUnderbraceRow), {rhs(2, 4).as_node(), rhs(4, 4).as_node()});
}

// The labelled bracket and parenthesis (rules 313 to 316): the box, then
// the label.
short TexParser::labelled(CEq* t) { return filled(t, {rhs(2, 4).as_node(), rhs(4, 4).as_node()}); }
short TexParser::parser_action_313() {
  return labelled(eq_make_upper_horizontal(EQVARIABLE_OVERBRACKET, kOverbracketRow));
}
short TexParser::parser_action_314() {
  return labelled(eq_make_lower_horizontal(EQVARIABLE_UNDERBRACKET, kUnderbracketRow));
}
short TexParser::parser_action_315() {
  return labelled(eq_make_upper_horizontal(EQVARIABLE_OVERPAREN, kOverparenRow));
}
short TexParser::parser_action_316() {
  return labelled(eq_make_lower_horizontal(EQVARIABLE_UNDERPAREN, kUnderparenRow));
}

// The wide template has no builder: the wide symbol of rules 178-179 follows
// the box.
short TexParser::parser_action_268() {
  CEq* wide = rhs(1, 2).as_node();
  if (wide == nullptr) return -1;
  CEq* box = new_box(*this);
  CEq* t = box != nullptr ? made(eq_create_node_template(EQTEMP_WIDE)) : nullptr;
  if (t == nullptr) {
    dispose_tree(box);
    return -1;
  }
  eq_set_leaf(t, box);
  eq_set_append(box, wide);
  put_slot(t, 0, rhs(2, 2).as_node());
  return template_value(t);
}

// ---- Infix operators (rules 184 to 200) ----

// An infix template: empty slots that the row's binding fills from the
// items around it.
short TexParser::infix(CEq* t, SInt32 mode) {
  if (made(t) == nullptr) return -1;
  if (mode >= 0) t->SetTemplateAlign(mode);
  t->m_flags |= kTexMarkInfix;
  return template_value(t);
}

// \mid and \parallel are the writer's words for mode 0; \bmid and
// \bparallel for 1, \cmid and \cparallel for 2.
short TexParser::parser_action_184() { return infix(eq_make_mid(EQVARIABLE_LINE), 0); }
short TexParser::parser_action_185() { return infix(eq_make_mid(EQVARIABLE_VERTICAL_DOUBLE_LINE), 0); }
short TexParser::parser_action_186() { return infix(eq_make_mid(EQVARIABLE_LINE), 1); }
short TexParser::parser_action_187() { return infix(eq_make_mid(EQVARIABLE_VERTICAL_DOUBLE_LINE), 1); }
short TexParser::parser_action_188() { return infix(eq_make_mid(EQVARIABLE_LINE), 2); }
short TexParser::parser_action_189() { return infix(eq_make_mid(EQVARIABLE_VERTICAL_DOUBLE_LINE), 2); }
short TexParser::parser_action_190() { return infix(eq_make_slash_fraction(), -1); }
short TexParser::parser_action_191() { return infix(eq_make_diagonal_fraction(), -1); }
short TexParser::parser_action_192() { return infix(eq_make_script_diagonal_fraction(), -1); }
short TexParser::parser_action_193() { return infix(eq_make_vertical_fraction(EQVARIABLE_LINE2), -1); }
short TexParser::parser_action_194() { return infix(eq_make_vertical_fraction(EQVARIABLE_LINE2), -1); }
short TexParser::parser_action_195() { return infix(eq_make_script_vertical_fraction(), -1); }
// A rule of no thickness is the transparent bar; any other thickness is
// not kept.
short TexParser::parser_action_196() {
  const SInt32 bar = rhs(2, 2).as_number() == 0 ? texnode::kTransparentLine : EQVARIABLE_LINE2;
  return infix(eq_make_vertical_fraction(EQVARIABLE(bar)), -1);
}

// \atop: the two operands stacked without a bar or fence, in an equation
// template (a multibox stands in a row only so).
short TexParser::parser_action_197() {
  CEq* stack = stacking_node(*this);
  CEq* eqn = stack != nullptr ? made(eq_create_node_template(EQTEMP_EQUATION)) : nullptr;
  if (eqn == nullptr) {
    dispose_tree(stack);
    return -1;
  }
  eq_set_leaf(eqn, stack);
  yy_set_font(stack);
  return infix(eqn, -1);
}

// \brace, \choose, \brack: braces around the stacked operands; the fence's
// content is the stacking node itself.
short TexParser::brace_infix() {
  CEq* fence = made(eq_make_left_right(EQVARIABLE_LBRACE, EQVARIABLE_RBRACE));
  CEq* stack = fence != nullptr ? stacking_node(*this) : nullptr;
  if (stack == nullptr) {
    dispose_tree(fence);
    return -1;
  }
  yy_set_font(stack);
  replace_child(fence, 0, stack);
  fence->m_flags |= kTexMarkInfix;
  return template_value(fence);
}

short TexParser::parser_action_198() { return brace_infix(); }
short TexParser::parser_action_199() { return brace_infix(); }
short TexParser::parser_action_200() { return brace_infix(); }

// ---- Fractions with delimiters (rules 208 to 210) ----

short TexParser::parser_action_208() {
  CEq* d1 = rhs(3, 5).as_node();
  CEq* d2 = rhs(4, 5).as_node();
  CEq* fraction = made(eq_make_vertical_fraction(EQVARIABLE_LINE2));
  CEq* holder = fraction != nullptr ? new_box(*this) : nullptr;
  if (holder == nullptr || d1 == nullptr || d2 == nullptr) {
    dispose_tree(fraction);
    dispose_tree(holder);
    return -1;
  }
  CEq* fence = made(eq_make_left_right(EQVARIABLE(d1->m_subtype), EQVARIABLE(d2->m_subtype)));
  if (fence == nullptr) {
    dispose_tree(fraction);
    dispose_tree(holder);
    return -1;
  }
  put_slot(fraction, 0, rhs(5, 5).as_node());
  put_slot(fraction, 1, rhs(1, 5).as_node());
  yy_set_font(fraction);
  eq_set_leaf(holder, fraction);
  put_slot(fence, 0, holder);
  dispose_tree(d1);
  dispose_tree(d2);
  return template_value(fence);
}

// Parentheses around the numerator stacked over the denominator, in the
// fence of the two delimiters.
short TexParser::stacked_with_delimiters(int length) {
  CEq* d1 = rhs(3, length).as_node();
  CEq* d2 = rhs(4, length).as_node();
  CEq* parens = made(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN));
  CEq* stack = parens != nullptr ? stacking_node(*this) : nullptr;
  CEq* holder = stack != nullptr ? new_box(*this) : nullptr;
  CEq* fence = holder != nullptr && d1 != nullptr && d2 != nullptr
                   ? made(eq_make_left_right(EQVARIABLE(d1->m_subtype), EQVARIABLE(d2->m_subtype)))
                   : nullptr;
  if (fence == nullptr) {
    for (CEq* n : {parens, stack, holder}) dispose_tree(n);
    return -1;
  }
  put_slot(stack, 0, rhs(1, length).as_node());
  put_slot(stack, 1, rhs(length, length).as_node());
  yy_set_font(stack);
  replace_child(parens, 0, stack);
  yy_set_font(parens);
  eq_set_leaf(holder, parens);
  put_slot(fence, 0, holder);
  dispose_tree(d1);
  dispose_tree(d2);
  return template_value(fence);
}

short TexParser::parser_action_209() { return stacked_with_delimiters(5); }
short TexParser::parser_action_210() { return stacked_with_delimiters(6); }

// ---- Binomials, roots, fences, cases, fractions (rules 269 to 283) ----

short TexParser::binomial() {
  CEq* fence = made(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN));
  CEq* rel = fence != nullptr ? made(eq_make_buildrel()) : nullptr;
  if (rel == nullptr) {
    dispose_tree(fence);
    return -1;
  }
  // \binom{n}{k} is n over k: the build relation's upper box is slot 1.
  put_slot(rel, 1, rhs(2, 3).as_node());
  put_slot(rel, 0, rhs(3, 3).as_node());
  yy_set_font(rel);
  eq_set_leaf(nth_child(fence, 0), rel);
  return template_value(fence);
}

short TexParser::parser_action_269() { return binomial(); }
short TexParser::parser_action_270() { return binomial(); }
short TexParser::parser_action_271() { return binomial(); }

short TexParser::root(CEq* t, SInt32 mode, CEq* radicand, CEq* index) {
  if (made(t) == nullptr) return -1;
  t->SetTemplateAlign(mode);
  put_slot(t, 0, radicand);
  if (index != nullptr) put_slot(t, 1, index);
  return template_value(t);
}

short TexParser::parser_action_272() { return root(eq_make_sqrt(), 0, rhs(2, 2).as_node(), nullptr); }
short TexParser::parser_action_273() { return root(eq_make_root_of(), 0, rhs(4, 4).as_node(), rhs(2, 4).as_node()); }
short TexParser::parser_action_274() { return root(eq_make_sqrt(), 1, rhs(2, 2).as_node(), nullptr); }
short TexParser::parser_action_275() { return root(eq_make_root_of(), 1, rhs(4, 4).as_node(), rhs(2, 4).as_node()); }

namespace {
// \bleft...\bright gives mode 1, \cleft...\cright 2, any other pair the
// editor's mode for its first delimiter, as the other text readers give it.
SInt32 fence_mode(SInt32 left, SInt32 right, const CEq* firstDelimiter) {
  if (left == 259 && right == 260) return 1;
  if (left == 261 && right == 262) return 2;
  return texnode::left_right_mode(firstDelimiter != nullptr ? firstDelimiter->m_subtype : -1);
}
}  // namespace

// A fence of the delimiters given (null: that side has none).
short TexParser::fence(CEq* left, CEq* right) {
  const SInt32 mode = fence_mode(rhs(1, 5).as_number(), rhs(4, 5).as_number(), left != nullptr ? left : right);
  CEq* t = left != nullptr && right != nullptr
               ? eq_make_left_right(EQVARIABLE(left->m_subtype), EQVARIABLE(right->m_subtype))
           : left != nullptr ? eq_make_left(EQVARIABLE(left->m_subtype))
           : right != nullptr ? eq_make_right(EQVARIABLE(right->m_subtype))
                              : nullptr;
  if (made(t) == nullptr) return -1;
  t->SetTemplateAlign(mode);
  // The content is a row, as between LaTeX's \left and \right; bound
  // first, so that a failure leaves the parser the row as it now stands.
  rhs(3, 5) = TexValue::Node(yy_binding(rhs(3, 5).as_node()));
  CEq* content = yy_make_box(*this, rhs(3, 5).as_node());
  if (content == nullptr) {
    dispose_tree(t);
    return -1;
  }
  put_slot(t, 0, content);
  dispose_tree(left);
  dispose_tree(right);
  return template_value(t);
}

short TexParser::parser_action_276() { return fence(rhs(2, 5).as_node(), rhs(5, 5).as_node()); }
short TexParser::parser_action_277() {
  if (rhs(5, 5).as_node() == nullptr) return -1;
  return fence(nullptr, rhs(5, 5).as_node());
}
short TexParser::parser_action_278() {
  if (rhs(2, 5).as_node() == nullptr) return -1;
  return fence(rhs(2, 5).as_node(), nullptr);
}

short TexParser::parser_action_279() { return filled(eq_make_left(EQVARIABLE_LBRACE), {rhs(2, 2).as_node()}); }

// \frac{a}{b}: the denominator's box first.
short TexParser::parser_action_280() {
  return filled(eq_make_vertical_fraction(EQVARIABLE_LINE2), {rhs(3, 3).as_node(), rhs(2, 3).as_node()});
}
short TexParser::parser_action_281() { return parser_action_280(); }
short TexParser::parser_action_282() { return parser_action_280(); }
short TexParser::parser_action_283() {
  return filled(eq_make_script_vertical_fraction(), {rhs(3, 3).as_node(), rhs(2, 3).as_node()});
}

// ---- Over and under marks (rules 284 to 297) ----

// An arrow over or under its box: the arrow's value is 0, as the long
// arrows' (the builder gives it the kind).
short TexParser::arrow_mark(CEq* t) {
  if (t != nullptr) tex_last(t->m_child)->m_value = 0;
  return filled(t, {rhs(2, 2).as_node()});
}

short TexParser::parser_action_284() { return arrow_mark(eq_make_overarrow(EQVARIABLE_LEFTARROW)); }
short TexParser::parser_action_285() { return arrow_mark(eq_make_overarrow(EQVARIABLE_RIGHTARROW)); }
short TexParser::parser_action_286() { return arrow_mark(eq_make_overarrow(EQVARIABLE_LEFTRIGHTARROW)); }
short TexParser::parser_action_287() { return arrow_mark(eq_make_underarrow(EQVARIABLE_LEFTARROW)); }
short TexParser::parser_action_288() { return arrow_mark(eq_make_underarrow(EQVARIABLE_RIGHTARROW)); }
short TexParser::parser_action_289() { return arrow_mark(eq_make_underarrow(EQVARIABLE_LEFTRIGHTARROW)); }

#define TEX_MARK_ACTION(r, builder) \
  short TexParser::parser_action_##r() { return filled(builder, {rhs(2, 2).as_node()}); }
TEX_MARK_ACTION(290, eq_make_over(EQVARIABLE_LINE2, 0))
TEX_MARK_ACTION(291, eq_make_over(EQVARIABLE_HORIZONTAL_DOUBLE_LINE, 0))
TEX_MARK_ACTION(292, eq_make_under(EQVARIABLE_LINE2, 0))
TEX_MARK_ACTION(293, eq_make_under(EQVARIABLE_HORIZONTAL_DOUBLE_LINE, 0))
TEX_MARK_ACTION(294, eq_make_over(EQVARIABLE_OVERBRACKET, kOverbracketRow))
TEX_MARK_ACTION(295, eq_make_under(EQVARIABLE_UNDERBRACKET, kUnderbracketRow))
TEX_MARK_ACTION(296, eq_make_over(EQVARIABLE_OVERPAREN, kOverparenRow))
TEX_MARK_ACTION(297, eq_make_under(EQVARIABLE_UNDERPAREN, kUnderparenRow))
// The stretchy accents the writer writes as \overtilde and \overhat.
TEX_MARK_ACTION(311, eq_make_over(EQVARIABLE_OVERTILDE, 0))
TEX_MARK_ACTION(312, eq_make_over(EQVARIABLE_OVERHAT, 0))
#undef TEX_MARK_ACTION

// \buildrel{upper}\over{base}: the base's box first.
short TexParser::parser_action_298() {
  return filled(eq_make_buildrel(), {rhs(4, 4).as_node(), rhs(2, 4).as_node()});
}

// ---- Phantoms and matrices (rules 299 to 302, 310) ----

short TexParser::phantom(EQTYPE type) {
  CEq* node = made(eq_create_node());
  CEq* box = node != nullptr ? yy_make_box(*this, rhs(2, 2).as_node()) : nullptr;
  if (box == nullptr) {
    dispose_tree(node);
    return -1;
  }
  node->m_type = type;
  node->m_phantom_box = box;
  box->m_parent = node;
  yy_set_font(node);
  *C1_yyval = TexValue::Node(node);
  return 1;
}

short TexParser::parser_action_299() { return phantom(EQTYPE_VPHANTOM); }
short TexParser::parser_action_310() { return phantom(EQTYPE_HPHANTOM); }

// The matrix of a group's rows; a group of one row without marks is a
// matrix of one cell. Null (group untouched) when it is no matrix.
CEq* TexParser::matrix_of(CEq* group) {
  if (group != nullptr && group->m_type == EQTYPE_BOX) {
    bool marked = false;
    for (CEq* n = group->m_child; n != nullptr && !marked; n = n->m_next) marked = n->m_type == EQTYPE_ALIGN;
    if (!marked) {
      CEq* matrix = made(eq_make_matrix(1, 1, EQALIGN_H(1), EQALIGN_V(0)));
      if (matrix == nullptr) return nullptr;
      put_slot(matrix->m_child, 0, group);
      return matrix;
    }
  }
  return yy_make_matrix(*this, group);
}

short TexParser::parser_action_300() {
  CEq* matrix = matrix_of(rhs(2, 2).as_node());
  if (matrix == nullptr) return -1;
  return template_value(matrix);
}

short TexParser::parser_action_301() {
  CEq* fence = made(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN));
  if (fence == nullptr) return -1;
  CEq* matrix = matrix_of(rhs(2, 2).as_node());
  if (matrix == nullptr) {
    dispose_tree(fence);
    return -1;
  }
  yy_set_font(matrix);
  eq_set_leaf(nth_child(fence, 0), matrix);
  return template_value(fence);
}

short TexParser::parser_action_302() { return parser_action_300(); }
