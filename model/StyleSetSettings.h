// The settings that make up a style set: what a style-set file holds of a
// document, what the user's defaults and the factory settings give, and how
// two such groups compare. Values: a group never points into a document.
//
// Comparing, as the style sets decide whether a document "uses" one:
//   spacing and sizes  unit equal and the value to three decimals
//                      (roundf(value x 1000)); a NaN is never equal
//   styles 0-32        font name ignoring case but not diacritical marks,
//                      and face; entries 33-35 are not compared
//   gaps               byte for byte
//   fonts              each name ignoring case and diacritical marks
//   symbol choices     sum and integral index, bit 0 of the accent switch
//   upright switch     bit 0, when both groups have one
//   arrows             not compared
// IsIdenticalStyleSet compares every field exactly instead.
#pragma once

#include <optional>

#include "model/EqTables.h"

class CEqn;
struct KvfLoadTables;

// An arrow head with its pieces beside it; the record's pieces pointer
// stays null.
struct ArrowShape {
  GLYPH glyph{};
  GLYPH_PIECE pieces[kGlyphPieceCount] = {};
};

struct StyleSetSettings {
  HUnit spacing[kSpacingTableCount];
  HUnit sizes[kSizeTableCount];
  STYLE_TABLE styles[kStyleTableCount] = {};
  UInt8 gaps[kGapTableSize] = {};
  Str63 fonts[kFontTableCount] = {};
  SInt16 sumIndex = 0;
  SInt16 intIndex = 0;
  SInt16 vectorAccent = 0;
  // The defaults and the factory settings have none: putting them on a
  // document leaves its own.
  std::optional<UInt8> noUprightVariable;
  ArrowShape leftArrow;
  ArrowShape rightArrow;

  static StyleSetSettings OfDocument(const CEqn& doc);
  static StyleSetSettings OfLoadTables(const KvfLoadTables& tables);
  // The user's defaults, which new documents copy.
  static StyleSetSettings Defaults();
  // The factory settings: sum index 3, integral index 1, accent switch 1.
  static StyleSetSettings Factory();
};

bool IsSameUnit(const HUnit& a, const HUnit& b);
// Spacing, sizes, styles and gaps.
bool IsSameStyleTables(const StyleSetSettings& a, const StyleSetSettings& b);
// Two tables of 16 names; false when either is missing.
bool isSameFontTable(const Str63* a, const Str63* b);
// Everything but the arrows: the four tables, the fonts, the symbol choices
// and the upright switch.
bool IsSameStyleSet(const StyleSetSettings& a, const StyleSetSettings& b);
bool IsSameArrows(const StyleSetSettings& a, const StyleSetSettings& b);
// Every field exactly as stored (a length's float bit for bit, a name's
// length and bytes, the upright switch as present or not): whether putting
// one group on a document holding the other would change anything.
bool IsIdenticalStyleSet(const StyleSetSettings& a, const StyleSetSettings& b);

// Makes the group's tables, symbol choices and arrows the defaults for new
// documents; the default fonts stay.
void PutDefaultTables(const StyleSetSettings& settings);

// Makes the group the user's defaults, which new documents copy: what
// PutDefaultTables puts, and the fonts (the upright switch is no default).
void MakeStyleSetTheDefaults(const StyleSetSettings& settings);

// Puts the whole group on the document (the upright switch only when the
// group has one); the caller lays the document out again.
void PutStyleSetSettings(CEqn& doc, const StyleSetSettings& settings);
