#include "dialogs/ArrowGlyphs.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>

#include "platform/draw/Quickdraw.h"
#include "platform/memory/MacMemory.h"

namespace {

// Point indices in outline order (the left arrow's roles): the lower shaft
// edge at the back of the head, the lower barb, the tip, the upper barb and
// the upper shaft edge.
enum : int { kShaftLow, kBarbLow, kTip, kBarbHigh, kShaftHigh };

// The tallest box that can still grow by a nudge, and the barb and shaft
// positions past which a nudge would leave the picture.
constexpr SInt32 kTallestBeforeNudge = 121, kFarthestX = 139, kNearestShaftX = 2, kThinnestShaft = 2;

constexpr RGBColor kOutlineGrey = {0x6000, 0x6000, 0x6000};
constexpr RGBColor kAxisBlue = {0, 0, 0xFFFF};
constexpr RGBColor kBoxGrey = {0xAA00, 0xAA00, 0xAA00};
constexpr RGBColor kHandleRed = {0xFFFF, 0, 0};
constexpr SInt16 kHandleSize = 3;

// Document coordinates are 32-bit; the port's are 16-bit.
SInt16 Coord(SInt64 v) { return SInt16(std::clamp<SInt64>(v, -32768, 32767)); }

void DrawOutline(const Rect& r, const GLYPH& glyph, const GLYPH_PIECE* p) {
  MoveTo(Coord(SInt64(r.left) + p[0].x), Coord(SInt64(r.top) + p[0].y));
  for (int i = 1; i < glyph.count; ++i) {
    // The tip stops one short so that the shaft's end does not show past it.
    const SInt64 x = SInt64(r.left) + p[i].x - (i == kTip ? 1 : 0);
    LineTo(Coord(x), Coord(SInt64(r.top) + p[i].y));
  }
}

void DrawShaft(const Rect& r, const GLYPH& glyph, const GLYPH_PIECE* p) {
  const SInt64 thickness = SInt64(p[kShaftLow].y) - p[glyph.count - 1].y;
  PenSize(1, Coord(std::max<SInt64>(thickness, 1)));
  const SInt16 y = Coord(SInt64(r.top) + p[kTip].y - thickness / 2);
  MoveTo(Coord(SInt64(r.left) + std::llround((SInt64(p[kShaftLow].x) - p[kTip].x) / 3.0 * 2)), y);
  LineTo(r.right, y);
}

void DrawAxis(const Rect& r, const GLYPH_PIECE* p) {
  PenSize(1, 1);
  RGBForeColor(&kAxisBlue);
  const SInt16 y = Coord(SInt64(r.top) + p[kTip].y);
  MoveTo(SInt16(r.left + 1), y);
  LineTo(SInt16(r.left + 1 + r.right - 1), y);
}

void DrawBox(Rect r, const GLYPH& glyph) {
  r.bottom = Coord(SInt64(r.top) + glyph.height);
  r.right = Coord(SInt64(r.left) + glyph.width);
  InsetRect(&r, -1, -1);
  RGBForeColor(&kBoxGrey);
  FrameRect(&r);
}

void DrawHandles(const GLYPH_PIECE* p) {
  RGBForeColor(&kHandleRed);
  for (int i : {kShaftLow, kBarbLow, kShaftHigh}) {
    const SInt16 x = Coord(p[i].x), y = Coord(p[i].y);
    const Rect handle = {y, x, Coord(SInt64(y) + kHandleSize), Coord(SInt64(x) + kHandleSize)};
    FrameRect(&handle);
  }
}

// Draws into the open picture; false when the polygon cannot be made.
bool DrawArrow(const GLYPH& glyph, const GLYPH_PIECE* p) {
  Rect r = {0, 0, kArrowPictureHeight, kArrowPictureWidth};
  RGBForeColor(&kOutlineGrey);
  PenSize(1, 1);
  InsetRect(&r, 1, 1);
  PolyHandle outline = OpenPoly();
  if (outline == nullptr) return false;
  DrawOutline(r, glyph, p);
  ClosePoly();
  PaintPoly(outline);
  KillPoly(outline);
  DrawShaft(r, glyph, p);
  DrawAxis(r, p);
  DrawBox(r, glyph);
  DrawHandles(p);
  return true;
}

// ---- Nudges ----

// A document's coordinates may be anything: a nudge stops at the ends of
// their range rather than wrapping.
void Move(SInt32& v, SInt64 by) {
  v = SInt32(std::clamp<SInt64>(SInt64(v) + by, std::numeric_limits<SInt32>::min(),
                                std::numeric_limits<SInt32>::max()));
}

struct Arrows {
  GLYPH& leftGlyph;
  GLYPH_PIECE* left;
  GLYPH& rightGlyph;
  GLYPH_PIECE* right;
};

// The right arrow starts at x = 0 and is as wide as its tip is far.
void ShiftRightArrow(GLYPH& glyph, GLYPH_PIECE* p) {
  const SInt32 back = std::min(p[kShaftLow].x, p[kBarbLow].x);
  if (back != 0)
    for (int i = 0; i < kGlyphPieceCount; ++i) Move(p[i].x, -SInt64(back));
  glyph.width = p[kTip].x;
}

// Moves the two points of the left arrow by dx and their mirror images in
// the right arrow the other way; the left arrow's box follows its widest
// point.
void MoveAcross(Arrows a, int low, int high, SInt32 dx) {
  Move(a.left[low].x, dx);
  Move(a.left[high].x, dx);
  a.leftGlyph.width = std::max(a.left[kShaftLow].x, a.left[kBarbLow].x);
  Move(a.right[low].x, -dx);
  Move(a.right[high].x, -dx);
  ShiftRightArrow(a.rightGlyph, a.right);
}

// Grows both boxes by 2 x dy, keeping the tip and shaft centred; the lower
// barb (the right arrow's p3) moves with the box's bottom.
void Stretch(Arrows a, SInt32 dy) {
  for (auto [glyph, p, barb] : {std::tuple{&a.leftGlyph, a.left, kBarbLow}, {&a.rightGlyph, a.right, kBarbHigh}}) {
    Move(glyph->height, 2 * dy);
    for (int i : {kShaftLow, kTip, kShaftHigh}) Move(p[i].y, dy);
    Move(p[barb].y, 2 * dy);
  }
}

void Thicken(Arrows a, SInt32 dy) {
  Move(a.left[kShaftLow].y, dy);
  Move(a.left[kShaftHigh].y, -dy);
  Move(a.right[kShaftLow].y, -dy);
  Move(a.right[kShaftHigh].y, dy);
}

void Divide(Arrows a, SInt32 step) {
  a.leftGlyph.value = SInt16(std::clamp<SInt32>(a.leftGlyph.value + step, kFewestDivisions, kMostDivisions));
}

struct Nudge {
  // When it holds, the nudge is refused.
  bool (*refused)(const GLYPH& glyph, const GLYPH_PIECE* p);
  void (*apply)(Arrows a);
};

// Indexed by button - kFirstArrowNudge.
constexpr Nudge kNudges[] = {
    {[](const GLYPH& g, const GLYPH_PIECE*) { return UInt32(g.height) > UInt32(kTallestBeforeNudge); },
     [](Arrows a) { Stretch(a, 1); }},
    {[](const GLYPH& g, const GLYPH_PIECE* p) {
       return SInt64(UInt32(g.height) / 2) <= SInt64(p[kShaftLow].y) - p[kTip].y;
     },
     [](Arrows a) { Stretch(a, -1); }},
    {[](const GLYPH&, const GLYPH_PIECE* p) { return p[kBarbLow].x <= 0; },
     [](Arrows a) { MoveAcross(a, kBarbLow, kBarbHigh, -1); }},
    {[](const GLYPH&, const GLYPH_PIECE* p) { return p[kBarbLow].x > kFarthestX; },
     [](Arrows a) { MoveAcross(a, kBarbLow, kBarbHigh, 1); }},
    {[](const GLYPH&, const GLYPH_PIECE* p) { return p[kShaftLow].x < kNearestShaftX; },
     [](Arrows a) { MoveAcross(a, kShaftLow, kShaftHigh, -1); }},
    {[](const GLYPH&, const GLYPH_PIECE* p) { return p[kShaftLow].x > kFarthestX; },
     [](Arrows a) { MoveAcross(a, kShaftLow, kShaftHigh, 1); }},
    {[](const GLYPH&, const GLYPH_PIECE* p) { return p[kShaftLow].y >= p[kBarbLow].y; },
     [](Arrows a) { Thicken(a, 1); }},
    {[](const GLYPH&, const GLYPH_PIECE* p) { return SInt64(p[kShaftLow].y) <= SInt64(p[kShaftHigh].y) + kThinnestShaft; },
     [](Arrows a) { Thicken(a, -1); }},
    {[](const GLYPH& g, const GLYPH_PIECE*) { return g.value < kFewestDivisions + 1; },
     [](Arrows a) { Divide(a, -1); }},
    {[](const GLYPH& g, const GLYPH_PIECE*) { return g.value > kMostDivisions - 1; },
     [](Arrows a) { Divide(a, 1); }},
};

}  // namespace

SInt16 GetArrowData(Handle resource, GLYPH* glyph, GLYPH_PIECE* points) {
  if (resource == nullptr || GetHandleSize(resource) < kStoredGlyphSize) return -1;
  GLYPH read{};
  GLYPH_PIECE readPoints[kGlyphPieceCount] = {};
  glyph_from_stored(reinterpret_cast<const UInt8*>(*resource), read, readPoints);
  if (points != nullptr) std::copy(std::begin(readPoints), std::end(readPoints), points);
  if (glyph != nullptr) {
    read.pieces = points;
    *glyph = read;
  }
  return 0;
}

bool IsDrawableArrow(const GLYPH& glyph) { return glyph.count >= 1 && glyph.count <= kGlyphPieceCount; }

PicHandle MakeArrowPicture(const GLYPH& glyph, const GLYPH_PIECE* points) {
  if (points == nullptr || !IsDrawableArrow(glyph)) return nullptr;
  const Rect frame = {0, 0, kArrowPictureHeight, kArrowPictureWidth};
  CGrafPtr oldPort = nullptr;
  GDHandle oldDevice = nullptr;
  GetGWorld(&oldPort, &oldDevice);
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 0, &frame, nullptr, nullptr, 0) != noErr || world == nullptr) return nullptr;
  SetGWorld(world, nullptr);
  PicHandle picture = OpenPicture(&frame);
  if (picture != nullptr) {
    const bool drawn = DrawArrow(glyph, points);
    ClosePicture();
    if (!drawn) {
      KillPicture(picture);
      picture = nullptr;
    }
  }
  SetGWorld(oldPort, oldDevice);
  DisposeGWorld(world);
  return picture;
}

bool NudgeArrows(PaneIDT button, ArrowShape& left, ArrowShape& right) {
  if (button < kFirstArrowNudge || button > kLastArrowNudge) return false;
  const Nudge& nudge = kNudges[button - kFirstArrowNudge];
  const Arrows arrows{left.glyph, left.pieces, right.glyph, right.pieces};
  const bool refused = nudge.refused(left.glyph, left.pieces);
  if (!refused) nudge.apply(arrows);
  if (button == kFewerDivisions || button == kMoreDivisions) {
    if (refused) Divide(arrows, 0);
    right.glyph.value = left.glyph.value;
  }
  return !refused;
}
