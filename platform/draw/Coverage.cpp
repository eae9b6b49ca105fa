// Ink by coverage: anti-aliased glyph images and smooth shapes blended into a
// port's pixels.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "platform/draw/QDPrivate.h"

namespace qd {

namespace {

int Channel(UInt32 px, int shift) { return int((px >> shift) & 0xFF); }

// Ink of coverage a (0-255) over a pixel.
UInt32 Blend(UInt32 ink, UInt32 under, unsigned a) {
  UInt32 out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned d = unsigned(Channel(under, shift)), s = unsigned(Channel(ink, shift));
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

// The coverage with which ink over the background gives the pixel, read in
// the channel where ink and background differ most.
unsigned CoverageOf(UInt32 px, UInt32 ink, UInt32 bg) {
  int widest = 0;
  for (int shift = 8; shift <= 16; shift += 8)
    if (std::abs(Channel(ink, shift) - Channel(bg, shift)) > std::abs(Channel(ink, widest) - Channel(bg, widest)))
      widest = shift;
  const int span = Channel(ink, widest) - Channel(bg, widest);
  if (span == 0) return 0;
  return unsigned(std::clamp((Channel(px, widest) - Channel(bg, widest)) * 255 / span, 0, 255));
}

// Whether a pixel is this ink laid over the background already (an edge of
// an earlier glyph or shape in the same colour).
bool InkedAlready(UInt32 px, UInt32 ink, UInt32 bg) {
  if ((px & 0xFFFFFF) == (bg & 0xFFFFFF) || (ink & 0xFFFFFF) == (bg & 0xFFFFFF)) return false;
  const UInt32 expected = Blend(ink, bg, CoverageOf(px, ink, bg));
  for (int shift = 0; shift <= 16; shift += 8)
    if (std::abs(Channel(expected, shift) - Channel(px, shift)) > 2) return false;
  return true;
}

// Ink over the background at each coverage, made once for the colours a
// thread blends with last: most of a glyph's pixels fall on the background,
// and a table look-up costs less than blending each.
class BackgroundBlends {
 public:
  const UInt32* For(UInt32 ink, UInt32 bg) {
    if (!mMade || ink != mInk || bg != mBg) {
      for (unsigned a = 0; a < 256; ++a) mBlends[a] = Blend(ink, bg, a);
      mInk = ink, mBg = bg, mMade = true;
    }
    return mBlends;
  }

 private:
  bool mMade = false;
  UInt32 mInk = 0, mBg = 0;
  UInt32 mBlends[256];
};

// The pixel after ink of coverage a (1-255) is laid over it.
UInt32 Inked(UInt32 px, UInt32 ink, UInt32 bg, unsigned a, const UInt32* overBackground) {
  if ((px & 0xFFFFFF) == (bg & 0xFFFFFF)) return overBackground[a];  // Blend reads only the colour
  if (a == 255) return ink & 0xFFFFFF;                                  // whole coverage: the ink, whatever was under
  return InkedAlready(px, ink, bg) ? Blend(ink, bg, std::max(a, CoverageOf(px, ink, bg))) : Blend(ink, px, a);
}

bool Solid(const Pattern& pat) {
  return std::all_of(std::begin(pat.pat), std::end(pat.pat), [](UInt8 row) { return row == 0xFF; });
}

}  // namespace

void BlendCoverage(CGrafPtr port, const CoverageMask& mask, const pixman_region32_t* clip, int mode) {
  const pixman_box32_t maskBox = Box(mask.x, mask.y, mask.x + mask.width, mask.y + mask.rows);
  const UInt32 fg = PixelOf(port->fg), bg = PixelOf(port->bg);
  mode &= 3;
  const UInt32 ink = mode == srcBic ? bg : fg;
  thread_local BackgroundBlends blends;
  const UInt32* overBackground = blends.For(ink, bg);
  const int ox = port->pixmap.bounds.left, oy = port->pixmap.bounds.top;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(clip), &n);
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t b = Intersect(boxes[i], maskBox);
    if (BoxEmpty(b)) continue;
    NoteTouched(port, b);
    for (int y = b.y1; y < b.y2; ++y) {
      auto* row = reinterpret_cast<UInt32*>(port->pixels + size_t(y - oy) * port->stride);
      const UInt8* cov = mask.cover + size_t(y - mask.y) * mask.stride;
      for (int x = b.x1; x < b.x2; ++x) {
        const unsigned a = cov[x - mask.x];
        if (a == 0) continue;
        UInt32& px = row[x - ox];
        if (mode == srcXor) {
          if (a >= 128) px ^= (fg ^ bg) & 0xFFFFFF;
          continue;
        }
        px = Inked(px, ink, bg, a, overBackground);
      }
    }
  }
}

bool DrawsSmooth(CGrafPtr port, Ink ink, const Pattern& pat, SInt16 mode) {
  return port->smoothShapes && AntiAliasingOn() && ink == Ink::kPattern && (mode == patCopy || mode == patOr) && Solid(pat);
}

void DrawSmooth(CGrafPtr port, const pixman_region32_t* exact, OutlinePath outline, const void* shape) {
  if (!port->pixels) return;
  pixman_region32_t clip;
  pixman_region32_init(&clip);
  DrawingClip(port, &clip);
  const pixman_box32_t* extents = pixman_region32_extents(const_cast<pixman_region32_t*>(exact));
  const pixman_box32_t area = Intersect(*extents, *pixman_region32_extents(&clip));
  if (!BoxEmpty(area) && pixman_region32_not_empty(const_cast<pixman_region32_t*>(exact))) {
    const int width = area.x2 - area.x1, rows = area.y2 - area.y1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, rows);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -area.x1, -area.y1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    outline(cr, shape);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      const CoverageMask mask{area.x1, area.y1, width, rows, cairo_image_surface_get_stride(surface),
                              cairo_image_surface_get_data(surface)};
      pixman_region32_intersect_rect(&clip, &clip, area.x1, area.y1, unsigned(width), unsigned(rows));
      BlendCoverage(port, mask, &clip, srcOr);
      cairo_surface_mark_dirty(port->surface);
    }
    cairo_surface_destroy(surface);
  }
  pixman_region32_fini(&clip);
}

}  // namespace qd

void QDSetPortSmoothShapes(CGrafPtr port, Boolean on) {
  if (port != nullptr) port->smoothShapes = on != 0;
}

Boolean QDGetPortSmoothShapes(CGrafPtr port) { return port != nullptr && port->smoothShapes; }
