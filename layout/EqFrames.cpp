// Enclosures: a frame of one of many shapes around a box. The frame reaches
// at least a fixed height above and depth below the box's baseline and keeps
// an inner gap from the box's ink; its width follows its shape: padded
// around the box for the rectangles and their kin, fixed by its height for
// the square, the triangles and the polygons.
#include <algorithm>
#include <cmath>

#include "foundation/polygon.h"
#include "layout/EqFrameShapes.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateSlots.h"

namespace {

// A number no frame has (a damaged document's, or a newer program's) is
// framed as the plain rectangle.
const frames::FrameShape& frame_shape(SInt32 kind) {
  static constexpr frames::FrameShape kPlain{
      0, 6, frames::Width::kPadded, false, Sp::kFrameSideMargin, frames::Outline::kSides};
  const frames::FrameShape* s = frames::find_frame_shape(kind);
  return s != nullptr ? *s : kPlain;
}

constexpr double kSqrt3 = 1.73205;
constexpr double kQuarterTurn = 1.5707963267949;
constexpr double kSin18 = 0.3090169943749481;

// A line thinner than a pixel is drawn a pixel wide; none stays none.
double drawn_line(double t) { return t > 0 ? std::max(t, 1.0) : 0.0; }

// The line of a frame, widened when the frame is bold.
double line_thickness(const CEqn& doc, CEq* frame, Sp slot, const EqLayoutSize& v) {
  const double t = stretchy::view_length(doc, slot, v);
  if (!(stretchy::measuring_face(doc, frame) & 1)) return drawn_line(t);
  return drawn_line(std::round(t * (1.0 + doc.spacing(Sp::kBoldBarThickening).value() / 100.0)));
}

// The width of a frame of shape s and height h around a box of width w, and
// whether the box is moved inside it by an inset or centred.
SInt32 frame_width(const frames::FrameShape& s, SInt32 h, SInt32 w, double line, double margin, bool& centred) {
  centred = s.width != frames::Width::kPadded;
  const SInt32 padded = stretchy::round_px(w + 2 * (line + margin));
  switch (s.width) {
    case frames::Width::kPadded: return padded;
    case frames::Width::kSquare: return h;
    case frames::Width::kAtLeastSquare: return std::max(padded, h);
    case frames::Width::kWideTriangle: return stretchy::round_px(2.0 * h / kSqrt3);
    case frames::Width::kTallTriangle: return stretchy::round_px(h * kSqrt3 * 0.5);
    case frames::Width::kPentagon: {
      const SInt32 r = stretchy::trunc_px(h / 2 + h * kSin18 * kSin18 * 0.5);
      return stretchy::trunc_px(GetPolygonWidth(r, -kQuarterTurn, 5) + line);
    }
    case frames::Width::kHexagon: return stretchy::trunc_px(GetPolygonWidth(h / 2, kQuarterTurn, 6) + line);
  }
  return padded;
}

}  // namespace

void CEqnLayout::eq_fix_templ_box(CEq* t) {
  if (t == nullptr) return;
  CEq* box = template_slots::slot(t, 0);
  CEq* frame = template_slots::slot(t, 1);
  if (box == nullptr || frame == nullptr) return;

  const EqLayoutSize v = doc.eq_get_layout_size(t);
  const auto len = [&](Sp s) { return stretchy::view_length(doc, s, v); };
  const frames::FrameShape& shape = frame_shape(frame->GetParamLong(0));
  const double line = line_thickness(doc, frame, shape.oval ? Sp::kOvalFrameLineThickness : Sp::kFrameLineThickness, v);
  const double pad = len(shape.oval ? Sp::kOvalFramePadding : Sp::kFramePadding);

  // Tall enough for the box's ink with the gap inside the line, and for the
  // least height and depth.
  const SInt32 above =
      stretchy::round_px(std::max<double>(len(Sp::kFrameMinAscent), box->m_baseline - box->m_frame.top + pad) + line);
  const SInt32 below = stretchy::round_px(
      above + std::max<double>(len(Sp::kFrameMinDescent), box->m_frame.bottom - box->m_baseline + pad) + line);
  const SInt32 w = stretchy::width_of(box->m_bounds);
  bool centred = false;
  const SInt32 width = frame_width(shape, below, w, line, len(shape.margin), centred);
  frame->m_bounds = HRect{0, 0, width, below};
  frame->m_frame = frame->m_bounds;
  frame->m_baseline = above;
  frame->m_value = stretchy::round_px(line);

  if (!centred)
    template_slots::move_by(box, stretchy::round_px(line + len(shape.margin)), 0);
  else if (width < w)
    template_slots::move_by(frame, (w - width) / 2, 0);
  else
    template_slots::move_by(box, (width - w) / 2, 0);
  const SInt32 d = frame->m_baseline - box->m_baseline;
  template_slots::move_by(d > 0 ? box : frame, 0, std::abs(d));

  fix_frame(t);
  t->m_baseline = eq_template_baseline(t, box, box->m_char_info, box->m_baseline + box->m_bounds.top);
  fix_rect(t);
}
