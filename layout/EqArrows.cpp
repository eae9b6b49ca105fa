// Arrow templates: long arrows with text above and below them, and arrows
// over, under and through a box. The arrow is a stretchy symbol sized to a
// length by the direction it points; boxes are centred on it and stacked
// clear of its shaft.
#include <algorithm>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateRules.h"
#include "layout/EqTemplateSlots.h"

namespace {

enum class Pointing : UInt8 { kLeft, kRight, kBoth };

// Every arrow kind is sized by the way it points; a pair or harpoon points
// the way of its longer (or only) arrow.
Pointing pointing(SInt32 kind) {
  switch (kind) {
    case EQVARIABLE_RIGHTARROW:
    case EQVARIABLE_LRIGHT_SLEFT_ARROWS:
    case EQVARIABLE_LRIGHT_SLEFT_HARPOONS:
    case EQVARIABLE_RIGHTHARPOON_UP:
    case EQVARIABLE_RIGHTHARPOON_DOWN: return Pointing::kRight;
    case EQVARIABLE_LEFTRIGHTARROW:
    case EQVARIABLE_LRIGHT_LLEFT_ARROWS:
    case EQVARIABLE_LRIGHT_LLEFT_HARPOONS: return Pointing::kBoth;
    default: return Pointing::kLeft;
  }
}

// Single arrows whose head end takes the head overhang; pairs and the
// two-headed arrow are placed centred.
enum class Head : UInt8 { kNone, kLeft, kRight };
Head head_end(SInt32 kind) {
  switch (kind) {
    case EQVARIABLE_LEFTARROW:
    case EQVARIABLE_LEFTHARPOON_UP:
    case EQVARIABLE_LEFTHARPOON_DOWN: return Head::kLeft;
    case EQVARIABLE_RIGHTARROW:
    case EQVARIABLE_RIGHTHARPOON_UP:
    case EQVARIABLE_RIGHTHARPOON_DOWN: return Head::kRight;
    default: return Head::kNone;
  }
}

SInt32 widest_box(std::initializer_list<const CEq*> boxes) {
  SInt32 w = 0;
  for (const CEq* b : boxes)
    if (b != nullptr) w = std::max(w, template_slots::width_of(b));
  return w;
}

// Whether a box ends in an italic character: by its face, or by a styled
// font whose name says italic.
bool ends_italic(CEqnLayout& layout, CEq* box) {
  CEq* last = layout.eq_get_end_node(box->m_child);
  if (last == nullptr || last->m_type != EQTYPE_CHAR) return false;
  const SInt16 face = layout.doc.eq_get_font_face(last);
  if (face & 2) return true;
  HFontInfo font;
  font.m_name = layout.doc.eq_get_font_name(last);
  font.m_face = face;
  return (font.get_font_face_from_OpenType_name() & 2) != 0;
}

}  // namespace

void CEqnLayout::eq_size_arrow(CEq* arrow, SInt32 length) {
  const unsigned l = unsigned(std::max<SInt32>(length, 0));
  switch (pointing(arrow->m_subtype)) {
    case Pointing::kRight: eq_size_variable_rightarrow(arrow, l); break;
    case Pointing::kBoth: eq_size_variable_leftrightarrow(arrow, l); break;
    case Pointing::kLeft: eq_size_variable_leftarrow(arrow, l); break;
  }
}

// ---- Long arrows ----

void CEqnLayout::eq_fix_longarrow(CEq* t, CEq* below, CEq* above, CEq* arrow) {
  const template_rules::Lengths len(doc, t);
  StGlyphMetrics::font_info(doc, t);
  eq_size_arrow(arrow, stretchy::trunc_px(2.0 * len(Sp::kLongArrowOverhang) + widest_box({below, above})));

  // The shaft's top and bottom rows, scaled from the right arrow's design
  // like the arrow itself.
  const stretchy::ArrowShape shape = stretchy::right_arrow(doc);
  const double u = stretchy::arrow_scale(doc, len.size().points, shape.record.value);
  const double first = shape.p[0].y * u, last = shape.p[shape.record.count - 1].y * u;

  if (above != nullptr) {
    const CEq* e = above->m_type == EQTYPE_MULTIBOX ? eq_get_end_node(above->m_child) : above;
    if (e == nullptr) e = above;
    const SInt32 b = e->m_baseline + e->m_bounds.top;
    template_slots::move_by(
        arrow, 0,
        stretchy::round_px(std::max(len(Sp::kLongArrowUpperBoxDescent), above->m_frame.bottom - b) + b - first));
  }
  for (CEq* box : {below, above})
    if (box != nullptr)
      template_slots::move_by(box, (template_slots::width_of(arrow) - template_slots::width_of(box)) / 2, 0);
  if (below != nullptr) {
    const CEq* e = below->m_type != EQTYPE_BOX && below->m_child != nullptr ? below->m_child : below;
    const SInt32 least_ascent = len.at(Sp::kLongArrowLowerBoxAscent, below);
    template_slots::move_by(
        below, 0, stretchy::round_px(arrow->m_bounds.bottom - last + std::max(0, least_ascent - e->m_baseline)));
  }

  fix_frame(t);
  const float axis = stretchy::minus_middle(doc, doc.eq_get_font_view_size(t));
  t->m_baseline = stretchy::round_px((arrow->m_bounds.top + arrow->m_bounds.bottom) * 0.5 + axis);
  fix_rect(t);
}

void CEqnLayout::eq_fix_longarrow_under_over_box(CEq* t) {
  if (t == nullptr) return;
  CEq* below = template_slots::slot(t, 0);
  CEq* above = template_slots::slot(t, 1);
  CEq* arrow = template_slots::slot(t, 2);
  if (below != nullptr && above != nullptr && arrow != nullptr) eq_fix_longarrow(t, below, above, arrow);
}

void CEqnLayout::eq_fix_longarrow_under_box(CEq* t) {
  if (t == nullptr) return;
  CEq* below = template_slots::slot(t, 0);
  CEq* arrow = template_slots::slot(t, 1);
  if (below != nullptr && arrow != nullptr) eq_fix_longarrow(t, below, nullptr, arrow);
}

void CEqnLayout::eq_fix_longarrow_over_box(CEq* t) {
  if (t == nullptr) return;
  CEq* above = template_slots::slot(t, 0);
  CEq* arrow = template_slots::slot(t, 1);
  if (above != nullptr && arrow != nullptr) eq_fix_longarrow(t, nullptr, above, arrow);
}

// ---- Arrows over, under and through a box ----

namespace {

// The arrow's length over a box: the box with the overhangs at its tail (a)
// and head (b), grown evenly to at least a point, and at least the least
// length. A two-headed arrow has the head overhang at both ends.
struct ArrowReach {
  SInt32 tail, head, length;
};

ArrowReach reach_over(SInt32 W, SInt32 a, SInt32 b, SInt32 least, double point, bool both_heads) {
  if (both_heads) {
    if (W + 2 * b < point) b += stretchy::trunc_px(point - (W + 2 * b)) / 2;
    return {a, b, std::max(least, W + 2 * b)};
  }
  if (a + b + W < point) {
    const SInt32 g = stretchy::trunc_px(point - (a + b + W)) / 2;
    a += g;
    b += g;
  }
  return {a, b, std::max(least, a + b + W)};
}

// Unequal overhangs: the head end gets the head overhang. The narrower of
// box and arrow moves, and nothing ends up left of 0.
void offset_for_head(CEq* box, CEq* arrow, Head head, SInt32 d) {
  const bool box_first = box->m_bounds.left < arrow->m_bounds.left;
  const SInt32 toward_head = head == Head::kRight ? d : -d;
  if (box_first)
    template_slots::move_by(arrow, toward_head, 0);
  else
    template_slots::move_by(box, -toward_head, 0);
  const SInt32 left = std::min(box->m_bounds.left, arrow->m_bounds.left);
  if (left < 0) {
    template_slots::move_by(box, -left, 0);
    template_slots::move_by(arrow, -left, 0);
  }
}

}  // namespace

void CEqnLayout::eq_fix_box_arrow(CEq* t, CEq* box, CEq* arrow) {
  const template_rules::Lengths len(doc, t);
  StGlyphMetrics::font_info(doc, t);
  const SInt32 kind = arrow->m_subtype;
  const bool both = pointing(kind) == Pointing::kBoth;
  const double point = doc.m_view_rate / 100.0 * len.size().magnify;
  const ArrowReach r = reach_over(template_slots::width_of(box), len(Sp::kArrowTailOverhang),
                                  len(Sp::kArrowHeadOverhang), len(Sp::kMinArrowLength), point, both);
  eq_size_arrow(arrow, r.length);

  // Centred, then moved toward the head when the overhangs differ.
  const SInt32 wb = template_slots::width_of(box), wa = template_slots::width_of(arrow);
  template_slots::move_by(wb < wa ? box : arrow, std::abs(wa - wb) / 2, 0);
  const Head head = head_end(kind);
  if (r.head != r.tail && head != Head::kNone) offset_for_head(box, arrow, head, (r.head - r.tail) / 2);

  if (t->m_subtype != EQTEMP_UNDERARROW && ends_italic(*this, box)) {
    arrow->m_bounds.right += len(Sp::kArrowItalicExtension);
    arrow->m_frame = HRect{0, 0, template_slots::width_of(arrow), stretchy::height_of(arrow->m_bounds)};
  }
  place_box_arrow(t, box, arrow, len);

  fix_frame(t);
  t->m_baseline = eq_template_baseline(t, box, t->m_char_info, box->m_bounds.top + box->m_baseline);
  fix_rect(t);
}

void CEqnLayout::place_box_arrow(CEq* t, CEq* box, CEq* arrow, const template_rules::Lengths& len) {
  const double v = len.exact(Sp::kNestedBarGap);
  const SInt32 ab = arrow->m_baseline;
  SInt32 y = 0;
  switch (t->m_subtype) {
    case EQTEMP_OVERARROW: {
      const SInt32 clear_ink = ab + len(Sp::kOverDecorationInkGap) - box->m_frame.top;
      const double by_line = v > 0 && is_over_bar_or_arrow_inside(box, y)
                                 ? ab + v - double(y)
                                 : double(ab + len(Sp::kOverArrowBaselineGap) - box->m_baseline);
      template_slots::move_by(box, 0, stretchy::round_px(std::max(by_line, double(clear_ink))));
      break;
    }
    case EQTEMP_UNDERARROW: {
      const SInt32 by_baseline = len(Sp::kUnderArrowBaselineGap) + box->m_baseline - ab;
      const double clear = v > 0 && is_under_bar_or_arrow_inside(box, y)
                               ? double(y) + v - ab
                               : double(len(Sp::kUnderDecorationInkGap) + box->m_frame.bottom - ab);
      template_slots::move_by(arrow, 0, stretchy::round_px(std::max(double(by_baseline), clear)));
      break;
    }
    default: {
      const SInt32 middle = stretchy::round_px((box->m_bounds.top + box->m_bounds.bottom) * 0.5 - ab);
      template_slots::move_by(arrow, 0, middle - len(Sp::kCenterArrowRaise));
      if (arrow->m_bounds.top < 0) {
        const SInt32 d = -arrow->m_bounds.top;
        template_slots::move_by(arrow, 0, d);
        template_slots::move_by(box, 0, d);
      }
      break;
    }
  }
}

namespace {

bool box_and_arrow(CEq* t, CEq*& box, CEq*& arrow) {
  if (t == nullptr) return false;
  box = template_slots::slot(t, 0);
  arrow = template_slots::slot(t, 1);
  return box != nullptr && arrow != nullptr;
}

}  // namespace

void CEqnLayout::eq_fix_overarrow(CEq* t) {
  CEq *box = nullptr, *arrow = nullptr;
  if (box_and_arrow(t, box, arrow)) eq_fix_box_arrow(t, box, arrow);
}

void CEqnLayout::eq_fix_underarrow(CEq* t) {
  CEq *box = nullptr, *arrow = nullptr;
  if (box_and_arrow(t, box, arrow)) eq_fix_box_arrow(t, box, arrow);
}

void CEqnLayout::eq_fix_centerarrow(CEq* t) {
  CEq *box = nullptr, *arrow = nullptr;
  if (box_and_arrow(t, box, arrow)) eq_fix_box_arrow(t, box, arrow);
}
