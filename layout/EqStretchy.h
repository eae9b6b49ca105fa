// What the sizers of stretchy symbols share (inside the layout engine):
// whole pixels, measuring glyphs of symbol rows, the pen of drawn strokes,
// the choice between a ready-made size variant and an assembly of pieces,
// the height rule beside a fence template's box and the arrow records.
#pragma once

#include <cmath>
#include <cstdlib>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchyPieces.h"

namespace stretchy {

// Whole pixels from a computed length: truncated (trunc_px) or rounded half
// away from zero (round_px). Lengths read from a damaged document can be
// anything; they saturate, and not a number gives 0, rather than overflow the
// conversion.
SInt32 trunc_px(double x);
SInt32 round_px(double x);

SInt32 ink_width(const HCharInfo& g);
SInt32 ink_height(const HCharInfo& g);
// How far a character's line reaches below its baseline: the font's descent,
// or the glyph's own ink where it reaches lower.
SInt32 text_descent(const HCharInfo& g);
// The width of two glyphs' ink drawn from one origin.
SInt32 joined_width(const HCharInfo& a, const HCharInfo& b);
SInt32 height_of(const HRect& r);
SInt32 width_of(const HRect& r);

// The point size of a size class: its size-table length against the full size.
float size_value(const CEqn& doc, EQSIZE size);
// A spacing slot as a length in view pixels at a point size, or at a
// node's layout size.
float view_length(const CEqn& doc, Sp slot, float size);
float view_length(const CEqn& doc, Sp slot, const EqLayoutSize& size);

// The symbol row of a number; null past the table.
const SYMBOL_TABLE* symbol_row(UInt16 row);

// The face a stretchy node is measured in: its bold bit (with bit 7), read
// after clearing the flag that says its face is folded into the font name.
SInt16 measuring_face(const CEqn& doc, CEq* node);

// The node's font size at the view rate in whole pixels, the size its
// pieces and glyphs are measured at.
SInt16 whole_font_size(const CEqn& doc, CEq* node);

// Glyph `offset` of a symbol row (its code plus the offset, in 8 bits) in
// the font of the row's font slot, at a face and view size; a size below 1
// measures at no size of its own. A row past the table measures nothing.
HCharInfo measure_row(const CEqn& doc, UInt16 row, UInt16 offset, SInt16 face, float size);

// The middle of the minus sign of the symbol font at a view size, upwards
// from the baseline: where the maths axis lies.
float minus_middle(const CEqn& doc, float view_size);

// The circle arrows of directed contours.
inline constexpr UInt16 kSymbolCircleArrowLeft = 159;   // "\circlearrowleftcenter"
inline constexpr UInt16 kSymbolCircleArrowRight = 161;  // "\circlearrowrightcenter"

// The circle arrow of row in the node's face at the smallest size from cw up
// to 3cw whose ink is taller than cw (the last size tried when none is); a
// cw of 0 or less leaves it at startSize.
HCharInfo circle_arrow_glyph(const CEqn& doc, CEq* node, UInt16 row, SInt32 cw, float startSize);

// The pen x of a stretchy integral's circle arrow between left and right:
// the middle, moved against the way the arrow turns by its ink's excess of
// width over height.
SInt32 circle_arrow_pen_x(const HCharInfo& arrow, SInt32 left, SInt32 right, bool clockwise);

// The glyph a sizer measured, as the node's glyph metrics: code and metrics
// only, so that the node's own font settings (which documents store) stay.
void store_glyph(CEq* node, const HCharInfo& measured, UInt16 code);

// The pen of a stroke-drawn stretchy symbol at a layout size: spacing slot
// `pen` (taken `times` over) widened for a bold node, at least one pixel.
SInt32 pen_width(const CEqn& doc, CEq* node, Sp pen, const EqLayoutSize& size, double times = 1.0);

enum class Axis : UInt8 { kVertical, kHorizontal };

// The side of its box a bar, brace or wide accent stands on.
enum class Side : UInt8 { kOver, kUnder };

// Chooses how the node is drawn for the wanted extent already in its bounds,
// and records it: a ready-made variant when the largest serves, else pieces
// when they fit, else the nearest variant after all. True for pieces.
bool choose_glyph(CEqnLayout& layout, CEq* node, const StretchyRows& shape, Axis axis);

// The quantities of a fence template against which a vertical symbol beside
// its box is sized: the em box of the template's size and its maths axis, the
// height step and the user's steps, the fence alignment and the clearance at
// the symbol's ends. A symbol in any other template is sized as under
// alignment 0.
class FenceMeasure {
 public:
  // Throws InternalAssertError when the fence's parent is not a template.
  FenceMeasure(const CEqn& doc, const CEq* fence, const CEq* box, Sp clearance);

  // The height the alignment gives, at least 2 pt; false for an alignment
  // outside 0-5, for which the symbol keeps its last height and baseline.
  bool height(SInt32& h) const;
  // The symbol's baseline for its height h; alignments 2 and 4 also move the
  // box's baseline onto the axis. The parentheses centre an em-box fence
  // (alignment 5) on the axis like alignment 0.
  void place(CEq* fence, CEq* box, bool centre_em_box) const;

  EqLayoutSize size;  // the template's
  float em;           // one size at the view rate
  float above;  // the part of the em box above the baseline
  float below;  // ... and below it
  float axis;   // the em box's middle above the baseline
  SInt32 align;
  SInt32 clearance;  // at each end of the symbol

 private:
  const CEqn& m_doc;
  const CEq* m_box;
  float m_step;    // one height step
  SInt32 m_steps;  // the user's height adjustment, in steps
  float m_min;     // 2 pt, magnified
};

// An arrow record that can be scaled: the document's, or the factory's when
// the document's has no units per point or no points to read (a damaged
// document or preference file). Its points are its own copy, in p.
struct ArrowShape {
  GLYPH record;
  GLYPH_PIECE p[kGlyphPieceCount];
};
ArrowShape right_arrow(const CEqn& doc);
ArrowShape left_arrow(const CEqn& doc);
// Pixels per design unit of an arrow record at a point size. A full size of
// nothing (a size table of per cents of nothing) scales as 12 pt would.
double arrow_scale(const CEqn& doc, float size, SInt32 units_per_point);

// Whether a node is a stretchy symbol with a parent, beside a box: the
// condition on which every sizer works.
inline bool sizable(const CEq* node, const CEq* box) {
  return node != nullptr && node->m_parent != nullptr && box != nullptr;
}

}  // namespace stretchy
