// The arrowheads of the preference dialog's arrow panel: reading a stored
// arrow set, drawing an arrowhead as the panel shows it, and the ten nudges
// that reshape the left arrow and mirror each change into the right one.
#pragma once

#include "model/StyleSetSettings.h"
#include "platform/framework/core/LPane.h"
#include "platform/picture/Pictures.h"

// The arrowhead picture's frame.
inline constexpr SInt16 kArrowPictureWidth = 140, kArrowPictureHeight = 125;
// The divisors the panel offers, "1/1" to "1/50".
inline constexpr SInt16 kFewestDivisions = 1, kMostDivisions = 50;

// Copies a stored arrow (the 56-byte form: record, then five points) out of
// a resource into `glyph` and `points` and points the record at `points`.
// 0, or -1 for a null handle or one shorter than the stored form.
SInt16 GetArrowData(Handle resource, GLYPH* glyph, GLYPH_PIECE* points);

// An outline of 1 to 5 points: the only arrows the panel draws and nudges.
bool IsDrawableArrow(const GLYPH& glyph);

// The arrowhead as the panel shows it: the outline filled, the shaft, the
// axis, the glyph's box and the handles of p0, p1 and p4. Null for an arrow
// that cannot be drawn or when memory runs out; the caller owns the picture.
PicHandle MakeArrowPicture(const GLYPH& glyph, const GLYPH_PIECE* points);

// The nudge buttons' panes, in the order of their table.
enum : PaneIDT {
  kArrowTaller = 4550,
  kArrowLower,
  kBarbsBack,
  kBarbsForward,
  kShaftEndBack,
  kShaftEndForward,
  kShaftThicker,
  kShaftThinner,
  kFewerDivisions,
  kMoreDivisions,
};
inline constexpr PaneIDT kFirstArrowNudge = kArrowTaller, kLastArrowNudge = kMoreDivisions;

// Applies nudge `button` to the left arrow and its mirror image to the
// right one. False, leaving both as they were, when the nudge would take
// the arrow out of its box; the divisor is still brought into 1 to 50 and
// copied to the right arrow. The left arrow must be drawable.
bool NudgeArrows(PaneIDT button, ArrowShape& left, ArrowShape& right);
