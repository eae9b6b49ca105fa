// Records the drawing of a port as PICT version 2 opcodes. State (pen,
// colours, text, clip) is written only when it differs from what the picture
// already says, just before the drawing that uses it.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/draw/QDPrivate.h"
#include "platform/memory/MacMemory.h"
#include "platform/picture/PictFormat.h"
#include "platform/picture/Pictures.h"

using pict::Writer;

namespace {

// The widest pixel row one opcode holds: 4 bytes a pixel in a 14-bit count.
constexpr int kMostBitsWidth = 0x3FFF / 4;

// Watches one port between opening and closing a picture and turns each drawing call into opcodes
// in m_w. The Sync methods compare the port's state with the members that hold what was last
// written, so repeated drawing in one state costs only the shape itself. The bytes stay in m_w
// until Finish copies them into the handle.
class Recorder final : public QDPortObserver {
 public:
  Recorder(CGrafPtr port, PicHandle pic, const OpenCPicParams& params) : m_port(port), m_pic(pic) {
    m_frame = params.srcRect;
    // Kept so that a later change of origin can be undone. If the left edge was 0 at opening and
    // is now 100, OnDraw sets m_dh to -100, and a point at h 130 is recorded at 30.
    m_openBounds = (*GetPortPixMap(port))->bounds;
    m_clip = NewRgn();
    for (int i = 0; i < 10; ++i) m_w.U8(0);  // size and frame, filled in at the end
    m_w.U16(pict::kVersion);
    m_w.U16(pict::kVersion2);
    m_w.U16(pict::kHeaderOp);
    // Version -2 marks the extended header: Player::Header then takes the rectangle below as the
    // coordinate space, and QDGetPictureResolution accepts the resolution that follows.
    m_w.S16(-2);
    m_w.S16(0);
    m_w.U32(UInt32(params.hRes));
    m_w.U32(UInt32(params.vRes));
    m_w.R(m_frame);
    // These four bytes bring the header's data to the 24 that readers expect: 2 + 2 + 4 + 4 + 8 +
    // 4.
    m_w.U32(0);
  }
  ~Recorder() override { DisposeRgn(m_clip); }

  PicHandle pic() const { return m_pic; }
  CGrafPtr port() const { return m_port; }

  void OnDraw(CGrafPtr port, const QDDrawOp& op) override;

  // Ends the opcodes and moves the bytes into the picture's handle.
  bool Finish() {
    m_w.Align();
    m_w.U16(pict::kOpEndPic);
    std::vector<UInt8>& b = m_w.bytes;
    // The field holds just the low 16 bits of the size: 70000 bytes (0x11170) are stored as
    // 0x1170. Player::Header ignores it and reads on to the end opcode.
    b[0] = UInt8(b.size() >> 8);
    b[1] = UInt8(b.size());
    Writer frame;
    frame.R(m_frame);
    std::copy(frame.bytes.begin(), frame.bytes.end(), b.begin() + 2);
    Handle h = reinterpret_cast<Handle>(m_pic);
    // The block may move when it grows, so *h is read after the resize. The handle itself stays
    // the one the caller got from OpenCPicture.
    SetHandleSize(h, Size(b.size()));
    if (MemError() != noErr) return false;
    std::memcpy(*h, b.data(), b.size());
    return true;
  }

 private:
  // Version 2 opcodes are words at even offsets, and Player aligns before reading each one. Data
  // of odd length, such as a text face or packed pixels, therefore needs the alignment here.
  void Op(UInt16 opcode) {
    m_w.Align();
    m_w.U16(opcode);
  }
  Rect Move(Rect r) const {
    OffsetRect(&r, m_dh, m_dv);
    return r;
  }
  Point Move(Point p) const { return Point{SInt16(p.v + m_dv), SInt16(p.h + m_dh)}; }
  void SyncClip();
  void SyncColours();
  void SyncPen(bool size);
  void SyncText(const QDDrawOp& op);
  void SyncBackPattern(CGrafPtr port) {
    if (m_started && port->bkPat == m_bkPat) return;
    Op(pict::kBkPat);
    m_w.Raw(port->bkPat.pat, 8);
    m_bkPat = port->bkPat;
  }
  void WriteBits(const QDDrawOp& op);
  void WriteBitsStrip(const QDDrawOp& op, const Rect& source, const Rect& into);

  CGrafPtr m_port;
  PicHandle m_pic;
  Writer m_w;
  Rect m_frame;
  Rect m_openBounds;
  SInt16 m_dh = 0, m_dv = 0;  // from the port's coordinates now to those at opening
  bool m_started = false;     // the first drawing writes the whole state
  // The clip last written, in the coordinates at opening, as SyncClip compares it after the shift.
  // A new origin with an equally shifted clip thus writes nothing.
  RgnHandle m_clip;
  PenState m_pen;
  Pattern m_fillPat, m_bkPat;
  RGBColor m_fg, m_bg;
  SInt16 m_txFont = 0, m_txSize = 0, m_txMode = srcOr;
  Style m_txFace = normal;
  Point m_ovSize;
  Point m_numer{1, 1}, m_denom{1, 1};
};

void Recorder::SyncClip() {
  RgnHandle now = NewRgn();
  GetPortClipRegion(m_port, now);
  OffsetRgn(now, m_dh, m_dv);
  // Nothing outside the frame belongs to the picture; readers also expect a
  // clip within it rather than the wide-open one of a new port.
  RgnHandle frame = NewRgn();
  RectRgn(frame, &m_frame);
  SectRgn(now, frame, now);
  DisposeRgn(frame);
  if (!m_started || !EqualRgn(now, m_clip)) {
    Op(pict::kClip);
    // The region was already shifted above, so it is written with no further offset.
    pict::WriteRegion(m_w, now, 0, 0);
    CopyRgn(now, m_clip);
  }
  DisposeRgn(now);
}

void Recorder::SyncColours() {
  RGBColor fg, bg;
  GetPortForeColor(m_port, &fg);
  GetPortBackColor(m_port, &bg);
  if (!m_started || !(fg == m_fg)) {
    Op(pict::kRGBFgCol);
    m_w.U16(fg.red), m_w.U16(fg.green), m_w.U16(fg.blue);
    m_fg = fg;
  }
  if (!m_started || !(bg == m_bg)) {
    Op(pict::kRGBBkCol);
    m_w.U16(bg.red), m_w.U16(bg.green), m_w.U16(bg.blue);
    m_bg = bg;
  }
}

// Lines and frames pass true. Painted shapes pass false because the pen's size plays no part in
// them; m_pen.pnSize then keeps its old value, and the next line or frame still sees the
// difference.
void Recorder::SyncPen(bool size) {
  PenState pen;
  CGrafPtr saved;
  // GetPenState reads the current port, which need not be the recorded one, so the port is
  // switched for the call and put back.
  GetPort(&saved);
  SetPort(m_port);
  GetPenState(&pen);
  SetPort(saved);
  if (size && (!m_started || !(pen.pnSize == m_pen.pnSize))) {
    Op(pict::kPnSize);
    m_w.Pt(pen.pnSize);
    m_pen.pnSize = pen.pnSize;
  }
  if (!m_started || pen.pnMode != m_pen.pnMode) {
    Op(pict::kPnMode);
    m_w.S16(pen.pnMode);
    m_pen.pnMode = pen.pnMode;
  }
  if (!m_started || !(pen.pnPat == m_pen.pnPat)) {
    Op(pict::kPnPat);
    m_w.Raw(pen.pnPat.pat, 8);
    m_pen.pnPat = pen.pnPat;
  }
}

void Recorder::SyncText(const QDDrawOp& op) {
  SInt16 font = GetPortTextFont(m_port), size = GetPortTextSize(m_port), mode = GetPortTextMode(m_port);
  Style face = GetPortTextFace(m_port);
  if (!m_started || font != m_txFont) {
    Str255 name;
    if (FMGetFontFamilyName(font, name) == noErr && name[0] > 0) {  // readers find the family by name
      Op(pict::kFontName);
      // The length counts the two-byte number, the name's length byte and its characters: a
      // six-letter name gives 9. The name comes before the font number because the player must
      // know the mapping when it meets kTxFont.
      m_w.U16(UInt16(3 + name[0]));
      m_w.S16(font);
      m_w.Raw(name, size_t(name[0]) + 1);
    }
    Op(pict::kTxFont);
    m_w.S16(font);
    m_txFont = font;
  }
  if (!m_started || face != m_txFace) {
    Op(pict::kTxFace);
    m_w.U8(face);
    m_txFace = face;
  }
  if (!m_started || size != m_txSize) {
    Op(pict::kTxSize);
    m_w.S16(size);
    m_txSize = size;
  }
  if (!m_started || mode != m_txMode) {
    Op(pict::kTxMode);
    m_w.S16(mode);
    m_txMode = mode;
  }
  // No test of m_started is needed: both m_numer and m_denom begin at 1:1, which is also where the
  // player begins.
  if (!(op.numer == m_numer) || !(op.denom == m_denom)) {
    Op(pict::kTxRatio);
    m_w.Pt(op.numer);
    m_w.Pt(op.denom);
    m_numer = op.numer;
    m_denom = op.denom;
  }
}

// Pixels as DirectBitsRect: 32-bit, packed by component (rows of fewer than
// eight bytes are stored as they are). A row holds at most kMostBitsWidth
// pixels (its byte count has 14 bits), so wider pixels go as strips side by
// side, each to its share of the destination.
void Recorder::WriteBits(const QDDrawOp& op) {
  const Rect sr = op.srcRect;
  const int w = sr.right - sr.left;
  if (!op.src || w <= 0 || sr.bottom <= sr.top) return;
  const Rect dr = Move(op.rect);
  // Maps a source column to the destination, rounded to the nearest. Neighbouring strips get their
  // common edge from the same call, so they neither overlap nor leave a gap. With 5000 columns
  // drawn into 0..2500, the first strip ends at column 4095, which maps to 2048, and the second
  // starts there.
  const auto destinationAt = [&](int x) {
    return SInt16(dr.left + (long(x - sr.left) * (dr.right - dr.left) + w / 2) / w);
  };
  for (int left = sr.left; left < sr.right; left += kMostBitsWidth) {
    const int right = std::min<int>(sr.right, left + kMostBitsWidth);
    const Rect strip{sr.top, SInt16(left), sr.bottom, SInt16(right)};
    const Rect into{dr.top, destinationAt(left), dr.bottom, destinationAt(right)};
    WriteBitsStrip(op, strip, into);
  }
}

void Recorder::WriteBitsStrip(const QDDrawOp& op, const Rect& sr, const Rect& into) {
  const BitMap* src = op.src;
  const int w = sr.right - sr.left;
  // WriteBits limits w to 4095, so this is at most 16380, which fits the 14-bit count and leaves
  // the top bits free for flags.
  const SInt16 rowBytes = SInt16(w * 4);
  const bool packed = rowBytes >= 8;
  Op(op.mask ? pict::kDirectBitsRgn : pict::kDirectBitsRect);
  m_w.U32(0x000000FF);  // base address field of a direct pixel map
  // The high bit says that a pixel map follows, not a one-bit bitmap; readers mask it off to get
  // the row's length.
  m_w.U16(UInt16(rowBytes | 0x8000));
  m_w.R(sr);
  m_w.S16(0);                     // version
  // Type 4 stores each row as a red, a green and a blue plane. Type 1 stores four bytes a pixel,
  // and is used here for strips one pixel wide.
  m_w.S16(packed ? 4 : 1);        // pack type
  m_w.U32(0);                     // pack size
  // Horizontal and vertical resolution as 16.16 fixed-point numbers, 72 dots per inch.
  m_w.U32(72 << 16);
  m_w.U32(72 << 16);
  m_w.S16(16);                    // direct pixels
  m_w.S16(32);
  // Three components of eight bits each: with 3 here the reader expects no alpha plane ahead of
  // the red one.
  m_w.S16(3);
  m_w.S16(8);
  m_w.U32(0), m_w.U32(0), m_w.U32(0);
  m_w.R(sr);
  m_w.R(into);
  m_w.S16(op.mode);
  // The mask is still in the port's present coordinates, so the shift to those at opening is
  // applied while writing. Each strip carries the whole mask.
  if (op.mask) pict::WriteRegion(m_w, op.mask, m_dh, m_dv);
  std::vector<UInt8> row(size_t(w) * 4), planes(size_t(w) * 3), out;
  const Rect& b = src->bounds;
  for (int y = sr.top; y < sr.bottom; ++y) {
    for (int x = sr.left; x < sr.right; ++x) {
      UInt32 px = 0xFFFFFF;
      // The source rectangle may reach beyond the bitmap. Columns and rows outside its bounds are
      // recorded as white instead of being read from memory that is not part of it.
      if (src->baseAddr && x >= b.left && x < b.right && y >= b.top && y < b.bottom)
        px = reinterpret_cast<const UInt32*>(src->baseAddr + size_t(y - b.top) * src->rowBytes)[x - b.left];
      const size_t i = size_t(x - sr.left);
      row[4 * i] = 0, row[4 * i + 1] = UInt8(px >> 16), row[4 * i + 2] = UInt8(px >> 8), row[4 * i + 3] = UInt8(px);
      // With w = 3, pixel 0 goes to bytes 0, 3 and 6. Keeping each component together gives
      // PackBits longer runs.
      planes[i] = UInt8(px >> 16), planes[w + i] = UInt8(px >> 8), planes[2 * w + i] = UInt8(px);
    }
    if (!packed) {
      m_w.Raw(row.data(), row.size());
      continue;
    }
    out.clear();
    pict::PackBits(planes.data(), planes.size(), out);
    // The width of the length field depends on the unpacked rowBytes, not on the packed size, and
    // the reader makes the same test. A 62-pixel row (248) takes one byte, a 63-pixel row (252)
    // takes two.
    if (rowBytes > 250)
      m_w.U16(UInt16(out.size()));
    else
      m_w.U8(UInt8(out.size()));
    m_w.Raw(out.data(), out.size());
  }
}

// Called for each drawing in the port. The offsets come first because the Sync methods and Move
// use them; then the state is written, then the shape.
void Recorder::OnDraw(CGrafPtr port, const QDDrawOp& op) {
  const Rect& now = (*GetPortPixMap(port))->bounds;
  m_dh = SInt16(m_openBounds.left - now.left);
  m_dv = SInt16(m_openBounds.top - now.top);
  // Comments draw nothing, so they go out without any state and leave m_started as it is.
  if (op.kind == QDDrawOp::kComment) {
    if (op.commentData && op.commentSize > 0) {
      Op(pict::kLongComment);
      m_w.S16(op.commentKind);
      m_w.S16(op.commentSize);
      m_w.Raw(op.commentData, size_t(op.commentSize));
    } else {
      Op(pict::kShortComment);
      m_w.S16(op.commentKind);
    }
    return;
  }
  SyncColours();  // before the clip: some readers paint their canvas when they meet the clip
  SyncClip();
  const bool frame = op.verb == QDDrawOp::kFrame;
  switch (op.kind) {
    case QDDrawOp::kLine: SyncPen(true); break;
    case QDDrawOp::kText: SyncText(op); break;
    case QDDrawOp::kBits: break;
    default:
      if (op.verb == QDDrawOp::kFill && (!m_started || !(op.pat == m_fillPat))) {
        Op(pict::kFillPat);
        m_w.Raw(op.pat.pat, 8);
        m_fillPat = op.pat;
      }
      // Frame and paint use the pen's mode and pattern, but only a frame needs its size. Erase
      // uses the background pattern instead.
      if (op.verb == QDDrawOp::kFrame || op.verb == QDDrawOp::kPaint) SyncPen(frame);
      if (op.verb == QDDrawOp::kErase) SyncBackPattern(port);
      break;
  }
  // Set only after the Sync calls, since they test it to decide whether to write regardless of the
  // remembered values.
  m_started = true;
  const UInt16 verb = op.verb;
  switch (op.kind) {
    case QDDrawOp::kLine:
      Op(pict::kLine);
      m_w.Pt(Move(op.from));
      m_w.Pt(Move(op.to));
      break;
    case QDDrawOp::kRect:
      // The verb is added to the group's first opcode, so its values must keep the order
      // Player::Shape decodes: 0 frame, 1 paint, 2 erase, 3 invert, 4 fill.
      Op(UInt16(pict::kRect + verb));
      m_w.R(Move(op.rect));
      break;
    case QDDrawOp::kRRect:
      if (!(m_ovSize == Point{op.b, op.a})) {
        Op(pict::kOvSize);
        m_ovSize = Point{op.b, op.a};
        m_w.Pt(m_ovSize);
      }
      Op(UInt16(pict::kRRect + verb));
      m_w.R(Move(op.rect));
      break;
    case QDDrawOp::kOval:
      Op(UInt16(pict::kOval + verb));
      m_w.R(Move(op.rect));
      break;
    case QDDrawOp::kArc:
      Op(UInt16(pict::kArc + verb));
      m_w.R(Move(op.rect));
      m_w.S16(op.a);
      m_w.S16(op.b);
      break;
    case QDDrawOp::kPoly: {
      // A polygon's size is 10 bytes of size and bounding box plus 4 for each point: 26 means four
      // points.
      const long n = std::max(0, ((*op.poly)->polySize - 10) / 4);
      Op(UInt16(pict::kPoly + verb));
      m_w.S16(SInt16(10 + 4 * n));
      m_w.R(Move((*op.poly)->polyBBox));
      for (long i = 0; i < n; ++i) m_w.Pt(Move((*op.poly)->polyPoints[i]));
      break;
    }
    case QDDrawOp::kRgn:
      Op(UInt16(pict::kRgn + verb));
      pict::WriteRegion(m_w, op.rgn, m_dh, m_dv);
      break;
    case QDDrawOp::kText: {
      // At most 255 bytes an opcode; later pieces start where the earlier ended.
      Point at = Move(op.from);
      // TextWidth measures with the current port's font, so the recorded port is made current
      // while the pieces are placed.
      CGrafPtr saved;
      GetPort(&saved);
      SetPort(m_port);
      for (int first = 0; first < op.count; first += 255) {
        const int n = std::min(255, op.count - first);
        Op(pict::kLongText);
        m_w.Pt(at);
        m_w.U8(UInt8(n));
        m_w.Raw(op.text + first, size_t(n));
        // Advances by the piece's width at the text's ratio. Of 300 bytes, the first 255 go out at
        // the start; if they measure 500 at a ratio of 2:1, the other 45 start 1000 further right.
        long width = long(TextWidth(op.text, SInt16(first), SInt16(n))) * op.numer.h / std::max<SInt16>(1, op.denom.h);
        at.h = SInt16(at.h + width);
      }
      SetPort(saved);
      break;
    }
    case QDDrawOp::kBits: WriteBits(op); break;
    case QDDrawOp::kComment: break;
  }
}

}  // namespace

PicHandle OpenCPicture(const OpenCPicParams* params) {
  if (!params) return nullptr;
  CGrafPtr port;
  GetPort(&port);
  // A port records one picture at a time; a second opening is refused and leaves the first
  // running.
  if (QDGetPortPicture(port)) return nullptr;
  // Ten zero bytes stand for the size and frame, so QDGetPictureBounds gives an empty rectangle
  // until ClosePicture fills them in.
  Handle h = NewHandleClear(10);
  if (!h) return nullptr;
  auto pic = reinterpret_cast<PicHandle>(h);
  auto* rec = new Recorder(port, pic, *params);
  QDSetPortPicture(port, rec);
  QDAddPortObserver(port, rec);
  // Drawing is recorded without appearing in the port. ShowPen in ClosePicture balances this.
  HidePen();
  return pic;
}

PicHandle OpenPicture(const Rect* picFrame) {
  if (!picFrame) return nullptr;
  OpenCPicParams params;
  params.srcRect = *picFrame;
  return OpenCPicture(&params);
}

// Acts on the current port, which must be the one the picture was opened in. The recorder is
// detached before it is finished and deleted, so no later drawing can reach it.
void ClosePicture() {
  CGrafPtr port;
  GetPort(&port);
  auto* rec = static_cast<Recorder*>(QDGetPortPicture(port));
  if (!rec) return;
  QDRemovePortObserver(port, rec);
  QDSetPortPicture(port, nullptr);
  ShowPen();
  // On failure the handle is emptied but not disposed, because the caller still owns it.
  if (!rec->Finish()) SetHandleSize(reinterpret_cast<Handle>(rec->pic()), 0);
  delete rec;
}

void KillPicture(PicHandle pic) {
  if (!pic) return;
  CGrafPtr port;
  GetPort(&port);
  // A picture still being recorded is closed first; otherwise the recorder would later write into
  // a disposed handle.
  if (auto* rec = static_cast<Recorder*>(QDGetPortPicture(port)); rec && rec->pic() == pic) ClosePicture();
  DisposeHandle(reinterpret_cast<Handle>(pic));
}

Rect* QDGetPictureBounds(PicHandle pic, Rect* bounds) {
  if (!bounds) return bounds;
  *bounds = Rect{};
  if (!pic || !*pic || GetHandleSize(reinterpret_cast<Handle>(pic)) < 10) return bounds;
  // Skips the two size bytes and gives the reader just the frame's eight.
  pict::Reader r(reinterpret_cast<const UInt8*>(*pic) + 2, 8);
  *bounds = r.R();
  return bounds;
}

// Returns the horizontal resolution from an extended version 2 header, and 0 for other pictures or
// ones too short to hold it.
Fixed QDGetPictureResolution(PicHandle pic) {
  constexpr size_t kHeaderEnd = 40;  // size, frame, version opcodes, header opcode and its 24 bytes
  if (!pic || !*pic || size_t(GetHandleSize(reinterpret_cast<Handle>(pic))) < kHeaderEnd) return 0;
  pict::Reader r(reinterpret_cast<const UInt8*>(*pic) + 10, kHeaderEnd - 10);
  if (r.U16() != pict::kVersion || r.U16() != pict::kVersion2 || r.U16() != pict::kHeaderOp || r.S16() != -2)
    return 0;
  r.Skip(2);
  return Fixed(r.U32());
}
