// Radical templates: the sign is a stretchy node sized here from its
// radicand, so it needs no sizer of its own. The bar runs over the radicand
// with a clearance, the hook widens with the radicand's height up to a
// widest hook, and an index sits in the crook of the sign. The reversed
// kinds put the hook at the right end of the bar.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateSlots.h"

namespace {

struct RadicalKind {
  EQTEMP kind;
  bool hook_left;  // the hook at the bar's left end (else its right end)
  SInt8 index_slot, sign_slot;  // -1: no index; the radicand is slot 0
};

constexpr RadicalKind kRadicalKinds[] = {
    {EQTEMP_SQRT, true, -1, 1},
    {EQTEMP_ROOT_OF, true, 1, 2},
    {EQTEMP_RSQRT, false, -1, 1},
    {EQTEMP_RROOT_OF, false, 1, 2},
};

const RadicalKind* radical_kind(SInt32 kind) {
  for (const RadicalKind& k : kRadicalKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// The lengths and shares a radical reads at its layout size v, lengths in
// view units.
struct RadicalMetrics {
  EqLayoutSize v;
  float view_size;
  SInt32 min_ascent, min_descent, index_raise, index_gap, content_gap, bar_overhang, bar_clearance;
  SInt32 min_width;
  float hook_share, index_hook_share, hook_growth;  // shares of the view size and of extra height
  SInt32 widest_hook;
  float crook_height, crook_rise, raise_growth;  // shares

  RadicalMetrics(const CEqn& doc, const CEq* t) {
    v = doc.eq_get_layout_size(t);
    view_size = doc.eq_get_view_size(v.points);
    const auto len = [&](Sp s) { return stretchy::view_length(doc, s, v); };
    const auto rounded = [&](Sp s) { return stretchy::round_px(len(s)); };
    const auto share = [&](Sp s) { return doc.spacing(s).value() / 100.0f; };
    min_ascent = rounded(Sp::kRadicalMinAscent);
    min_descent = rounded(Sp::kRadicalMinDescent);
    index_raise = rounded(Sp::kRadicalIndexRaise);
    index_gap = rounded(Sp::kRadicalIndexGap);
    content_gap = rounded(Sp::kRadicalContentGap);
    bar_overhang = rounded(Sp::kRadicalBarOverhang);
    bar_clearance = std::max(rounded(Sp::kRadicalBarClearance), 0);
    min_width = stretchy::trunc_px(len(Sp::kRadicalMinContentWidth));
    index_hook_share = share(Sp::kRadicalTickPeakX) + share(Sp::kRadicalBottomVertexX);
    hook_share = index_hook_share + share(Sp::kRadicalTopVertexX);
    hook_growth = share(Sp::kRadicalHookGrowth);
    widest_hook = stretchy::trunc_px(std::max(float(rounded(Sp::kRadicalMaxHookWidth)), view_size * hook_share));
    crook_height = share(Sp::kRadicalTickHeight);
    crook_rise = share(Sp::kRadicalTickRise);
    raise_growth = share(Sp::kRadicalIndexRaiseGrowth);
  }

  // The reach of the hook's steps over a sign of a height: a share of the
  // view size, growing with the height beyond it.
  float hook_reach(float share, SInt32 height) const {
    return view_size * share + (float(height) - view_size) * share * hook_growth;
  }
  float hook_width(SInt32 radicand_height) const {
    return std::min(hook_reach(hook_share, radicand_height), float(widest_hook));
  }
};

// The bar's thickness: the sign's pen, thinner at the script sizes.
SInt32 bar_thickness(const CEqn& doc, CEq* sign, EQSIZE size, const EqLayoutSize& v) {
  SInt32 t = stretchy::pen_width(doc, sign, Sp::kRadicalBarThickness, v);
  const auto scaled = [](SInt32 x, double s) { return x * s > 1 ? stretchy::trunc_px(x * s) : 1; };
  if (size == EQSIZE_SUBSCRIPT || size == EQSIZE_SUBSUBSCRIPT || size == EQSIZE_SUBSUBSUBSCRIPT) {
    const double s = doc.spacing(Sp::kRadicalScriptScale).value() / 100.0;
    if (s > 0) t = scaled(t, s);
  }
  if (size == EQSIZE_SUBSUBSUBSCRIPT) t = scaled(t, 0.75);
  return t;
}

// A radicand narrower than the least width: an empty one is widened, any
// other keeps its width and is centred within the least width.
void widen_radicand(CEq* radicand, SInt32 min_width) {
  const SInt32 w = template_slots::width_of(radicand);
  if (w >= min_width) return;
  if (radicand->m_child == nullptr) {
    radicand->m_bounds.right = radicand->m_bounds.left + min_width;
    radicand->m_frame.right = radicand->m_frame.left + min_width;
  } else {
    template_slots::move_by(radicand, (min_width - w) / 2, 0);
  }
}

// Sizes the sign over the radicand: the bar's underside clears the radicand's
// ink, the sign reaches at least as deep as the radicand.
void size_sign(CEq* sign, const CEq* radicand, const RadicalMetrics& m, SInt32 thickness, float hook) {
  const SInt32 above = std::max(radicand->m_baseline - radicand->m_frame.top + m.bar_clearance, m.min_ascent);
  sign->m_baseline = above + thickness;
  const SInt32 below = std::max(radicand->m_frame.bottom - radicand->m_baseline, m.min_descent);
  const SInt32 under_bar = std::max(template_slots::width_of(radicand), m.min_width);
  const float width = float(m.bar_overhang) + hook + float(m.content_gap) + float(under_bar);
  sign->m_bounds = HRect{0, 0, stretchy::trunc_px(width), sign->m_baseline + below};
  sign->m_frame = sign->m_bounds;
  sign->m_value = thickness;
}

// Sets the index in the crook of the sign. The crook follows the sign's
// height as sized in this layout, the height the sign is drawn at.
void place_index(const RadicalKind& k, CEq* index, CEq* sign, CEq* radicand, const RadicalMetrics& m) {
  const float k2 = m.index_hook_share;
  const SInt32 hV = template_slots::height_of(sign);
  // The crook's distance from the sign's hook end.
  const SInt32 r = stretchy::round_px(std::min(float(m.widest_hook) * k2, m.hook_reach(k2, hV)));
  // The gap to the crook grows with the hook, in proportion.
  const float divisor = m.view_size * k2;
  const SInt32 gap =
      divisor > 0 ? stretchy::trunc_px(float(m.index_gap) * float(r) / divisor + float(m.index_gap)) : m.index_gap;

  if (k.hook_left) {
    const SInt32 d = stretchy::trunc_px(gap + template_slots::width_of(index) - r);
    if (d < 1) {
      template_slots::move_by(index, -d, 0);
    } else {
      template_slots::move_by(sign, d, 0);
      template_slots::move_by(radicand, d, 0);
    }
  } else {
    template_slots::move_by(index, stretchy::trunc_px(gap + template_slots::width_of(sign) - r), 0);
  }

  SInt32 raise = m.index_raise;
  const SInt32 hR = template_slots::height_of(radicand);
  if (float(hR) > 1.3f * m.view_size)
    raise = stretchy::trunc_px(m.index_raise + m.index_raise * m.raise_growth * (float(hR) / m.view_size - 1.0f));
  const float crook_y = float(sign->m_bounds.top) + float(hV) - float(hV) * m.crook_height - float(hV) * m.crook_rise;
  const SInt32 e = stretchy::trunc_px(float(raise + index->m_frame.bottom) - crook_y);
  if (e < 1) {
    template_slots::move_by(index, 0, -e);
  } else {
    template_slots::move_by(sign, 0, e);
    template_slots::move_by(radicand, 0, e);
  }
}

}  // namespace

void CEqnLayout::eq_fix_radical(CEq* t) {
  const RadicalKind* k = radical_kind(t->m_subtype);
  if (k == nullptr) return;
  CEq* radicand = template_slots::slot(t, 0);
  CEq* sign = template_slots::slot(t, k->sign_slot);
  CEq* index = k->index_slot >= 0 ? template_slots::slot(t, k->index_slot) : nullptr;
  if (radicand == nullptr || sign == nullptr || (k->index_slot >= 0 && index == nullptr)) return;

  const EQSIZE size = EQSIZE(t->m_size);
  radicand->m_size = size;
  sign->m_size = size;
  if (index != nullptr) index->m_size = CEqn::eq_size_script(size);

  const RadicalMetrics m(doc, t);
  const SInt32 thickness = bar_thickness(doc, sign, size, m.v);
  const float hook = m.hook_width(template_slots::height_of(radicand));
  StGlyphMetrics::char_info(doc, t);

  widen_radicand(radicand, m.min_width);
  size_sign(sign, radicand, m, thickness, hook);
  template_slots::move_by(radicand, k->hook_left ? stretchy::trunc_px(hook + float(m.content_gap)) : m.bar_overhang, 0);
  template_slots::align_baselines(radicand, sign);
  if (index != nullptr) place_index(*k, index, sign, radicand, m);

  fix_frame(t);
  t->m_baseline = radical_baseline(t, radicand, sign);
  fix_rect(t);
}

// The template's baseline by its root alignment: on the radicand's (first)
// baseline, centred on the sign, or on the radicand's lowest baseline.
SInt32 CEqnLayout::radical_baseline(CEq* t, CEq* radicand, const CEq* sign) {
  switch (t->GetTemplateAlign()) {
    case 2: {
      const SInt32 lowest = eq_get_bottom_baseline(radicand->m_child, EQSIZE(radicand->m_size));
      return radicand->m_bounds.top + std::max(radicand->m_baseline, lowest);
    }
    case 1: {
      const SInt32 ascent = t->m_char_info.m_ascent, descent = t->m_char_info.m_descent;
      return (sign->m_bounds.top + sign->m_bounds.bottom) / 2 + ascent - (ascent + descent) / 2;
    }
    default: return template_slots::baseline_in_parent(radicand);
  }
}

void CEqnLayout::eq_fix_sqrt(CEq* t) { if (t != nullptr) eq_fix_radical(t); }
void CEqnLayout::eq_fix_root_of(CEq* t) { if (t != nullptr) eq_fix_radical(t); }
void CEqnLayout::eq_fix_rsqrt(CEq* t) { if (t != nullptr) eq_fix_radical(t); }
void CEqnLayout::eq_fix_rroot_of(CEq* t) { if (t != nullptr) eq_fix_radical(t); }
