// Pixel copies between ports, scaled by nearest pixel.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/draw/QDPrivate.h"

namespace {

// Copies n pixels without their alpha byte, four at a time: the drawing pass
// copies every changed row of a window this way, a scrolled window whole.
void copy_opaque(UInt32* to, const UInt32* from, long n) {
  using Four = UInt32 __attribute__((vector_size(16)));
  constexpr Four kOpaque = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  long i = 0;
  for (; i + 4 <= n; i += 4) {
    Four v;
    std::memcpy(&v, from + i, sizeof v);
    v &= kOpaque;
    std::memcpy(to + i, &v, sizeof v);
  }
  for (; i < n; ++i) to[i] = from[i] & 0xFFFFFF;
}

}  // namespace

void CopyBits(const BitMap* src, const BitMap* dst, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn) {
  qd::Log("CopyBits", srcRect, dstRect, mode);
  if (!src || !dst || !srcRect || !dstRect) return;
  CGrafPtr sp = src->owner, dp = dst->owner;
  CGrafPtr current = qd::CurrentPort();
  if (dp == current) {  // a copy into the current port goes into its picture too
    QDDrawOp op;
    op.kind = QDDrawOp::kBits;
    op.src = src;
    op.srcRect = *srcRect;
    op.rect = *dstRect;
    op.mode = mode;
    op.mask = maskRgn;
    qd::Notify(current, op);
  }
  if (!sp || !dp || !sp->pixels || !dp->pixels) return;
  const long sw = srcRect->right - srcRect->left, sh = srcRect->bottom - srcRect->top;
  const long dw = dstRect->right - dstRect->left, dh = dstRect->bottom - dstRect->top;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;

  pixman_region32_t area;
  pixman_region32_init_rect(&area, dstRect->left, dstRect->top, unsigned(dw), unsigned(dh));
  pixman_region32_t bounds;
  pixman_region32_init(&bounds);
  if (dp == current) {
    qd::DrawingClip(dp, &bounds);
  } else {
    const Rect& b = dp->pixmap.bounds;
    pixman_region32_fini(&bounds);
    pixman_region32_init_rect(&bounds, b.left, b.top, unsigned(dp->width), unsigned(dp->height));
  }
  pixman_region32_intersect(&area, &area, &bounds);
  pixman_region32_fini(&bounds);
  if (maskRgn) pixman_region32_intersect(&area, &area, &maskRgn->r);

  // A copy within one port reads from a snapshot of the source.
  std::vector<UInt8> snapshot;
  const UInt8* srcPixels = sp->pixels;
  if (sp == dp) {
    snapshot.assign(sp->pixels, sp->pixels + size_t(sp->stride) * sp->height);
    srcPixels = snapshot.data();
  }
  const UInt32 white = 0xFFFFFF, bg = qd::PixelOf(dp->bg);
  int m = mode & ~ditherCopy;
  if (m == ditherCopy) m = srcCopy;
  const bool transparentMode = m == transparent;
  const bool inverse = !transparentMode && (m & 4) != 0;
  m = transparentMode ? -1 : (m & 3);
  const UInt32 transparentColour = qd::PixelOf(dp->bg);

  // A copy at the same size in copy mode moves whole rows of the source: the
  // drawing pass copies its buffers this way, and the per-pixel scaling
  // below would cost it most of its time.
  const bool unscaled = sw == dw && sh == dh;
  const bool plainRows = unscaled && m == 0 && !inverse;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&area, &n);
  const int sox = sp->pixmap.bounds.left, soy = sp->pixmap.bounds.top;
  const int dox = dp->pixmap.bounds.left, doy = dp->pixmap.bounds.top;
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t& b = boxes[i];
    for (int y = b.y1; y < b.y2; ++y) {
      int sy = int(srcRect->top + (long(y - dstRect->top) * sh) / dh) - soy;
      if (sy < 0 || sy >= sp->height) continue;
      const auto* srow = reinterpret_cast<const UInt32*>(srcPixels + size_t(sy) * sp->stride);
      auto* drow = reinterpret_cast<UInt32*>(dp->pixels + size_t(y - doy) * dp->stride);
      if (plainRows) {
        const long shift = srcRect->left - dstRect->left - sox;  // source column of x is x + shift
        const long first = std::max<long>(b.x1, -shift), last = std::min<long>(b.x2, sp->width - shift);
        if (first < last) copy_opaque(drow + (first - dox), srow + (first + shift), last - first);
        continue;
      }
      for (int x = b.x1; x < b.x2; ++x) {
        int sx = int(srcRect->left + (long(x - dstRect->left) * sw) / dw) - sox;
        if (sx < 0 || sx >= sp->width) continue;
        UInt32 s = srow[sx] & white;
        if (inverse) s ^= white;
        UInt32& d = drow[x - dox];
        switch (m) {
          case -1: if (s != transparentColour) d = s; break;
          case 0: d = s; break;
          case 1: if (s != white) d = s; break;
          case 2: if (s != white) d ^= s ^ white; break;
          case 3: if (s != white) d = bg; break;
        }
      }
    }
  }
  qd::NoteTouched(dp, &area);
  pixman_region32_fini(&area);
  cairo_surface_mark_dirty(dp->surface);
}
