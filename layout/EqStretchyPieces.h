// The glyphs of stretchy symbols: the symbol rows a shape is drawn from, and
// where the pieces of a symbol assembled from glyph pieces go: two end
// pieces with extenders repeated between them, or two end pieces and a
// middle piece with a run of extenders on each side of it, filling the
// symbol's bounds. The layout decides that a symbol is assembled (its piece
// tests accept only bounds that leave room for one extender); the drawing
// draws each piece where these say.
#pragma once

#include <vector>

#include "layout/CEqnLayout.h"

// The rows of a stretchy shape: its base row, whose code is the smallest size
// variant (variant i is code + i), the last variant tried, and the pieces
// that build it when no variant serves.
enum class Pieces : UInt8 {
  kNone,   // always a size variant
  kTwo,    // rows: top or left end, extender, bottom or right end
  kThree,  // rows: top or left end, middle, bottom or right end, extender
};
struct StretchyRows {
  UInt16 base;
  UInt16 last;
  Pieces pieces;
  UInt16 rows[4];
};

// The rows a fence of a stretchy kind is sized with on a side of its box;
// null for the kinds sized as strokes (lines and angles).
const StretchyRows* eq_fence_rows(SInt32 kind, FenceSide side);

enum class Piece : UInt8 {
  kStart,     // the top (or left) end
  kMiddle,
  kEnd,       // the bottom (or right) end
  kExtender,
};

// One piece drawn with the pen at x on baseline y (view pixels, y downward).
struct PiecePlace {
  Piece piece;
  SInt32 x;
  SInt32 y;
  friend bool operator==(const PiecePlace&, const PiecePlace&) = default;
};

// The pieces measured at the size they are drawn: advance, left bearing, ink
// box (y up) and the font's ascent. The middle is not read by the two-piece
// forms.
struct PieceGlyphs {
  HCharInfo start, middle, end, extender;
};

// The pieces of a shape measured as a node draws them: in their rows' fonts,
// the node's face and its font view size. The middle of a two-piece shape is
// left empty.
PieceGlyphs eq_measure_pieces(const CEqn& doc, CEq* node, const StretchyRows& shape);

// The places of the pieces in bounds, consecutive pieces overlapping by
// `point` (one point at the view rate). Each run of extenders ends when the
// room left holds no more than one extender, or when a step would not bring
// it closer to its end (an extender no taller than a point, or bounds that
// leave no room): it never repeats without end.
std::vector<PiecePlace> eq_place_vertical_overlap2(const HRect& bounds, double point, const PieceGlyphs& g);
std::vector<PiecePlace> eq_place_vertical_overlap3(const HRect& bounds, double point, const PieceGlyphs& g);
std::vector<PiecePlace> eq_place_horizental_overlap2(const HRect& bounds, double point, const PieceGlyphs& g);
std::vector<PiecePlace> eq_place_horizental_overlap3(const HRect& bounds, double point, const PieceGlyphs& g);
