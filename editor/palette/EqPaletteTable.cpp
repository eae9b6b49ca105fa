// The palette insertion table, written as the palettes read: one line per
// item, in item order, naming the builder and its constant arguments or the
// entry that does more (EqPaletteEntries.cpp). Row r of the symbol palette
// is row r + 18 here.
#include "editor/palette/EqPaletteTable.h"

#include <array>

#include "editor/core/CEqEdit.h"
#include "editor/typing/EqLeafBuilders.h"
#include "editor/typing/EqTemplateBuilders.h"
#include "foundation/alerts.h"
#include "platform/events/Events.h"

namespace eqpalette {
namespace {

// ---- The shapes of the entries ----

// One builder with constant arguments after the record.
template <auto Builder, auto... Args>
bool call(CEqEdit* e, do_info_t* info) {
  return Builder(*e, info, Args...);
}

template <unsigned short Symbol>
constexpr PaletteEntry symbol = call<&ed_make_temp_symbol, Symbol>;

template <char Kind>
constexpr PaletteEntry space = call<&ed_make_temp_space, Kind>;

template <unsigned short Code>
constexpr PaletteEntry english = call<&ed_make_temp_english, Code>;

// The integrals take the stretchy sign while a Shift key is held.
template <auto Builder, EQINTEGRAL Kind, int Count>
bool integral(CEqEdit* e, do_info_t* info) {
  const bool shift = is_pressed(kVK_Shift) != 0 || is_pressed(kVK_RightShift) != 0;
  return Builder(*e, info, shift ? 1 : 0, Kind, Count);
}

template <AccentAt At, ACCENT Kind, bool Loud = true>
bool accent(CEqEdit* e, do_info_t* info) {
  return do_accent(e, info, At, Kind, Loud);
}

template <ACCENT Kind>
bool negation(CEqEdit* e, do_info_t* info) {
  return do_negation(e, info, Kind);
}

template <unsigned short Symbol, ACCENT Stroke>
bool negated(CEqEdit* e, do_info_t* info) {
  return do_negated_symbol(e, info, Symbol, Stroke);
}

template <char Letter, EQSTYLE Style>
bool styled(CEqEdit* e, do_info_t* info) {
  return Do_StyledChar(e, info, Letter, Style);
}

constexpr PaletteEntry kEmpty = Do_Msg_Not_Supported;

constexpr AccentAt kAtLeft = AccentAt::kLeft, kAtRight = AccentAt::kRight, kAtUpper = AccentAt::kUpper;

// ---- Rows 0-17: the template palette ----

constexpr PaletteEntry kDo_Fence[] = {
    call<&ed_make_temp_left_right, EQVARIABLE_LPAREN, EQVARIABLE_RPAREN>,  // 0
    call<&ed_make_temp_left_right, EQVARIABLE_LBRACKET, EQVARIABLE_RBRACKET>,
    call<&ed_make_temp_left_right, EQVARIABLE_LBRACE, EQVARIABLE_RBRACE>,
    call<&ed_make_temp_left_right, EQVARIABLE_LANGLE, EQVARIABLE_RANGLE>,
    call<&ed_make_temp_left_right, EQVARIABLE_LINE, EQVARIABLE_LINE>,
    call<&ed_make_temp_left_right, EQVARIABLE_VERTICAL_DOUBLE_LINE, EQVARIABLE_VERTICAL_DOUBLE_LINE>,
    call<&ed_make_temp_left_right, EQVARIABLE_LBBRACKET, EQVARIABLE_RBBRACKET>,
    call<&ed_make_temp_left_right, EQVARIABLE_LOPENBRACKET, EQVARIABLE_ROPENBRACKET>,
    call<&ed_make_temp_left, EQVARIABLE_LPAREN>,  // 8
    call<&ed_make_temp_right, EQVARIABLE_RPAREN>,
    call<&ed_make_temp_left, EQVARIABLE_LBRACKET>,
    call<&ed_make_temp_right, EQVARIABLE_RBRACKET>,
    call<&ed_make_temp_left, EQVARIABLE_LBRACE>,
    call<&ed_make_temp_right, EQVARIABLE_RBRACE>,
    call<&ed_make_temp_left, EQVARIABLE_LANGLE>,
    call<&ed_make_temp_right, EQVARIABLE_RANGLE>,
    call<&ed_make_temp_left, EQVARIABLE_LINE>,
    call<&ed_make_temp_right, EQVARIABLE_LINE>,
    kEmpty, kEmpty,  // 18-19
    call<&ed_make_temp_mid, EQVARIABLE_LINE>,  // 20
    kEmpty, kEmpty,  // 21-22
    Do_Fence_24,  // 23: the fence dialog
};

constexpr PaletteEntry kDo_Fraction[] = {
    call<&ed_make_temp_vertical_fraction, EQVARIABLE_LINE2>,  // 0
    call<&ed_make_temp_script_vertical_fraction>,
    call<&ed_make_temp_diagonal_fraction>,
    call<&ed_make_temp_script_diagonal_fraction>,
    call<&ed_make_temp_slash_fraction>,
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 5-9
};

constexpr PaletteEntry kDo_Script[] = {
    call<&ed_make_temp_superscript>,  // 0
    call<&ed_make_temp_subscript>,
    call<&ed_make_temp_subscript_superscript>,
    call<&ed_make_temp_lsuperscript>,
    call<&ed_make_temp_lsubscript>,
    call<&ed_make_temp_lsubscript_lsuperscript>,
    Do_Script_7,  // 6: x^2
    Do_Script_8,  // 7: x^3
    Do_Script_9,  // 8: x^-1
};

constexpr PaletteEntry kDo_Accents[] = {
    Do_Accent_1,  // 0: every accent off
    accent<kAtRight, ACCENT_DEGREE>,  // 1
    accent<kAtUpper, ACCENT_CIRCDOT, false>,
    accent<kAtUpper, ACCENT_BAR>,
    accent<kAtUpper, ACCENT_VEC>,
    accent<kAtUpper, ACCENT_LRVEC>,
    accent<kAtRight, ACCENT_PRIME>,  // 6
    accent<kAtRight, ACCENT_DOUBLEPRIME>,
    accent<kAtRight, ACCENT_TRIPLEPRIME>,
    accent<kAtUpper, ACCENT_DOT>,
    accent<kAtUpper, ACCENT_DDOT, false>,
    accent<kAtUpper, ACCENT_DDDOT>,
    accent<kAtUpper, ACCENT_CHECK>,  // 12
    accent<kAtUpper, ACCENT_HAT>,
    accent<kAtUpper, ACCENT_BREVE>,
    accent<kAtUpper, ACCENT_ACUTE>,
    accent<kAtUpper, ACCENT_H>,
    accent<kAtUpper, ACCENT_BPRIME>,
    accent<kAtLeft, ACCENT_BPRIME>,  // 18
    accent<kAtUpper, ACCENT_TILDE>,
    accent<kAtUpper, ACCENT_AFROWN>,
    accent<kAtUpper, ACCENT_RVEC>,
    accent<kAtUpper, ACCENT_RHARPOONUP>,
    accent<kAtUpper, ACCENT_LHARPOONUP>,
};

constexpr PaletteEntry kDo_Negate[] = {
    negation<ACCENT_MIDBAR>,  // 0
    negation<ACCENT_CROSS>,
    negation<ACCENT_NOT>,
    negation<ACCENT_BACKSLASH>,
    negation<ACCENT_MIDBAR2>,
    negation<ACCENT_MID>,
    negation<ACCENT_PARALLEL>,
    call<&ed_make_temp_negate, EQVARIABLE_LINE2>,  // 7
    call<&ed_make_temp_negate, EQVARIABLE_CROSS>,
    call<&ed_make_temp_negate, EQVARIABLE_SLASH>,
    call<&ed_make_temp_negate, EQVARIABLE_BACKSLASH>,
    call<&ed_make_temp_negate, EQVARIABLE_HORIZONTAL_DOUBLE_LINE>,
    call<&ed_make_temp_negate, EQVARIABLE_LINE>,
    call<&ed_make_temp_negate, EQVARIABLE_VERTICAL_DOUBLE_LINE>,
};

constexpr PaletteEntry kDo_Sqrt[] = {
    call<&ed_make_temp_sqrt>,  // 0
    call<&ed_make_temp_root_of>,
    Do_Sqrt_9,   // 2: index 3
    Do_Sqrt_10,  // 3: index 4
    call<&ed_make_temp_rsqrt>,
    call<&ed_make_temp_rroot_of>,
    call<&ed_make_temp_division>,  // 6
    call<&ed_make_temp_division_quotient>,
    kEmpty, kEmpty, kEmpty, kEmpty,  // 8-11
};

// The five integral layouts of one sign.
#define DZ_INTEGRALS(kind, count)                              \
  integral<&ed_make_temp_int_box, kind, count>,                \
      integral<&ed_make_temp_int_under_box, kind, count>,      \
      integral<&ed_make_temp_int_sub_box, kind, count>,        \
      integral<&ed_make_temp_int_under_over_box, kind, count>, \
      integral<&ed_make_temp_int_sub_super_box, kind, count>

constexpr PaletteEntry kDo_Integral[] = {
    DZ_INTEGRALS(EQINTEGRAL_PLAIN, 1),    // 0-4
    DZ_INTEGRALS(EQINTEGRAL_PLAIN, 2),    // 5-9
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 10-14
    DZ_INTEGRALS(EQINTEGRAL_CONTOUR, 1),  // 15-19
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 20-29
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 30-39
};

// The five layouts of one large operator.
#define DZ_LARGE_OPS(symbol)                            \
  call<&ed_make_temp_op_box, symbol, 1>,                \
      call<&ed_make_temp_op_under_box, symbol, 1>,      \
      call<&ed_make_temp_op_under_over_box, symbol, 1>, \
      call<&ed_make_temp_op_sub_box, symbol, 1>,        \
      call<&ed_make_temp_op_sub_super_box, symbol, 1>

constexpr PaletteEntry kDo_Summation[] = {
    DZ_LARGE_OPS(609),  // 0-4 \sum
    symbol<609>,        // 5: the plain \sum
};

constexpr PaletteEntry kDo_LargeOp[] = {
    DZ_LARGE_OPS(515),  // 0-4 \prod
    DZ_LARGE_OPS(171),  // 5-9 \coprod
    DZ_LARGE_OPS(96),   // 10-14 \bigcap
    DZ_LARGE_OPS(98),   // 15-19 \bigcup
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 20-29
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 30-39
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,                                          // 40-44
};

#undef DZ_INTEGRALS
#undef DZ_LARGE_OPS

constexpr PaletteEntry kDo_Limits[] = {
    call<&ed_make_temp_over_script>,  // 0
    call<&ed_make_temp_under_script>,
    call<&ed_make_temp_under_over_script>,
    call<&ed_make_temp_slot_full>,
    call<&ed_make_temp_op_super>,  // 4
    call<&ed_make_temp_op_sub>,
    call<&ed_make_temp_op_sub_super>,
    call<&ed_make_temp_slot_symbol>,
    call<&ed_make_temp_op_over>,  // 8
    call<&ed_make_temp_op_under>,
    call<&ed_make_temp_op_under_over>,
    call<&ed_make_temp_buildrel>,
};

constexpr PaletteEntry kDo_Bar[] = {
    call<&ed_make_temp_over, EQVARIABLE_LINE2, 0>,  // 0
    call<&ed_make_temp_under, EQVARIABLE_LINE2, 0>,
    call<&ed_make_temp_over, EQVARIABLE_HORIZONTAL_DOUBLE_LINE, 0>,
    call<&ed_make_temp_under, EQVARIABLE_HORIZONTAL_DOUBLE_LINE, 0>,
    call<&ed_make_temp_over, EQVARIABLE_OVERBRACE, 471>,  // 4 \overbrace
    call<&ed_make_temp_under, EQVARIABLE_UNDERBRACE, 646>,  // \underbrace
    call<&ed_make_temp_upper_horizontal, EQVARIABLE_OVERBRACE, 471>,
    call<&ed_make_temp_lower_horizontal, EQVARIABLE_UNDERBRACE, 646>,
    call<&ed_make_temp_over, EQVARIABLE_OVERPAREN, 480>,  // 8 \overparen
    call<&ed_make_temp_under, EQVARIABLE_UNDERPAREN, 655>,  // \underparen
    call<&ed_make_temp_upper_horizontal, EQVARIABLE_OVERPAREN, 480>,
    call<&ed_make_temp_lower_horizontal, EQVARIABLE_UNDERPAREN, 655>,
    call<&ed_make_temp_over, EQVARIABLE_OVERBRACKET, 476>,  // 12 \overbracket
    call<&ed_make_temp_under, EQVARIABLE_UNDERBRACKET, 651>,  // \underbracket
    call<&ed_make_temp_upper_horizontal, EQVARIABLE_OVERBRACKET, 476>,
    call<&ed_make_temp_lower_horizontal, EQVARIABLE_UNDERBRACKET, 651>,
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 16-23
    call<&ed_make_temp_under, EQVARIABLE_SQUAREDOTTED_LINE, 0>,  // 24
    call<&ed_make_temp_under, EQVARIABLE_DOTTED_LINE, 0>,
    call<&ed_make_temp_under, EQVARIABLE_WAVELINE, 0>,
    Do_Bar_28,  // 27: the horizontal fence dialog
};

constexpr PaletteEntry kDo_Vector[] = {
    call<&ed_make_temp_overarrow, EQVARIABLE_RIGHTARROW>,  // 0
    call<&ed_make_temp_overarrow, EQVARIABLE_LEFTARROW>,
    call<&ed_make_temp_overarrow, EQVARIABLE_LEFTRIGHTARROW>,
    call<&ed_make_temp_overarrow, EQVARIABLE_RIGHTHARPOON_UP>,
    call<&ed_make_temp_overarrow, EQVARIABLE_LEFTHARPOON_UP>,
    call<&ed_make_temp_underarrow, EQVARIABLE_RIGHTARROW>,  // 5
    call<&ed_make_temp_underarrow, EQVARIABLE_LEFTARROW>,
    call<&ed_make_temp_underarrow, EQVARIABLE_LEFTRIGHTARROW>,
    call<&ed_make_temp_underarrow, EQVARIABLE_RIGHTHARPOON_DOWN>,
    call<&ed_make_temp_underarrow, EQVARIABLE_LEFTHARPOON_DOWN>,
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 10-14
};

constexpr PaletteEntry kDo_Slot[] = {
    call<&ed_make_temp_longarrow_over, EQVARIABLE_RIGHTARROW>,  // 0
    call<&ed_make_temp_longarrow_over, EQVARIABLE_LEFTARROW>,
    call<&ed_make_temp_longarrow_over, EQVARIABLE_LEFTRIGHTARROW>,
    call<&ed_make_temp_longarrow_under, EQVARIABLE_RIGHTARROW>,  // 3
    call<&ed_make_temp_longarrow_under, EQVARIABLE_LEFTARROW>,
    call<&ed_make_temp_longarrow_under, EQVARIABLE_LEFTRIGHTARROW>,
    call<&ed_make_temp_longarrow_under_over, EQVARIABLE_RIGHTARROW>,  // 6
    call<&ed_make_temp_longarrow_under_over, EQVARIABLE_LEFTARROW>,
    call<&ed_make_temp_longarrow_under_over, EQVARIABLE_LEFTRIGHTARROW>,
    call<&ed_make_temp_longarrow_over, EQVARIABLE_LRIGHT_SLEFT_ARROWS>,  // 9
    kEmpty, kEmpty,  // 10-11
    call<&ed_make_temp_longarrow_under, EQVARIABLE_LRIGHT_SLEFT_ARROWS>,  // 12
    kEmpty, kEmpty,  // 13-14
    call<&ed_make_temp_longarrow_under_over, EQVARIABLE_LRIGHT_SLEFT_ARROWS>,  // 15
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 16-26
};

// A matrix of columns x rows, columns centred, the whole on the baseline.
template <int Columns, int Rows>
constexpr PaletteEntry matrix = call<&ed_make_temp_matrix, Columns, Rows, EQALIGN_H(1), EQALIGN_V(0)>;

constexpr PaletteEntry kDo_Matrix[] = {
    matrix<2, 1>,  // 0
    matrix<1, 2>,
    matrix<2, 2>,
    matrix<3, 1>,
    matrix<1, 3>,
    matrix<3, 3>,
    matrix<4, 1>,
    matrix<1, 4>,
    matrix<4, 4>,
    Do_Matrix_10,  // 9: with dots
    Do_Matrix_11,
    Do_Matrix_12,
    Do_Matrix_13,  // 12: the matrix dialog
    Do_Matrix_14,
    Do_Matrix_15,
};

constexpr PaletteEntry kDo_Box[] = {
    call<&ed_make_temp_box, BOX_STYLE(0)>,  // 0
    call<&ed_make_temp_box, BOX_STYLE(5)>,
    call<&ed_make_temp_box, BOX_STYLE(6)>,
    call<&ed_make_temp_box, BOX_STYLE(1)>,
    call<&ed_make_temp_box, BOX_STYLE(2)>,
    call<&ed_make_temp_box, BOX_STYLE(37)>,
    call<&ed_make_temp_box, BOX_STYLE(3)>,  // 6
    call<&ed_make_temp_box, BOX_STYLE(4)>,
    call<&ed_make_temp_box, BOX_STYLE(38)>,
    call<&ed_make_temp_box, BOX_STYLE(7)>,
    call<&ed_make_temp_box, BOX_STYLE(8)>,
    call<&ed_make_temp_box, BOX_STYLE(9)>,
    call<&ed_make_temp_box, BOX_STYLE(10)>,  // 12
    call<&ed_make_temp_box, BOX_STYLE(12)>,
    Do_Box_15,  // 14: the frame dialog
};

constexpr PaletteEntry kDo_Space[] = {
    space<25>,  // 0: 1/16 of the width of M
    space<7>,
    space<2>,
    space<8>,
    space<3>,
    space<4>,
    space<6>,
    space<26>,  // 7: 1/16 of the font size
    space<9>,
    space<10>,
    space<11>,
    space<12>,
    space<13>,
    space<14>,
    space<0>,  // 14: fixed widths in points
    space<23>,
    space<1>,
    space<15>,
    space<16>,
    space<17>,
    space<5>,  // 20: the width of a space
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 21-28
    space<31>,  // 29: minus one point
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 30-34
    Do_Space_36,  // 35: space, "-", space
    kEmpty, kEmpty,  // 36-37
    english<464>,  // 38: as wide as "n"
    english<465>,  // 39: as wide as "M"
    kEmpty,  // 40
    Do_Space_42,  // 41: the preferences
};

constexpr PaletteEntry kDo_Phantom[] = {
    call<&ed_make_temp_mathstruct, MATH_STRUCT_MATH>,  // 0
    call<&ed_make_temp_mathstruct, MATH_STRUCT_ASCENT>,
    call<&ed_make_temp_mathstruct, MATH_STRUCT_DESCENT>,
    kEmpty, kEmpty, kEmpty,  // 3-5
};

constexpr PaletteEntry kDo_Align[] = {
    call<&ed_make_temp_align>,  // 0
    kEmpty,  // 1
};

// ---- Rows 18-35: the symbol palette ----

constexpr PaletteEntry kDo_Greek[] = {
    symbol<0>,  // 0 \Alpha
    symbol<2>,  // 1 \Beta
    symbol<17>,  // 2 \Gamma
    symbol<8>,  // 3 \Delta
    symbol<13>,  // 4 \Epsilon
    symbol<57>,  // 5 \Zeta
    symbol<14>,  // 6 \Eta
    symbol<49>,  // 7 \Theta
    symbol<20>,  // 8 \Iota
    symbol<22>,  // 9 \Kappa
    symbol<23>,  // 10 \Lambda
    symbol<31>,  // 11 \Mu
    symbol<32>,  // 12 \Nu
    symbol<56>,  // 13 \Xi
    symbol<34>,  // 14 \Omicron
    symbol<37>,  // 15 \Pi
    symbol<40>,  // 16 \Rho
    symbol<45>,  // 17 \Sigma
    symbol<48>,  // 18 \Tau
    symbol<52>,  // 19 \Upsilon
    symbol<36>,  // 20 \Phi
    symbol<6>,  // 21 \Chi
    symbol<38>,  // 22 \Psi
    symbol<33>,  // 23 \Omega
    kEmpty, kEmpty, kEmpty, kEmpty,  // 24-27
};
constexpr PaletteEntry kDo_greek[] = {
    symbol<63>,  // 0 \alpha
    symbol<92>,  // 1 \beta
    symbol<247>,  // 2 \gamma
    symbol<205>,  // 3 \delta
    symbol<670>,  // 4 \varepsilon
    symbol<712>,  // 5 \zeta
    symbol<235>,  // 6 \eta
    symbol<620>,  // 7 \theta
    symbol<294>,  // 8 \iota
    symbol<300>,  // 9 \kappa
    symbol<301>,  // 10 \lambda
    symbol<376>,  // 11 \mu
    symbol<449>,  // 12 \nu
    symbol<710>,  // 13 \xi
    symbol<460>,  // 14 \omicron
    symbol<500>,  // 15 \pi
    symbol<532>,  // 16 \rho
    symbol<564>,  // 17 \sigma
    symbol<618>,  // 18 \tau
    symbol<666>,  // 19 \upsilon
    symbol<499>,  // 20 \phi
    symbol<152>,  // 21 \chi
    symbol<518>,  // 22 \psi
    symbol<459>,  // 23 \omega
    symbol<673>,  // 24 \varphi
    symbol<671>,  // 25 \varkappa
    symbol<678>,  // 26 \varsigma
    symbol<674>,  // 27 \varpi
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 28-32
};
constexpr PaletteEntry kDo_Arrow[] = {
    symbol<311>,  // 0 \leftarrow
    symbol<533>,  // 1 \rightarrow
    symbol<347>,  // 2 \longleftarrow
    symbol<351>,  // 3 \longrightarrow
    symbol<24>,  // 4 \Leftarrow
    symbol<41>,  // 5 \Rightarrow
    symbol<27>,  // 6 \Longleftarrow
    symbol<29>,  // 7 \Longrightarrow
    symbol<319>,  // 8 \leftrightarrow
    symbol<25>,  // 9 \Leftrightarrow
    symbol<348>,  // 10 \longleftrightarrow
    symbol<28>,  // 11 \Longleftrightarrow
    symbol<320>,  // 12 \leftrightarrows
    symbol<539>,  // 13 \rightleftarrows
    symbol<317>,  // 14 \leftleftarrows
    symbol<542>,  // 15 \rightrightarrows
    symbol<661>,  // 16 \uparrow
    symbol<221>,  // 17 \downarrow
    symbol<50>,  // 18 \Uparrow
    symbol<12>,  // 19 \Downarrow
    symbol<662>,  // 20 \updownarrow
    symbol<51>,  // 21 \Updownarrow
    symbol<667>,  // 22 \upuparrows
    symbol<222>,  // 23 \downdownarrows
    symbol<316>,  // 24 \leftharpoonup
    symbol<538>,  // 25 \rightharpoonup
    symbol<315>,  // 26 \leftharpoondown
    symbol<537>,  // 27 \rightharpoondown
    symbol<541>,  // 28 \rightleftharpoons
    symbol<323>,  // 29 \leftrightharpoons
    symbol<318>,  // 30 \leftleftharpoons
    symbol<543>,  // 31 \rightrightharpoons
    symbol<663>,  // 32 \upharpoonleft
    symbol<664>,  // 33 \upharpoonright
    symbol<223>,  // 34 \downharpoonleft
    symbol<224>,  // 35 \downharpoonright
    symbol<322>,  // 36 \leftrightharpoon
    symbol<540>,  // 37 \rightleftharpoon
    symbol<644>,  // 38 \twoheadleftarrow
    symbol<645>,  // 39 \twoheadrightarrow
    symbol<562>,  // 40 \shortrightlongleftarrows
    symbol<353>,  // 41 \longrightshortleftarrows
    symbol<563>,  // 42 \shortrightlongleftharpoons
    symbol<354>,  // 43 \longrightshortleftharpoons
    symbol<26>,  // 44 \Lleftarrow
    symbol<42>,  // 45 \Rrightarrow
    symbol<355>,  // 46 \looparrowleft
    symbol<356>,  // 47 \looparrowright
    symbol<366>,  // 48 \mapsfrom
    symbol<367>,  // 49 \mapsto
    symbol<349>,  // 50 \longmapsfrom
    symbol<350>,  // 51 \longmapsto
    symbol<312>,  // 52 \leftarrowtail
    symbol<534>,  // 53 \rightarrowtail
    symbol<277>,  // 54 \hookleftarrow
    symbol<278>,  // 55 \hookrightarrow
    symbol<389>,  // 56 \nearrow
    symbol<553>,  // 57 \searrow
    symbol<617>,  // 58 \swarrow
    symbol<452>,  // 59 \nwarrow
    symbol<395>,  // 60 \neswarrow
    symbol<453>,  // 61 \nwsearrow
    symbol<30>,  // 62 \Lsh
    symbol<43>,  // 63 \Rsh
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 64-69
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 70-75
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 76-81
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 82-87
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 88-93
};
constexpr PaletteEntry kDo_Cup[] = {
    symbol<595>,  // 0 \subset
    symbol<610>,  // 1 \supset
    symbol<145>,  // 2 \cap
    symbol<173>,  // 3 \cup
    symbol<586>,  // 4 \sqsubset
    symbol<588>,  // 5 \sqsupset
    symbol<584>,  // 6 \sqcap
    symbol<585>,  // 7 \sqcup
    symbol<596>,  // 8 \subseteq
    symbol<611>,  // 9 \supseteq
    symbol<597>,  // 10 \subseteqq
    symbol<612>,  // 11 \supseteqq
    symbol<283>,  // 12 \in
    symbol<401>,  // 13 \ni
    symbol<587>,  // 14 \sqsubseteq
    symbol<589>,  // 15 \sqsupseteq
    symbol<46>,  // 16 \Subset
    symbol<47>,  // 17 \Supset
    symbol<4>,  // 18 \Cap
    symbol<7>,  // 19 \Cup
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 20-25
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 26-31
    kEmpty, kEmpty, kEmpty,  // 32-34
};
constexpr PaletteEntry kDo_NotSet[] = {
    symbol<434>,  // 0 \nsubset
    symbol<441>,  // 1 \nsupset
    symbol<438>,  // 2 \nsubsetsmall
    symbol<444>,  // 3 \nsupsetsmall
    symbol<402>,  // 4 \nin
    symbol<417>,  // 5 \nni
    symbol<406>,  // 6 \ninsmall
    symbol<421>,  // 7 \nnismall
    symbol<598>,  // 8 \subsetneq
    symbol<613>,  // 9 \supsetneq
    symbol<679>,  // 10 \varsubsetneq
    symbol<684>,  // 11 \varsupsetneq
    symbol<599>,  // 12 \subsetneqq
    symbol<614>,  // 13 \supsetneqq
    symbol<680>,  // 14 \varsubsetneqq
    symbol<685>,  // 15 \varsupsetneqq
    symbol<683>,  // 16 \varsubsetneqqvert
    symbol<688>,  // 17 \varsupsetneqqvert
    symbol<681>,  // 18 \varsubsetneqqleft
    symbol<686>,  // 19 \varsupsetneqqleft
    symbol<435>,  // 20 \nsubseteq
    symbol<442>,  // 21 \nsupseteq
    symbol<436>,  // 22 \nsubseteqq
    symbol<443>,  // 23 \nsupseteqq
    symbol<405>,  // 24 \ninrslash
    symbol<419>,  // 25 \nnirslash
    symbol<404>,  // 26 \ninlslash
    symbol<418>,  // 27 \nnilslash
    symbol<682>,  // 28 \varsubsetneqqright
    symbol<687>,  // 29 \varsupsetneqqright
    symbol<408>,  // 30 \ninsmallrslash
    symbol<407>,  // 31 \ninsmalllslash
    negated<595, ACCENT_NOT>,  // 32 \subset with a stroke
    negated<610, ACCENT_NOT>,  // 33 \supset with a stroke
    negated<595, ACCENT_BACKSLASH>,  // 34 \subset with a stroke
    negated<610, ACCENT_BACKSLASH>,  // 35 \supset with a stroke
};
constexpr PaletteEntry kDo_Leq[] = {
    symbol<331>,  // 0 \less
    symbol<260>,  // 1 \greater
    symbol<506>,  // 2 \prec
    symbol<601>,  // 3 \succ
    symbol<328>,  // 4 \leq
    symbol<248>,  // 5 \geq
    symbol<329>,  // 6 \leqq
    symbol<249>,  // 7 \geqq
    symbol<330>,  // 8 \leqslant
    symbol<250>,  // 9 \geqslant
    symbol<232>,  // 10 \eqslantless
    symbol<231>,  // 11 \eqslantgtr
    symbol<336>,  // 12 \lessgtr
    symbol<265>,  // 13 \gtrless
    symbol<333>,  // 14 \lessdot
    symbol<262>,  // 15 \gtrdot
    symbol<337>,  // 16 \lesssim
    symbol<266>,  // 17 \gtrsim
    symbol<332>,  // 18 \lessapprox
    symbol<261>,  // 19 \gtrapprox
    symbol<334>,  // 20 \lesseqgtr
    symbol<263>,  // 21 \gtreqless
    symbol<335>,  // 22 \lesseqqgtr
    symbol<264>,  // 23 \gtreqqless
    symbol<341>,  // 24 \ll
    symbol<252>,  // 25 \gg
    symbol<342>,  // 26 \lll
    symbol<253>,  // 27 \ggg
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 28-33
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 34-39
    kEmpty, kEmpty, kEmpty,  // 40-42
};
constexpr PaletteEntry kDo_NotLeq[] = {
    symbol<415>,  // 0 \nless
    symbol<400>,  // 1 \ngtr
    symbol<427>,  // 2 \nprec
    symbol<439>,  // 3 \nsucc
    symbol<412>,  // 4 \nleq
    symbol<397>,  // 5 \ngeq
    symbol<413>,  // 6 \nleqq
    symbol<398>,  // 7 \ngeqq
    symbol<344>,  // 8 \lneq
    symbol<256>,  // 9 \gneq
    symbol<345>,  // 10 \lneqq
    symbol<257>,  // 11 \gneqq
    symbol<414>,  // 12 \nleqslant
    symbol<399>,  // 13 \ngeqslant
    symbol<428>,  // 14 \npreceq
    symbol<440>,  // 15 \nsucceq
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 16-21
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 22-27
};
constexpr PaletteEntry kDo_Triangle[] = {
    symbol<637>,  // 0 \triangleleft
    symbol<640>,  // 1 \triangleright
    symbol<642>,  // 2 \triangleup
    symbol<636>,  // 3 \triangledown
    symbol<691>,  // 4 \vartriangleleft
    symbol<692>,  // 5 \vartriangleright
    symbol<659>,  // 6 \unlhd
    symbol<660>,  // 7 \unrhd
    symbol<445>,  // 8 \ntriangleleft
    symbol<447>,  // 9 \ntriangleright
    symbol<446>,  // 10 \ntrianglelefteq
    symbol<448>,  // 11 \ntrianglerighteq
    symbol<340>,  // 12 \lhd
    symbol<531>,  // 13 \rhd
    symbol<106>,  // 14 \bigtriangleup
    symbol<105>,  // 15 \bigtriangledown
    symbol<115>,  // 16 \blacktriangleleft
    symbol<116>,  // 17 \blacktriangleright
    symbol<113>,  // 18 \blacktriangle
    symbol<114>,  // 19 \blacktriangledown
    symbol<383>,  // 20 \nabla
    symbol<284>,  // 21 \increment
    symbol<699>,  // 22 \vertDelta
    symbol<528>,  // 23 \reverseDelta
    symbol<361>,  // 24 \ltimes
    symbol<551>,  // 25 \rtimes
    symbol<21>,  // 26 \Join
    symbol<118>,  // 27 \bowtie
    symbol<65>,  // 28 \angle
    symbol<67>,  // 29 \angleleft
    symbol<390>,  // 30 \neg
    symbol<391>,  // 31 \negreverse
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 32-37
    kEmpty, kEmpty,  // 38-39
};
constexpr PaletteEntry kDo_Dddot[] = {
    symbol<619>,  // 0 \therefore
    symbol<91>,  // 1 \because
    symbol<516>,  // 2 \proportion
    symbol<309>,  // 3 \ldots
    symbol<148>,  // 4 \cdots
    symbol<273>,  // 5 \hdots
    symbol<90>,  // 6 \bdots
    symbol<203>,  // 7 \ddots
    symbol<694>,  // 8 \vdots
    symbol<272>,  // 9 \hdotdot
    symbol<545>,  // 10 \righttherefore
    symbol<326>,  // 11 \lefttherefore
    symbol<209>,  // 12 \diamonddots
    symbol<243>,  // 13 \fivedots
    symbol<573>,  // 14 \sixdots
    symbol<555>,  // 15 \sevendots
    symbol<225>,  // 16 \eightdots
    symbol<403>,  // 17 \ninedots
    symbol<570>,  // 18 \singlequoteleftdown
    symbol<571>,  // 19 \singlequoteleftup
    symbol<572>,  // 20 \singlequoterightdown
    symbol<192>,  // 21 \dblquoteleftdown
    symbol<193>,  // 22 \dblquoteleftup
    symbol<194>,  // 23 \dblquoterightdown
};
constexpr PaletteEntry kDo_Doteqdot[] = {
    symbol<217>,  // 0 \doteqdot
    symbol<547>,  // 1 \risingdotseq
    symbol<239>,  // 2 \fallingdotseq
    symbol<216>,  // 3 \doteq
    symbol<157>,  // 4 \circeq
    symbol<230>,  // 5 \eqcirc
    symbol<639>,  // 6 \triangleq
    symbol<234>,  // 7 \equiv
    symbol<565>,  // 8 \sim
    symbol<71>,  // 9 \approx
    symbol<566>,  // 10 \simeq
    symbol<170>,  // 11 \cong
    symbol<78>,  // 12 \backsim
    symbol<76>,  // 13 \backapprox
    symbol<79>,  // 14 \backsimeq
    symbol<80>,  // 15 \backsimeqq
    symbol<709>,  // 16 \wr
    symbol<72>,  // 17 \approxeq
    symbol<144>,  // 18 \bumpeq
    symbol<3>,  // 19 \Bumpeq
    symbol<559>,  // 20 \shortmid
    symbol<560>,  // 21 \shortparallel
    symbol<370>,  // 22 \mid
    symbol<484>,  // 23 \parallel
    symbol<388>,  // 24 \ne
    symbol<700>,  // 25 \vertne
    symbol<393>,  // 26 \nequiv
    symbol<701>,  // 27 \vertnequiv
    symbol<392>,  // 28 \neleft
    symbol<394>,  // 29 \nequivleft
    symbol<372>,  // 30 \mideq
    symbol<485>,  // 31 \paralleleq
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 32-37
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 38-43
};
constexpr PaletteEntry kDo_Div[] = {
    symbol<502>,  // 0 \plus
    symbol<373>,  // 1 \minus
    symbol<233>,  // 2 \equal
    symbol<388>,  // 3 \ne
    symbol<504>,  // 4 \pm
    symbol<375>,  // 5 \mp
    symbol<624>,  // 6 \times
    symbol<212>,  // 7 \div
    symbol<554>,  // 8 \setminus
    symbol<167>,  // 9 \colon
    symbol<168>,  // 10 \coloncolon
    symbol<574>,  // 11 \slashdiv
    symbol<213>,  // 12 \divideontimes
    symbol<74>,  // 13 \ast
    symbol<594>,  // 14 \star
    symbol<208>,  // 15 \diamond
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 16-21
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 22-27
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 28-33
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 34-38
};
constexpr PaletteEntry kDo_Circle[] = {
    symbol<468>,  // 0 \oplus
    symbol<461>,  // 1 \ominus
    symbol<470>,  // 2 \otimes
    symbol<469>,  // 3 \oslash
    symbol<164>,  // 4 \circledcirc
    symbol<165>,  // 5 \circleddash
    symbol<163>,  // 6 \circledast
    symbol<454>,  // 7 \odiv
    symbol<123>,  // 8 \boxplus
    symbol<122>,  // 9 \boxminus
    symbol<125>,  // 10 \boxtimes
    symbol<120>,  // 11 \boxdiv
    symbol<97>,  // 12 \bigcirc
    symbol<455>,  // 13 \odot
    symbol<672>,  // 14 \varnothing
    symbol<101>,  // 15 \bigoplus
    symbol<126>,  // 16 \boxvoid
    symbol<121>,  // 17 \boxdot
    symbol<124>,  // 18 \boxslash
    symbol<102>,  // 19 \bigotimes
    kEmpty, kEmpty, kEmpty, kEmpty,  // 20-23
};
constexpr PaletteEntry kDo_EtcSymbol[] = {
    symbol<245>,  // 0 \forall
    symbol<238>,  // 1 \exists
    symbol<211>,  // 2 \digamma
    symbol<15>,  // 3 \Finv
    symbol<77>,  // 4 \backepsilon
    symbol<396>,  // 5 \nexists
    symbol<16>,  // 6 \Game
    symbol<369>,  // 7 \mho
    symbol<19>,  // 8 \Im
    symbol<39>,  // 9 \Re
    symbol<62>,  // 10 \aleph
    symbol<708>,  // 11 \wp
    symbol<226>,  // 12 \ell
    symbol<282>,  // 13 \imath
    symbol<299>,  // 14 \jmath
    symbol<1>,  // 15 \Bbbk
    symbol<270>,  // 16 \hbar
    symbol<279>,  // 17 \hslash
    symbol<271>,  // 18 \hbarwide
    symbol<577>,  // 19 \smallint
};
constexpr PaletteEntry kDo_Etc[] = {
    symbol<494>,  // 0 \partial
    symbol<236>,  // 1 \eth
    symbol<286>,  // 2 \infty
    symbol<675>,  // 3 \varpropto
    symbol<93>,  // 4 \beth
    symbol<187>,  // 5 \daleth
    symbol<254>,  // 6 \gimel
    symbol<169>,  // 7 \complement
    symbol<59>,  // 8 \aast
    symbol<58>,  // 9 \aaast
    symbol<110>,  // 10 \billiards
    symbol<214>,  // 11 \dollar
    symbol<237>,  // 12 \euro
    symbol<714>,  // 13 \zzeurob
    symbol<715>,  // 14 \zzeuroc
    symbol<505>,  // 15 \pounds
    symbol<204>,  // 16 \degree
    symbol<227>,  // 17 \emptyset
    symbol<498>,  // 18 \perthousand
    symbol<228>,  // 19 \emptysetsmall
    symbol<166>,  // 20 \clubsuit
    symbol<581>,  // 21 \spadesuit
    symbol<274>,  // 22 \heartsuit
    symbol<210>,  // 23 \diamondsuit
    symbol<104>,  // 24 \bigstar
    symbol<112>,  // 25 \blacksquare
    symbol<111>,  // 26 \blacklozenge
    symbol<9>,  // 27 \Diamond
    symbol<244>,  // 28 \flat
    symbol<384>,  // 29 \natural
    symbol<556>,  // 30 \sharp
    symbol<162>,  // 31 \circledS
    symbol<185>,  // 32 \dag
    symbol<44>,  // 33 \S
    symbol<35>,  // 34 \P
    symbol<616>,  // 35 \surd
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 36-41
    kEmpty, kEmpty,  // 42-43
};
constexpr PaletteEntry kDo_Shape[] = {
    symbol<154>,  // 0 \medcirc
    symbol<634>,  // 1 \triangleb
    symbol<591>,  // 2 \medsquare
    symbol<10>,  // 3 \DiamondM
    symbol<495>,  // 4 \pentagon
    symbol<275>,  // 5 \hexagon
    symbol<486>,  // 6 \parallelgram
    symbol<627>,  // 7 \trapezoid
    symbol<629>,  // 8 \trapezoidleft
    symbol<631>,  // 9 \trapezoidright
    symbol<524>,  // 10 \rect
    symbol<526>,  // 11 \rectlong
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 12-17
    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,  // 18-23
    kEmpty, kEmpty, kEmpty,  // 24-26
};

// The capital letters A-Z in a letter style; the last two items are blank.
#define DZ_LETTERS(style)                                                                                 \
  styled<'A', style>, styled<'B', style>, styled<'C', style>, styled<'D', style>, styled<'E', style>,     \
      styled<'F', style>, styled<'G', style>, styled<'H', style>, styled<'I', style>, styled<'J', style>, \
      styled<'K', style>, styled<'L', style>, styled<'M', style>, styled<'N', style>, styled<'O', style>, \
      styled<'P', style>, styled<'Q', style>, styled<'R', style>, styled<'S', style>, styled<'T', style>, \
      styled<'U', style>, styled<'V', style>, styled<'W', style>, styled<'X', style>, styled<'Y', style>, \
      styled<'Z', style>, Do_Nothing, Do_Nothing

constexpr PaletteEntry kDo_MathBB[] = {DZ_LETTERS(EQSTYLE_BLACKBOARD)};
constexpr PaletteEntry kDo_MathCal[] = {DZ_LETTERS(EQSTYLE_CALLIGRAPHIC)};
constexpr PaletteEntry kDo_MathFrak[] = {DZ_LETTERS(EQSTYLE_FRAKTUR)};

#undef DZ_LETTERS


constexpr std::array<PaletteRow, kPaletteRowCount> kRows = {
    PaletteRow{"Do_Fence", kDo_Fence},
    PaletteRow{"Do_Fraction", kDo_Fraction},
    PaletteRow{"Do_Script", kDo_Script},
    PaletteRow{"Do_Accents", kDo_Accents},
    PaletteRow{"Do_Negate", kDo_Negate},
    PaletteRow{"Do_Sqrt", kDo_Sqrt},
    PaletteRow{"Do_Integral", kDo_Integral},
    PaletteRow{"Do_Summation", kDo_Summation},
    PaletteRow{"Do_LargeOp", kDo_LargeOp},
    PaletteRow{"Do_Limits", kDo_Limits},
    PaletteRow{"Do_Bar", kDo_Bar},
    PaletteRow{"Do_Vector", kDo_Vector},
    PaletteRow{"Do_Slot", kDo_Slot},
    PaletteRow{"Do_Matrix", kDo_Matrix},
    PaletteRow{"Do_Box", kDo_Box},
    PaletteRow{"Do_Space", kDo_Space},
    PaletteRow{"Do_Phantom", kDo_Phantom},
    PaletteRow{"Do_Align", kDo_Align},
    PaletteRow{"Do_Greek", kDo_Greek},
    PaletteRow{"Do_greek", kDo_greek},
    PaletteRow{"Do_Arrow", kDo_Arrow},
    PaletteRow{"Do_Cup", kDo_Cup},
    PaletteRow{"Do_NotSet", kDo_NotSet},
    PaletteRow{"Do_Leq", kDo_Leq},
    PaletteRow{"Do_NotLeq", kDo_NotLeq},
    PaletteRow{"Do_Triangle", kDo_Triangle},
    PaletteRow{"Do_Dddot", kDo_Dddot},
    PaletteRow{"Do_Doteqdot", kDo_Doteqdot},
    PaletteRow{"Do_Div", kDo_Div},
    PaletteRow{"Do_Circle", kDo_Circle},
    PaletteRow{"Do_EtcSymbol", kDo_EtcSymbol},
    PaletteRow{"Do_Etc", kDo_Etc},
    PaletteRow{"Do_Shape", kDo_Shape},
    PaletteRow{"Do_MathBB", kDo_MathBB},
    PaletteRow{"Do_MathCal", kDo_MathCal},
    PaletteRow{"Do_MathFrak", kDo_MathFrak},
};

}  // namespace
}  // namespace eqpalette

const PaletteRow* palette_row(SInt32 row) {
  return row >= 0 && row < kPaletteRowCount ? &eqpalette::kRows[size_t(row)] : nullptr;
}

PaletteEntry palette_entry(SInt32 row, SInt32 item) {
  const PaletteRow* r = palette_row(row);
  if (r == nullptr || item < 0 || size_t(item) >= r->items.size()) return nullptr;
  return r->items[size_t(item)];
}
