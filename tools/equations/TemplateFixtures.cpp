// One fixture per template kind: the template as the editor's palette makes
// it (or, for the kinds only readers make, as a reader builds it), every slot
// filled, standing in a short row. Slots come in the template's own order:
// a/b fills the fraction's lower box b first; 343 divided by 7 giving 49
// puts the quotient 49 (under the rule) first in the reverse division.
#include "model/EqNames.h"
#include "tools/equations/Fixtures.h"

namespace fixtures {

using namespace sketch;

namespace {

struct TemplateCase {
  EQTEMP kind;
  Seq (*row)();
};

// The row of each kind, in kind order.
// clang-format off
constexpr TemplateCase kTemplateCases[] = {
  {EQTEMP_LEFT_RIGHT, [] { return Seq{"2", Fill(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN), {"a+b"})}; }},
  {EQTEMP_LEFT, [] { return Seq{"f=", Fill(eq_make_left(EQVARIABLE_LBRACE), {"x"})}; }},
  {EQTEMP_RIGHT, [] { return Seq{Fill(eq_make_right(EQVARIABLE_LINE), {"F(x)"})}; }},
  {EQTEMP_UPPER_HORIZONTAL, [] {
     CEq* brace = eq_make_upper_horizontal(EQVARIABLE_OVERBRACE, BraceValue(EQVARIABLE_OVERBRACE));
     return Seq{Fill(brace, {"a+b+c", "3"})}; }},
  {EQTEMP_LOWER_HORIZONTAL, [] {
     CEq* brace = eq_make_lower_horizontal(EQVARIABLE_UNDERBRACE, BraceValue(EQVARIABLE_UNDERBRACE));
     return Seq{Fill(brace, {"x+y", "n"})}; }},
  {EQTEMP_MID, [] {
     CEq* set = Fill(eq_make_mid(EQVARIABLE_LINE), {"x", "x>0"});
     return Seq{Fill(eq_make_left_right(EQVARIABLE_LBRACE, EQVARIABLE_RBRACE), {set})}; }},
  {EQTEMP_VERTICAL_FRACTION, [] { return Seq{Fill(eq_make_vertical_fraction(EQVARIABLE_LINE2), {"b", "a"})}; }},
  {EQTEMP_SCRIPT_VERTICAL_FRACTION, [] { return Seq{Fill(eq_make_script_vertical_fraction(), {"2", "1"}), "x"}; }},
  {EQTEMP_DIAGONAL_FRACTION, [] { return Seq{Fill(eq_make_diagonal_fraction(), {"a", "b"})}; }},
  {EQTEMP_SCRIPT_DIAGONAL_FRACTION, [] { return Seq{Fill(eq_make_script_diagonal_fraction(), {"3", "4"}), "y"}; }},
  {EQTEMP_SLASH_FRACTION, [] { return Seq{Fill(eq_make_slash_fraction(), {"a", "b"})}; }},
  {EQTEMP_SQRT, [] { return Seq{Fill(eq_make_sqrt(), {"x+1"})}; }},
  {EQTEMP_ROOT_OF, [] { return Seq{Fill(eq_make_root_of(), {"x", "3"})}; }},
  {EQTEMP_DIVISION, [] { return Seq{"7", Fill(eq_make_division(), {"343"})}; }},
  {EQTEMP_DIVISION_QUOTIENT, [] { return Seq{"7", Fill(eq_make_division_quotient(), {"343", "49"})}; }},
  {EQTEMP_SUBSCRIPT_SUPERSCRIPT, [] { return Seq{"x", Fill(eq_make_subscript_superscript(), {"i", "2"})}; }},
  {EQTEMP_SUBSCRIPT, [] { return Seq{"x", Fill(eq_make_subscript(), {"i"})}; }},
  {EQTEMP_SUPERSCRIPT, [] { return Seq{"x", Fill(eq_make_superscript(), {"2"})}; }},
  {EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, [] { return Seq{Fill(eq_make_lsubscript_lsuperscript(), {"1", "2"}), "X"}; }},
  {EQTEMP_LSUBSCRIPT, [] { return Seq{Fill(eq_make_lsubscript(), {"1"}), "X"}; }},
  {EQTEMP_LSUPERSCRIPT, [] { return Seq{Fill(eq_make_lsuperscript(), {"2"}), "X"}; }},
  {EQTEMP_UNDER_OVER_SCRIPT, [] { return Seq{Fill(eq_make_under_over_script(), {"X", "a", "b"})}; }},
  {EQTEMP_UNDER_SCRIPT, [] { return Seq{Fill(eq_make_under_script(), {"max", "i"}), "x"}; }},
  {EQTEMP_OVER_SCRIPT, [] { return Seq{"x", Fill(eq_make_over_script(), {"=", "def"}), "y"}; }},
  {EQTEMP_OP_SUB_SUPER, [] { return Seq{Fill(eq_make_op_sub_super(), {"\\bigoplus", "i=1", "n"}), "V"}; }},
  {EQTEMP_OP_SUB, [] { return Seq{Fill(eq_make_op_sub(), {"\\bigcup", "i"}), "A"}; }},
  {EQTEMP_OP_SUPER, [] { return Seq{Fill(eq_make_op_super(), {"\\bigotimes", "n"}), "V"}; }},
  {EQTEMP_OP_UNDER_OVER, [] { return Seq{Fill(eq_make_op_under_over(), {"\\bigwedge", "k=1", "m"}), "w"}; }},
  {EQTEMP_OP_UNDER, [] { return Seq{Fill(eq_make_op_under(), {"\\bigcap", "i"}), "B"}; }},
  {EQTEMP_OP_OVER, [] { return Seq{Fill(eq_make_op_over(), {"\\bigvee", "n"}), "v"}; }},
  {EQTEMP_INT_BOX, [] { return Seq{Fill(eq_make_int_box(0, EQINTEGRAL_PLAIN, 1), {"f dx"})}; }},
  {EQTEMP_INT_SUB_BOX, [] { return Seq{Fill(eq_make_int_sub_box(0, EQINTEGRAL_CONTOUR, 1), {"F ds", "C"})}; }},
  {EQTEMP_INT_SUB_SUPER_BOX, [] {
     return Seq{Fill(eq_make_int_sub_super_box(0, EQINTEGRAL_PLAIN, 1), {"x dx", "0", "1"})}; }},
  {EQTEMP_INT_UNDER_BOX, [] { return Seq{Fill(eq_make_int_under_box(0, EQINTEGRAL_PLAIN, 2), {"f dA", "D"})}; }},
  {EQTEMP_INT_UNDER_OVER_BOX, [] {
     return Seq{Fill(eq_make_int_under_over_box(0, EQINTEGRAL_PLAIN, 1), {"g dt", "a", "b"})}; }},
  {EQTEMP_OP_BOX, [] { return Seq{Fill(eq_make_op_box(SymbolIndex("\\sum"), 1), {"a"})}; }},
  {EQTEMP_OP_SUB_BOX, [] { return Seq{Fill(eq_make_op_sub_box(SymbolIndex("\\prod"), 1), {"p", "p"})}; }},
  {EQTEMP_OP_SUB_SUPER_BOX, [] {
     return Seq{Fill(eq_make_op_sub_super_box(SymbolIndex("\\sum"), 1), {"a", "k=1", "n"})}; }},
  {EQTEMP_OP_UNDER_BOX, [] { return Seq{Fill(eq_make_op_under_box(SymbolIndex("\\coprod"), 1), {"X", "i"})}; }},
  {EQTEMP_OP_UNDER_OVER_BOX, [] {
     return Seq{Fill(eq_make_op_under_over_box(SymbolIndex("\\sum"), 1), {"k", "k=0", "n"})}; }},
  {EQTEMP_LONGARROW_UNDER_OVER, [] {
     return Seq{"A", Fill(eq_make_longarrow_under_over_box(EQVARIABLE_RIGHTARROW), {"g", "f"}), "B"}; }},
  {EQTEMP_LONGARROW_UNDER, [] {
     return Seq{"A", Fill(eq_make_longarrow_under_box(EQVARIABLE_LEFTARROW), {"g"}), "B"}; }},
  {EQTEMP_LONGARROW_OVER, [] {
     return Seq{"A", Fill(eq_make_longarrow_over_box(EQVARIABLE_LEFTRIGHTARROW), {"f"}), "B"}; }},
  {EQTEMP_UNDERARROW, [] { return Seq{Fill(eq_make_underarrow(EQVARIABLE_LEFTARROW), {"AB"})}; }},
  {EQTEMP_OVERARROW, [] { return Seq{Fill(eq_make_overarrow(EQVARIABLE_RIGHTARROW), {"AB"})}; }},
  {EQTEMP_UNDER, [] { return Seq{Fill(eq_make_under(EQVARIABLE_LINE2, 0), {"x+y"})}; }},
  {EQTEMP_OVER, [] { return Seq{Fill(eq_make_over(EQVARIABLE_LINE2, 0), {"z"})}; }},
  {EQTEMP_MATRIX, [] {
     return Seq{Fill(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN), {Matrix(2, {"a", "b", "c", "d"})})}; }},
  {EQTEMP_LEFT_ACCENT, [] { return Seq{Fill(eq_make_temp_left_accent(ACCENT_DEGREE), {"C"})}; }},
  {EQTEMP_UPPER_ACCENT, [] { return Seq{Fill(eq_make_temp_upper_accent(ACCENT_HAT), {"xy"})}; }},
  {EQTEMP_RIGHT_ACCENT, [] { return Seq{Fill(eq_make_temp_right_accent(ACCENT_PRIME), {Paren("f+g")})}; }},
  {EQTEMP_EQUATION, [] { return Seq{Hand(EQTEMP_EQUATION, {Lines({"a=b+c", "=d"})})}; }},
  {EQTEMP_BUILDREL, [] { return Seq{"x", Fill(eq_make_buildrel(), {"=", "def"}), "y"}; }},
  {EQTEMP_WIDE, [] { return Seq{Hand(EQTEMP_WIDE, {Box("xyz"), WideSymbol("\\widehat")})}; }},
  {EQTEMP_RDIVISION, [] { return Seq{Hand(EQTEMP_RDIVISION, {Box("343"), Stretchy(EQVARIABLE_RDIVISION)}), "7"}; }},
  {EQTEMP_RDIVISION_QUOTIENT, [] {
     return Seq{Hand(EQTEMP_RDIVISION_QUOTIENT, {Box("49"), Box("343"), Stretchy(EQVARIABLE_RDIVISION)}), "7"}; }},
  {EQTEMP_NEGATE, [] { return Seq{Fill(eq_make_negate(EQVARIABLE_SLASH), {"a+b"})}; }},
  {EQTEMP_TEMP_BOX, [] { return Seq{Fill(eq_make_box(BOX_STYLE_ALL), {{"E=mc", Sup("2")}})}; }},
  {EQTEMP_TEMP_SLOT_FULL, [] { return Seq{"a", Fill(eq_make_slot_full(), {"x"}), "b"}; }},
  {EQTEMP_TEMP_SLOT_SYMBOL, [] { return Seq{Fill(eq_make_slot_symbol(), {"\\bigodot"}), "x"}; }},
  {EQTEMP_ANGLE_DIVISION, [] {
     CEq* sign = Stretchy(EQVARIABLE_ANGLE_DIVISION_VARIABLE_HEIGHT);
     return Seq{"7", Hand(EQTEMP_ANGLE_DIVISION, {Box("343"), sign})}; }},
  {EQTEMP_RSQRT, [] { return Seq{Fill(eq_make_rsqrt(), {"x"})}; }},
  {EQTEMP_RROOT_OF, [] { return Seq{Fill(eq_make_rroot_of(), {"y", "3"})}; }},
  {EQTEMP_CENTERARROW, [] { return Seq{Hand(EQTEMP_CENTERARROW, {Box("AB"), Stretchy(EQVARIABLE_RIGHTARROW)})}; }},
};
// clang-format on

constexpr bool InKindOrder() {
  SInt32 kind = 0;
  for (const TemplateCase& c : kTemplateCases)
    if (c.kind != kind++) return false;
  return kind == kTemplateKindCount;
}
static_assert(InKindOrder(), "one case per template kind, in kind order");

}  // namespace

void AddTemplateFixtures(FixtureList& out) {
  for (SInt32 kind = 0; kind < kTemplateKindCount; ++kind) {
    const TemplateCase& c = kTemplateCases[kind];
    const std::string name = eq_template_name(kind);
    out.push_back({"template-" + Number2(kind) + "-" + Slug(name) + ".kvf",
                   "template " + std::to_string(kind) + " (" + name + "), every slot filled",
                   [row = c.row](CEqn&) { return Box(row()); }});
  }
}

}  // namespace fixtures
