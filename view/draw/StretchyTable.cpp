// The drawer of every stretchy kind, found through one table keyed by kind.
// A kind the table does not list shows the placeholder of an unknown kind.
#include <array>

#include "view/CEqPortDraw.h"

namespace {

using Drawer = CEqPortDraw::VariableAction;

// One row of the list below: a kind and the member function that draws it. The kind doubles as an
// index into the finished table, so it must lie between 0 and kVariableKindCount - 1. The drawer
// is a pointer to member and needs a CEqPortDraw object to be called on.
struct VariableEntry {
  SInt32 kind;
  Drawer draw;
};

// Kinds known by number only, sent to the shape of a named kind, whose
// drawer draws its own kind alone: on screen they show nothing.
constexpr SInt32 kTransparentLine = 59;
// This kind and kRisingLine both go to the horizontal double line's drawer, while kTransparentLine
// goes to the plain line's. Being bare numbers, they could collide with a named kind of the same
// value; the check below would then stop the build.
constexpr SInt32 kFallingLine = 60;
constexpr SInt32 kRisingLine = 61;

// The order of the rows has no meaning, since by_kind places each drawer by its kind. Several
// kinds may share one drawer, as EQVARIABLE_LINE and EQVARIABLE_LINE2 do, but a kind may have only
// one row. To support a new kind, add a row here and make sure kVariableKindCount is greater than
// its number; without a row it gets the placeholder drawer.
constexpr VariableEntry kVariableDrawers[] = {
    {EQVARIABLE_SQRT, &CEqPortDraw::eq_draw_variable_sqrt},
    {EQVARIABLE_INTEGRAL, &CEqPortDraw::eq_draw_variable_integral},
    {EQVARIABLE_OINTEGRAL, &CEqPortDraw::eq_draw_variable_ointegral},
    {EQVARIABLE_LPAREN, &CEqPortDraw::eq_draw_variable_lparen},
    {EQVARIABLE_RPAREN, &CEqPortDraw::eq_draw_variable_rparen},
    {EQVARIABLE_LBRACKET, &CEqPortDraw::eq_draw_variable_lbracket},
    {EQVARIABLE_RBRACKET, &CEqPortDraw::eq_draw_variable_rbracket},
    {EQVARIABLE_LBRACE, &CEqPortDraw::eq_draw_variable_lbrace},
    {EQVARIABLE_RBRACE, &CEqPortDraw::eq_draw_variable_rbrace},
    {EQVARIABLE_LANGLE, &CEqPortDraw::eq_draw_variable_langle},
    {EQVARIABLE_RANGLE, &CEqPortDraw::eq_draw_variable_rangle},
    {EQVARIABLE_LFLOOR, &CEqPortDraw::eq_draw_variable_lfloor},
    {EQVARIABLE_RFLOOR, &CEqPortDraw::eq_draw_variable_rfloor},
    {EQVARIABLE_LCEIL, &CEqPortDraw::eq_draw_variable_lceil},
    {EQVARIABLE_RCEIL, &CEqPortDraw::eq_draw_variable_rceil},
    {EQVARIABLE_OVERBRACE, &CEqPortDraw::eq_draw_variable_overbrace},
    {EQVARIABLE_UNDERBRACE, &CEqPortDraw::eq_draw_variable_underbrace},
    {EQVARIABLE_OVERBRACKET, &CEqPortDraw::eq_draw_variable_overbracket},
    {EQVARIABLE_UNDERBRACKET, &CEqPortDraw::eq_draw_variable_underbracket},
    {EQVARIABLE_OVERPAREN, &CEqPortDraw::eq_draw_variable_overparen},
    {EQVARIABLE_UNDERPAREN, &CEqPortDraw::eq_draw_variable_underparen},
    {EQVARIABLE_SLASH, &CEqPortDraw::eq_draw_variable_slash},
    {EQVARIABLE_LINE, &CEqPortDraw::eq_draw_variable_line},
    {EQVARIABLE_LINE2, &CEqPortDraw::eq_draw_variable_line},
    {EQVARIABLE_VERTICAL_DOUBLE_LINE, &CEqPortDraw::eq_draw_variable_vertical_double_line},
    {EQVARIABLE_HORIZONTAL_DOUBLE_LINE, &CEqPortDraw::eq_draw_variable_horizontal_double_line},
    {EQVARIABLE_UPARROW, &CEqPortDraw::eq_draw_variable_uparrow},
    {EQVARIABLE_DOWNARROW, &CEqPortDraw::eq_draw_variable_downarrow},
    {EQVARIABLE_UPDOWNARROW, &CEqPortDraw::eq_draw_variable_updownarrow},
    {EQVARIABLE_LEFTARROW, &CEqPortDraw::eq_draw_variable_leftarrow},
    {EQVARIABLE_RIGHTARROW, &CEqPortDraw::eq_draw_variable_rightarrow},
    {EQVARIABLE_LEFTRIGHTARROW, &CEqPortDraw::eq_draw_variable_leftrightarrow},
    {EQVARIABLE_DIVISION, &CEqPortDraw::eq_draw_variable_division},
    {EQVARIABLE_LBBRACKET, &CEqPortDraw::eq_draw_variable_lbbracket},
    {EQVARIABLE_RBBRACKET, &CEqPortDraw::eq_draw_variable_rbbracket},
    {EQVARIABLE_RDIVISION, &CEqPortDraw::eq_draw_variable_rdivision},
    {EQVARIABLE_BACKSLASH, &CEqPortDraw::eq_draw_variable_backslash},
    {EQVARIABLE_CROSS, &CEqPortDraw::eq_draw_variable_cross},
    {EQVARIABLE_BOX, &CEqPortDraw::eq_draw_variable_frame},
    {EQVARIABLE_LOPENBRACKET, &CEqPortDraw::eq_draw_variable_lopenbracket},
    {EQVARIABLE_ROPENBRACKET, &CEqPortDraw::eq_draw_variable_ropenbracket},
    {EQVARIABLE_OVERTILDE, &CEqPortDraw::eq_draw_variable_overtilde},
    {EQVARIABLE_OVERHAT, &CEqPortDraw::eq_draw_variable_overhat},
    {EQVARIABLE_OINT_ARROWR, &CEqPortDraw::eq_draw_variable_oint_arrowR},
    {EQVARIABLE_OINT_ARROWL, &CEqPortDraw::eq_draw_variable_oint_arrowL},
    {EQVARIABLE_SRIGHT_LLEFT_ARROWS, &CEqPortDraw::eq_draw_variable_sright_lleft_arrows},
    {EQVARIABLE_LRIGHT_SLEFT_ARROWS, &CEqPortDraw::eq_draw_variable_lright_sleft_arrows},
    {EQVARIABLE_LRIGHT_LLEFT_ARROWS, &CEqPortDraw::eq_draw_variable_lright_lleft_arrows},
    {EQVARIABLE_SRIGHT_LLEFT_HARPOONS, &CEqPortDraw::eq_draw_variable_sright_lleft_harpoons},
    {EQVARIABLE_LRIGHT_SLEFT_HARPOONS, &CEqPortDraw::eq_draw_variable_lright_sleft_harpoons},
    {EQVARIABLE_LRIGHT_LLEFT_HARPOONS, &CEqPortDraw::eq_draw_variable_lright_lleft_harpoons},
    {EQVARIABLE_LEFTHARPOON_UP, &CEqPortDraw::eq_draw_variable_left_harpoon_up},
    {EQVARIABLE_LEFTHARPOON_DOWN, &CEqPortDraw::eq_draw_variable_left_harpoon_down},
    {EQVARIABLE_RIGHTHARPOON_UP, &CEqPortDraw::eq_draw_variable_right_harpoon_up},
    {EQVARIABLE_RIGHTHARPOON_DOWN, &CEqPortDraw::eq_draw_variable_right_harpoon_down},
    {EQVARIABLE_ANGLE_DIVISION, &CEqPortDraw::eq_draw_variable_angle_division},
    {EQVARIABLE_ANGLE_DIVISION_VARIABLE_HEIGHT, &CEqPortDraw::eq_draw_variable_angle_division},
    {EQVARIABLE_VERTICAL_TRIPLE_LINE, &CEqPortDraw::eq_draw_variable_vertical_triple_line},
    {EQVARIABLE_HORIZONTAL_TRIPLE_LINE, &CEqPortDraw::eq_draw_variable_horizontal_triple_line},
    {kTransparentLine, &CEqPortDraw::eq_draw_variable_line},
    {kFallingLine, &CEqPortDraw::eq_draw_variable_horizontal_double_line},
    {kRisingLine, &CEqPortDraw::eq_draw_variable_horizontal_double_line},
    {EQVARIABLE_RSQRT, &CEqPortDraw::eq_draw_variable_rsqrt},
    {EQVARIABLE_ULCORNER, &CEqPortDraw::eq_draw_variable_ulcorner},
    {EQVARIABLE_URCORNER, &CEqPortDraw::eq_draw_variable_urcorner},
    {EQVARIABLE_LLCORNER, &CEqPortDraw::eq_draw_variable_llcorner},
    {EQVARIABLE_LRCORNER, &CEqPortDraw::eq_draw_variable_lrcorner},
    {EQVARIABLE_ULLCORNER, &CEqPortDraw::eq_draw_variable_ullcorner},
    {EQVARIABLE_ULRCORNER, &CEqPortDraw::eq_draw_variable_ulrcorner},
    {EQVARIABLE_UNDERBBRACKET, &CEqPortDraw::eq_draw_variable_underbbracket},
    {EQVARIABLE_OVERBBRACKET, &CEqPortDraw::eq_draw_variable_overbbracket},
    {EQVARIABLE_UNDEROPENBRACKET, &CEqPortDraw::eq_draw_variable_underopenbracket},
    {EQVARIABLE_OVEROPENBRACKET, &CEqPortDraw::eq_draw_variable_overopenbracket},
    {EQVARIABLE_UNDERANGLE, &CEqPortDraw::eq_draw_variable_underangle},
    {EQVARIABLE_OVERANGLE, &CEqPortDraw::eq_draw_variable_overangle},
    {EQVARIABLE_UNDERTRIANGLE, &CEqPortDraw::eq_draw_variable_undertriangle},
    {EQVARIABLE_OVERTRIANGLE, &CEqPortDraw::eq_draw_variable_overtriangle},
    {EQVARIABLE_UNDERARC, &CEqPortDraw::eq_draw_variable_underarc},
    {EQVARIABLE_OVERARC, &CEqPortDraw::eq_draw_variable_overarc},
    {EQVARIABLE_OVAL, &CEqPortDraw::eq_draw_variable_oval},
    {EQVARIABLE_RECT, &CEqPortDraw::eq_draw_variable_rect},
    {EQVARIABLE_DOTTED_LINE, &CEqPortDraw::eq_draw_variable_dotted_line},
    {EQVARIABLE_SQUAREDOTTED_LINE, &CEqPortDraw::eq_draw_variable_squaredotted_line},
    {EQVARIABLE_RUP_ARROW, &CEqPortDraw::eq_draw_variable_rup_arrow},
    {EQVARIABLE_RDOWN_ARROW, &CEqPortDraw::eq_draw_variable_rdown_arrow},
    {EQVARIABLE_LUP_ARROW, &CEqPortDraw::eq_draw_variable_lup_arrow},
    {EQVARIABLE_LDOWN_ARROW, &CEqPortDraw::eq_draw_variable_ldown_arrow},
    {EQVARIABLE_LRUP_ARROW, &CEqPortDraw::eq_draw_variable_lrup_arrow},
    {EQVARIABLE_LRDOWN_ARROW, &CEqPortDraw::eq_draw_variable_lrdown_arrow},
    {EQVARIABLE_UNDER_BRACKETLINE, &CEqPortDraw::eq_draw_variable_under_bracketline},
    {EQVARIABLE_OVER_BRACKETLINE, &CEqPortDraw::eq_draw_variable_over_bracketline},
    {EQVARIABLE_CENTER_BRACKETLINE, &CEqPortDraw::eq_draw_variable_center_bracketline},
    {EQVARIABLE_CENTER_BRACKETLINE_CENTER, &CEqPortDraw::eq_draw_variable_center_bracketline_center},
    {EQVARIABLE_WAVELINE, &CEqPortDraw::eq_draw_variable_waveline},
    {EQVARIABLE_DIAMONDLINE, &CEqPortDraw::eq_draw_variable_diamondline},
};

// Each kind listed once and inside the table: a row typed twice would
// silently take another kind's place.
constexpr bool kinds_listed_once() {
  // One flag for each possible kind, all false at the start. The function needs only constant
  // data, so the compiler can run it and nothing is left to do at run time.
  std::array<bool, kVariableKindCount> seen{};
  for (const VariableEntry& e : kVariableDrawers) {
    // The range tests must stay ahead of the lookup: the short circuit keeps seen from being
    // indexed with a kind outside it. A second row for 60, say, finds seen[60] already true and
    // fails the check.
    if (e.kind < 0 || e.kind >= kVariableKindCount || seen[e.kind]) return false;
    seen[e.kind] = true;
  }
  // Gaps are accepted: a kind with no row leaves its flag false, and that isn't treated as an
  // error here.
  return true;
}
// by_kind indexes its table with these kinds without testing them, so it depends on this check. A
// bad row stops the build with this message instead of replacing another kind's drawer unnoticed.
static_assert(kinds_listed_once(), "a stretchy kind listed twice or out of range");

// Turns the list into a table indexed directly by kind, so that finding a drawer is a single array
// access rather than a search through the rows. It works in two passes, first the default and then
// the listed kinds, and their order matters.
constexpr std::array<Drawer, kVariableKindCount> by_kind() {
  std::array<Drawer, kVariableKindCount> table{};
  // Value initialisation leaves null member pointers, and calling through one is undefined
  // behaviour. Filling every slot first means that a kind without a row still has a function to
  // call.
  for (Drawer& d : table) d = &CEqPortDraw::eq_draw_variable_unknown;
  // Overwrites the placeholder for the listed kinds only; run before the filling loop, it would be
  // wiped out. The row for kRisingLine, for example, sets table[61]. Since no kind repeats, the
  // result is the same whatever the order of the rows.
  for (const VariableEntry& e : kVariableDrawers) table[e.kind] = e.draw;
  return table;
}

}  // namespace

// With constinit the build fails if the table can't be computed at compile time. It is therefore
// complete before any dynamic initialiser runs, and code in other translation units may use it
// during start-up. Plain indexing of a std::array checks no bounds, so whoever looks up a drawer
// with [] must already know that the kind lies between 0 and kVariableKindCount - 1; the
// placeholder covers only unlisted kinds inside that range.
constinit const std::array<Drawer, kVariableKindCount> CEqPortDraw::eq_draw_variable_action = by_kind();
