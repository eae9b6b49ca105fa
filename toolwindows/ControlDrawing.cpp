/*
 * Fits pictures and icons into rectangles and draws them in the current port. A picture's frame is
 * centred, shrunk by the same ratio in both directions so that it keeps its proportions, moved to
 * a side if asked, and only then drawn. An icon is painted bit by bit into an offscreen world and
 * copied from there to the port, whose colours are put back afterwards.
 */
#include "toolwindows/ControlDrawing.h"

#include "platform/draw/Quickdraw.h"
#include "platform/framework/core/LPane.h"
#include "platform/resources/Resources.h"

namespace {

constexpr ResType kIconListType = FourCC("SICN");
constexpr SInt16 kIconSide = 16;
constexpr SInt32 kIconBytes = kIconSide * kIconSide / 8;  // two bytes a row

enum : char { kAlignLeft = 0, kAlignRight = 2 };

SInt16 Height(const Rect& r) { return SInt16(r.bottom - r.top); }
SInt16 Width(const Rect& r) { return SInt16(r.right - r.left); }

// Scales every coordinate of r by ratio and gives the rectangle of the
// result's size centred in area.
Rect ScaledInto(const Rect& r, Fixed ratio, const Rect& area) {
  // Scaling moves the rectangle too, but only its size counts, because center_rect places it anew.
  fixedrect f;
  rect2frect(&r, &f);
  f = {FixMul(f.left, ratio), FixMul(f.top, ratio), FixMul(f.right, ratio), FixMul(f.bottom, ratio)};
  Rect scaled, centred;
  frect2rect(&f, &scaled);
  center_rect(&area, &scaled, &centred);
  return centred;
}

// The picture's place in area: centred, then scaled down to the area's
// height and width when it is larger, then moved to the side alignment asks.
Rect PlaceOfPicture(const Rect& frame, const Rect& area, char alignment) {
  // Centring comes first because a larger picture then starts above or left of the area, which the
  // two tests look for. One 160 wide and 80 high in a 40 by 40 area at 0 starts at top -20 and is
  // halved to 80 by 40; it then starts at left -20 and is halved to 40 by 20, at top 10.
  Rect place;
  center_rect(&area, &frame, &place);
  if (place.top < area.top) place = ScaledInto(place, FixRatio(Height(area), Height(place)), area);
  if (place.left < area.left) place = ScaledInto(place, FixRatio(Width(area), Width(place)), area);
  if (alignment == kAlignRight) OffsetRect(&place, SInt16(area.right - place.right), 0);
  if (alignment == kAlignLeft) OffsetRect(&place, SInt16(area.left - place.left), 0);
  return place;
}

// A 16 x 16 world holding the icon black on white.
GWorldPtr IconWorld(const UInt8* bits) {
  const Rect bounds{0, 0, kIconSide, kIconSide};
  GWorldPtr world = nullptr;
  // On null draw_sicn draws nothing; a world returned is the caller's to dispose of.
  if (NewGWorld(&world, 0, &bounds, nullptr, nullptr, 0) != noErr) return nullptr;
  CGrafPtr savedPort = nullptr;
  GDHandle savedDevice = nullptr;
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(world, nullptr);
  ForeColor(blackColor);
  BackColor(whiteColor);
  EraseRect(&bounds);
  // Row v starts at byte 2v, and the highest bit is the leftmost pixel: v = 3, h = 10 tests byte 7
  // with mask 0x20.
  for (SInt16 v = 0; v < kIconSide; ++v)
    for (SInt16 h = 0; h < kIconSide; ++h)
      if (bits[v * 2 + h / 8] & (0x80 >> (h % 8))) {
        const Rect pixel{v, h, SInt16(v + 1), SInt16(h + 1)};
        PaintRect(&pixel);
      }
  SetGWorld(savedPort, savedDevice);
  return world;
}

}  // namespace

// out must not be inner, whose height is read again after out's top is written.
void center_rect(const Rect* outer, const Rect* inner, Rect* out) {
  out->top = SInt16(outer->top + Height(*outer) / 2 - Height(*inner) / 2);
  out->bottom = SInt16(out->top + Height(*inner));
  out->left = SInt16(outer->left + Width(*outer) / 2 - Width(*inner) / 2);
  out->right = SInt16(out->left + Width(*inner));
}

void rect2frect(const Rect* r, fixedrect* f) {
  *f = {Long2Fix(r->left), Long2Fix(r->top), Long2Fix(r->right), Long2Fix(r->bottom)};
}

// Rect begins with top and fixedrect with left, so the order changes here.
void frect2rect(const fixedrect* f, Rect* r) {
  *r = {SInt16(Fix2Long(f->top)), SInt16(Fix2Long(f->left)), SInt16(Fix2Long(f->bottom)), SInt16(Fix2Long(f->right))};
}

void draw_picture_center(PicHandle picture, const Rect* area, char alignment, bool frame) {
  Rect bounds;
  QDGetPictureBounds(picture, &bounds);  // empty for a block too short to hold a frame
  if (area == nullptr || Height(bounds) <= 0 || Width(bounds) <= 0) return;
  OffsetRect(&bounds, SInt16(-bounds.left), SInt16(-bounds.top));
  Rect place = PlaceOfPicture(bounds, *area, alignment);
  PenSize(1, 1);
  if (frame) {
    // The frame follows the picture's final place, not the area, so it lies one pixel outside an
    // area the picture fills.
    Rect around = place;
    InsetRect(&around, -1, -1);
    FrameRect(&around);
  }
  DrawPicture(picture, &place);
}

void draw_sicn(SInt16 id, SInt16 index, SInt16 h, SInt16 v) {
  Handle icons = GetResource(kIconListType, id);
  if (icons == nullptr) return;
  // The whole icon must lie within the list: index 2 needs 96 bytes.
  if (index >= 0 && SInt64(index + 1) * kIconBytes <= GetHandleSize(icons)) {
    if (GWorldPtr world = IconWorld(reinterpret_cast<const UInt8*>(*icons) + SInt32(index) * kIconBytes)) {
      CGrafPtr port = nullptr;
      GDHandle device = nullptr;
      GetGWorld(&port, &device);
      RGBColor fore, back;
      GetForeColor(&fore);
      GetBackColor(&back);
      // CopyBits colours what it copies with the port's two colours, so these must be black and
      // white during the copy.
      ForeColor(blackColor);
      BackColor(whiteColor);
      const Rect from{0, 0, kIconSide, kIconSide};
      // h = 10, v = 30 gives top 14, left 10, bottom 30, right 26.
      const Rect to{SInt16(v - kIconSide), h, v, SInt16(h + kIconSide)};
      CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &from, &to, GetPortTextMode(port),
               nullptr);
      RGBForeColor(&fore);
      RGBBackColor(&back);
      DisposeGWorld(world);
    }
  }
  ReleaseResource(icons);
}

Rect GlobalRectOf(const LPane& pane, const Rect& local) {
  Point corners[2] = {{local.top, local.left}, {local.bottom, local.right}};
  for (Point& p : corners) {
    pane.LocalToPortPoint(p);
    pane.PortToGlobalPoint(p);
  }
  return Rect{corners[0].v, corners[0].h, corners[1].v, corners[1].h};
}
