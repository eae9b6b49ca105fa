/*
 * Gathers everything that makes up a style set into one StyleSetSettings value, compares such
 * values and writes them back. The four sources (a document, the load tables, the program
 * defaults, the factory tables) all pass through FromParts, which copies the tables, so a snapshot
 * does not follow later changes of its source. Comparison comes in two strengths: the "Same"
 * functions allow rounding, letter case and unset values, while the "Identical" ones go by bits
 * and bytes. Writing goes to a document or to the shared default tables that Defaults reads.
 */
#include "model/StyleSetSettings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

#include "model/CEqn.h"
#include "model/kvf/KvfState.h"
#include "platform/text/TextFolding.h"

namespace {

// Style entries 33 to 35 carry no font and are not compared.
constexpr SInt32 kComparedStyles = 33;

// The pieces are held by value and the glyph's pointer is cleared, so a shape never points into
// the table it was read from.
ArrowShape ShapeOf(const GLYPH& glyph, const GLYPH_PIECE* pieces) {
  ArrowShape shape;
  shape.glyph = glyph;
  shape.glyph.pieces = nullptr;
  std::copy_n(pieces, kGlyphPieceCount, shape.pieces);
  return shape;
}

// The document's record points at the document's own piece table.
void PutArrow(const ArrowShape& shape, GLYPH& glyph, GLYPH_PIECE* pieces) {
  glyph = shape.glyph;
  // Must follow the assignment above, which brings in the null pointer of the stored shape.
  glyph.pieces = pieces;
  std::copy_n(shape.pieces, kGlyphPieceCount, pieces);
}

// Compares all kGlyphPieceCount pieces, whatever count holds, and leaves out the piece pointer,
// which differs between owners.
bool IsSameShape(const ArrowShape& a, const ArrowShape& b) {
  const GLYPH &x = a.glyph, &y = b.glyph;
  return x.count == y.count && x.value == y.value && x.width == y.width && x.height == y.height &&
         std::equal(a.pieces, a.pieces + kGlyphPieceCount, b.pieces,
                    [](const GLYPH_PIECE& p, const GLYPH_PIECE& q) { return p.x == q.x && p.y == q.y; });
}

// One NaN makes two tables differ, even a table and itself, because IsSameUnit refuses NaN.
bool IsSameUnits(const HUnit* a, const HUnit* b, SInt32 count) {
  return std::equal(a, a + count, b, IsSameUnit);
}

// The name ignoring case but not marks, and the face.
bool IsSameStyle(const STYLE_TABLE& a, const STYLE_TABLE& b) {
  // The flags and their values do not count here; IsIdenticalStyle compares those too.
  return a.face == b.face && EqualString(a.name, b.name, false, true);
}

// Bits instead of ==, so a NaN matches the same NaN, and 0 and -0 differ.
bool IsIdenticalUnit(const HUnit& a, const HUnit& b) {
  return a.unit() == b.unit() && std::bit_cast<UInt32>(a.value()) == std::bit_cast<UInt32>(b.value());
}

// A name's length and the bytes it counts (a length past the slot counts
// to the slot's end).
bool IsIdenticalName(const Str63& a, const Str63& b) {
  const size_t counted = std::min<size_t>(a[0], sizeof(Str63) - 1);
  // The lengths are tested first, so the count taken from a holds for b as well. Bytes left over
  // behind a shorter name are ignored.
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, counted) == 0;
}

bool IsIdenticalStyle(const STYLE_TABLE& a, const STYLE_TABLE& b) {
  return IsIdenticalName(a.name, b.name) && a.face == b.face && a.flag1 == b.flag1 && a.value1 == b.value1 &&
         a.flag2 == b.flag2 && a.value2 == b.value2;
}

// The sources may hold gaps in other types; here each becomes one byte, which lets the comparisons
// use memcmp. An integer above 255 keeps its low 8 bits: 300 becomes 44.
template <class Gap>
void CopyGaps(const Gap* from, UInt8* to) {
  std::transform(from, from + kGapTableSize, to, [](Gap g) { return UInt8(g); });
}

// Filled by position from braces, so a changed order here would silently swap values of the
// callers: {3, 1, 1} in Factory means sumIndex 3, intIndex 1, vectorAccent 1.
struct SymbolChoices {
  SInt16 sumIndex, intIndex, vectorAccent;
};

// Every source gives the same parts, under its own names.
template <class Fonts, class Styles, class Sizes, class Spacing, class Gaps>
StyleSetSettings FromParts(const Fonts& fonts, const Styles& styles, const Sizes& sizes, const Spacing& spacing,
                           const Gaps& gaps, SymbolChoices symbols, const ArrowShape& left, const ArrowShape& right) {
  StyleSetSettings s;
  // A Str63 is itself an array and cannot be assigned, hence the byte copy. Its size is that of
  // the target, so the source must hold at least as much.
  std::memcpy(s.fonts, fonts, sizeof s.fonts);
  std::copy_n(styles, kStyleTableCount, s.styles);
  std::copy_n(sizes, kSizeTableCount, s.sizes);
  std::copy_n(spacing, kSpacingTableCount, s.spacing);
  CopyGaps(gaps, s.gaps);
  s.sumIndex = symbols.sumIndex;
  s.intIndex = symbols.intIndex;
  s.vectorAccent = symbols.vectorAccent;
  s.leftArrow = left;
  s.rightArrow = right;
  // noUprightVariable is still unset here; a source that knows it adds it afterwards.
  return s;
}

}  // namespace

StyleSetSettings StyleSetSettings::OfDocument(const CEqn& doc) {
  StyleSetSettings s = FromParts(doc.m_font, doc.m_style, doc.m_size, doc.m_spacing, doc.m_gap,
                                 {doc.m_sum_index, doc.m_int_index, doc.m_vector_accent},
                                 ShapeOf(doc.m_left_arrow, doc.m_left_arrow_pieces),
                                 ShapeOf(doc.m_right_arrow, doc.m_right_arrow_pieces));
  s.noUprightVariable = doc.m_no_uc_variable;
  return s;
}

StyleSetSettings StyleSetSettings::OfLoadTables(const KvfLoadTables& t) {
  StyleSetSettings s = FromParts(t.kvfont_tbl, t.style_tbl, t.size_tbl, t.space_tbl, t.gap_tbl,
                                 {t.sumidx, t.intidx, t.useGlyphVector},
                                 ShapeOf(t.DefaultLeftArrowGlyph, t.DefaultLeftArrowGlyphTbl),
                                 ShapeOf(t.DefaultRightArrowGlyph, t.DefaultRightArrowGlyphTbl));
  s.noUprightVariable = t.noUCVarForWord;
  return s;
}

// Leaves noUprightVariable unset: IsSameStyleSet then ignores it, and PutStyleSetSettings keeps
// the document's own value.
StyleSetSettings StyleSetSettings::Defaults() {
  using T = CEqnTables;
  return FromParts(T::m_DefaultEqFontTbl, T::m_DefaultEqDefineStyleTbl, T::m_DefaultEqDefineSizeTbl,
                   T::m_DefaultEqDefineSpaceTbl, T::m_DefaultEqRelationTbl,
                   {T::m_DefaultSumSymbolIdx, T::m_DefaultIntSymbolIdx, T::m_DefaultUseGlyphVectorAccent},
                   ShapeOf(T::m_DefaultLeftArrowGlyph, T::m_DefaultLeftArrowGlyphTbl),
                   ShapeOf(T::m_DefaultRightArrowGlyph, T::m_DefaultRightArrowGlyphTbl));
}

StyleSetSettings StyleSetSettings::Factory() {
  using T = CEqnTables;
  return FromParts(T::m_FactoryEqFontTbl, T::m_FactoryEqDefineStyleTbl, T::m_FactoryEqDefineSizeTbl,
                   T::m_FactoryEqDefineSpaceTbl, T::m_FactoryEqRelationTbl, {3, 1, 1},
                   ShapeOf(T::m_FactoryLeftArrowGlyph, T::m_FactoryLeftArrowGlyphTbl),
                   ShapeOf(T::m_FactoryRightArrowGlyph, T::m_FactoryRightArrowGlyphTbl));
}

bool IsSameUnit(const HUnit& a, const HUnit& b) {
  if (std::isnan(a.value()) || std::isnan(b.value())) return false;
  // Equal after rounding to thousandths: 1.2341 and 1.2344 both give 1234, but 1.2344 and 1.2346
  // give 1234 and 1235 and differ. Units are not converted, so equal lengths in different units
  // differ.
  return a.unit() == b.unit() && std::roundf(a.value() * 1000) == std::roundf(b.value() * 1000);
}

bool IsSameStyleTables(const StyleSetSettings& a, const StyleSetSettings& b) {
  return IsSameUnits(a.spacing, b.spacing, kSpacingTableCount) && IsSameUnits(a.sizes, b.sizes, kSizeTableCount) &&
         std::equal(a.styles, a.styles + kComparedStyles, b.styles, IsSameStyle) &&
         std::memcmp(a.gaps, b.gaps, sizeof a.gaps) == 0;
}

// Looser than the style names: marks are ignored as well as case. A null table matches nothing,
// not even another null.
bool isSameFontTable(const Str63* a, const Str63* b) {
  if (a == nullptr || b == nullptr) return false;
  return std::equal(a, a + kFontTableCount, b,
                    [](const Str63& x, const Str63& y) { return EqualString(x, y, false, false); });
}

bool IsSameStyleSet(const StyleSetSettings& a, const StyleSetSettings& b) {
  // An unset value matches both settings, so this comparison is not transitive: sets with 0 and 1
  // each match an unset one but not each other.
  const bool sameUpright = !a.noUprightVariable || !b.noUprightVariable ||
                           (*a.noUprightVariable & 1) == (*b.noUprightVariable & 1);
  // Only the lowest bit of vectorAccent counts, so 1 and 3 match. Arrows are left out; a caller
  // that cares asks IsSameArrows too.
  return IsSameStyleTables(a, b) && isSameFontTable(a.fonts, b.fonts) && a.sumIndex == b.sumIndex &&
         a.intIndex == b.intIndex && (a.vectorAccent & 1) == (b.vectorAccent & 1) && sameUpright;
}

bool IsSameArrows(const StyleSetSettings& a, const StyleSetSettings& b) {
  return IsSameShape(a.leftArrow, b.leftArrow) && IsSameShape(a.rightArrow, b.rightArrow);
}

// Covers the whole style table, including the entries IsSameStyleTables skips. An unset
// noUprightVariable equals only another unset one, so a set from Defaults or Factory is never
// identical to one from OfDocument or OfLoadTables.
bool IsIdenticalStyleSet(const StyleSetSettings& a, const StyleSetSettings& b) {
  return std::equal(a.spacing, a.spacing + kSpacingTableCount, b.spacing, IsIdenticalUnit) &&
         std::equal(a.sizes, a.sizes + kSizeTableCount, b.sizes, IsIdenticalUnit) &&
         std::equal(a.styles, a.styles + kStyleTableCount, b.styles, IsIdenticalStyle) &&
         std::memcmp(a.gaps, b.gaps, sizeof a.gaps) == 0 &&
         std::equal(a.fonts, a.fonts + kFontTableCount, b.fonts, IsIdenticalName) && a.sumIndex == b.sumIndex &&
         a.intIndex == b.intIndex && a.vectorAccent == b.vectorAccent &&
         a.noUprightVariable == b.noUprightVariable && IsSameArrows(a, b);
}

void PutStyleSetSettings(CEqn& doc, const StyleSetSettings& s) {
  std::copy(std::begin(s.spacing), std::end(s.spacing), doc.m_spacing);
  std::copy(std::begin(s.sizes), std::end(s.sizes), doc.m_size);
  std::copy(std::begin(s.styles), std::end(s.styles), doc.m_style);
  std::copy(std::begin(s.gaps), std::end(s.gaps), doc.m_gap);
  std::memcpy(doc.m_font, s.fonts, sizeof doc.m_font);
  doc.m_sum_index = s.sumIndex;
  doc.m_int_index = s.intIndex;
  doc.m_vector_accent = s.vectorAccent;
  // Unset means the source had no say, and the document keeps its value.
  if (s.noUprightVariable) doc.m_no_uc_variable = *s.noUprightVariable & 1;
  PutArrow(s.leftArrow, doc.m_left_arrow, doc.m_left_arrow_pieces);
  PutArrow(s.rightArrow, doc.m_right_arrow, doc.m_right_arrow_pieces);
  // Stays last, so that it runs with the new arrows already in the document.
  doc.eq_prepareUpDownArrows();
}

// Stores neither the fonts nor noUprightVariable: a later Defaults returns these tables with the
// default fonts as they were. The factory tables are not touched.
void PutDefaultTables(const StyleSetSettings& s) {
  using T = CEqnTables;
  std::copy(std::begin(s.spacing), std::end(s.spacing), T::m_DefaultEqDefineSpaceTbl);
  std::copy(std::begin(s.sizes), std::end(s.sizes), T::m_DefaultEqDefineSizeTbl);
  std::copy(std::begin(s.styles), std::end(s.styles), T::m_DefaultEqDefineStyleTbl);
  std::copy(std::begin(s.gaps), std::end(s.gaps), T::m_DefaultEqRelationTbl);
  T::m_DefaultSumSymbolIdx = s.sumIndex;
  T::m_DefaultIntSymbolIdx = s.intIndex;
  T::m_DefaultUseGlyphVectorAccent = s.vectorAccent;
  PutArrow(s.leftArrow, T::m_DefaultLeftArrowGlyph, T::m_DefaultLeftArrowGlyphTbl);
  PutArrow(s.rightArrow, T::m_DefaultRightArrowGlyph, T::m_DefaultRightArrowGlyphTbl);
}

void MakeStyleSetTheDefaults(const StyleSetSettings& s) {
  PutDefaultTables(s);
  // With the fonts added, Defaults gives back all of s except noUprightVariable.
  std::memcpy(CEqnTables::m_DefaultEqFontTbl, s.fonts, sizeof CEqnTables::m_DefaultEqFontTbl);
}
