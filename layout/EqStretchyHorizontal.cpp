// Horizontal stretchy symbols: braces, brackets and parentheses over or under
// a box and the wide tilde and hat, as wide as the box; arrows, arrow pairs
// and harpoons drawn from the document's arrow records, as long as asked;
// and the height of a fence for the fence height dialog.
#include <algorithm>
#include <cstring>

#include "layout/EqStretchy.h"

namespace {

// ---- Over and under symbols ----

struct WideShape {
  EQVARIABLE kind;
  stretchy::Side side;  // over kinds stand on their baseline, under kinds hang from it
  StretchyRows rows;
  UInt16 piece_glyph;   // the glyph measured for the height in piece mode
  bool bracket;         // drawn as strokes when the bracket-line switch is on
  bool needs_template;  // does nothing in any other parent
};

constexpr WideShape kWideShapes[] = {
    {EQVARIABLE_OVERBRACE, stretchy::Side::kOver, {471, 2, Pieces::kThree, {475, 474, 472, 473}}, 471, false, false},
    {EQVARIABLE_UNDERBRACE, stretchy::Side::kUnder, {646, 2, Pieces::kThree, {650, 649, 647, 648}}, 646, false, true},
    {EQVARIABLE_OVERBRACKET, stretchy::Side::kOver, {476, 2, Pieces::kTwo, {479, 478, 477}}, 476, true, false},
    {EQVARIABLE_UNDERBRACKET, stretchy::Side::kUnder, {651, 2, Pieces::kTwo, {654, 653, 652}}, 654, true, false},
    {EQVARIABLE_OVERPAREN, stretchy::Side::kOver, {480, 4, Pieces::kTwo, {483, 482, 481}}, 480, false, false},
    {EQVARIABLE_UNDERPAREN, stretchy::Side::kUnder, {655, 4, Pieces::kTwo, {658, 657, 656}}, 658, false, false},
    {EQVARIABLE_OVERTILDE, stretchy::Side::kOver, {705, 4, Pieces::kNone, {}}, 0, false, false},
    {EQVARIABLE_OVERHAT, stretchy::Side::kOver, {707, 4, Pieces::kNone, {}}, 0, false, false},
};

const WideShape& wide_shape(EQVARIABLE kind) {
  for (const WideShape& s : kWideShapes)
    if (s.kind == kind) return s;
  throw InternalAssertError("no such wide stretchy shape");
}

// A bracket drawn with strokes is as high as its pen, or as the slot's
// height where that is more.
SInt32 drawn_bracket_height(const CEqn& doc, CEq* symbol, const EqLayoutSize& size) {
  const SInt32 pen = symbol->m_value;
  return std::max(pen, stretchy::trunc_px(std::round(stretchy::view_length(doc, Sp::kLineBracketArmLength, size))));
}

void size_wide(CEqnLayout& layout, CEq* symbol, CEq* box, EQVARIABLE kind) {
  const WideShape& s = wide_shape(kind);
  if (!stretchy::sizable(symbol, box) || (s.needs_template && symbol->m_parent->m_type != EQTYPE_TEMPLATE)) return;
  CEqn& doc = layout.doc;
  const SInt16 z = stretchy::whole_font_size(doc, symbol);
  const SInt16 face = stretchy::measuring_face(doc, symbol);
  const EqLayoutSize parent_size = doc.eq_get_layout_size(symbol->m_parent);
  if (s.bracket) symbol->m_value = stretchy::pen_width(doc, symbol, Sp::kFenceLineThickness, parent_size);
  symbol->m_bounds.left = symbol->m_bounds.top = 0;
  symbol->m_bounds.right = stretchy::width_of(box->m_bounds);
  const bool pieces = choose_glyph(layout, symbol, s.rows, stretchy::Axis::kHorizontal);
  const HCharInfo g = pieces ? stretchy::measure_row(doc, s.piece_glyph, 0, face, z)
                             : stretchy::measure_row(doc, s.rows.base, UInt16(symbol->GetStretchIdx()), face, z);
  stretchy::store_glyph(symbol, g, g.m_code);
  const bool drawn = s.bracket && doc.spacing(Sp::kDrawBracketsAsLines).value() == 1;
  symbol->m_bounds.bottom = drawn ? drawn_bracket_height(doc, symbol, parent_size) : stretchy::ink_height(g);
  symbol->m_frame = symbol->m_bounds;
  symbol->m_baseline = s.side == stretchy::Side::kOver ? symbol->m_frame.bottom : symbol->m_frame.top;
}

// ---- Arrows ----

// The length asked for, but never shorter than the heads nor than a pixel.
SInt32 arrow_length(unsigned length, double heads) {
  if (double(length) > std::max(heads, 1.0)) return stretchy::trunc_px(double(length));
  return heads > 1 ? stretchy::trunc_px(heads) : 1;
}

SInt32 at_least_one(double x) { return std::max(stretchy::trunc_px(std::round(x)), 1); }

struct ArrowBox {
  SInt32 height;
  SInt32 baseline;
};

// A pair of arrows is twice a head high, a single arrow one head; the
// baseline is on the middle.
ArrowBox heads_box(double heads_high) {
  const SInt32 h = at_least_one(heads_high);
  return {h, h / 2};
}

// A harpoon pointing up: from the upper barb down to the shaft's lower edge,
// the baseline on the shaft's middle. Points are (tip side) shaft join, barb,
// shaft join; y grows downward.
ArrowBox harpoon_up(double c, const GLYPH_PIECE& join, const GLYPH_PIECE& barb, const GLYPH_PIECE& other_join) {
  const SInt32 h = at_least_one((other_join.y - barb.y) * c);
  const double half_shaft = std::round(other_join.y * c - join.y * c) * 0.5;
  return {h, stretchy::round_px(h - std::max(half_shaft, 1.0))};
}

// A harpoon pointing down: from the shaft's upper edge down to the lower
// barb, the baseline half a shaft below its top (the span from `upper` down
// to `lower`).
ArrowBox harpoon_down(double c, const GLYPH_PIECE& join, const GLYPH_PIECE& barb, const GLYPH_PIECE& lower,
                      const GLYPH_PIECE& upper) {
  const SInt32 h = at_least_one((barb.y - join.y) * c);
  return {h, stretchy::round_px(std::max(std::round(lower.y * c - upper.y * c), 1.0))};
}

void set_arrow(CEq* arrow, SInt32 width, ArrowBox b) {
  arrow->m_bounds = HRect{0, 0, width, b.height};
  arrow->m_frame = arrow->m_bounds;
  arrow->m_baseline = b.baseline;
}

}  // namespace

namespace stretchy {

namespace {

ArrowShape usable(const GLYPH& record, const GLYPH_PIECE* points, const GLYPH& factory,
                  const GLYPH_PIECE* factory_points) {
  const bool ok = record.value >= 1 && record.count >= 1 && record.count <= kGlyphPieceCount;
  ArrowShape a{ok ? record : factory, {}};
  std::memcpy(a.p, ok ? points : factory_points, sizeof a.p);
  a.record.pieces = nullptr;  // the points are in p
  return a;
}

}  // namespace

ArrowShape right_arrow(const CEqn& doc) {
  return usable(doc.m_right_arrow, doc.m_right_arrow_pieces, CEqnTables::m_FactoryRightArrowGlyph,
                CEqnTables::m_FactoryRightArrowGlyphTbl);
}

ArrowShape left_arrow(const CEqn& doc) {
  return usable(doc.m_left_arrow, doc.m_left_arrow_pieces, CEqnTables::m_FactoryLeftArrowGlyph,
                CEqnTables::m_FactoryLeftArrowGlyphTbl);
}

double arrow_scale(const CEqn& doc, float size, SInt32 units_per_point) {
  float full = doc.eq_get_size_full();
  if (!(full > 0)) full = 12;
  return double(doc.eq_get_view_size(size)) / (double(units_per_point) * full);
}

}  // namespace stretchy

void CEqnLayout::eq_size_variable_overbrace(CEq* s, CEq* box) { size_wide(*this, s, box, EQVARIABLE_OVERBRACE); }
void CEqnLayout::eq_size_variable_underbrace(CEq* s, CEq* box) { size_wide(*this, s, box, EQVARIABLE_UNDERBRACE); }
void CEqnLayout::eq_size_variable_overbracket(CEq* s, CEq* box) { size_wide(*this, s, box, EQVARIABLE_OVERBRACKET); }
void CEqnLayout::eq_size_variable_underbracket(CEq* s, CEq* box) {
  size_wide(*this, s, box, EQVARIABLE_UNDERBRACKET);
}
void CEqnLayout::eq_size_variable_overparen(CEq* s, CEq* box) { size_wide(*this, s, box, EQVARIABLE_OVERPAREN); }
void CEqnLayout::eq_size_variable_underparen(CEq* s, CEq* box) { size_wide(*this, s, box, EQVARIABLE_UNDERPAREN); }
void CEqnLayout::eq_size_variable_overtilde(CEq* s, CEq* box) { size_wide(*this, s, box, EQVARIABLE_OVERTILDE); }
void CEqnLayout::eq_size_variable_overhat(CEq* s, CEq* box) { size_wide(*this, s, box, EQVARIABLE_OVERHAT); }

namespace {

// The arrows sized from one arrow record: which kinds are pairs (twice a
// head high) and which harpoons, with the record's points that measure them.
struct ArrowKinds {
  stretchy::ArrowShape (*record)(const CEqn&);
  SInt32 pairs[2];
  SInt32 harpoon_up;
  int up_points[3];  // shaft join, barb, other shaft join
  SInt32 harpoon_down;
  int down_points[4];  // shaft join, barb, and the baseline's span: lower, upper
};

constexpr ArrowKinds kRightPointing{
    stretchy::right_arrow,        {EQVARIABLE_LRIGHT_SLEFT_ARROWS, EQVARIABLE_LRIGHT_SLEFT_HARPOONS},
    EQVARIABLE_RIGHTHARPOON_UP,   {0, 1, 4},
    EQVARIABLE_RIGHTHARPOON_DOWN, {0, 3, 2, 0}};
constexpr ArrowKinds kLeftPointing{
    stretchy::left_arrow,        {EQVARIABLE_SRIGHT_LLEFT_ARROWS, EQVARIABLE_SRIGHT_LLEFT_HARPOONS},
    EQVARIABLE_LEFTHARPOON_UP,   {4, 3, 0},
    EQVARIABLE_LEFTHARPOON_DOWN, {4, 1, 0, 2}};

void size_arrow(CEqn& doc, CEq* arrow, unsigned length, const ArrowKinds& k) {
  if (arrow == nullptr || arrow->m_parent == nullptr) return;
  const stretchy::ArrowShape a = k.record(doc);
  const double c = stretchy::arrow_scale(doc, doc.eq_get_font_size(arrow->m_parent), a.record.value);
  const SInt32 width = arrow_length(length, a.record.width * c);
  const GLYPH_PIECE* p = a.p;
  const SInt32 kind = arrow->m_subtype;
  if (kind == k.pairs[0] || kind == k.pairs[1])
    set_arrow(arrow, width, heads_box(2.0 * a.record.height * c));
  else if (kind == k.harpoon_up)
    set_arrow(arrow, width, harpoon_up(c, p[k.up_points[0]], p[k.up_points[1]], p[k.up_points[2]]));
  else if (kind == k.harpoon_down)
    set_arrow(arrow, width,
              harpoon_down(c, p[k.down_points[0]], p[k.down_points[1]], p[k.down_points[2]], p[k.down_points[3]]));
  else
    set_arrow(arrow, width, heads_box(a.record.height * c));
}

}  // namespace

void CEqnLayout::eq_size_variable_rightarrow(CEq* arrow, unsigned length) {
  size_arrow(doc, arrow, length, kRightPointing);
}

void CEqnLayout::eq_size_variable_leftarrow(CEq* arrow, unsigned length) {
  size_arrow(doc, arrow, length, kLeftPointing);
}

void CEqnLayout::eq_size_variable_leftrightarrow(CEq* arrow, unsigned length) {
  if (arrow == nullptr || arrow->m_parent == nullptr) return;
  const stretchy::ArrowShape r = stretchy::right_arrow(doc);
  const stretchy::ArrowShape l = stretchy::left_arrow(doc);
  const double c =
      stretchy::arrow_scale(doc, doc.eq_get_font_size(arrow->m_parent), std::max(r.record.value, l.record.value));
  const SInt32 width = arrow_length(length, double(r.record.width + l.record.width) * c);
  const bool two_long = arrow->m_subtype == EQVARIABLE_LRIGHT_LLEFT_ARROWS ||
                        arrow->m_subtype == EQVARIABLE_LRIGHT_LLEFT_HARPOONS;
  set_arrow(arrow, width, heads_box((two_long ? 2.0 : 1.0) * l.record.height * c));
}

float CEqnLayout::eq_get_fence_height(CEq* temp) {
  if (temp == nullptr || temp->m_type != EQTYPE_TEMPLATE || doc.m_view_rate <= 0) return 0;
  SInt32 element = -1;
  if (temp->m_subtype == EQTEMP_LEFT_RIGHT || temp->m_subtype == EQTEMP_LEFT || temp->m_subtype == EQTEMP_RIGHT)
    element = 1;
  if (temp->m_subtype == EQTEMP_MID) element = 2;
  CEq* fence = nullptr;
  if (element < 0 || !temp->m_array.Get(element, &fence) || fence == nullptr) return 0;
  return float(stretchy::height_of(fence->m_frame)) * 100.0f / float(doc.m_view_rate);
}
