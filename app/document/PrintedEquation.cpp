#include "app/document/PrintedEquation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "editor/core/CEqEdit.h"
#include "export/eps/EpsWriter.h"
#include "export/marks/DisplayList.h"
#include "export/marks/MarkGeometry.h"
#include "view/CEqPortDraw.h"
#include "platform/fonts/Fonts.h"

namespace {

// Glyph outlines are asked for at this many units an em.
constexpr double kGlyphEm = 1000;

void SetColour(cairo_t* cr, const RGBColor& c) {
  cairo_set_source_rgb(cr, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0);
}

// Marks drawn into a Cairo context whose user space is the port's: every
// mark fills what it covers on the screen (MarkGeometry.h), as the SVG
// export writes it.
class CairoMarkWriter {
 public:
  explicit CairoMarkWriter(cairo_t* cr) : m_cr(cr) {}

  void Write(const Mark& mark) {
    if (mark.kind == QDDrawOp::kText) {
      Text(mark);
      return;
    }
    const bool framed = mark.verb == QDDrawOp::kFrame || mark.kind == QDDrawOp::kLine;
    if (framed && (mark.pen.h <= 0 || mark.pen.v <= 0)) return;  // a pen of no size draws nothing
    const Rect& r = mark.rect;
    switch (mark.kind) {
      case QDDrawOp::kLine: Fill(mark, [&] { Polygon(mark_line_outline(mark.from, mark.to, mark.pen, mark_line_band(mark))); }); break;
      case QDDrawOp::kRect: Shape(mark, 0, 0); break;
      case QDDrawOp::kRRect: Shape(mark, mark.a, mark.b); break;
      case QDDrawOp::kOval: Shape(mark, r.right - r.left, r.bottom - r.top); break;
      case QDDrawOp::kArc: Arc(mark); break;
      case QDDrawOp::kPoly: PolygonMark(mark); break;
      case QDDrawOp::kRgn:
        Fill(mark, [&] {
          for (const Rect& part : mark.parts) cairo_rectangle(m_cr, part.left, part.top, part.right - part.left, part.bottom - part.top);
        });
        break;
      default: break;  // pixels are never part of an equation's drawing; comments draw nothing
    }
  }

 private:
  // Sets the mark's ink as the source; false when it inks nothing.
  bool Ink(const Mark& mark) {
    const MarkInk ink = mark_ink(mark);
    switch (ink.kind) {
      case MarkInk::kNone: return false;
      case MarkInk::kSolid: SetColour(m_cr, ink.colour); return true;
      case MarkInk::kPattern: Pattern(ink); return true;
    }
    return false;
  }

  // An 8 x 8 pattern of port pixels, aligned with the port's pixel grid as
  // the screen's patterns are; off bits left alone are transparent.
  void Pattern(const MarkInk& ink) {
    cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* c = cairo_create(cell);
    if (ink.off_painted) {
      SetColour(c, ink.off);
      cairo_paint(c);
    }
    SetColour(c, ink.on);
    for (int v = 0; v < 8; ++v)
      for (int h = 0; h < 8; ++h)
        if (ink.rows[v] & (0x80 >> h)) cairo_rectangle(c, h, v, 1, 1);
    cairo_fill(c);
    cairo_destroy(c);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(m_cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(cell);
  }

  // Fills the path `path` adds with the mark's ink, inside its clip.
  template <class AddPath>
  void Fill(const Mark& mark, AddPath&& path, bool evenOdd = false) {
    cairo_save(m_cr);
    if (Ink(mark)) {
      Clip(mark);
      cairo_new_path(m_cr);
      path();
      cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill(m_cr);
    }
    cairo_restore(m_cr);
  }

  void Clip(const Mark& mark) {
    if (mark.clip.empty()) return;
    for (const Rect& r : mark.clip) cairo_rectangle(m_cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(m_cr);
  }

  void Polygon(const std::vector<MarkPoint>& pts) {
    for (size_t i = 0; i < pts.size(); ++i)
      (i == 0 ? cairo_move_to : cairo_line_to)(m_cr, pts[i].h, pts[i].v);
    if (!pts.empty()) cairo_close_path(m_cr);
  }

  // A rectangle with its corners rounded by quarters of an ellipse.
  void Rounded(const MarkBox& b) {
    const double rw = std::min(b.ow, b.right - b.left) / 2, rh = std::min(b.oh, b.bottom - b.top) / 2;
    if (rw <= 0 || rh <= 0) {
      cairo_rectangle(m_cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
      return;
    }
    const auto corner = [&](double cx, double cy, double from) {
      cairo_save(m_cr);
      cairo_translate(m_cr, cx, cy);
      cairo_scale(m_cr, rw, rh);
      cairo_arc(m_cr, 0, 0, 1, from, from + M_PI / 2);
      cairo_restore(m_cr);
    };
    cairo_new_sub_path(m_cr);
    corner(b.right - rw, b.bottom - rh, 0);
    corner(b.left + rw, b.bottom - rh, M_PI / 2);
    corner(b.left + rw, b.top + rh, M_PI);
    corner(b.right - rw, b.top + rh, 3 * M_PI / 2);
    cairo_close_path(m_cr);
  }

  // The shape, or the band between it and its hole when framed.
  void ShapePath(const Mark& mark, const MarkBox& shape) {
    Rounded(shape);
    if (mark.verb == QDDrawOp::kFrame)
      if (const std::optional<MarkBox> hole = mark_frame_hole(shape, mark.pen)) Rounded(*hole);
  }

  void Shape(const Mark& mark, double ow, double oh) {
    const Rect& r = mark.rect;
    if (mark_rect_empty(r)) return;
    const MarkBox shape{double(r.left), double(r.top), double(r.right), double(r.bottom), std::max(0.0, ow),
                        std::max(0.0, oh)};
    Fill(mark, [&] { ShapePath(mark, shape); }, mark.verb == QDDrawOp::kFrame);
  }

  // The oval cut to the wedge the arc spans; the wedge's edge runs outside
  // the oval at twice its radii.
  void Arc(const Mark& mark) {
    const std::optional<MarkArc> arc = mark_arc(mark);
    if (!arc) return;
    std::vector<MarkPoint> wedge{{arc->cx, arc->cy}};
    const int steps = std::max(1, (arc->sweep + 9) / 10);
    for (int i = 0; i <= steps; ++i) {
      const double a = (arc->start + double(arc->sweep) * i / steps) * M_PI / 180;
      wedge.push_back({arc->cx + 2 * arc->rx * std::sin(a), arc->cy - 2 * arc->ry * std::cos(a)});
    }
    const Rect& r = mark.rect;
    const MarkBox oval{double(r.left), double(r.top), double(r.right), double(r.bottom), 2 * arc->rx, 2 * arc->ry};
    cairo_save(m_cr);
    Polygon(wedge);
    cairo_clip(m_cr);
    Fill(mark, [&] { ShapePath(mark, oval); }, mark.verb == QDDrawOp::kFrame);
    cairo_restore(m_cr);
  }

  void PolygonMark(const Mark& mark) {
    const std::vector<Point>& pts = mark.points;
    if (pts.empty()) return;
    if (mark.verb == QDDrawOp::kFrame) {
      // The pieces overlap at the joints: nonzero keeps them filled.
      Fill(mark, [&] {
        for (size_t i = 0; i + 1 < pts.size(); ++i)
          Polygon(mark_line_outline(pts[i], pts[i + 1], mark.pen, mark_line_band(mark)));
      });
      return;
    }
    std::vector<MarkPoint> outline;
    for (const Point& p : pts) outline.push_back({double(p.h), double(p.v)});
    Fill(mark, [&] { Polygon(outline); }, true);
  }

  void Glyph(const MarkGlyph& g) {
    std::vector<GlyphPathOp> ops;
    if (!FMGetGlyphPath(g.font, g.glyph, kGlyphEm, kGlyphEm, &ops)) return;
    mark_cubic_outline(ops);
    cairo_save(m_cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, g.a, 0, g.c, g.d, g.e, g.f);
    cairo_transform(m_cr, &m);
    for (const GlyphPathOp& op : ops) {
      switch (op.kind) {
        case GlyphPathOp::kMove: cairo_move_to(m_cr, op.x[0], op.y[0]); break;
        case GlyphPathOp::kLine: cairo_line_to(m_cr, op.x[0], op.y[0]); break;
        case GlyphPathOp::kQuad:  // none: made cubic above
        case GlyphPathOp::kCubic: cairo_curve_to(m_cr, op.x[0], op.y[0], op.x[1], op.y[1], op.x[2], op.y[2]); break;
        case GlyphPathOp::kClose: cairo_close_path(m_cr); break;
      }
    }
    cairo_restore(m_cr);  // the path stays, in the port's space
  }

  void Text(const Mark& mark) {
    MarkTextRun run;
    if (!mark_text_run(mark, run)) return;
    Fill(mark, [&] {
      for (const MarkGlyph& g : mark_glyphs(mark, run, kGlyphEm)) Glyph(g);
      // The layer's underline: one pixel high, below the baseline, as wide as the text.
      if ((mark.face & underline) != 0) cairo_rectangle(m_cr, mark.from.h, mark.from.v + 1, run.width, 1);
    });
  }

  cairo_t* m_cr;
};

// The document's background colour over the whole picture; ids 0 and 1
// are the factory colours for normal text and white.
void Background(cairo_t* cr, const CEqEdit& doc, double width, double height) {
  COLOR_UNIT colour{};
  if (doc.m_back_color < 2 || doc.m_colors == nullptr || doc.m_colors->getByUID(doc.m_back_color, &colour) < 0) return;
  SetColour(cr, eq_display_color(doc, colour.rgb));
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
}

}  // namespace

void PrintedEquation::Paint(cairo_t* cr) const {
  if (!drawing) return;
  cairo_save(cr);
  cairo_set_source_surface(cr, drawing.get(), 0, 0);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
}

PrintedEquation RecordPrintedEquation(CEqEdit& document) {
  PrintedEquation page;
  eps_picture(document, [&](const EpsPicture& picture) {
    const double u = picture.units;
    const HRect& all = picture.all;
    const double left = all.left / u - picture.lm, top = all.top / u - picture.tm;
    page.width = (all.right - all.left) / u + picture.lm + picture.rm;
    page.height = (all.bottom - all.top) / u + picture.tm + picture.bm;
    const cairo_rectangle_t extent{0, 0, page.width, page.height};
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extent);
    cairo_t* cr = cairo_create(surface);
    Background(cr, picture.doc, page.width, page.height);
    // From the port's coordinates to points on the page.
    cairo_translate(cr, -left, -top);
    cairo_scale(cr, 1 / u, 1 / u);
    cairo_translate(cr, picture.list.dh(), picture.list.dv());
    CairoMarkWriter writer(cr);
    auto write = [&](const EPSF* record) {
      for (; record != nullptr; record = record->next)
        for (const Mark& mark : record->marks) writer.Write(mark);
    };
    for (const EPSF* fill : picture.list.fills()) write(fill);
    picture.list.ForEachChain(write);
    const bool failed = cairo_status(cr) != CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (failed) {
      cairo_surface_destroy(surface);
      return;
    }
    page.drawing.reset(surface);
  });
  return page;
}
