// Fences beside the box of a fence template: parentheses, square and double
// brackets, braces, floors, ceilings and open brackets, each one ready-made
// size variant or assembled from pieces, as tall as the template's fence
// alignment asks; and the choice of sizer by the fence's stretchy kind.
#include <algorithm>
#include <array>

#include "layout/EqStretchy.h"

namespace {

// How a fence can also be drawn with strokes of its pen, when the
// bracket-line switch is on.
enum class Drawn : UInt8 {
  kNo,
  kSingle,  // as wide as the longer of its pen and its arm
  kDouble,  // one pen wider
};

struct FenceShape {
  StretchyRows rows;
  UInt16 reference;  // the piece measured in piece mode
  UInt16 beside;     // a piece whose ink joins the reference's in the width (a brace's point), or 0
  Drawn drawn;
  // A parenthesis on the em box (alignment 5) is centred on the axis.
  bool centre_em_box;
};

// Rows of the symbol table: base variant, last variant tried, and the pieces
// in the order the piece test takes them (two pieces: top, extender, bottom;
// three: top, middle, bottom, extender).
// "\lparen", "\rparen"; "\parenlefttp", "ex", "bt" and the right ones.
constexpr FenceShape kLParen{{359, 4, Pieces::kTwo, {490, 489, 488}}, 490, 0, Drawn::kNo, true};
constexpr FenceShape kRParen{{550, 4, Pieces::kTwo, {493, 492, 491}}, 493, 0, Drawn::kNo, true};
// "\lbracket", "\rbracket"; "\bracketlefttp", "ex", "bt" and the right ones.
constexpr FenceShape kLBracket{{307, 2, Pieces::kTwo, {138, 137, 136}}, 138, 0, Drawn::kSingle, false};
constexpr FenceShape kRBracket{{522, 2, Pieces::kTwo, {141, 140, 139}}, 141, 0, Drawn::kSingle, false};
// "\lbbracket", "\rbbracket"; "\bbracketlefttp", "ex", "bt" and the right ones.
constexpr FenceShape kLBBracket{{305, 2, Pieces::kTwo, {86, 85, 84}}, 86, 0, Drawn::kDouble, false};
constexpr FenceShape kRBBracket{{520, 2, Pieces::kTwo, {89, 88, 87}}, 89, 0, Drawn::kDouble, false};
// "\lbrace", "\rbrace"; "\bracelefttp", "mid", "bt", "ex" and the right ones.
constexpr FenceShape kLBrace{{306, 2, Pieces::kThree, {131, 130, 128, 129}}, 131, 130, Drawn::kNo, false};
constexpr FenceShape kRBrace{{521, 2, Pieces::kThree, {135, 134, 132, 133}}, 135, 134, Drawn::kNo, false};
// "\lfloor", "\rfloor", "\lceil", "\rceil". Floors and ceilings have no
// pieces of their own: the bracket's, with the extender standing in for the
// missing end.
constexpr FenceShape kLFloor{{338, 2, Pieces::kTwo, {137, 137, 136}}, 136, 0, Drawn::kSingle, false};
constexpr FenceShape kRFloor{{529, 2, Pieces::kTwo, {140, 140, 139}}, 139, 0, Drawn::kSingle, false};
constexpr FenceShape kLCeil{{308, 2, Pieces::kTwo, {138, 137, 137}}, 138, 0, Drawn::kSingle, false};
constexpr FenceShape kRCeil{{523, 2, Pieces::kTwo, {141, 140, 140}}, 141, 0, Drawn::kSingle, false};
// "\lopenbracket", "\ropenbracket"; "\openbracketlefttp", "ex", "bt" and the
// right ones. The left one's pieces top first too, as the piece drawer takes
// them: the piece test then judges the assembly that is drawn, the right way
// up.
constexpr FenceShape kLOpenBracket{{357, 2, Pieces::kTwo, {464, 463, 462}}, 464, 0, Drawn::kSingle, false};
constexpr FenceShape kROpenBracket{{549, 2, Pieces::kTwo, {467, 466, 465}}, 467, 0, Drawn::kSingle, false};

void size_fence(CEqnLayout& layout, CEq* fence, CEq* box, const FenceShape& shape) {
  if (!stretchy::sizable(fence, box)) return;
  CEqn& doc = layout.doc;
  const stretchy::FenceMeasure m(doc, fence, box, Sp::kFenceOverhang);
  const bool drawn = shape.drawn != Drawn::kNo && doc.spacing(Sp::kDrawBracketsAsLines).value() == 1;
  SInt32 pen = 0;
  if (shape.drawn != Drawn::kNo) {
    pen = stretchy::pen_width(doc, fence, Sp::kFenceLineThickness, m.size);
    fence->m_value = pen;
  }
  const SInt16 face = stretchy::measuring_face(doc, fence);
  const SInt16 z = stretchy::whole_font_size(doc, fence);

  fence->m_bounds.left = fence->m_bounds.top = 0;
  SInt32 h = 0;
  if (m.height(h)) fence->m_bounds.bottom = h;

  const bool pieces = choose_glyph(layout, fence, shape.rows, stretchy::Axis::kVertical);
  const HCharInfo g = pieces ? stretchy::measure_row(doc, shape.reference, 0, face, z)
                             : stretchy::measure_row(doc, shape.rows.base, UInt16(fence->GetStretchIdx()), face, z);
  stretchy::store_glyph(fence, g, g.m_code);

  SInt32 width = stretchy::ink_width(g);
  if (drawn) {
    const SInt32 arm = stretchy::round_px(stretchy::view_length(doc, Sp::kLineBracketArmLength, m.size));
    width = std::max(pen, arm) + (shape.drawn == Drawn::kDouble ? pen : 0);
  } else if (pieces && shape.beside != 0) {
    width = stretchy::joined_width(g, stretchy::measure_row(doc, shape.beside, 0, face, z));
  }
  fence->m_bounds.right = width;
  fence->m_frame = fence->m_bounds;
  m.place(fence, box, shape.centre_em_box);
}

}  // namespace

void CEqnLayout::eq_size_variable_lparen(CEq* f, CEq* box) { size_fence(*this, f, box, kLParen); }
void CEqnLayout::eq_size_variable_rparen(CEq* f, CEq* box) { size_fence(*this, f, box, kRParen); }
void CEqnLayout::eq_size_variable_lbracket(CEq* f, CEq* box) { size_fence(*this, f, box, kLBracket); }
void CEqnLayout::eq_size_variable_rbracket(CEq* f, CEq* box) { size_fence(*this, f, box, kRBracket); }
void CEqnLayout::eq_size_variable_lbbracket(CEq* f, CEq* box) { size_fence(*this, f, box, kLBBracket); }
void CEqnLayout::eq_size_variable_rbbracket(CEq* f, CEq* box) { size_fence(*this, f, box, kRBBracket); }
void CEqnLayout::eq_size_variable_lbrace(CEq* f, CEq* box) { size_fence(*this, f, box, kLBrace); }
void CEqnLayout::eq_size_variable_rbrace(CEq* f, CEq* box) { size_fence(*this, f, box, kRBrace); }
void CEqnLayout::eq_size_variable_lfloor(CEq* f, CEq* box) { size_fence(*this, f, box, kLFloor); }
void CEqnLayout::eq_size_variable_rfloor(CEq* f, CEq* box) { size_fence(*this, f, box, kRFloor); }
void CEqnLayout::eq_size_variable_lceil(CEq* f, CEq* box) { size_fence(*this, f, box, kLCeil); }
void CEqnLayout::eq_size_variable_rceil(CEq* f, CEq* box) { size_fence(*this, f, box, kRCeil); }
void CEqnLayout::eq_size_variable_lopenbracket(CEq* f, CEq* box) { size_fence(*this, f, box, kLOpenBracket); }
void CEqnLayout::eq_size_variable_ropenbracket(CEq* f, CEq* box) { size_fence(*this, f, box, kROpenBracket); }

// ---- The sizer of each fence kind ----

namespace {

using StrokeSizer = void (CEqnLayout::*)(CEq*, CEq*, Sp);

// How a kind is sized: as a glyph fence of a shape or with strokes; an arrow
// standing as a fence is sized as a bracket, then as wide as an arrow head.
struct FenceRoute {
  const FenceShape* shape = nullptr;
  StrokeSizer strokes = nullptr;
  bool arrow = false;
};

struct KindRoute {
  SInt32 kind;
  FenceRoute route;
};

// Kinds sized alike on either side; every kind not listed (and any number
// that is no kind) is sized as a bracket of its side.
constexpr KindRoute kRoutes[] = {
    {EQVARIABLE_LPAREN, {&kLParen}},
    {EQVARIABLE_RPAREN, {&kRParen}},
    {EQVARIABLE_LBRACKET, {&kLBracket}},
    {EQVARIABLE_ULCORNER, {&kLBracket}},
    {EQVARIABLE_LLCORNER, {&kLBracket}},
    {EQVARIABLE_ULLCORNER, {&kLBracket}},
    {EQVARIABLE_RBRACKET, {&kRBracket}},
    {EQVARIABLE_URCORNER, {&kRBracket}},
    {EQVARIABLE_LRCORNER, {&kRBracket}},
    {EQVARIABLE_ULRCORNER, {&kRBracket}},
    {EQVARIABLE_LBRACE, {&kLBrace}},
    {EQVARIABLE_RBRACE, {&kRBrace}},
    {EQVARIABLE_LANGLE, {nullptr, &CEqnLayout::eq_size_vertical_angle}},
    {EQVARIABLE_RANGLE, {nullptr, &CEqnLayout::eq_size_vertical_angle}},
    {EQVARIABLE_LFLOOR, {&kLFloor}},
    {EQVARIABLE_RFLOOR, {&kRFloor}},
    {EQVARIABLE_LCEIL, {&kLCeil}},
    {EQVARIABLE_RCEIL, {&kRCeil}},
    {EQVARIABLE_LINE, {nullptr, &CEqnLayout::eq_size_vertical_line}},
    {EQVARIABLE_VERTICAL_DOUBLE_LINE, {nullptr, &CEqnLayout::eq_size_vertical_double_line}},
    {EQVARIABLE_VERTICAL_TRIPLE_LINE, {nullptr, &CEqnLayout::eq_size_vertical_triple_line}},
    {EQVARIABLE_LBBRACKET, {&kLBBracket}},
    {EQVARIABLE_RBBRACKET, {&kRBBracket}},
    {EQVARIABLE_LOPENBRACKET, {&kLOpenBracket}},
    {EQVARIABLE_ROPENBRACKET, {&kROpenBracket}},
};

constexpr bool is_arrow(SInt32 kind) { return kind >= EQVARIABLE_UPARROW && kind <= EQVARIABLE_UPDOWNARROW; }

constexpr std::array<FenceRoute, kVariableKindCount> routes(const FenceShape* side_bracket) {
  std::array<FenceRoute, kVariableKindCount> table{};
  for (SInt32 k = 0; k < kVariableKindCount; ++k) table[k] = {side_bracket, nullptr, is_arrow(k)};
  for (const KindRoute& r : kRoutes) table[r.kind] = r.route;
  return table;
}

constexpr auto kLeftRoutes = routes(&kLBracket);
constexpr auto kRightRoutes = routes(&kRBracket);

FenceRoute route(SInt32 kind, FenceSide side) {
  const bool left = side == FenceSide::kLeft;
  if (kind < 0 || kind >= kVariableKindCount) return {left ? &kLBracket : &kRBracket};
  return (left ? kLeftRoutes : kRightRoutes)[kind];
}

// An arrow head's width across a vertical arrow: the left arrow record's head
// height, at least a point.
void arrow_width(CEqnLayout& l, CEq* f) {
  const stretchy::ArrowShape a = stretchy::left_arrow(l.doc);
  const EqLayoutSize size = l.doc.eq_get_layout_size(f->m_parent);
  const double c = stretchy::arrow_scale(l.doc, size.points, a.record.value);
  f->m_bounds.right = f->m_bounds.left + std::max(stretchy::round_px(a.record.height * c),
                                                  SInt32(float(l.doc.m_view_rate / 100) * size.magnify));
  f->m_frame = f->m_bounds;
}

}  // namespace

void CEqnLayout::eq_size_fence(CEq* fence, CEq* box, FenceSide side) {
  if (!stretchy::sizable(fence, box)) return;
  const FenceRoute r = route(fence->m_subtype, side);
  if (r.shape != nullptr)
    size_fence(*this, fence, box, *r.shape);
  else
    (this->*r.strokes)(fence, box, Sp::kFenceLineThickness);
  if (r.arrow) arrow_width(*this, fence);
}

const StretchyRows* eq_fence_rows(SInt32 kind, FenceSide side) {
  const FenceRoute r = route(kind, side);
  return r.shape != nullptr ? &r.shape->rows : nullptr;
}
