#include "export/svg/SvgMarkWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "MathMLConvert/core/MlXML.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/text/TextEncoding.h"

namespace {

std::string Colour(const RGBColor& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
  return text;
}

// Glyph outlines are defined at this many units an em.
constexpr double kGlyphEm = 1000;
// A glyph's scale is written this exactly: an error of one part in 10^4 moves an edge of a 1000-point glyph by 0.1 point.
constexpr int kScaleDecimals = 7;

}  // namespace

std::string SvgMarkWriter::Num(double v, int decimals) {
  if (!std::isfinite(v)) v = 0;
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";
  std::string s(text, end);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Path data in user units, with the box of its points in the port's.
struct SvgMarkWriter::Path {
  const SvgMarkWriter& w;
  std::string d;
  MarkBox box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  void Reach(double h, double v) {
    box = {std::min(box.left, h), std::min(box.top, v), std::max(box.right, h), std::max(box.bottom, v)};
  }
  void Add(char op, double h, double v) {
    Reach(h, v);
    d += std::string(d.empty() ? "" : " ") + op + Num(w.X(h)) + " " + Num(w.Y(v));
  }
  void M(double h, double v) { Add('M', h, v); }
  void L(double h, double v) { Add('L', h, v); }
  // Quarter arcs only: their end points reach the box of the arc.
  void A(double rx, double ry, double h, double v) {
    Reach(h, v);
    d += " A" + Num(rx / w.m_units) + " " + Num(ry / w.m_units) + " 0 0 1 " + Num(w.X(h)) + " " + Num(w.Y(v));
  }
  void Z() { d += " Z"; }
  void Rect(const MarkBox& b) {
    M(b.left, b.top);
    L(b.right, b.top);
    L(b.right, b.bottom);
    L(b.left, b.bottom);
    Z();
  }
  void Polygon(const std::vector<MarkPoint>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) (i == 0 ? M(pts[i].h, pts[i].v) : L(pts[i].h, pts[i].v));
    if (!pts.empty()) Z();
  }
};

void SvgMarkWriter::Write(const Mark& mark) {
  if (mark.kind == QDDrawOp::kText) {
    Text(mark);
    return;
  }
  const bool framed = mark.verb == QDDrawOp::kFrame || mark.kind == QDDrawOp::kLine;
  if (framed && (mark.pen.h <= 0 || mark.pen.v <= 0)) return;  // a pen of no size draws nothing
  switch (mark.kind) {
    case QDDrawOp::kLine: Line(mark); break;
    case QDDrawOp::kRect: Rectangle(mark); break;
    case QDDrawOp::kRRect: Rounded(mark, mark.a, mark.b); break;
    case QDDrawOp::kOval: Rounded(mark, mark.rect.right - mark.rect.left, mark.rect.bottom - mark.rect.top); break;
    case QDDrawOp::kArc: Arc(mark); break;
    case QDDrawOp::kPoly: Polygon(mark); break;
    case QDDrawOp::kRgn: Region(mark); break;
    default: break;  // pixels are never part of an equation's drawing; comments draw nothing
  }
}

// ---- Ink and clips ----

SvgXml::Attributes SvgMarkWriter::Fill(const Mark& mark) {
  const MarkInk ink = mark_ink(mark);
  switch (ink.kind) {
    case MarkInk::kNone: return {};
    case MarkInk::kSolid: return {{"fill", Colour(ink.colour)}};
    case MarkInk::kPattern: return {{"fill", "url(#" + PatternId(ink) + ")"}};
  }
  return {};
}

// An 8 x 8 pattern of port pixels, aligned with the port's pixel grid as
// the screen's patterns are.
std::string SvgMarkWriter::PatternId(const MarkInk& ink) {
  const std::string rows(reinterpret_cast<const char*>(ink.rows), 8);
  const auto key = std::make_tuple(rows, Colour(ink.on), ink.off_painted, Colour(ink.off));
  if (auto it = m_patterns.find(key); it != m_patterns.end()) return it->second;
  const std::string id = NextId("pattern");
  const std::string cell = Num(8 / m_units);
  m_defs.Open("pattern", {{"id", id}, {"patternUnits", "userSpaceOnUse"}, {"x", Num(X(0))}, {"y", Num(Y(0))},
                          {"width", cell}, {"height", cell}});
  Path on{*this, {}};
  for (int v = 0; v < 8; ++v)
    for (int h = 0; h < 8; ++h)
      if (ink.rows[v] & (0x80 >> h)) on.Rect({double(h), double(v), h + 1.0, v + 1.0});
  // The cell's own coordinates start at its corner.
  const std::string shift = "translate(" + Num(-X(0)) + " " + Num(-Y(0)) + ")";
  if (ink.off_painted)
    m_defs.Empty("rect", {{"width", cell}, {"height", cell}, {"fill", Colour(ink.off)}});
  if (!on.d.empty()) m_defs.Empty("path", {{"d", on.d}, {"transform", shift}, {"fill", Colour(ink.on)}});
  m_defs.Close();
  m_patterns.emplace(key, id);
  return id;
}

std::string SvgMarkWriter::ClipId(const Mark& mark) {
  Path clip{*this, {}};
  for (const Rect& r : mark.clip) clip.Rect({double(r.left), double(r.top), double(r.right), double(r.bottom)});
  if (clip.d == m_clip_key) return m_clip_id;
  m_clip_key = clip.d;
  m_clip_id = NextId("clip");
  m_defs.Open("clipPath", {{"id", m_clip_id}});
  m_defs.Empty("path", {{"d", clip.d}});
  m_defs.Close();
  return m_clip_id;
}

namespace {

bool Overlap(const MarkBox& a, const MarkBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void SvgMarkWriter::Fill(const Mark& mark, const Path& path, bool evenOdd, const std::string& clipId) {
  SvgXml::Attributes attributes = Fill(mark);
  if (attributes.empty() || path.d.empty()) return;
  if (evenOdd) attributes.emplace_back("fill-rule", "evenodd");
  const std::string clip = !clipId.empty() ? clipId : mark.clip.empty() ? std::string() : ClipId(mark);
  if (!clip.empty()) attributes.emplace_back("clip-path", "url(#" + clip + ")");
  // Shapes apart from each other fill the same as subpaths of one path,
  // whatever their winding; overlapping ones might cancel out.
  if (m_pending && m_pending->attributes == attributes && !Overlap(m_pending->box, path.box)) {
    m_pending->d += " " + path.d;
    const MarkBox& a = m_pending->box;
    const MarkBox& b = path.box;
    m_pending->box = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
    return;
  }
  Finish();
  m_pending = Pending{std::move(attributes), path.d, path.box};
}

void SvgMarkWriter::Finish() {
  if (!m_pending) return;
  SvgXml::Attributes attributes = std::move(m_pending->attributes);
  attributes.insert(attributes.begin(), {"d", std::move(m_pending->d)});
  m_pending.reset();
  m_body.Empty("path", attributes);
}

SvgXml& SvgMarkWriter::Body() {
  Finish();
  return m_body;
}

// ---- Shapes ----

void SvgMarkWriter::RoundedPath(Path& path, const MarkBox& b) const {
  const double rw = std::min(b.ow, b.right - b.left) / 2, rh = std::min(b.oh, b.bottom - b.top) / 2;
  if (rw <= 0 || rh <= 0) {
    path.Rect(b);
    return;
  }
  path.M(b.right, b.top + rh);
  path.L(b.right, b.bottom - rh);
  path.A(rw, rh, b.right - rw, b.bottom);
  path.L(b.left + rw, b.bottom);
  path.A(rw, rh, b.left, b.bottom - rh);
  path.L(b.left, b.top + rh);
  path.A(rw, rh, b.left + rw, b.top);
  path.L(b.right - rw, b.top);
  path.A(rw, rh, b.right, b.top + rh);
  path.Z();
}

void SvgMarkWriter::Rectangle(const Mark& mark) { Rounded(mark, 0, 0); }

SvgMarkWriter::Path SvgMarkWriter::ShapePath(const Mark& mark, const MarkBox& shape) const {
  Path path{*this, {}};
  RoundedPath(path, shape);
  if (mark.verb == QDDrawOp::kFrame)
    if (const std::optional<MarkBox> hole = mark_frame_hole(shape, mark.pen)) RoundedPath(path, *hole);
  return path;
}

void SvgMarkWriter::Rounded(const Mark& mark, double ow, double oh) {
  const Rect& r = mark.rect;
  if (mark_rect_empty(r)) return;
  const MarkBox shape{double(r.left), double(r.top), double(r.right), double(r.bottom), std::max(0.0, ow),
                      std::max(0.0, oh)};
  Fill(mark, ShapePath(mark, shape), mark.verb == QDDrawOp::kFrame);
}

void SvgMarkWriter::Arc(const Mark& mark) {
  const std::optional<MarkArc> arc = mark_arc(mark);
  if (!arc) return;
  const Rect& r = mark.rect;
  const double cx = arc->cx, cy = arc->cy, rx = arc->rx, ry = arc->ry;
  // The wedge the oval is cut to; its edge runs outside the oval at twice
  // its radii.
  std::vector<MarkPoint> wedge{{cx, cy}};
  const int steps = std::max(1, (arc->sweep + 9) / 10);
  for (int i = 0; i <= steps; ++i) {
    const double a = (arc->start + double(arc->sweep) * i / steps) * M_PI / 180;
    wedge.push_back({cx + 2 * rx * std::sin(a), cy - 2 * ry * std::cos(a)});
  }
  Path cut{*this, {}};
  cut.Polygon(wedge);
  const std::string id = NextId("clip");
  m_defs.Open("clipPath", {{"id", id}});
  m_defs.Empty("path", {{"d", cut.d}});
  m_defs.Close();
  // The mark's own clip, if any, on a group around the cut shape.
  const bool clipped = !mark.clip.empty();
  if (clipped) Body().Open("g", {{"clip-path", "url(#" + ClipId(mark) + ")"}});
  const MarkBox oval{double(r.left), double(r.top), double(r.right), double(r.bottom), 2 * rx, 2 * ry};
  Fill(mark, ShapePath(mark, oval), mark.verb == QDDrawOp::kFrame, id);
  if (clipped) Body().Close();
}

void SvgMarkWriter::Polygon(const Mark& mark) {
  const std::vector<Point>& pts = mark.points;
  if (pts.empty()) return;
  if (mark.verb == QDDrawOp::kFrame) {
    Path path{*this, {}};
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      path.Polygon(mark_line_outline(pts[i], pts[i + 1], mark.pen, mark_line_band(mark)));
    Fill(mark, path, false);  // the pieces overlap at the joints: nonzero keeps them filled
    return;
  }
  std::vector<MarkPoint> outline;
  for (const Point& p : pts) outline.push_back({double(p.h), double(p.v)});
  Path path{*this, {}};
  path.Polygon(outline);
  Fill(mark, path, true);
}

void SvgMarkWriter::Region(const Mark& mark) {
  Path path{*this, {}};
  for (const Rect& r : mark.parts) path.Rect({double(r.left), double(r.top), double(r.right), double(r.bottom)});
  Fill(mark, path, false);
}

void SvgMarkWriter::Line(const Mark& mark) {
  Path path{*this, {}};
  path.Polygon(mark_line_outline(mark.from, mark.to, mark.pen, mark_line_band(mark)));
  Fill(mark, path, false);
}

// ---- Text ----

std::string SvgMarkWriter::GlyphId(FMFont font, UInt32 glyph) {
  const auto key = std::make_pair(font, glyph);
  if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;
  std::vector<GlyphPathOp> ops;
  std::string d;
  if (FMGetGlyphPath(font, glyph, kGlyphEm, kGlyphEm, &ops)) {
    auto pt = [&](double x, double y) { d += Num(x) + " " + Num(y) + " "; };
    for (const GlyphPathOp& op : ops) {
      switch (op.kind) {
        case GlyphPathOp::kMove: d += "M"; pt(op.x[0], op.y[0]); break;
        case GlyphPathOp::kLine: d += "L"; pt(op.x[0], op.y[0]); break;
        case GlyphPathOp::kQuad: d += "Q"; pt(op.x[0], op.y[0]); pt(op.x[1], op.y[1]); break;
        case GlyphPathOp::kCubic: d += "C"; pt(op.x[0], op.y[0]); pt(op.x[1], op.y[1]); pt(op.x[2], op.y[2]); break;
        case GlyphPathOp::kClose: d += "Z "; break;
      }
    }
  }
  std::string id;
  if (!d.empty()) {
    d.pop_back();
    id = NextId("glyph");
    m_defs.Empty("path", {{"id", id}, {"d", d}});
  }
  m_glyphs.emplace(key, id);
  return id;
}

void SvgMarkWriter::Text(const Mark& mark) {
  MarkTextRun run;
  if (!mark_text_run(mark, run)) return;
  const SvgXml::Attributes fill = Fill(mark);
  if (fill.empty()) return;
  const bool clipped = !mark.clip.empty();
  if (clipped) Body().Open("g", {{"clip-path", "url(#" + ClipId(mark) + ")"}});
  const bool outlined = m_embed || NoTextDrawsAlike(mark, run);
  Characters(mark, run, fill, outlined);
  if (outlined) Glyphs(mark, run, fill);
  if ((mark.face & underline) != 0) {
    // The layer's underline: one pixel high, below the baseline, as wide as the text.
    Path path{*this, {}};
    path.Rect({double(mark.from.h), mark.from.v + 1.0, mark.from.h + run.width, mark.from.v + 2.0});
    Mark plain = mark;
    plain.clip.clear();
    Fill(plain, path, false);
  }
  if (clipped) Body().Close();
}

// The family and style of a font that draws (a document names the program's
// faces by full name: "KVCenturyNew Italic" is KVCenturyNew in italic).
const SvgMarkWriter::Face& SvgMarkWriter::FaceOf(FMFont font) {
  if (auto it = m_faces.find(font); it != m_faces.end()) return it->second;
  Face face;
  FMFontFamily family = kInvalidFontFamily;
  if (FMGetFontFamilyInstanceFromFont(font, &family, &face.style) == noErr) {
    Str255 name = {};
    FMGetFontFamilyName(family, name);
    face.family = MacRomanToUtf8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
  }
  return m_faces.emplace(font, std::move(face)).first->second;
}

// The character a glyph stands for: what the program's own fonts mean by
// their codes, else the font's own reading of the byte.
UInt32 SvgMarkWriter::CharacterOf(FMFont drawn, UInt8 code) {
  return mark_glyph_character(drawn, FaceOf(drawn).family, code);
}

// The font-family a character is written in: the family that drew it, and
// the generic serif behind the program's own (whose text is invisible under
// their outlines: the family tells a reader of the text where it came from).
// A name the program binds to another installed family (Monaco to a DejaVu
// font, say) goes after that family: a viewer left to resolve the name
// alone may pick another font.
std::string SvgMarkWriter::FamilyFor(FMFont drawn) {
  const std::string& name = FaceOf(drawn).family;
  const std::string family = svg_css_family(name);
  if (FMIsOwnFont(drawn)) return family + ", serif";
  const FT_Face face = FMGetFontFTFace(drawn);
  if (face == nullptr || face->family_name == nullptr || name == face->family_name) return family;
  return svg_css_family(face->family_name) + ", " + family;
}

// Whether a viewer's text would draw the run otherwise than the program: a
// glyph of the program's own fonts (a viewer has none of them, and no font
// of its own draws their glyphs alike: a bracket built of pieces reads as a
// bar, a big operator or a wide accent shrinks to the text's size, an
// accent moves off its place over the letter, a letter takes another
// shape), a run stretched one way more than the other (a text has one
// size), or two-byte text (drawn from a substitute or from fonts found
// character by character, which a viewer may not have). Such runs are drawn
// as their glyphs' outlines under invisible text; text in the installed
// fonts a viewer resolves by the same names stays text.
bool SvgMarkWriter::NoTextDrawsAlike(const Mark& mark, const MarkTextRun& run) {
  if (run.sx != run.sy || FMIsTwoByteFont(run.font)) return true;
  const auto* bytes = reinterpret_cast<const UInt8*>(mark.text.data());
  return std::any_of(bytes, bytes + run.at.size(),
                     [&](UInt8 code) { return FMIsOwnFont(FMGetFontForByte(run.font, code)); });
}

// The characters, each where its glyph stands, as the text the glyphs stand
// for, in the family and style of the font that drew them: one text element
// for each stretch written in one family. The visible text, or, under the
// glyphs' outlines, an invisible one that keeps the text searchable.
void SvgMarkWriter::Characters(const Mark& mark, const MarkTextRun& run, const SvgXml::Attributes& fill,
                               bool invisible) {
  const auto* bytes = reinterpret_cast<const UInt8*>(mark.text.data());
  std::string chars, xs, family;
  FMFontStyle style = 0;
  const auto flush = [&] {
    if (!chars.empty()) TextElement(mark, run, family, style, chars, xs, fill, invisible);
    chars.clear();
    xs.clear();
  };
  const bool twoByte = FMIsTwoByteFont(run.font);
  for (const MarkCharacter& c : mark_characters(mark, run)) {
    const FMFont drawn = c.drawn.font;
    const UInt8 code = bytes[c.at];
    const UInt32 unicode = twoByte ? c.drawn.unicode : CharacterOf(drawn, code);
    if (unicode <= 0x20 || !svg_xml_char(unicode)) continue;
    const std::string named = FamilyFor(drawn);
    const FMFontStyle drawnStyle = FaceOf(drawn).style;
    if (named != family || drawnStyle != style) {
      flush();
      family = named;
      style = drawnStyle;
    }
    MlAppendUtf8(chars, unicode);
    xs += (xs.empty() ? "" : " ") + Num(X(run.at[c.at]));
  }
  flush();
}

void SvgMarkWriter::TextElement(const Mark& mark, const MarkTextRun& run, const std::string& family, FMFontStyle drawnStyle,
                                const std::string& chars, const std::string& xs, const SvgXml::Attributes& fill,
                                bool invisible) {
  const SInt16 style = SInt16(drawnStyle | (mark.face & (bold | italic)));
  SvgXml::Attributes text{{"x", xs},
                          {"y", Num(Y(mark.from.v))},
                          {"font-size", Num(run.sy / 64.0 / m_units)},
                          {"font-family", family}};
  if (style & bold) text.emplace_back("font-weight", "bold");
  if (style & italic) text.emplace_back("font-style", "italic");
  if (invisible) {
    text.emplace_back("fill-opacity", "0");  // drawn by the glyphs
    text.emplace_back("fill", "#000000");
  } else {
    text.insert(text.end(), fill.begin(), fill.end());
  }
  Body().WithText("text", text, chars);
}

void SvgMarkWriter::Glyphs(const Mark& mark, const MarkTextRun& run, const SvgXml::Attributes& fill) {
  for (const MarkGlyph& g : mark_glyphs(mark, run, kGlyphEm)) {
    const std::string id = GlyphId(g.font, g.glyph);
    if (id.empty()) continue;
    const auto scale = [&](double v) { return Num(v / m_units, kScaleDecimals); };
    SvgXml::Attributes use{{"xlink:href", "#" + id},
                           {"transform", "matrix(" + scale(g.a) + " 0 " + scale(g.c) + " " + scale(g.d) + " " +
                                             Num(X(g.e)) + " " + Num(Y(g.f)) + ")"}};
    use.insert(use.end(), fill.begin(), fill.end());
    Body().Empty("use", use);
  }
}
