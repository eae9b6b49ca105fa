// Plays PICT data (version 1 and 2) into the current port, scaled from the
// picture's frame to a destination rectangle. Every count, length and offset
// is checked against the data before it is used; a malformed picture stops
// where the fault is found.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/draw/QDPrivate.h"
#include "platform/memory/MacMemory.h"
#include "platform/picture/PictFormat.h"
#include "platform/picture/Pictures.h"

namespace {

OSErr gLastError = noErr;

// Bitmaps larger than this many pixels are refused rather than allocated.
constexpr long kMaxBitmapPixels = 4096L * 4096L;
// Rows of a bitmap unpacked at a time when it is copied at its own size.
constexpr long kBitmapBandRows = 64;
// Region parts one picture may draw or clip with in all. The "same region"
// opcodes take two bytes each yet repeat the whole last region, so without a
// limit a few kilobytes could keep the player busy for hours.
constexpr long kRegionPartBudget = 8L * 1024 * 1024;
// Pixels one picture may cover or decode, in times the port's area, and one
// largest bitmap more (so that a port of any size can show it). The same
// holds for pixels as for region parts: a "same shape" opcode, a line with a
// pen as big as the picture or a pixel copy stretched over it costs a few
// bytes and fills the whole port again, and a packed bitmap of millions of
// pixels takes a few kilobytes.
constexpr long kPortCoverings = 64;
constexpr long kPixelAllowance = kMaxBitmapPixels;

class Player {
 public:
  Player(const UInt8* data, size_t size, const Rect& dst) : m_r(data, size), m_dst(dst) {}
  OSErr Play();

 private:
  // Picture coordinates to port coordinates.
  SInt16 X(long x) const { return Clamp(m_dst.left + (x - m_originH - m_src.left) * m_dw / m_sw); }
  SInt16 Y(long y) const { return Clamp(m_dst.top + (y - m_originV - m_src.top) * m_dh / m_sh); }
  static SInt16 Clamp(long v) { return SInt16(std::clamp(v, -32767L, 32767L)); }
  Rect MapRect(const Rect& r) const { return Rect{Y(r.top), X(r.left), Y(r.bottom), X(r.right)}; }
  SInt16 ScaleH(long v) const { return Scale(v, m_dw, m_sw); }
  SInt16 ScaleV(long v) const { return Scale(v, m_dh, m_sh); }
  static SInt16 Scale(long v, long num, long den) {
    long s = v * num / den;
    if (v > 0 && s == 0) s = 1;  // a scaled-down pen still draws
    return Clamp(s);
  }
  void MapRegion(RgnHandle rgn);
  // Charges a region operation to the picture's budget; false (and the
  // picture refused as damaged) once the budget is spent.
  bool Spend(RgnHandle rgn);
  // The same for the pixels a shape covers inside the clip (box in port
  // coordinates); an outline is charged by its band along the edges.
  bool Cover(const Rect& box, bool outline);
  // Charges pixels covered or decoded to the picture's budget, as Spend.
  bool Charge(long pixels);
  // A line to b (picture coordinates) from a, or from the pen where it is.
  bool Line(const Point* a, Point b);
  Point CurrentPenSize() const {
    Point size{1, 1};
    GetPortPenSize(m_port, &size);
    return size;
  }
  void SetClipBox(RgnHandle clip);

  bool Header();
  bool Step(UInt16 op);
  bool Shape(UInt16 op);
  bool Text(UInt16 op);
  bool Bits(UInt16 op);
  bool SkipLen16() { return m_r.Skip(m_r.U16()); }
  bool SkipLen32() { return m_r.Skip(m_r.U32()); }
  bool PixPat();
  void Draw(int kind, int verb);

  pict::Reader m_r;
  CGrafPtr m_port = nullptr;
  Rect m_dst;
  Rect m_src;
  long m_sw = 1, m_sh = 1, m_dw = 1, m_dh = 1;
  long m_originH = 0, m_originV = 0;
  bool m_v2 = false;
  size_t m_start = 0;
  // Remembered for the "same shape" opcodes.
  Rect m_lastRect{}, m_lastRRect{}, m_lastOval{}, m_lastArc{};
  SInt16 m_arcStart = 0, m_arcAngle = 0;
  Point m_ovSize{0, 0};
  Point m_textLoc{0, 0};
  Point m_lastPen{0, 0};
  std::map<SInt16, FMFontFamily> m_fontMap;  // family numbers of the picture to ours, by name
  Point m_numer{1, 1}, m_denom{1, 1};
  Pattern m_fillPat;
  std::vector<Point> m_lastPoly;
  RgnHandle m_lastRgn = nullptr;
  RgnHandle m_portClip = nullptr;  // the port's clip at the start, which the picture's clip stays within
  Rect m_clipBox{};                // the bounds of what may be drawn: the clip within the port
  long m_regionBudget = kRegionPartBudget;
  long m_pixelBudget = 0;
};

bool Player::Spend(RgnHandle rgn) {
  m_regionBudget -= std::max(1L, GetRegionRectCount(rgn));
  if (m_regionBudget < 0) m_r.Fail();
  return m_r.ok();
}

bool Player::Cover(const Rect& box, bool outline) {
  const long width = std::min(box.right, m_clipBox.right) - std::max(box.left, m_clipBox.left);
  const long height = std::min(box.bottom, m_clipBox.bottom) - std::max(box.top, m_clipBox.top);
  long pixels = width > 0 && height > 0 ? width * height : 0;
  if (outline) {
    const Point pen = CurrentPenSize();
    pixels = std::min(pixels, 2L * (width + height) * std::max<long>({pen.h, pen.v, 1}));
  }
  return Charge(std::max(1L, pixels));
}

bool Player::Charge(long pixels) {
  m_pixelBudget -= pixels;
  if (m_pixelBudget < 0) m_r.Fail();
  return m_r.ok();
}

bool Player::Line(const Point* a, Point b) {
  if (a) MoveTo(X(a->h), Y(a->v));
  Point from, to{Y(b.v), X(b.h)};
  GetPortPenLocation(m_port, &from);
  const Point pen = CurrentPenSize();
  const Rect box{std::min(from.v, to.v), std::min(from.h, to.h), Clamp(long(std::max(from.v, to.v)) + pen.v),
                 Clamp(long(std::max(from.h, to.h)) + pen.h)};
  if (!Cover(box, true)) return false;
  LineTo(to.h, to.v);
  m_lastPen = b;
  return true;
}

void Player::SetClipBox(RgnHandle clip) {
  Rect port, box;
  GetPortBounds(m_port, &port);
  GetRegionBounds(clip, &box);
  m_clipBox = Rect{std::max(port.top, box.top), std::max(port.left, box.left), std::min(port.bottom, box.bottom),
                   std::min(port.right, box.right)};
}

void Player::MapRegion(RgnHandle rgn) {
  if (m_sw == m_dw && m_sh == m_dh) {
    OffsetRgn(rgn, SInt16(m_dst.left - m_src.left - m_originH), SInt16(m_dst.top - m_src.top - m_originV));
    return;
  }
  qd::Boxes boxes;
  for (long i = 0; i < GetRegionRectCount(rgn); ++i) {
    Rect r;
    GetRegionRect(rgn, i, &r);
    const Rect m = MapRect(r);
    if (m.right > m.left && m.bottom > m.top) boxes.push_back(qd::BoxOf(m));
  }
  qd::SetRegion(&rgn->r, boxes);
}

bool Player::Header() {
  m_r.U16();  // the size field is unreliable for pictures over 32 KB: read to the end opcode
  Rect frame = m_r.R();
  m_src = frame;
  if (!m_r.ok()) return false;
  UInt16 first = m_r.U16();
  if (first == 0x1101) {  // version 1: one-byte opcodes
    m_v2 = false;
  } else if (first == pict::kVersion && m_r.U16() == pict::kVersion2) {
    m_v2 = true;
    if (m_r.U16() == pict::kHeaderOp) {
      SInt16 version = m_r.S16();
      m_r.Skip(2);
      m_r.U32(), m_r.U32();
      Rect src = m_r.R();
      m_r.Skip(4);
      if (version == -2) m_src = src;  // extended: coordinates are in the source rectangle
    } else {
      return false;  // a version 2 picture starts with its header
    }
  } else {
    return false;
  }
  m_sw = std::max(1, m_src.right - m_src.left);
  m_sh = std::max(1, m_src.bottom - m_src.top);
  m_dw = std::max(0, m_dst.right - m_dst.left);
  m_dh = std::max(0, m_dst.bottom - m_dst.top);
  return m_r.ok();
}

void Player::Draw(int kind, int verb) {
  Rect r;
  switch (kind) {
    case 0: r = MapRect(m_lastRect); break;
    case 1: r = MapRect(m_lastRRect); break;
    case 2: r = MapRect(m_lastOval); break;
    default: r = MapRect(m_lastArc); break;
  }
  if (!Cover(r, verb == 0)) return;
  const SInt16 ow = ScaleH(m_ovSize.h), oh = ScaleV(m_ovSize.v);
  switch (kind * 8 + verb) {
    case 0: FrameRect(&r); break;
    case 1: PaintRect(&r); break;
    case 2: EraseRect(&r); break;
    case 3: InvertRect(&r); break;
    case 4: FillRect(&r, &m_fillPat); break;
    case 8: FrameRoundRect(&r, ow, oh); break;
    case 9: PaintRoundRect(&r, ow, oh); break;
    case 10: EraseRoundRect(&r, ow, oh); break;
    case 11: InvertRoundRect(&r, ow, oh); break;
    case 12: FillRoundRect(&r, ow, oh, &m_fillPat); break;
    case 16: FrameOval(&r); break;
    case 17: PaintOval(&r); break;
    case 18: EraseOval(&r); break;
    case 19: InvertOval(&r); break;
    case 20: FillOval(&r, &m_fillPat); break;
    case 24: FrameArc(&r, m_arcStart, m_arcAngle); break;
    case 25: PaintArc(&r, m_arcStart, m_arcAngle); break;
    case 26: EraseArc(&r, m_arcStart, m_arcAngle); break;
    case 27: InvertArc(&r, m_arcStart, m_arcAngle); break;
    case 28: FillArc(&r, m_arcStart, m_arcAngle, &m_fillPat); break;
    default: break;
  }
}

// Rectangles, rounded rectangles, ovals, arcs, polygons and regions: the
// opcodes 0x30..0x8F, five forms each and their "same shape" twins.
bool Player::Shape(UInt16 op) {
  const int group = op >> 4;  // 3 rect, 4 rrect, 5 oval, 6 arc, 7 poly, 8 rgn
  const int low = op & 0x0F;
  const bool same = low >= 8;
  const int verb = low & 7;
  if (verb > 4) {  // reserved: skip the data of the regular form
    if (same) return group == 6 ? m_r.Skip(4) : true;
    if (group <= 5) return m_r.Skip(8);
    if (group == 6) return m_r.Skip(12);
    const UInt16 size = m_r.U16();  // a polygon's or region's size counts its own two bytes
    if (size < 2) m_r.Fail();
    return m_r.ok() && m_r.Skip(size - 2);
  }
  switch (group) {
    case 3:
      if (!same) m_lastRect = m_r.R();
      if (m_r.ok()) Draw(0, verb);
      break;
    case 4:
      if (!same) m_lastRRect = m_r.R();
      if (m_r.ok()) Draw(1, verb);
      break;
    case 5:
      if (!same) m_lastOval = m_r.R();
      if (m_r.ok()) Draw(2, verb);
      break;
    case 6:
      if (!same) m_lastArc = m_r.R();
      m_arcStart = m_r.S16();
      m_arcAngle = m_r.S16();
      if (m_r.ok()) Draw(3, verb);
      break;
    case 7: {
      if (!same) {
        UInt16 size = m_r.U16();
        if (size < 10 || (size - 10) % 4 != 0) {
          m_r.Fail();
          return false;
        }
        m_r.R();
        m_lastPoly.clear();
        for (int i = 0; i < (size - 10) / 4 && m_r.ok(); ++i) m_lastPoly.push_back(m_r.Pt());
      }
      if (!m_r.ok() || m_lastPoly.empty()) break;
      PolyHandle poly = OpenPoly();
      if (!poly) break;
      // The first point is where the pen starts, not a segment: a zero-length edge there would change how
      // a smooth frame joins at that corner.
      MoveTo(X(m_lastPoly[0].h), Y(m_lastPoly[0].v));
      for (size_t i = 1; i < m_lastPoly.size(); ++i) LineTo(X(m_lastPoly[i].h), Y(m_lastPoly[i].v));
      ClosePoly();
      if (!Cover((*poly)->polyBBox, verb == 0)) {
        KillPoly(poly);
        break;
      }
      switch (verb) {
        case 0: FramePoly(poly); break;
        case 1: PaintPoly(poly); break;
        case 2: ErasePoly(poly); break;
        case 3: InvertPoly(poly); break;
        case 4: FillPoly(poly, &m_fillPat); break;
      }
      KillPoly(poly);
      break;
    }
    case 8: {
      if (!same && !pict::ReadRegion(m_r, m_lastRgn)) return false;
      if (!Spend(m_lastRgn)) return false;
      RgnHandle rgn = NewRgn();
      CopyRgn(m_lastRgn, rgn);
      MapRegion(rgn);
      Rect bounds;
      if (!Cover(*GetRegionBounds(rgn, &bounds), verb == 0)) {
        DisposeRgn(rgn);
        break;
      }
      switch (verb) {
        case 0: FrameRgn(rgn); break;
        case 1: PaintRgn(rgn); break;
        case 2: EraseRgn(rgn); break;
        case 3: InvertRgn(rgn); break;
        case 4: FillRgn(rgn, &m_fillPat); break;
      }
      DisposeRgn(rgn);
      break;
    }
  }
  return m_r.ok();
}

bool Player::Text(UInt16 op) {
  switch (op) {
    case pict::kLongText: m_textLoc = m_r.Pt(); break;
    case pict::kDHText: m_textLoc.h = SInt16(m_textLoc.h + m_r.U8()); break;
    case pict::kDVText: m_textLoc.v = SInt16(m_textLoc.v + m_r.U8()); break;
    default:
      m_textLoc.h = SInt16(m_textLoc.h + m_r.U8());
      m_textLoc.v = SInt16(m_textLoc.v + m_r.U8());
      break;
  }
  const UInt8 count = m_r.U8();
  const UInt8* text = m_r.Bytes(count);
  if (!m_r.ok()) return false;
  MoveTo(X(m_textLoc.h), Y(m_textLoc.v));
  // The picture's ratio, then the scale of the playback.
  Point numer{SInt16(std::clamp<long>(m_numer.v * m_dh, 1, 32767)), SInt16(std::clamp<long>(m_numer.h * m_dw, 1, 32767))};
  Point denom{SInt16(std::clamp<long>(m_denom.v * m_sh, 1, 32767)), SInt16(std::clamp<long>(m_denom.h * m_sw, 1, 32767))};
  if (m_dw == m_sw && m_dh == m_sh) numer = m_numer, denom = m_denom;
  if (count > 0) StdText(count, text, numer, denom);
  return true;
}

// Reads a colour table: seed, flags, last index, then entries.
bool ReadColorTable(pict::Reader& r, std::vector<UInt32>& table) {
  r.U32();
  r.U16();
  SInt16 last = r.S16();
  if (!r.ok() || last < -1 || last > 255) {
    r.Fail();
    return false;
  }
  table.assign(256, 0);
  for (int i = 0; i <= last; ++i) {
    r.U16();
    UInt16 red = r.U16(), green = r.U16(), blue = r.U16();
    table[size_t(i)] = UInt32(red >> 8) << 16 | UInt32(green >> 8) << 8 | UInt32(blue >> 8);
  }
  return r.ok();
}

// A pixel pattern: its one-bit form is used; the colour data is skipped.
bool Player::PixPat() {
  UInt16 type = m_r.U16();
  const UInt8* bits = m_r.Bytes(8);
  if (!bits) return false;
  if (type == 2) return m_r.Skip(6);  // an RGB pattern: its one-bit form stands for it
  if (type != 1) return m_r.ok();
  // A colour pixel pattern: pixel map, colour table, then the pixel data.
  UInt16 rowBytes = m_r.U16() & 0x3FFF;
  Rect b = m_r.R();
  m_r.Skip(2 + 2 + 4 + 4 + 4 + 2 + 2 + 2 + 2 + 4 + 4 + 4);
  std::vector<UInt32> table;
  if (!ReadColorTable(m_r, table)) return false;
  long rows = std::max(0, b.bottom - b.top);
  if (rowBytes < 8) return m_r.Skip(size_t(rowBytes) * rows);
  for (long y = 0; y < rows && m_r.ok(); ++y) m_r.Skip(rowBytes > 250 ? m_r.U16() : m_r.U8());
  return m_r.ok();
}

// BitsRect, BitsRgn, PackBitsRect, PackBitsRgn, DirectBitsRect, DirectBitsRgn.
bool Player::Bits(UInt16 op) {
  const bool direct = op == pict::kDirectBitsRect || op == pict::kDirectBitsRgn;
  const bool hasMask = op == pict::kBitsRgn || op == pict::kPackBitsRgn || op == pict::kDirectBitsRgn;
  const bool mayPack = op != pict::kBitsRect && op != pict::kBitsRgn;
  if (direct) m_r.Skip(4);
  const UInt16 rawRowBytes = m_r.U16();
  const bool pixMap = (rawRowBytes & 0x8000) != 0;
  const size_t rowBytes = rawRowBytes & 0x3FFF;
  const Rect bounds = m_r.R();
  SInt16 packType = 0, pixelSize = 1, cmpCount = 1;
  std::vector<UInt32> table(256, 0x000000);  // a one-bit bitmap: 0 white, 1 black
  table[0] = 0xFFFFFF;
  if (pixMap) {
    m_r.S16();
    packType = m_r.S16();
    m_r.U32(), m_r.U32(), m_r.U32();
    m_r.S16();
    pixelSize = m_r.S16();
    cmpCount = m_r.S16();
    m_r.S16();
    m_r.U32(), m_r.U32(), m_r.U32();
    if (!direct && !ReadColorTable(m_r, table)) return false;
  }
  const Rect srcRect = m_r.R(), dstRect = m_r.R();
  const SInt16 mode = m_r.S16();
  RgnHandle mask = nullptr;
  if (hasMask) {
    mask = NewRgn();
    if (!pict::ReadRegion(m_r, mask) || !Spend(mask)) {
      DisposeRgn(mask);
      return false;
    }
    MapRegion(mask);
  }
  const long width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  // How each row is stored, and how many bytes it unpacks to.
  enum class Form { kRaw, kPackBytes, kPackWords } form = Form::kRaw;
  enum class Layout { kIndexed, kRGB555, kXRGB, kRGB, kPlanar } layout = Layout::kIndexed;
  size_t rowLen = rowBytes, minLen = 0;
  const size_t planes = size_t(std::clamp<int>(cmpCount, 3, 4));
  if (direct && pixelSize == 32) {
    if (rowBytes < 8 || packType == 1) {
      layout = Layout::kXRGB, minLen = size_t(width) * 4;
    } else if (packType == 2) {
      layout = Layout::kRGB, rowLen = minLen = size_t(width) * 3;
    } else {
      form = Form::kPackBytes, layout = Layout::kPlanar, rowLen = minLen = size_t(width) * planes;
    }
  } else if (pixelSize == 16) {
    layout = Layout::kRGB555, minLen = size_t(width) * 2;
    if (rowBytes >= 8 && packType != 1 && mayPack) form = Form::kPackWords;
  } else {
    minLen = (size_t(std::max(0L, width)) * size_t(std::max<SInt16>(pixelSize, 1)) + 7) / 8;
    if (rowBytes >= 8 && mayPack) form = Form::kPackBytes;
  }
  bool ok = m_r.ok() && width > 0 && height > 0 && width * height <= kMaxBitmapPixels;
  // Direct pixels are 16 or 32 bits; indexed ones 1 to 8.
  ok = ok && (direct ? pixelSize == 16 || pixelSize == 32
                     : pixelSize == 1 || pixelSize == 2 || pixelSize == 4 || pixelSize == 8 || pixelSize == 16);
  ok = ok && rowLen >= minLen;
  // Every row takes at least one byte of data, so the data bounds the size.
  ok = ok && size_t(height) <= m_r.left();
  ok = ok && Charge(width * height);
  if (!ok) {
    if (mask) DisposeRgn(mask);
    m_r.Fail();
    return false;
  }
  std::vector<UInt8> row(rowLen);
  // Unpacks the next row of the bitmap into out.
  const auto readRow = [&](UInt32* out) {
    if (form == Form::kRaw) {
      const UInt8* src = m_r.Bytes(rowLen);
      if (src == nullptr) return false;
      std::memcpy(row.data(), src, rowLen);
    } else {
      const size_t len = rowBytes > 250 ? m_r.U16() : m_r.U8();
      const UInt8* src = m_r.Bytes(len);
      if (!src || !pict::UnpackBits(src, len, row.data(), rowLen, form == Form::kPackWords ? 2 : 1)) return false;
    }
    for (long x = 0; x < width; ++x) {
      const size_t i = size_t(x);
      UInt32 px;
      switch (layout) {
        case Layout::kXRGB: px = UInt32(row[4 * i + 1]) << 16 | UInt32(row[4 * i + 2]) << 8 | row[4 * i + 3]; break;
        case Layout::kRGB: px = UInt32(row[3 * i]) << 16 | UInt32(row[3 * i + 1]) << 8 | row[3 * i + 2]; break;
        case Layout::kPlanar: {
          const size_t w = size_t(width), skip = planes - 3;  // an alpha plane comes first
          px = UInt32(row[skip * w + i]) << 16 | UInt32(row[(skip + 1) * w + i]) << 8 | row[(skip + 2) * w + i];
          break;
        }
        case Layout::kRGB555: {
          UInt32 v = UInt32(row[2 * i]) << 8 | row[2 * i + 1];
          UInt32 r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
          px = ((r5 << 3 | r5 >> 2) << 16) | ((g5 << 3 | g5 >> 2) << 8) | (b5 << 3 | b5 >> 2);
          break;
        }
        default: {
          const size_t bit = i * size_t(pixelSize);
          const UInt32 index = (row[bit / 8] >> (8 - pixelSize - bit % 8)) & ((1u << pixelSize) - 1);
          px = table[index];
          break;
        }
      }
      out[x] = px;
    }
    return true;
  };
  const Rect dr = MapRect(dstRect);
  Rect sr = srcRect;
  OffsetRect(&sr, SInt16(-bounds.left), SInt16(-bounds.top));
  // A copy at the bitmap's own size takes each row to one place, so the
  // bitmap is unpacked and copied a band of rows at a time: a large one never
  // needs a second world of its whole size. A copy that is recorded or logged
  // stays one copy of the whole.
  const CGrafPtr current = qd::CurrentPort();
  const bool unscaled = sr.right - sr.left == dr.right - dr.left && sr.bottom - sr.top == dr.bottom - dr.top;
  const bool observed = current == nullptr || !current->observers.empty() || current->callLog != nullptr ||
                        !m_port->observers.empty() || m_port->callLog != nullptr;
  const long band = unscaled && !observed ? std::min(height, kBitmapBandRows) : height;
  ok = Cover(dr, false);
  GWorldPtr world = nullptr;
  const Rect wb{0, 0, SInt16(band), SInt16(width)};
  if (ok && NewGWorld(&world, 32, &wb, nullptr, nullptr, 0) != noErr) ok = false;
  for (long top = 0; top < height && ok; top += band) {
    const long rows = std::min(band, height - top);
    PixMapHandle pm = GetGWorldPixMap(world);
    for (long y = 0; y < rows && ok; ++y)
      ok = readRow(reinterpret_cast<UInt32*>((*pm)->baseAddr + size_t(y) * (*pm)->rowBytes));
    if (!ok) break;
    // This band's rows of the source, and where they go.
    Rect from = sr, to = dr;
    if (band < height) {
      from.top = SInt16(std::max<long>(sr.top, top)), from.bottom = SInt16(std::min<long>(sr.bottom, top + rows));
      if (from.top >= from.bottom) continue;
      to.top = SInt16(dr.top + (from.top - sr.top)), to.bottom = SInt16(dr.top + (from.bottom - sr.top));
      OffsetRect(&from, 0, SInt16(-top));
    }
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(m_port), &from, &to, mode, mask);
  }
  if (!ok) m_r.Fail();
  if (world) DisposeGWorld(world);
  if (mask) DisposeRgn(mask);
  return ok;
}

bool Player::Step(UInt16 op) {
  switch (op) {
    case pict::kNOP: return true;
    case pict::kClip: {
      RgnHandle rgn = NewRgn();
      bool ok = pict::ReadRegion(m_r, rgn) && Spend(rgn);
      if (ok) {
        MapRegion(rgn);
        SectRgn(rgn, m_portClip, rgn);
        SetClip(rgn);
        SetClipBox(rgn);
      }
      DisposeRgn(rgn);
      return ok;
    }
    case pict::kBkPat: {
      const UInt8* p = m_r.Bytes(8);
      if (!p) return false;
      Pattern pat;
      std::memcpy(pat.pat, p, 8);
      BackPat(&pat);
      return true;
    }
    case pict::kTxFont: {
      const SInt16 id = m_r.S16();
      auto named = m_fontMap.find(id);
      TextFont(named != m_fontMap.end() ? named->second : id);
      return m_r.ok();
    }
    case pict::kTxFace: TextFace(m_r.U8()); return m_r.ok();
    case pict::kTxMode: TextMode(m_r.S16()); return m_r.ok();
    case 0x0006: return m_r.Skip(4);  // space extra
    case pict::kPnSize: {
      Point p = m_r.Pt();
      PenSize(ScaleH(p.h), ScaleV(p.v));
      return m_r.ok();
    }
    case pict::kPnMode: PenMode(m_r.S16()); return m_r.ok();
    case pict::kPnPat:
    case pict::kFillPat: {
      const UInt8* p = m_r.Bytes(8);
      if (!p) return false;
      Pattern pat;
      std::memcpy(pat.pat, p, 8);
      if (op == pict::kPnPat)
        PenPat(&pat);
      else
        m_fillPat = pat;
      return true;
    }
    case pict::kOvSize: m_ovSize = m_r.Pt(); return m_r.ok();
    case pict::kOrigin:
      m_originH += m_r.S16();
      m_originV += m_r.S16();
      return m_r.ok();
    case pict::kTxSize: TextSize(m_r.S16()); return m_r.ok();
    case pict::kFgColor: ForeColor(SInt32(m_r.U32())); return m_r.ok();
    case pict::kBkColor: BackColor(SInt32(m_r.U32())); return m_r.ok();
    case pict::kTxRatio:
      m_numer = m_r.Pt();
      m_denom = m_r.Pt();
      if (m_numer.h <= 0 || m_numer.v <= 0 || m_denom.h <= 0 || m_denom.v <= 0) m_numer = m_denom = Point{1, 1};
      return m_r.ok();
    case pict::kVersion: return m_r.Skip(m_v2 ? 2 : 1);
    case 0x0012: case 0x0013: case 0x0014: return PixPat();
    case 0x0015: case 0x0016: return m_r.Skip(2);
    case 0x0017: case 0x0018: case 0x0019: return true;
    case pict::kRGBFgCol:
    case pict::kRGBBkCol: {
      RGBColor c;
      c.red = m_r.U16();
      c.green = m_r.U16();
      c.blue = m_r.U16();
      if (!m_r.ok()) return false;
      if (op == pict::kRGBFgCol)
        RGBForeColor(&c);
      else
        RGBBackColor(&c);
      return true;
    }
    case 0x001C: case 0x001E: return true;
    case 0x001D: case 0x001F: return m_r.Skip(6);
    case pict::kLine: {
      Point a = m_r.Pt(), b = m_r.Pt();
      return m_r.ok() && Line(&a, b);
    }
    case pict::kLineFrom: {
      Point b = m_r.Pt();
      return m_r.ok() && Line(nullptr, b);
    }
    case pict::kShortLine:
    case pict::kShortLineFrom: {
      Point a = op == pict::kShortLine ? m_r.Pt() : m_lastPen;
      SInt8 dh = SInt8(m_r.U8()), dv = SInt8(m_r.U8());
      Point b{SInt16(a.v + dv), SInt16(a.h + dh)};
      return m_r.ok() && Line(&a, b);
    }
    case 0x0024: case 0x0025: case 0x0026: case 0x0027: return SkipLen16();
    case pict::kLongText: case pict::kDHText: case pict::kDVText: case pict::kDHDVText: return Text(op);
    case pict::kFontName: {
      // The family's name, so that the number that follows means the same
      // family here as where the picture was made.
      const UInt16 len = m_r.U16();
      const UInt8* data = m_r.Bytes(len);
      if (!data || len < 3 || data[2] > len - 3) {
        m_r.Fail();
        return false;
      }
      const SInt16 id = SInt16(data[0] << 8 | data[1]);
      const FMFontFamily family = FMGetFontFamilyFromName(data + 2);
      if (family != kInvalidFontFamily) m_fontMap[id] = family;
      return true;
    }
    case 0x002D: case 0x002E: case 0x002F: return SkipLen16();
    case pict::kBitsRect: case pict::kBitsRgn: case pict::kPackBitsRect: case pict::kPackBitsRgn:
    case pict::kDirectBitsRect: case pict::kDirectBitsRgn:
      return Bits(op);
    case pict::kShortComment: PicComment(m_r.S16(), 0, nullptr); return m_r.ok();
    case pict::kLongComment: {
      SInt16 kind = m_r.S16();
      UInt16 size = m_r.U16();
      const UInt8* data = m_r.Bytes(size);
      if (!data) return false;
      if (size > 0 && size <= 32767) {
        Handle h = nullptr;
        if (PtrToHand(data, &h, size) == noErr) {
          PicComment(kind, SInt16(size), h);
          DisposeHandle(h);
        }
      } else {
        PicComment(kind, 0, nullptr);
      }
      return true;
    }
    default: break;
  }
  if (op >= 0x30 && op <= 0x8F) return Shape(op);
  if ((op >= 0x92 && op <= 0x97) || (op >= 0x9C && op <= 0x9F) || (op >= 0xA2 && op <= 0xAF)) return SkipLen16();
  if (op >= 0xB0 && op <= 0xCF) return true;
  if (op >= 0xD0 && op <= 0xFE) return SkipLen32();
  if (op >= 0x0100 && op <= 0x7FFF) return m_r.Skip(size_t(op >> 8) * 2);
  if (op >= 0x8000 && op <= 0x80FF) return true;
  if (op >= 0x8100) return SkipLen32();
  m_r.Fail();
  return false;
}

OSErr Player::Play() {
  if (!Header()) return pictureDataErr;
  GetPort(&m_port);
  CGrafPtr port = m_port;
  // What the picture may change and the port keeps.
  PenState pen;
  GetPenState(&pen);
  RGBColor fg, bg;
  GetForeColor(&fg);
  GetBackColor(&bg);
  const SInt16 font = GetPortTextFont(port), size = GetPortTextSize(port), mode = GetPortTextMode(port);
  const Style face = GetPortTextFace(port);
  const Pattern bkPat = port->bkPat;
  m_portClip = NewRgn();
  GetClip(m_portClip);
  SetClipBox(m_portClip);
  Rect bounds;
  GetPortBounds(port, &bounds);
  m_pixelBudget = kPortCoverings * (long(bounds.right) - bounds.left) * (long(bounds.bottom) - bounds.top) +
                  kPixelAllowance;
  m_lastRgn = NewRgn();
  PenNormal();
  RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBForeColor(&black);
  RGBBackColor(&white);
  Pattern whitePat;
  BackPat(GetQDGlobalsWhite(&whitePat));
  GetQDGlobalsBlack(&m_fillPat);
  TextFont(0), TextFace(normal), TextSize(0), TextMode(srcOr);

  OSErr err = pictureDataErr;
  m_start = 0;
  for (;;) {
    if (m_v2) m_r.Align(m_start);
    UInt16 op = m_v2 ? m_r.U16() : m_r.U8();
    if (!m_r.ok()) break;
    if (op == pict::kOpEndPic) {
      err = noErr;
      break;
    }
    if (op == pict::kHeaderOp) {  // only valid first; elsewhere it has 24 bytes of data
      if (!m_r.Skip(24)) break;
      continue;
    }
    if (!Step(op)) break;
  }

  SetPenState(&pen);
  RGBForeColor(&fg);
  RGBBackColor(&bg);
  BackPat(&bkPat);
  TextFont(font), TextFace(face), TextSize(size), TextMode(mode);
  SetClip(m_portClip);
  DisposeRgn(m_portClip);
  DisposeRgn(m_lastRgn);
  return err;
}

}  // namespace

OSErr DrawPictureData(const void* data, size_t size, const Rect* dstRect) {
  if (!data || !dstRect) return gLastError = paramErr;
  Player player(static_cast<const UInt8*>(data), size, *dstRect);
  return gLastError = player.Play();
}

void DrawPicture(PicHandle pic, const Rect* dstRect) {
  if (!pic || !*pic || !dstRect) {
    gLastError = paramErr;
    return;
  }
  // A copy: drawing may record into a picture and move memory.
  Handle h = reinterpret_cast<Handle>(pic);
  std::vector<UInt8> bytes(reinterpret_cast<const UInt8*>(*h), reinterpret_cast<const UInt8*>(*h) + GetHandleSize(h));
  DrawPictureData(bytes.data(), bytes.size(), dstRect);
}

OSErr QDError() { return gLastError; }
