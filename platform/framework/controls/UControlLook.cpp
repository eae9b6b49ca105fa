/*
 * Draws the visible parts of controls with QuickDraw calls on whatever port is current, so the
 * caller sets the port first. A painter picks colours from the control's state, fills the shape
 * and strokes its border over the fill. Wrapped text is split into lines that go through DrawLine,
 * which sets font and colour, to DrawLineInPortFont, which places them. The port is the shared
 * state: font and fore colour stay as the last call left them, while pen changes are reset.
 */
#include "platform/framework/controls/UControlLook.h"

#include <algorithm>

#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/icons/Icons.h"
#include "platform/picture/Pictures.h"
#include "platform/resources/Resources.h"

namespace UControlLook {

namespace {

// The family of the interface font, looked up once per font service.
SInt16 InterfaceFamily() {
  static const unsigned char kName[] = "\x07VORizoz";
  SInt16 family = kSystemFontFamily;
  GetFNum(kName, &family);
  return family;
}

Rect Inset(Rect r, SInt16 d) {
  InsetRect(&r, d, d);
  return r;
}

}  // namespace

void Colour(UInt32 rgb) {
  // QuickDraw channels have 16 bits: multiplying by 0x101 repeats the byte, so 0x35 becomes 0x3535
  // and 0xFF becomes the full 0xFFFF.
  const RGBColor c{UInt16(((rgb >> 16) & 0xFF) * 0x101), UInt16(((rgb >> 8) & 0xFF) * 0x101),
                   UInt16((rgb & 0xFF) * 0x101)};
  RGBForeColor(&c);
}

void UseInterfaceFont(Style face) {
  TextFont(InterfaceFamily());
  TextFace(face);
  TextSize(kFontSize);
  TextMode(kTextModeSrcOr);
}

SInt16 TextWidthOf(std::string_view text) {
  // Measuring depends on the port's font, so this switches it and leaves it switched.
  UseInterfaceFont();
  return TextWidth(text.data(), 0, SInt16(std::min<size_t>(text.size(), 0x7FFF)));
}

void DrawButtonFace(const Rect& frame, const State& state, bool accented) {
  const SInt16 side = std::min<SInt16>(SInt16(frame.right - frame.left), SInt16(frame.bottom - frame.top));
  // RoundRect calls take the corner oval's diameter, hence the doubling. A face 16 pixels on its
  // short side gets radius 4 and passes 8; from 24 pixels up the radius stays at 6 and 12 is
  // passed.
  const SInt16 corner = SInt16(2 * std::min<SInt16>(kCornerRadius, SInt16(side / 4)));
  UInt32 face = state.pressed ? kFacePressed : kFace;
  if (accented && state.enabled) face = state.pressed ? kAccentPressed : kAccent;
  Colour(face);
  PaintRoundRect(&frame, corner, corner);
  Colour(state.enabled ? (accented ? kAccentPressed : kBorder) : kBorderDisabled);
  FrameRoundRect(&frame, corner, corner);
}

void EraseBackground(const Rect& r) {
  const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBBackColor(&white);
  EraseRect(&r);
}

void DrawFocusRing(const Rect& frame, SInt16 radius) {
  Colour(kFocusRing);
  PenSize(2, 2);
  // QuickDraw frames inside the rectangle it is given, so a 2-pixel pen on one grown by 2 covers
  // just the band outside `frame`. The radius grows by 2 as well to keep the curves parallel: 6
  // gives an oval of 16.
  const Rect ring = Inset(frame, -2);
  FrameRoundRect(&ring, 2 * (radius + 2), 2 * (radius + 2));
  PenSize(1, 1);
}

void DrawBox(const Rect& frame, const State& state, UInt32 back) {
  Colour(state.enabled ? back : kWindowBack);
  PaintRect(&frame);
  Colour(state.enabled ? kBorder : kBorderDisabled);
  FrameRect(&frame);
}

void DrawLine(std::string_view text, const Rect& box, Justification justification, bool enabled, UInt32 colour,
              Style face) {
  UseInterfaceFont(face);
  Colour(enabled ? colour : kTextDisabled);
  DrawLineInPortFont(text, box, justification);
}

void DrawLineInPortFont(std::string_view text, const Rect& box, Justification justification) {
  FontInfo info;
  GetFontInfo(&info);
  const SInt16 count = SInt16(std::min<size_t>(text.size(), 255));
  const SInt16 width = TextWidth(text.data(), 0, count);
  SInt16 left = box.left;
  if (justification == teJustCenter) left = SInt16(box.left + (box.right - box.left - width) / 2);
  if (justification == teJustRight) left = SInt16(box.right - width);
  // Centres the span from ascent to descent, not the baseline itself. With a box 16 high, ascent
  // 12 and descent 3, the baseline falls (16 + 12 - 3) / 2 = 12 below the top.
  const SInt16 baseline = SInt16(box.top + (box.bottom - box.top + info.ascent - info.descent) / 2);
  MoveTo(left, baseline);
  DrawText(text.data(), 0, count);
}

std::vector<std::string> WrapLines(std::string_view text, SInt16 width) {
  UseInterfaceFont();
  std::vector<std::string> lines;
  std::string line;
  auto fits = [&](const std::string& candidate) {
    return TextWidth(candidate.data(), 0, SInt16(std::min<size_t>(candidate.size(), 0x7FFF))) <= width;
  };
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = text.find_first_of(" \r\n", at);
    const std::string word(text.substr(at, end == std::string_view::npos ? text.size() - at : end - at));
    const std::string joined = line.empty() ? word : line + " " + word;
    // An empty line takes the next word unmeasured, which is how a word wider than the width gets
    // a line to itself. Leading spaces vanish because they add empty words to an empty line;
    // spaces inside a line are kept while they fit.
    if (line.empty() || fits(joined)) {
      line = joined;
    } else {
      lines.push_back(line);
      line = word;
    }
    if (end == std::string_view::npos) break;
    if (text[end] != ' ') {  // a line break
      lines.push_back(line);
      line.clear();
    }
    at = end + 1;
  }
  // Text ending in a line break adds no blank line at the end, but empty text still yields one
  // empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void DrawWrapped(std::string_view text, const Rect& box, Justification justification, bool enabled) {
  Rect line = box;
  for (const std::string& words : WrapLines(text, SInt16(box.right - box.left))) {
    if (line.top >= box.bottom) break;
    line.bottom = SInt16(line.top + kLineHeight);
    DrawLine(words, line, justification, enabled);
    line.top = line.bottom;
  }
}

// A tick across a square, in the fore colour.
static void DrawTick(const Rect& box) {
  PenSize(2, 2);
  const SInt16 w = SInt16(box.right - box.left), h = SInt16(box.bottom - box.top);
  // The pen hangs right and down from its point, so the points are pulled back by 1 or 2 pixels.
  // In a 12-pixel square the stroke runs through (2, 5), (4, 7) and (8, 2), horizontal first.
  MoveTo(SInt16(box.left + w / 4 - 1), SInt16(box.top + h / 2 - 1));
  LineTo(SInt16(box.left + w / 2 - 2), SInt16(box.bottom - h / 4 - 2));
  LineTo(SInt16(box.right - w / 4 - 1), SInt16(box.top + h / 4 - 1));
  PenSize(1, 1);
}

void DrawCheckMark(const Rect& box, SInt32 value, const State& state) {
  const bool marked = value != 0;
  DrawButtonFace(box, state, marked);
  if (!marked) return;
  Colour(state.enabled ? kFace : kTextDisabled);
  if (value == 2) {  // mixed: a dash
    const SInt16 w = SInt16(box.right - box.left), h = SInt16(box.bottom - box.top);
    PenSize(2, 2);
    MoveTo(SInt16(box.left + w / 4), SInt16(box.top + h / 2 - 1));
    LineTo(SInt16(box.right - w / 4 - 2), SInt16(box.top + h / 2 - 1));
    PenSize(1, 1);
  } else {
    DrawTick(box);
  }
}

void DrawMenuMark(const Rect& box, UInt8 mark, bool enabled) {
  if (mark == kNoMark) return;
  if (mark != kCheckMark) {
    DrawLine(std::string(1, char(mark)), box, teJustCenter, enabled);
    return;
  }
  const SInt16 side = std::min<SInt16>(12, std::min(SInt16(box.right - box.left), SInt16(box.bottom - box.top)));
  const SInt16 left = SInt16((box.left + box.right - side) / 2), top = SInt16((box.top + box.bottom - side) / 2);
  Colour(enabled ? kText : kTextDisabled);
  DrawTick(Rect{top, left, SInt16(top + side), SInt16(left + side)});
}

void DrawRadioMark(const Rect& box, bool on, const State& state) {
  UInt32 face = state.pressed ? kFacePressed : kFace;
  if (on && state.enabled) face = state.pressed ? kAccentPressed : kAccent;
  Colour(face);
  PaintOval(&box);
  Colour(state.enabled ? (on ? kAccentPressed : kBorder) : kBorderDisabled);
  FrameOval(&box);
  if (!on) return;
  // A third of the width comes off each side: in a 16-pixel circle d is 5 and the dot is 6 across.
  const SInt16 d = SInt16((box.right - box.left) / 3);
  const Rect dot = Inset(box, d);
  Colour(state.enabled ? kFace : kTextDisabled);
  PaintOval(&dot);
}

void DrawArrow(const Rect& box, Direction direction, bool enabled) {
  const SInt16 cx = SInt16((box.left + box.right) / 2), cy = SInt16((box.top + box.bottom) / 2);
  // The tip and the two ends of the base, for an arrow pointing down.
  Point tip{2, 0}, left{-2, -4}, right{-2, 4};
  // Up flips v; Right swaps v and h, so the tip (2, 0) becomes (0, 2) and points right; Left swaps
  // and flips as well, giving (0, -2).
  auto turn = [direction](Point p) -> Point {  // (v, h) offsets turned to the direction
    switch (direction) {
      case Direction::Down: return p;
      case Direction::Up: return Point{SInt16(-p.v), p.h};
      case Direction::Right: return Point{p.h, p.v};
      case Direction::Left: return Point{p.h, SInt16(-p.v)};
    }
    return p;
  };
  tip = turn(tip);
  left = turn(left);
  right = turn(right);
  // Between OpenPoly and ClosePoly the lines are recorded, not drawn, so the colour matters only
  // for PaintPoly. The polygon belongs to this function until KillPoly frees it.
  PolyHandle arrow = OpenPoly();
  MoveTo(SInt16(cx + left.h), SInt16(cy + left.v));
  LineTo(SInt16(cx + right.h), SInt16(cy + right.v));
  LineTo(SInt16(cx + tip.h), SInt16(cy + tip.v));
  LineTo(SInt16(cx + left.h), SInt16(cy + left.v));
  ClosePoly();
  Colour(enabled ? kText : kTextDisabled);
  PaintPoly(arrow);
  KillPoly(arrow);
}

}  // namespace UControlLook

namespace UControlLook {

bool DrawIcon(CIconHandle icon, Point topLeft) {
  if (!icon) return false;
  const Rect bounds = (*icon)->bounds;
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr) return false;
  PixMapHandle pixels = GetGWorldPixMap(world);
  LockPixels(pixels);
  const auto* argb = reinterpret_cast<const UInt8*>(*(*icon)->iconData);
  const SInt32 rowBytes = GetPixRowBytes(pixels);
  // Rows and columns count from 0, so the icon's bounds are taken to start at (0, 0).
  for (SInt16 y = 0; y < bounds.bottom; ++y)
    for (SInt16 x = 0; x < bounds.right; ++x) {
      const UInt8* p = argb + y * (*icon)->rowBytes + x * 4;
      // p[0] is the alpha. With a = 128 a black channel becomes 255 * 127 / 255 = 127; with a = 0
      // the result is white, so transparent parts cover what was under the icon.
      auto over_white = [a = p[0]](UInt8 c) { return UInt32((c * a + 255 * (255 - a)) / 255); };
      auto* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(pixels) + y * rowBytes);
      row[x] = (over_white(p[1]) << 16) | (over_white(p[2]) << 8) | over_white(p[3]);
    }
  CGrafPtr port = nullptr;
  GetPort(&port);
  Rect target = bounds;
  OffsetRect(&target, topLeft.h, topLeft.v);
  StColorState colours;
  // CopyBits tints a copy with the port's fore and back colours unless they are black on white,
  // hence this call just before it.
  StColorState::Normalize();
  CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &bounds, &target, srcCopy, nullptr);
  UnlockPixels(pixels);
  DisposeGWorld(world);
  return true;
}

bool DrawIcon(SInt16 cicnID, Point topLeft) {
  CIconHandle icon = GetCIcon(cicnID);
  const bool drawn = DrawIcon(icon, topLeft);
  DisposeCIcon(icon);
  return drawn;
}

bool DrawPictureResource(SInt16 pictID, Point topLeft) {
  auto picture = reinterpret_cast<PicHandle>(GetResource(FourCC("PICT"), pictID));
  if (!picture) return false;
  Rect frame;
  QDGetPictureBounds(picture, &frame);
  // A picture's frame need not start at (0, 0), so the shift is a difference: frame.left 10 and
  // topLeft.h 50 move it by 40.
  OffsetRect(&frame, SInt16(topLeft.h - frame.left), SInt16(topLeft.v - frame.top));
  DrawPicture(picture, &frame);
  return QDError() == noErr;
}

Rect IconBounds(SInt16 cicnID) {
  CIconHandle icon = GetCIcon(cicnID);
  if (!icon) return Rect{};
  // Copied out before DisposeCIcon, which frees the record the handle points to.
  const Rect bounds = (*icon)->bounds;
  DisposeCIcon(icon);
  return Rect{0, 0, SInt16(bounds.bottom - bounds.top), SInt16(bounds.right - bounds.left)};
}

Rect PictureResourceBounds(SInt16 pictID) {
  auto picture = reinterpret_cast<PicHandle>(GetResource(FourCC("PICT"), pictID));
  if (!picture) return Rect{};
  Rect frame;
  QDGetPictureBounds(picture, &frame);
  return Rect{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
}

Point CentredTopLeft(const Rect& image, const Rect& box) {
  // An image larger than the box gets a negative offset and overhangs evenly: 32 in a box of 20
  // starts 6 before it.
  return Point{SInt16(box.top + (box.bottom - box.top - (image.bottom - image.top)) / 2),
               SInt16(box.left + (box.right - box.left - (image.right - image.left)) / 2)};
}

void VeilDisabled(const Rect& r) {
  Colour(kWindowBack);
  // With patOr only the pattern's set pixels take the fore colour, so the grey pattern covers
  // every other pixel and the drawing shows through the rest.
  PenMode(patOr);
  Pattern grey;
  PenPat(GetQDGlobalsGray(&grey));
  PaintRect(&r);
  // Without this, later painting in the port would still go through the grey pattern.
  PenNormal();
}

}  // namespace UControlLook
