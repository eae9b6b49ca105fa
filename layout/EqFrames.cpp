// Enclosures: a frame of one of many shapes around a box. The frame reaches
// at least a fixed height above and depth below the box's baseline and keeps
// an inner gap from the box's ink; its width follows its shape: padded
// around the box for the rectangles and their kin, fixed by its height for
// the square, the triangles and the polygons.
#include <algorithm>
#include <cmath>

#include "foundation/polygon.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateSlots.h"

using namespace stretchy;
using template_slots::move_by;
using template_slots::slot;

namespace {

// How wide a frame of height h is around a box of width w.
enum class Width : UInt8 {
  kPadded,         // w with the line and a side margin on each side; the box inside the margin
  kSquare,         // h
  kAtLeastSquare,  // padded, but at least h
  kWideTriangle,   // 2h / sqrt(3)
  kTallTriangle,   // h * sqrt(3) / 2
  kPentagon,       // a regular pentagon on the height, point up
  kHexagon,        // a regular hexagon on the height
};

struct FrameShape {
  SInt32 first, last;  // the enclosure kinds of this row
  Width width;
  bool oval;           // the oval line and gap
  Sp margin;           // the side margin of the padded widths
};

constexpr FrameShape kPlain{0, 6, Width::kPadded, false, Sp::kFrameSideMargin};

constexpr FrameShape kFrameShapes[] = {
    kPlain,
    {7, 7, Width::kSquare, true, Sp::kFrameSideMargin},
    {8, 8, Width::kPadded, true, Sp::kShapedFrameSideMargin},
    {9, 15, Width::kPadded, false, Sp::kShapedFrameSideMargin},
    {16, 16, Width::kWideTriangle, false, Sp::kFrameSideMargin},
    {17, 17, Width::kTallTriangle, false, Sp::kFrameSideMargin},
    {18, 19, Width::kPadded, false, Sp::kShapedFrameSideMargin},
    {20, 20, Width::kWideTriangle, false, Sp::kFrameSideMargin},
    {21, 21, Width::kTallTriangle, false, Sp::kFrameSideMargin},
    {22, 28, Width::kPadded, false, Sp::kShapedFrameSideMargin},
    {29, 29, Width::kPentagon, false, Sp::kFrameSideMargin},
    {30, 30, Width::kHexagon, false, Sp::kFrameSideMargin},
    {31, 34, Width::kPadded, false, Sp::kShapedFrameSideMargin},
    {35, 35, Width::kAtLeastSquare, false, Sp::kFrameSideMargin},
    {36, 36, Width::kPentagon, false, Sp::kFrameSideMargin},
};

// Kinds 37 and above, and any number a damaged document holds, are framed
// as the plain rectangle.
const FrameShape& frame_shape(SInt32 kind) {
  for (const FrameShape& s : kFrameShapes)
    if (kind >= s.first && kind <= s.last) return s;
  return kPlain;
}

constexpr double kSqrt3 = 1.73205;
constexpr double kQuarterTurn = 1.5707963267949;
constexpr double kSin18 = 0.3090169943749481;

// A line thinner than a pixel is drawn a pixel wide; none stays none.
double drawn_line(double t) { return t > 0 ? std::max(t, 1.0) : 0.0; }

// The line of a frame, widened when the frame is bold.
double line_thickness(const CEqn& doc, CEq* frame, Sp slot, float v) {
  const double t = view_length(doc, slot, v);
  if (!(measuring_face(doc, frame) & 1)) return drawn_line(t);
  return drawn_line(std::round(t * (1.0 + doc.spacing(Sp::kBoldBarThickening).value() / 100.0)));
}

// The width of a frame of shape s and height h around a box of width w, and
// whether the box is moved inside it by an inset or centred.
SInt32 frame_width(const FrameShape& s, SInt32 h, SInt32 w, double line, double margin, bool& centred) {
  centred = s.width != Width::kPadded;
  const SInt32 padded = round_px(w + 2 * (line + margin));
  switch (s.width) {
    case Width::kPadded: return padded;
    case Width::kSquare: return h;
    case Width::kAtLeastSquare: return std::max(padded, h);
    case Width::kWideTriangle: return round_px(2.0 * h / kSqrt3);
    case Width::kTallTriangle: return round_px(h * kSqrt3 * 0.5);
    case Width::kPentagon: {
      const SInt32 r = trunc_px(h / 2 + h * kSin18 * kSin18 * 0.5);
      return trunc_px(GetPolygonWidth(r, -kQuarterTurn, 5) + line);
    }
    case Width::kHexagon: return trunc_px(GetPolygonWidth(h / 2, kQuarterTurn, 6) + line);
  }
  return padded;
}

}  // namespace

void CEqnLayout::eq_fix_templ_box(CEq* t) {
  if (t == nullptr) return;
  CEq* box = slot(t, 0);
  CEq* frame = slot(t, 1);
  if (box == nullptr || frame == nullptr) return;

  const float v = size_value(doc, EQSIZE(t->m_size));
  const auto len = [&](Sp s) { return view_length(doc, s, v); };
  const FrameShape& shape = frame_shape(frame->GetParamLong(0));
  const double line = line_thickness(doc, frame, shape.oval ? Sp::kOvalFrameLineThickness : Sp::kFrameLineThickness, v);
  const double pad = len(shape.oval ? Sp::kOvalFramePadding : Sp::kFramePadding);

  // Tall enough for the box's ink with the gap inside the line, and for the
  // least height and depth.
  const SInt32 above = round_px(std::max<double>(len(Sp::kFrameMinAscent), box->m_baseline - box->m_frame.top + pad) + line);
  const SInt32 below = round_px(above + std::max<double>(len(Sp::kFrameMinDescent), box->m_frame.bottom - box->m_baseline + pad) + line);
  const SInt32 w = stretchy::width_of(box->m_bounds);
  bool centred = false;
  const SInt32 width = frame_width(shape, below, w, line, len(shape.margin), centred);
  frame->m_bounds = HRect{0, 0, width, below};
  frame->m_frame = frame->m_bounds;
  frame->m_baseline = above;
  frame->m_value = round_px(line);

  if (!centred)
    move_by(box, round_px(line + len(shape.margin)), 0);
  else if (width < w)
    move_by(frame, (w - width) / 2, 0);
  else
    move_by(box, (width - w) / 2, 0);
  const SInt32 d = frame->m_baseline - box->m_baseline;
  move_by(d > 0 ? box : frame, 0, std::abs(d));

  fix_frame(t);
  t->m_baseline = eq_template_baseline(t, box, box->m_char_info, box->m_baseline + box->m_bounds.top);
  fix_rect(t);
}
