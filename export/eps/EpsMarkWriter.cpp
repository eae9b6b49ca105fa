/*
 * Writes recorded drawing marks as PostScript appended to m_out. Write deals with the clip, hands
 * text to Text, has Ink set the colour or pattern, and then calls the method for the mark's shape.
 * m_colour remembers the colour last written so that it is not repeated; it must be forgotten
 * whenever a grestore or a pattern changes the colour behind its back. Shapes that call a BUZ0
 * procedure first record it in m_flags.
 */
#include "export/eps/EpsMarkWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "export/marks/MarkGeometry.h"
#include "export/eps/PsText.h"
#include "platform/draw/ColorSync.h"

namespace {

constexpr int kDecimals = 3;

bool SameColour(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::string Component(UInt16 v) { return ps::Short(v / 65535.0); }

}  // namespace

// Positions are shifted by the offset before scaling, lengths are only scaled: with m_units 4 and
// m_dh 10, h = 30 gives 10, while a length of 30 gives 7.5.
std::string EpsMarkWriter::X(double h) const { return ps::Fixed((h + m_dh) / m_units, kDecimals); }
std::string EpsMarkWriter::Y(double v) const { return ps::Fixed((v + m_dv) / m_units, kDecimals); }
std::string EpsMarkWriter::Len(double d) const { return ps::Fixed(d / m_units, kDecimals); }

// Ink comes before the shape because it writes the colour operators the fill will use, and a mark
// without ink ends there with nothing written.
void EpsMarkWriter::Write(const Mark& mark) {
  if (!mark.clip.empty()) {
    // Inside the clip the drawer narrowed the port to, then back.
    m_out += "gsave [";
    for (const Rect& r : mark.clip)
      m_out += " " + Pt(r.left, r.top) + " " + Len(r.right - r.left) + " " + Len(r.bottom - r.top);
    m_out += "] rectclip\r";
    // The copy has no clip, so the inner call goes straight to drawing and the recursion stops
    // after one level. The colour remembered from outside still holds there, since gsave keeps it.
    Mark inside = mark;
    inside.clip.clear();
    Write(inside);
    m_out += "grestore\r";
    // After grestore the page has its earlier colour and font again, while these two may hold
    // those set inside; a false match would leave out a setting that is needed.
    m_colour.reset();
    m_font.reset();
    return;
  }
  if (mark.kind == QDDrawOp::kText) {
    Text(mark);
    return;
  }
  const bool framed = mark.verb == QDDrawOp::kFrame || mark.kind == QDDrawOp::kLine;
  if (framed && (mark.pen.h <= 0 || mark.pen.v <= 0)) return;  // a pen of no size draws nothing
  if (mark.kind == QDDrawOp::kComment) return;
  if (!Ink(mark)) return;
  switch (mark.kind) {
    case QDDrawOp::kLine: Line(mark.from, mark.to, mark.pen, mark_line_band(mark)); break;
    case QDDrawOp::kRect: Rectangle(mark); break;
    case QDDrawOp::kRRect: Rounded(mark, mark.a, mark.b); break;
    // An oval is a rounded rectangle whose corners are as wide and high as the rectangle itself.
    case QDDrawOp::kOval: Rounded(mark, mark.rect.right - mark.rect.left, mark.rect.bottom - mark.rect.top); break;
    case QDDrawOp::kArc: Arc(mark); break;
    case QDDrawOp::kPoly: Polygon(mark); break;
    case QDDrawOp::kRgn: Region(mark); break;
    case QDDrawOp::kBits: Pixels(mark); break;
    default: break;
  }
}

// ---- Colour ----

void EpsMarkWriter::SetChainColour(const std::string& setting, const RGBColor& shown) {
  m_chain = Chain{setting, shown};
  // Two chains can show the same RGB through different settings, such as CMYK and a separation, so
  // the next mark must write its colour again.
  m_colour.reset();
}

void EpsMarkWriter::Colour(const RGBColor& c) {
  if (m_colour && SameColour(*m_colour, c)) return;
  // A mark in the chain's shown colour gets the chain's own setting, so its CMYK or separation is
  // kept; other colours are written from their RGB, as gray outside colour mode.
  if (m_chain && SameColour(m_chain->shown, c)) {
    m_out += m_chain->setting;
  } else if (m_text == nullptr || m_text->colour_mode) {
    m_out += Component(c.red) + " " + Component(c.green) + " " + Component(c.blue) + " setrgbcolor\r";
  } else {
    m_out += Component(CMConvertRGBToGray(c)) + " setgray\r";
  }
  m_colour = c;
}

bool EpsMarkWriter::Ink(const Mark& mark) {
  if (mark.kind == QDDrawOp::kBits) return true;  // pixels carry their colours
  const MarkInk ink = mark_ink(mark);
  switch (ink.kind) {
    case MarkInk::kNone: return false;
    case MarkInk::kSolid: Colour(ink.colour); break;
    case MarkInk::kPattern: PatternInk(ink); break;
  }
  return true;
}

// An 8 x 8 pattern in device-independent form: one cell per port pixel,
// aligned with the port's pixel grid as the screen's patterns are.
void EpsMarkWriter::PatternInk(const MarkInk& ink) {
  static const char kHex[] = "0123456789abcdef";
  std::string rows;
  // Each row is one byte and gives two digits, 0xAA becoming "aa", so a cell is 16 digits.
  for (UInt8 row : ink.rows) {
    rows += kHex[row >> 4];
    rows += kHex[row & 15];
  }
  auto rgb = [](const RGBColor& c) { return Component(c.red) + " " + Component(c.green) + " " + Component(c.blue); };
  m_out += "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8 /PaintProc { pop ";
  // When the off bits are not painted, what lies below shows through them; the image mask paints
  // just the 1 bits.
  if (ink.off_painted) m_out += rgb(ink.off) + " setrgbcolor 0 0 8 8 rectfill ";
  m_out += rgb(ink.on) + " setrgbcolor 8 8 true [1 0 0 1 0 0] {<" + rows + ">} imagemask } >>\r";
  // Six decimals, because the cell size is repeated across the tiling: 1/16 is 0.0625, which three
  // decimals cannot hold.
  const std::string unit = ps::Fixed(1.0 / m_units, 6);
  m_out += "[" + unit + " 0 0 " + unit + " " + X(0) + " " + Y(0) + "] makepattern setpattern\r";
  // The pattern has replaced the current colour, so even the colour set just before it must be
  // written again.
  m_colour.reset();
}

// ---- Shapes ----

void EpsMarkWriter::RectPath(const MarkBox& b) {
  // There is no newpath here, so that a frame can put its outline and its hole in one path.
  m_out += Pt(b.left, b.top) + " moveto " + Pt(b.right, b.top) + " lineto " + Pt(b.right, b.bottom) + " lineto " +
           Pt(b.left, b.bottom) + " lineto closepath\r";
}

void EpsMarkWriter::RoundedPath(const MarkBox& b) {
  // Corners are capped at the box: an ow of 30 in a box 20 wide gives a radius of 10. A corner
  // without width or height makes the box a plain rectangle.
  const double rw = std::min(b.ow, b.right - b.left) / 2, rh = std::min(b.oh, b.bottom - b.top) / 2;
  if (rw <= 0 || rh <= 0) {
    RectPath(b);
    return;
  }
  m_flags.use(EpsProc::kEllipse2);
  auto corner = [&](double cx, double cy, int from, int to) {
    m_out += Pt(cx, cy) + " " + Len(rw) + " " + Len(rh) + " " + std::to_string(from) + " " + std::to_string(to) +
             " BUZ0ellipse2\r";
  };
  // In the body's y-down space the angles turn clockwise on the page.
  m_out += Pt(b.right, b.top + rh) + " moveto\r";
  // Angle 0 points right and 90 down, so the corners follow as bottom right, bottom left, top left
  // and top right, one way round.
  corner(b.right - rw, b.bottom - rh, 0, 90);
  corner(b.left + rw, b.bottom - rh, 90, 180);
  corner(b.left + rw, b.top + rh, 180, 270);
  corner(b.right - rw, b.top + rh, 270, 360);
  m_out += "closepath\r";
}

void EpsMarkWriter::Rectangle(const Mark& mark) {
  const Rect& r = mark.rect;
  if (mark_rect_empty(r)) return;
  // A frame is a band, not a filled box, so it goes through Rounded with corners of size zero.
  if (mark.verb == QDDrawOp::kFrame) {
    Rounded(mark, 0, 0);
    return;
  }
  m_flags.use(EpsProc::kLine);
  m_out += Pt(r.left, r.top) + " " + Pt(r.right, r.bottom) + " BUZ0line\r";
}

void EpsMarkWriter::Rounded(const Mark& mark, double ow, double oh) {
  const Rect& r = mark.rect;
  if (mark_rect_empty(r)) return;
  const double w = r.right - r.left, h = r.bottom - r.top;
  const MarkBox shape{double(r.left), double(r.top), double(r.right), double(r.bottom), std::max(0.0, ow),
                  std::max(0.0, oh)};
  // Both corner sizes must reach the sides: in a 40 by 20 box, corners of 40 by 20 make an oval,
  // but 40 by 10 make a rounded rectangle with radii 20 and 5.
  const bool oval = ow >= w && oh >= h;
  if (mark.verb != QDDrawOp::kFrame) {
    if (shape.ow <= 0 || shape.oh <= 0) {
      m_flags.use(EpsProc::kLine);
      m_out += Pt(r.left, r.top) + " " + Pt(r.right, r.bottom) + " BUZ0line\r";
    } else if (oval) {
      m_flags.use(EpsProc::kOvalfill);
      m_out += "0 setlinewidth " + Pt(r.left + w / 2, r.top + h / 2) + " " + Len(w / 2) + " " + Len(h / 2) +
               " 0 360 BUZ0ovalfill\r";
    } else {
      m_flags.use(EpsProc::kRrectfill);
      m_out += Pt(r.left, r.top) + " " + Len(w) + " " + Len(h) + " " + Len(std::min(ow, w) / 2) + " " +
               Len(std::min(oh, h) / 2) + " BUZ0rrectfill\r";
    }
    return;
  }
  // The band between the shape and its hole, the shape inset by the pen.
  m_out += "newpath\r";
  RoundedPath(shape);
  // Outline and hole run the same way round, so a plain fill would cover the hole; the even-odd
  // rule leaves it open. Without a hole, the whole shape is filled.
  if (const std::optional<MarkBox> hole = mark_frame_hole(shape, mark.pen)) RoundedPath(*hole);
  m_out += "eofill\r";
}

void EpsMarkWriter::Arc(const Mark& mark) {
  const std::optional<MarkArc> arc = mark_arc(mark);
  if (!arc) return;
  const Rect& r = mark.rect;
  const double cx = arc->cx, cy = arc->cy, rx = arc->rx, ry = arc->ry;
  // The procedure's angles start at 3 o'clock.
  const std::string from = std::to_string(arc->start - 90), to = std::to_string(arc->start + arc->sweep - 90);
  m_flags.use(EpsProc::kEllipse2);
  // The wedge has twice the arc's radii, so its curved edge stays clear of the oval and just its
  // two straight sides cut. A framed arc therefore shows its piece of the band, with no lines to
  // the centre.
  m_out += "gsave newpath " + Pt(cx, cy) + " moveto " + Pt(cx, cy) + " " + Len(2 * rx) + " " + Len(2 * ry) + " " +
           from + " " + to + " BUZ0ellipse2 closepath clip\r";
  Mark shape = mark;
  shape.kind = QDDrawOp::kOval;
  Rounded(shape, r.right - r.left, r.bottom - r.top);
  m_out += "grestore\r";
  m_colour.reset();  // the colour set inside is gone
}

void EpsMarkWriter::Polygon(const Mark& mark) {
  const std::vector<Point>& pts = mark.points;
  if (pts.empty()) return;
  if (mark.verb == QDDrawOp::kFrame) {
    // Each pair of neighbouring points is drawn as a line of its own; the last point is not joined
    // to the first unless the list repeats it.
    for (size_t i = 0; i + 1 < pts.size(); ++i) Line(pts[i], pts[i + 1], mark.pen, mark_line_band(mark));
    return;
  }
  m_out += "newpath " + Pt(pts[0].h, pts[0].v) + " moveto\r";
  for (size_t i = 1; i < pts.size(); ++i) m_out += Pt(pts[i].h, pts[i].v) + " lineto\r";
  // With the even-odd rule, areas the outline encloses twice stay unpainted.
  m_out += "closepath eofill\r";
}

void EpsMarkWriter::Region(const Mark& mark) {
  if (mark.parts.empty()) return;
  m_flags.use(EpsProc::kLine);
  for (const Rect& r : mark.parts) m_out += Pt(r.left, r.top) + " " + Pt(r.right, r.bottom) + " BUZ0line\r";
}

// The line is the filled outline that mark_line_outline gives for the pen, not a stroke, so the
// line width in force has no effect on it.
void EpsMarkWriter::Line(Point from, Point to, Point pen, bool band) {
  const std::vector<MarkPoint> hull = mark_line_outline(from, to, pen, band);
  m_out += "newpath " + Pt(hull[0].h, hull[0].v) + " moveto";
  for (size_t i = 1; i < hull.size(); ++i) m_out += " " + Pt(hull[i].h, hull[i].v) + " lineto";
  m_out += " closepath fill\r";
}

void EpsMarkWriter::Pixels(const Mark& mark) {
  const Rect& r = mark.rect;
  if (mark_rect_empty(r) || mark.width <= 0 || mark.height <= 0) return;
  static const char kHex[] = "0123456789abcdef";
  // The image fills a unit square scaled to the rectangle, its first row at the top because y runs
  // down. BUZ0row holds one row of three bytes a pixel: 30 bytes for a width of 10.
  m_out += "gsave " + Pt(r.left, r.top) + " translate " + Len(r.right - r.left) + " " + Len(r.bottom - r.top) +
           " scale\r/BUZ0row " + std::to_string(mark.width * 3) + " string def\r" + std::to_string(mark.width) + " " +
           std::to_string(mark.height) + " 8 [" + std::to_string(mark.width) + " 0 0 " +
           std::to_string(mark.height) + " 0 0] {currentfile BUZ0row readhexstring pop} false 3 colorimage\r";
  size_t column = 0;
  // colorimage reads these digits from the file right after itself, so nothing may be written in
  // between, and they must come to width x height x 3 bytes. readhexstring skips the line ends put
  // in after every 40 bytes.
  for (UInt8 byte : mark.rgb) {
    m_out += kHex[byte >> 4];
    m_out += kHex[byte & 15];
    if (++column == 40) {
      m_out += '\r';
      column = 0;
    }
  }
  m_out += "\rgrestore\r";
  m_colour.reset();
}
