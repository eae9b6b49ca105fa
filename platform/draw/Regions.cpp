// Regions: sets of pixels kept as pixman regions.
#include "platform/draw/QDPrivate.h"

RgnHandle NewRgn() {
  auto* rgn = new OpaqueRgnHandle;
  pixman_region32_init(&rgn->r);
  return rgn;
}

void DisposeRgn(RgnHandle rgn) {
  if (!rgn) return;
  pixman_region32_fini(&rgn->r);
  delete rgn;
}

void CopyRgn(RgnHandle src, RgnHandle dst) {
  if (src && dst && src != dst) pixman_region32_copy(&dst->r, &src->r);
}

void SetEmptyRgn(RgnHandle rgn) {
  if (!rgn) return;
  pixman_region32_fini(&rgn->r);
  pixman_region32_init(&rgn->r);
}

void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) {
  if (!rgn) return;
  pixman_region32_fini(&rgn->r);
  if (right <= left || bottom <= top)
    pixman_region32_init(&rgn->r);
  else
    pixman_region32_init_rect(&rgn->r, left, top, unsigned(right - left), unsigned(bottom - top));
}

void RectRgn(RgnHandle rgn, const Rect* r) {
  if (r) SetRectRgn(rgn, r->left, r->top, r->right, r->bottom);
}

void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv) {
  if (rgn) pixman_region32_translate(&rgn->r, dh, dv);
}

void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv) {
  if (rgn) qd::InsetRegion(&rgn->r, dh, dv);
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  if (a && b && dst) pixman_region32_intersect(&dst->r, &a->r, &b->r);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  if (a && b && dst) pixman_region32_union(&dst->r, &a->r, &b->r);
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  if (a && b && dst) pixman_region32_subtract(&dst->r, &a->r, &b->r);
}

void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  if (!a || !b || !dst) return;
  pixman_region32_t ab, ba;
  pixman_region32_init(&ab);
  pixman_region32_init(&ba);
  pixman_region32_subtract(&ab, &a->r, &b->r);
  pixman_region32_subtract(&ba, &b->r, &a->r);
  pixman_region32_union(&dst->r, &ab, &ba);
  pixman_region32_fini(&ab);
  pixman_region32_fini(&ba);
}

Boolean PtInRgn(Point pt, RgnHandle rgn) {
  return rgn && pixman_region32_contains_point(&rgn->r, pt.h, pt.v, nullptr);
}

Boolean RectInRgn(const Rect* r, RgnHandle rgn) {
  if (!r || !rgn || r->right <= r->left || r->bottom <= r->top) return false;
  pixman_box32_t b = qd::BoxOf(*r);
  return pixman_region32_contains_rectangle(&rgn->r, &b) != PIXMAN_REGION_OUT;
}

Boolean EqualRgn(RgnHandle a, RgnHandle b) {
  return a && b && pixman_region32_equal(&a->r, &b->r);
}

Boolean EmptyRgn(RgnHandle rgn) {
  return !rgn || !pixman_region32_not_empty(&rgn->r);
}

Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds) {
  if (!bounds) return bounds;
  *bounds = Rect{};
  if (rgn && pixman_region32_not_empty(&rgn->r)) {
    const pixman_box32_t* e = pixman_region32_extents(&rgn->r);
    *bounds = Rect{SInt16(e->y1), SInt16(e->x1), SInt16(e->y2), SInt16(e->x2)};
  }
  return bounds;
}

Boolean IsRegionRectangular(RgnHandle rgn) {
  return rgn && pixman_region32_n_rects(&rgn->r) <= 1;
}

long GetRegionRectCount(RgnHandle rgn) {
  return rgn ? pixman_region32_n_rects(&rgn->r) : 0;
}

Boolean GetRegionRect(RgnHandle rgn, long index, Rect* r) {
  if (!rgn || !r) return false;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&rgn->r, &n);
  if (index < 0 || index >= n) return false;
  const pixman_box32_t& b = boxes[index];
  *r = Rect{SInt16(b.y1), SInt16(b.x1), SInt16(b.y2), SInt16(b.x2)};
  return true;
}
