// Geometry shared by the view's drawing code: rectangles handed to the
// drawing layer, and node bounds moved for the time of their drawing.
#pragma once

#include <algorithm>

#include "foundation/HUnit.h"
#include "model/CEq.h"
#include "platform/draw/Quickdraw.h"

namespace eqview {

// A coordinate narrowed to the drawing layer's 16 bits: clamped, never
// wrapped (at high rates a long bar or brace reaches past 32767).
constexpr SInt16 qd_coord(SInt32 v) { return SInt16(std::clamp<SInt32>(v, -32768, 32767)); }

inline Rect qd_rect(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom) {
  return Rect{qd_coord(top), qd_coord(left), qd_coord(bottom), qd_coord(right)};
}
inline Rect qd_rect(const HRect& r) { return qd_rect(r.left, r.top, r.right, r.bottom); }

// The pen moved and lines drawn at narrowed coordinates.
inline void move_to(SInt32 h, SInt32 v) { MoveTo(qd_coord(h), qd_coord(v)); }
inline void line_to(SInt32 h, SInt32 v) { LineTo(qd_coord(h), qd_coord(v)); }
inline void segment(SInt32 h0, SInt32 v0, SInt32 h1, SInt32 v1) {
  move_to(h0, v0);
  line_to(h1, v1);
}

inline void offset(HRect& r, SInt32 dh, SInt32 dv) {
  r.left += dh;
  r.right += dh;
  r.top += dv;
  r.bottom += dv;
}
inline HRect offset_by(HRect r, SInt32 dh, SInt32 dv) {
  offset(r, dh, dv);
  return r;
}
inline SInt32 width_of(const HRect& r) { return std::abs(r.right - r.left); }
inline SInt32 height_of(const HRect& r) { return std::abs(r.bottom - r.top); }

// Whether r lies wholly outside clip (touching edges count as inside).
inline bool wholly_outside(const HRect& r, const HRect& clip) {
  return r.right < clip.left || r.left > clip.right || r.bottom < clip.top || r.top > clip.bottom;
}

// Whether a node is moved off its place by a nudge of its own.
inline bool is_nudged(const CEq& node) { return node.m_nudge.h != 0 || node.m_nudge.v != 0; }

// Moves one rectangle of a node for as long as it lives, and puts it back
// exactly when it goes, also when an exception passes: the tree keeps its
// relative coordinates whatever happens while a node is drawn.
class StMovedRect {
 public:
  StMovedRect(HRect& r, SInt32 dh, SInt32 dv) : mRect(r), mDh(dh), mDv(dv) { offset(mRect, mDh, mDv); }
  ~StMovedRect() { offset(mRect, -mDh, -mDv); }
  StMovedRect(const StMovedRect&) = delete;
  StMovedRect& operator=(const StMovedRect&) = delete;

 private:
  HRect& mRect;
  SInt32 mDh, mDv;
};

}  // namespace eqview
