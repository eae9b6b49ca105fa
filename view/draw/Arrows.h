// Arrows drawn from the document's arrow records: a head painted as the
// record's polygon, scaled to the arrow's size class, and a stem stroked
// from inside the head to the far end. The stretchy arrows and the arrow
// accents both draw through here, each in its own rectangle. A document
// whose arrow records hold fewer than five points draws no arrows.
#pragma once

#include "foundation/HUnit.h"
#include "model/CEqn.h"

namespace eqdraw {

enum class ArrowKind : UInt8 { kUp, kDown, kUpDown, kLeft, kRight, kLeftRight };

// The arrow in r (view pixels, absolute) at a point size, in the current
// fore colour. The pen size is left changed.
void draw_arrow(const CEqn& doc, ArrowKind kind, const HRect& r, float points);

// The bent arrows: a shaft along the bottom of r rising to an up head, or
// along the top falling to a down head, at the right end, the left end or
// both (the two shafts meeting in the middle).
enum class BentArrowKind : UInt8 { kRightUp, kRightDown, kLeftUp, kLeftDown, kBothUp, kBothDown };
void draw_arrow(const CEqn& doc, BentArrowKind kind, const HRect& r, float points);

// The single harpoons (barb up or down, pointing left or right) and the
// stacked pairs of a right-pointing member over a left-pointing one, either
// of which may be short.
enum class HarpoonKind : UInt8 { kLeftUp, kLeftDown, kRightUp, kRightDown };
enum class PairKind : UInt8 { kArrows, kHarpoons };
void draw_harpoon(const CEqn& doc, HarpoonKind kind, const HRect& r, float points);
void draw_pair(const CEqn& doc, PairKind kind, bool shortRight, bool shortLeft, const HRect& r, float points);

}  // namespace eqdraw
