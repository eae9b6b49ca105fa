// One fixture per stretchy kind (in the template the editor hosts it in), per
// accent kind (at its usual place on a letter and on a symbol) and per box
// frame style, and the integral and large-operator signs.
#include <iterator>

#include "model/EqNames.h"
#include "model/EqTree.h"
#include "tools/equations/Fixtures.h"

namespace fixtures {

using namespace sketch;

namespace {

// ---- Stretchy symbols ----

enum class Host {
  kRadical,
  kReverseRadical,
  kIntegral,
  kLeftFence,
  kRightFence,
  kBothFences,
  kOverLabel,   // an upper horizontal template: body and label
  kUnderLabel,  // a lower horizontal template
  kFractionBar,
  kLongArrow,
  kOverBar,
  kNegate,
  kFrame,
  kDivision,
  kReverseDivision,
  kAngleDivision,
};

// The host of each kind that KVF text can carry (0-94).
constexpr Host kStretchyHosts[] = {
    Host::kRadical,                                                       // 0
    Host::kIntegral,        Host::kIntegral,                              // 1-2
    Host::kLeftFence,       Host::kRightFence,    Host::kLeftFence,       // 3-5
    Host::kRightFence,      Host::kLeftFence,     Host::kRightFence,      // 6-8
    Host::kLeftFence,       Host::kRightFence,    Host::kLeftFence,       // 9-11
    Host::kRightFence,      Host::kLeftFence,     Host::kRightFence,      // 12-14
    Host::kOverLabel,       Host::kUnderLabel,    Host::kOverLabel,       // 15-17
    Host::kUnderLabel,      Host::kOverLabel,     Host::kUnderLabel,      // 18-20
    Host::kBothFences,      Host::kBothFences,    Host::kFractionBar,     // 21-23
    Host::kBothFences,      Host::kFractionBar,                           // 24-25
    Host::kRightFence,      Host::kRightFence,    Host::kRightFence,      // 26-28
    Host::kLongArrow,       Host::kLongArrow,     Host::kLongArrow,       // 29-31
    Host::kDivision,        Host::kLeftFence,     Host::kRightFence,      // 32-34
    Host::kReverseDivision, Host::kBothFences,    Host::kNegate,          // 35-37
    Host::kFrame,           Host::kLeftFence,     Host::kRightFence,      // 38-40
    Host::kOverBar,         Host::kOverBar,                               // 41-42
    Host::kIntegral,        Host::kIntegral,                              // 43-44
    Host::kLongArrow,       Host::kLongArrow,     Host::kLongArrow,       // 45-47
    Host::kLongArrow,       Host::kLongArrow,     Host::kLongArrow,       // 48-50
    Host::kLongArrow,       Host::kLongArrow,     Host::kLongArrow,       // 51-53
    Host::kLongArrow,                                                     // 54
    Host::kAngleDivision,   Host::kAngleDivision,                         // 55-56
    Host::kBothFences,      Host::kFractionBar,   Host::kFractionBar,     // 57-59
    Host::kNegate,          Host::kNegate,        Host::kReverseRadical,  // 60-62
    Host::kLeftFence,       Host::kRightFence,    Host::kLeftFence,       // 63-65
    Host::kRightFence,      Host::kLeftFence,     Host::kRightFence,      // 66-68
    Host::kUnderLabel,      Host::kOverLabel,     Host::kUnderLabel,      // 69-71
    Host::kOverLabel,       Host::kUnderLabel,    Host::kOverLabel,       // 72-74
    Host::kUnderLabel,      Host::kOverLabel,     Host::kUnderLabel,      // 75-77
    Host::kOverLabel,       Host::kOverLabel,     Host::kOverLabel,       // 78-80
    Host::kOverBar,         Host::kOverBar,                               // 81-82
    Host::kOverLabel,       Host::kUnderLabel,    Host::kOverLabel,       // 83-85
    Host::kUnderLabel,      Host::kOverLabel,     Host::kUnderLabel,      // 86-88
    Host::kUnderLabel,      Host::kOverLabel,     Host::kOverLabel,       // 89-91
    Host::kOverLabel,       Host::kOverBar,       Host::kOverBar,         // 92-94
};
// Kind 95 has no reader, 96 and 97 no writer: a text cannot carry them.
static_assert(std::size(kStretchyHosts) == EQVARIABLE_DIAMONDLINE + 1);

// The integral kind whose stretchy sign is kind.
EQINTEGRAL IntegralOf(SInt32 kind) {
  switch (kind) {
    case EQVARIABLE_OINTEGRAL: return EQINTEGRAL_CONTOUR;
    case EQVARIABLE_OINT_ARROWR: return EQINTEGRAL_CONTOUR_CLOCKWISE;
    case EQVARIABLE_OINT_ARROWL: return EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE;
    default: return EQINTEGRAL_PLAIN;
  }
}

Seq Hosted(EQVARIABLE kind, Host host) {
  switch (host) {
    case Host::kRadical: return Fill(eq_make_sqrt(), {"x+1"});
    case Host::kReverseRadical: return Fill(eq_make_rsqrt(), {"x+1"});
    case Host::kIntegral: return Fill(eq_make_int_sub_super_box(1, IntegralOf(kind), 1), {"f(x)dx", "a", "b"});
    case Host::kLeftFence: return Fill(eq_make_left(kind), {Frac("a", "b")});
    case Host::kRightFence: return Fill(eq_make_right(kind), {Frac("a", "b")});
    case Host::kBothFences: return Fill(eq_make_left_right(kind, kind), {Frac("a", "b")});
    case Host::kOverLabel: return Fill(eq_make_upper_horizontal(kind, BraceValue(kind)), {"a+b+c", "n"});
    case Host::kUnderLabel: return Fill(eq_make_lower_horizontal(kind, BraceValue(kind)), {"a+b+c", "n"});
    case Host::kFractionBar: return Fill(eq_make_vertical_fraction(kind), {"c", "a+b"});  // (a+b)/c
    case Host::kLongArrow: return Seq{"A", Fill(eq_make_longarrow_under_over_box(kind), {"g", "f"}), "B"};
    case Host::kOverBar: return Fill(eq_make_over(kind, 0), {"x+y"});
    case Host::kNegate: return Fill(eq_make_negate(kind), {"a=b"});
    case Host::kFrame: return Fill(eq_make_box(BOX_STYLE_ALL), {"x"});
    case Host::kDivision: return Seq{"7", Fill(eq_make_division(), {"343"})};
    case Host::kReverseDivision: return Seq{Hand(EQTEMP_RDIVISION, {Box("343"), Stretchy(kind)}), "7"};
    case Host::kAngleDivision: return Seq{"7", Hand(EQTEMP_ANGLE_DIVISION, {Box("343"), Stretchy(kind)})};
  }
  return {};
}

void AddStretchyFixtures(FixtureList& out) {
  for (SInt32 kind = 0; kind < SInt32(std::size(kStretchyHosts)); ++kind) {
    const std::string name = eq_variable_name(kind);
    out.push_back({"stretchy-" + Number2(kind) + "-" + Slug(name) + ".kvf",
                   "stretchy kind " + std::to_string(kind) + " (" + name + ")",
                   [kind](CEqn&) { return Box(Hosted(EQVARIABLE(kind), kStretchyHosts[kind])); }});
  }
}

// ---- Accents ----

// Where the editor puts each accent kind on a character.
constexpr EQACCENT kAccentPositions[] = {
    EQACCENT_THROUGH, EQACCENT_THROUGH, EQACCENT_UPPER,   EQACCENT_UPPER,    // 0-3 not, midbar, bar, vec
    EQACCENT_UPPER,   EQACCENT_RIGHT,   EQACCENT_RIGHT,   EQACCENT_RIGHT,    // 4-7 tilde, primes
    EQACCENT_UPPER,   EQACCENT_UPPER,   EQACCENT_UPPER,   EQACCENT_UPPER,    // 8-11 dots, check
    EQACCENT_UPPER,   EQACCENT_UPPER,   EQACCENT_UPPER,   EQACCENT_UPPER,    // 12-15 hat, breve, acute, grave
    EQACCENT_LEFT,    EQACCENT_THROUGH, EQACCENT_THROUGH, EQACCENT_UPPER,    // 16-19 bprime, backslash, cross, H
    EQACCENT_UPPER,   EQACCENT_RIGHT,   EQACCENT_THROUGH, EQACCENT_THROUGH,  // 20-23 circdot, degree, midbar, mid
    EQACCENT_THROUGH, EQACCENT_UPPER,   EQACCENT_UPPER,   EQACCENT_UPPER,    // 24-27 parallel, afrown, lrvec, rvec
    EQACCENT_UPPER,   EQACCENT_UPPER,                                        // 28-29 harpoons
};
static_assert(std::size(kAccentPositions) == kAccentKindCount);

const char* Placement(EQACCENT position) {
  switch (position) {
    case EQACCENT_LEFT: return "left of";
    case EQACCENT_RIGHT: return "right of";
    case EQACCENT_THROUGH: return "through";
    default: return "over";
  }
}

CEq* AtItsPlace(CEq* character, ACCENT kind) { return Accented(character, kAccentPositions[kind], kind); }

// The accent's own name: that of the symbol that draws it, without the backslash.
std::string AccentName(ACCENT kind) {
  unsigned index = 0;
  eq_get_accent_idx(kind, index);
  return CEqn::m_EqSymbolTbl[index].name + 1;
}

void AddAccentFixtures(FixtureList& out) {
  for (SInt32 kind = 0; kind < kAccentKindCount; ++kind) {
    const std::string name = AccentName(ACCENT(kind));
    out.push_back({"accent-" + Number2(kind) + "-" + Slug(name) + ".kvf",
                   "accent kind " + std::to_string(kind) + " (" + name + ") " + Placement(kAccentPositions[kind]) +
                       " a letter, a Greek symbol and a subscript letter",
                   [kind](CEqn&) {
                     const ACCENT accent = ACCENT(kind);
                     return Box({AtItsPlace(Char('x'), accent), "+", AtItsPlace(Sym("\\alpha"), accent), "+", "a",
                                 Sub(AtItsPlace(Char('k'), accent))});
                   }});
  }
}

// ---- Box frames ----

struct FrameStyle {
  BOX_STYLE style;
  const char* outline;
};

constexpr FrameStyle kFrameStyles[] = {
    {BOX_STYLE_ALL, "all four sides"},
    {BOX_STYLE_TOP_LEFT, "top and left"},
    {BOX_STYLE_TOP_RIGHT, "top and right"},
    {BOX_STYLE_LEFT_BOTTOM, "left and bottom"},
    {BOX_STYLE_RIGHT_BOTTOM, "right and bottom"},
    {BOX_STYLE_TOP_BOTTOM, "top and bottom"},
    {BOX_STYLE_LEFT_RIGHT, "left and right"},
    {BOX_STYLE_OVAL, "oval"},
    {BOX_STYLE_OVAL2, "oval, second form"},
    {BOX_STYLE_ROUND, "rounded, corners as high as the frame"},
    {BOX_STYLE_ROUND_SLOTS, "rounded, corner radii from the spacing table"},
    {BOX_STYLE_ROUND_ARCS, "rounded, built from quarter arcs"},
    {BOX_STYLE(12), "outline of straight segments 12"},
    {BOX_STYLE(13), "outline of straight segments 13"},
    {BOX_STYLE(14), "outline of straight segments 14"},
    {BOX_STYLE(15), "outline of straight segments 15"},
    {BOX_STYLE_OPEN_BOTTOM, "open at the bottom"},
    {BOX_STYLE_OPEN_TOP, "open at the top"},
};

CEq* Framed(BOX_STYLE style, SInt32 lines, const Seq& content) {
  CEq* tmpl = Fill(eq_make_box(style), {content});
  tmpl->m_child->m_next->SetParamLong(1, lines);  // the frame symbol's line style
  return tmpl;
}

void AddFrameFixtures(FixtureList& out) {
  for (const FrameStyle& f : kFrameStyles) {
    out.push_back({"frame-" + Number2(f.style) + "-" + Slug(f.outline) + ".kvf",
                   "box frame style " + std::to_string(f.style) + " (" + f.outline + ")", [style = f.style](CEqn&) {
                     return Box(Fill(eq_make_box(style), {{"a+", Frac("b", "c")}}));
                   }});
  }
  out.push_back({"frame-lines.kvf", "box frames with each extra line of the line style, and all of them", [](CEqn&) {
                   Seq row;
                   for (SInt32 bit = 1; bit <= 0x80; bit <<= 1) row = Seq{row, Framed(BOX_STYLE_ALL, bit, "x")};
                   return Box({row, Framed(BOX_STYLE_ALL, 0xFF, "y")});
                 }});
}

// ---- Signs ----

void AddSignFixtures(FixtureList& out) {
  out.push_back(
      {"integral-signs.kvf", "integral kinds 0-3 with one to three signs, and a stretchy double integral", [](CEqn&) {
         Seq row;
         for (SInt32 kind = EQINTEGRAL_PLAIN; kind <= EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE; ++kind)
           for (int count = 1; count <= 3; ++count)
             row = Seq{row, Fill(eq_make_int_sub_box(0, EQINTEGRAL(kind), count), {"f", "D"})};
         return Box({row, Fill(eq_make_int_sub_box(1, EQINTEGRAL_PLAIN, 2), {"g", "S"})});
       }});
  out.push_back({"large-operators.kvf", "the five large operators of the palettes with both limits", [](CEqn&) {
                   Seq row;
                   for (const char* name : {"\\sum", "\\prod", "\\coprod", "\\bigcap", "\\bigcup"})
                     row = Seq{row, Fill(eq_make_op_under_over_box(SymbolIndex(name), 1), {"A", "i=1", "n"})};
                   return Box(row);
                 }});
}

}  // namespace

void AddSymbolFixtures(FixtureList& out) {
  AddStretchyFixtures(out);
  AddAccentFixtures(out);
  AddFrameFixtures(out);
  AddSignFixtures(out);
}

}  // namespace fixtures
