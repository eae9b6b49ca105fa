// Vertical stretchy symbols drawn with strokes beside a box (single, double
// and triple lines, angle brackets), the height rule they share with the
// glyph fences, and the stretchy integral sign, one sign repeated.
#include <algorithm>

#include "layout/EqStretchy.h"

namespace {

bool is_fence_template(const CEq* t) {
  return t->m_subtype == EQTEMP_LEFT_RIGHT || t->m_subtype == EQTEMP_LEFT || t->m_subtype == EQTEMP_RIGHT ||
         t->m_subtype == EQTEMP_MID;
}

const CEq* template_of(const CEq* fence) {
  const CEq* t = fence->m_parent;
  if (t->m_type != EQTYPE_TEMPLATE) throw InternalAssertError("a fence outside a template");
  return t;
}

}  // namespace

namespace stretchy {

FenceMeasure::FenceMeasure(const CEqn& doc, const CEq* fence, const CEq* box, Sp clearance_slot)
    : m_doc(doc), m_box(box) {
  const CEq* t = template_of(fence);
  size = doc.eq_get_layout_size(t);
  em = doc.eq_get_view_size(size.points);
  const float d = doc.spacing(Sp::kEmDescentShare).value();
  above = (100 - d) / 100 * em;
  below = d / 100 * em;
  axis = (above - below) / 2;
  align = is_fence_template(t) ? t->GetTemplateAlign() : 0;
  m_step = view_length(doc, Sp::kFenceHeightStep, size);
  m_steps = t->GetTemplateOption();
  m_min = doc.eq_get_view_size(2 * size.magnify);
  // A negative clearance may tighten the symbol around the box's ink, but
  // never below 2 pt.
  clearance = round_px(view_length(doc, clearance_slot, size));
  const SInt32 ink = height_of(box->m_frame);
  if (clearance < 0 && m_min > float(ink + 2 * clearance))
    clearance += round_px((m_min - float(ink) - 2.0f * float(clearance)) * 0.5f);
}

bool FenceMeasure::height(SInt32& h) const {
  const float ends = float(2 * clearance + round_px(float(m_steps) * m_step));
  float wanted = 0;
  switch (align) {
    case 0: wanted = float(height_of(m_box->m_bounds)) + ends; break;
    case 1:
    case 2: wanted = float(m_box->m_frame.bottom) + ends; break;
    case 3:
    case 4: {
      // The em box grown by whole steps toward the box's ink, never shrunk.
      SInt32 grown = 0;
      if (m_step > 0) {
        const SInt32 steps = round_px((float(height_of(m_box->m_frame)) - em) / m_step);
        grown = std::max(0, round_px(float(steps) * m_step));
      }
      wanted = em + float(grown) + ends;
      break;
    }
    case 5: wanted = em + ends; break;
    default: return false;
  }
  h = trunc_px(std::max(wanted, m_min));
  return true;
}

void FenceMeasure::place(CEq* fence, CEq* box, bool centre_em_box) const {
  const SInt32 h = height_of(fence->m_bounds);
  const SInt32 bl = box->m_baseline;
  const SInt32 box_height = height_of(box->m_bounds);
  const float d = m_doc.spacing(Sp::kEmDescentShare).value();
  const auto on_axis = [&](SInt32 height) { return round_px(float(height) * 0.5f + axis); };
  switch (align) {
    case 0: fence->m_baseline = on_axis(h); break;
    case 1: fence->m_baseline = round_px(double(clearance + bl) + std::round(m_step * m_steps * 0.5)); break;
    case 2:
      box->m_baseline = on_axis(box_height);
      fence->m_baseline = on_axis(h);
      break;
    case 3: fence->m_baseline = bl - (box_height - h) / 2; break;
    case 4:
      box->m_baseline = on_axis(box_height);
      fence->m_baseline = round_px(float(h) * 0.5f + minus_middle(m_doc, m_doc.eq_get_font_view_size(box)));
      break;
    case 5:
      fence->m_baseline = centre_em_box ? on_axis(h)
                                        : round_px(double(above) + clearance +
                                              std::round(double(m_step) * m_steps * (100 - d) / 100));
      break;
    default: break;
  }
}

}  // namespace stretchy

void CEqnLayout::eq_size_vertical_fence(CEq* fence, CEq* box) {
  if (!stretchy::sizable(fence, box)) return;
  const stretchy::FenceMeasure m(doc, fence, box, Sp::kLineFenceOverhang);
  fence->m_bounds.left = fence->m_bounds.top = 0;
  SInt32 h = 0;
  if (m.height(h)) fence->m_bounds.bottom = h;
  m.place(fence, box, false);
  fence->m_frame = fence->m_bounds;
}

namespace {

// A line fence: the common height, then the width of its strokes.
void size_lines(CEqnLayout& layout, CEq* fence, CEq* box, Sp pen, SInt32 lines) {
  if (!stretchy::sizable(fence, box)) return;
  layout.eq_size_vertical_fence(fence, box);
  CEqn& doc = layout.doc;
  const EqLayoutSize size = doc.eq_get_layout_size(fence->m_parent);
  const SInt32 p = stretchy::pen_width(doc, fence, pen, size);
  fence->m_value = p;
  const float pt = doc.eq_get_view_size(size.magnify);
  fence->m_bounds.right = stretchy::trunc_px(float(lines - 1) * pt + float(lines * p));
  fence->m_frame = fence->m_bounds;
}

}  // namespace

void CEqnLayout::eq_size_vertical_line(CEq* fence, CEq* box, Sp pen) { size_lines(*this, fence, box, pen, 1); }
void CEqnLayout::eq_size_vertical_double_line(CEq* fence, CEq* box, Sp pen) { size_lines(*this, fence, box, pen, 2); }
void CEqnLayout::eq_size_vertical_triple_line(CEq* fence, CEq* box, Sp pen) { size_lines(*this, fence, box, pen, 3); }

void CEqnLayout::eq_size_vertical_angle(CEq* fence, CEq* box, Sp pen) {
  if (!stretchy::sizable(fence, box)) return;
  const stretchy::FenceMeasure m(doc, fence, box, Sp::kLineFenceOverhang);
  const SInt32 p = stretchy::pen_width(doc, fence, pen, m.size);
  fence->m_value = p;
  eq_size_vertical_fence(fence, box);
  // A quarter of a size wide, or wider at a seventh of a tall box's ink.
  const float quarter = float(stretchy::round_px((m.above + m.below) * 0.25f));
  const SInt32 ink_seventh = stretchy::height_of(box->m_frame) / 7;
  fence->m_bounds.right = m.align == 5
                              ? stretchy::trunc_px(quarter)
                              : stretchy::trunc_px(float(p) * 0.5f + std::max(quarter, float(ink_seventh)) - 1);
  fence->m_frame = fence->m_bounds;
}

namespace {

constexpr StretchyRows kIntegralRows{kSymbolXint, 4, Pieces::kTwo, {291, 290, 289}};  // \integraltp, ex, bt

// The height of a stretchy integral: the box's ink around its centre,
// mirrored to whichever side reaches farther, at least one size.
SInt32 integral_height(const CEqn& doc, const CEq* sign, const CEq* box) {
  const float one_size = doc.eq_get_font_view_size(sign->m_parent);
  const SInt32 centre = box->eq_get_center();
  const float reach = std::max({one_size, float(centre), float(box->m_frame.bottom - centre)});
  const SInt32 off_centre = std::abs(centre - stretchy::height_of(box->m_frame) / 2);
  return stretchy::trunc_px(2 * (reach - float(off_centre)) - 1);
}

// The least width from `signs` up that holds a contour integral's mark as
// the drawing centres it on the bounds: the ring around the signs, or the
// circle arrow across them.
SInt32 width_with_contour(CEqn& doc, CEq* sign, SInt32 signs) {
  const SInt32 cw = doc.eq_get_integral_circle_width(sign);
  const bool clockwise = sign->m_subtype == EQVARIABLE_OINT_ARROWR;
  switch (sign->m_subtype) {
    case EQVARIABLE_OINTEGRAL:
      return std::max(signs, cw + (sign->GetSignCount() - 1) * sign->m_char_info.m_width);
    case EQVARIABLE_OINT_ARROWR:
    case EQVARIABLE_OINT_ARROWL: {
      const HCharInfo arrow = stretchy::circle_arrow_glyph(
          doc, sign, clockwise ? stretchy::kSymbolCircleArrowRight : stretchy::kSymbolCircleArrowLeft, cw, 0);
      const auto holds = [&](SInt32 width) {
        const SInt32 x = stretchy::circle_arrow_pen_x(arrow, 0, width, clockwise);
        return x + arrow.m_left >= 0 && x + arrow.m_right <= width;
      };
      // Each pixel added moves the middle by a half: the arrow's width twice
      // over is always enough.
      SInt32 width = signs;
      while (!holds(width) && width < signs + 2 * stretchy::ink_width(arrow)) ++width;
      return width;
    }
    default: return signs;
  }
}

}  // namespace

void CEqnLayout::eq_size_variable_integral(CEq* sign, CEq* box) {
  if (!stretchy::sizable(sign, box)) return;
  // The shared "\xint" row draws this document's integral design.
  CEqnSymbolTables::eq_select_integral_symbols(doc.m_int_index);
  const SInt16 face = stretchy::measuring_face(doc, sign);
  const SInt16 z = stretchy::whole_font_size(doc, sign);
  sign->m_bounds = HRect{0, 0, sign->m_bounds.right, integral_height(doc, sign, box)};
  SInt32 w = 0;
  if (choose_glyph(*this, sign, kIntegralRows, stretchy::Axis::kVertical)) {
    const HCharInfo top = stretchy::measure_row(doc, kIntegralRows.rows[0], 0, face, z);
    const HCharInfo bottom = stretchy::measure_row(doc, kIntegralRows.rows[2], 0, face, z);
    stretchy::store_glyph(sign, top, top.m_code);
    w = stretchy::joined_width(top, bottom);
  } else {
    const UInt16 idx = UInt16(sign->GetStretchIdx());
    const HCharInfo g = stretchy::measure_row(doc, kIntegralRows.base, idx, face, z);
    stretchy::store_glyph(sign, g, g.m_code);
    w = stretchy::ink_width(g);
  }
  const SInt32 n = sign->GetSignCount();
  const SInt32 signs = w + (n - 1) * sign->m_char_info.m_width - 1;
  // A contour's mark wider than the signs widens the bounds around them; the
  // frame keeps the signs' columns, in the middle.
  sign->m_bounds.right = width_with_contour(doc, sign, signs);
  const SInt32 inset = (sign->m_bounds.right - signs) / 2;
  sign->m_frame = HRect{inset, 0, inset + signs, sign->m_bounds.bottom};
  // Sign and a multi-line body are centred on the maths axis.
  const float axis = stretchy::minus_middle(doc, doc.eq_get_font_view_size(box));
  sign->m_baseline = stretchy::round_px(float(sign->m_bounds.top + sign->m_bounds.bottom) * 0.5f + axis);
  if (box->m_type == EQTYPE_MULTIBOX)
    box->m_baseline = stretchy::round_px(float(box->m_bounds.top + box->m_bounds.bottom) * 0.5f + axis);
}
