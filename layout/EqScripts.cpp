// Script templates: sub- and superscripts stand in the row beside their base
// (right scripts after it, left scripts before it) and are placed against the
// base's baseline or ink; under and over scripts stack on a base slot of
// their own; the one-slot wrappers take their slot's baseline.
//
// The base is measured in its own coordinates (its top at 0): the place a
// row's earlier layout left it at must not move the scripts, so that a full
// and an incremental layout give the same positions.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateSlots.h"

namespace {

// Moves n so that its baseline lies at y (template coordinates).
void place_baseline(CEq* n, SInt32 y) { template_slots::move_by(n, 0, y - (n->m_bounds.top + n->m_baseline)); }

// How a script's baseline is found, and how it is then kept from the base's
// middle.
enum class Rule : UInt8 { kAutomatic, kBaseline, kFrame, kEdge, kMiddle, kShift };
enum class Clamp : UInt8 { kNone, kEdge, kCentre };
enum class Lift : UInt8 { kAlways, kAligned, kNever };  // kAligned: alignments 1-5 only

struct Placement {
  Rule rule;
  Clamp clamp;
};

// The rules of one script kind: for alignment 0 over a template base and
// over any other base, then for alignments 1 and 2; alignments 3-5 are the
// edge, middle and shift rules without a clamp for every kind.
struct ScriptKind {
  EQTEMP kind;
  Placement template_base, other_base, aligned1, aligned2;
  Lift lift;
  bool gap_rule;
  bool left_side;
  SInt8 sub_slot, sup_slot;  // -1: none
};

constexpr Placement A(Clamp c) { return {Rule::kAutomatic, c}; }
constexpr Placement B(Clamp c) { return {Rule::kBaseline, c}; }
constexpr Placement F(Clamp c) { return {Rule::kFrame, c}; }
constexpr Clamp kEdge = Clamp::kEdge, kCentre = Clamp::kCentre;

constexpr ScriptKind kScriptKinds[] = {
    {EQTEMP_SUBSCRIPT_SUPERSCRIPT, A(kCentre), B(kCentre), B(kCentre), F(kCentre), Lift::kAlways, true, false, 0, 1},
    {EQTEMP_SUBSCRIPT, A(kEdge), B(kEdge), B(kEdge), F(kEdge), Lift::kAligned, false, false, 0, -1},
    {EQTEMP_SUPERSCRIPT, A(kEdge), B(kEdge), B(kEdge), F(kEdge), Lift::kAlways, false, false, -1, 0},
    {EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, A(kCentre), B(kCentre), B(kCentre), F(kCentre), Lift::kAlways, true, true, 0, 1},
    {EQTEMP_LSUBSCRIPT, A(kCentre), B(kEdge), B(kEdge), F(kCentre), Lift::kNever, false, true, 0, -1},
    {EQTEMP_LSUPERSCRIPT, A(kCentre), B(kEdge), B(kEdge), F(kEdge), Lift::kAlways, false, true, -1, 0},
};

const ScriptKind& script_kind(SInt32 kind) { return kScriptKinds[kind - EQTEMP_SUBSCRIPT_SUPERSCRIPT]; }

bool is_zero_width_kind(SInt32 type) {
  switch (type) {
    case EQTYPE_MATHSTRUCT:
    case EQTYPE_ALIGN:
    case EQTYPE_TAB:
    case EQTYPE_SPACE:
    case EQTYPE_HFILL:
    case EQTYPE_MATHSTRUCT_ASCENT:
    case EQTYPE_MATHSTRUCT_DESCENT: return true;
    default: return false;
  }
}

// The base in its own coordinates: its top at 0.
struct Base {
  const CEq* node;
  SInt32 baseline, frame_top, frame_bottom, centre;
  explicit Base(const CEq* n)
      : node(n),
        baseline(n->m_baseline),
        frame_top(n->m_frame.top),
        frame_bottom(n->m_frame.bottom),
        centre(own_centre(n)) {}
  // A character's centre is measured from its baseline, any other node's
  // from its top, which is 0 here.
  static SInt32 own_centre(const CEq* n) {
    if (n->m_type == EQTYPE_CHAR && n->m_char_info.m_code != 0) return n->eq_get_center();
    return std::abs(n->m_frame.bottom - n->m_frame.top) / 2;
  }
  bool is_template() const { return node->m_type == EQTYPE_TEMPLATE; }
  // A one-byte character, the only base that scripts kern against.
  bool kerns() const {
    return node->m_type == EQTYPE_CHAR && node->m_subtype == EQCHAR_ONEBYTE && node->m_value >= 0 &&
           node->m_value <= 255;
  }
};

}  // namespace

// The lengths a script template reads at its layout size v, in view units.
struct ScriptMetrics {
  EqLayoutSize v;      // the template's
  float view_size;     // v at the view rate
  SInt32 rise, drop;   // superscript rise and subscript drop (baseline rule)
  SInt32 sup_gap, sub_gap, tolerance;
  SInt32 default_baseline;  // a line's share above the baseline
  ScriptMetrics(const CEqn& doc, const CEq* t, bool round_shifts) {
    v = doc.eq_get_layout_size(t);
    view_size = doc.eq_get_view_size(v.points);
    const auto len = [&](Sp slot) { return doc.eq_get_view_value(doc.spacing(slot), v); };
    const auto whole = [&](float x) { return round_shifts ? stretchy::round_px(x) : SInt32(x); };
    rise = whole(len(Sp::kSuperscriptRise));
    drop = whole(len(Sp::kSubscriptDrop));
    sup_gap = stretchy::round_px(len(Sp::kSuperscriptFrameOffset));
    sub_gap = stretchy::round_px(len(Sp::kSubscriptFrameOffset));
    tolerance = stretchy::round_px(len(Sp::kScriptSnapTolerance));
    default_baseline = stretchy::round_px((100.0f - doc.spacing(Sp::kEmDescentShare).value()) / 100.0f * view_size);
  }
};

namespace {

// One script slot being placed against a base.
class ScriptPlacer {
 public:
  ScriptPlacer(const ScriptMetrics& m, const Base& base, SInt32 shift) : m_(m), base_(base), shift_(shift) {}

  void place(CEq* script, bool superscript, Rule rule) const {
    switch (rule) {
      case Rule::kAutomatic: {
        const SInt32 by_baseline = baseline_rule(superscript), by_frame = frame_rule(superscript);
        place_baseline(script, std::abs(by_frame - by_baseline) < m_.tolerance ? by_baseline : by_frame);
        break;
      }
      case Rule::kBaseline: place_baseline(script, baseline_rule(superscript)); break;
      case Rule::kFrame: place_baseline(script, frame_rule(superscript)); break;
      case Rule::kEdge: place_baseline(script, edge_rule(script, superscript)); break;
      case Rule::kMiddle: place_baseline(script, middle_rule(script, superscript)); break;
      case Rule::kShift: shift_rule(script, superscript); break;
    }
  }

  // Keeps a superscript's top (or centre) from sinking below the base's
  // centre, and a subscript's bottom (or centre) from rising above it.
  void clamp(CEq* script, bool superscript, Clamp how) const {
    if (how == Clamp::kNone) return;
    const SInt32 c = base_.centre;
    const SInt32 at = how == Clamp::kEdge ? (superscript ? script->m_bounds.top : script->m_bounds.bottom)
                                          : script->eq_get_center();
    if (superscript ? at > c : at < c) template_slots::move_by(script, 0, c - at);
  }

 private:
  SInt32 baseline_rule(bool sup) const { return sup ? base_.baseline - m_.rise : base_.baseline + m_.drop; }
  SInt32 frame_rule(bool sup) const { return sup ? base_.frame_top - m_.sup_gap : base_.frame_bottom + m_.sub_gap; }

  // The script's first child measures its ink (the slot itself when empty).
  static const CEq* ink_of(const CEq* script) { return script->m_child != nullptr ? script->m_child : script; }
  SInt32 edge_rule(const CEq* script, bool sup) const {
    const CEq* e = ink_of(script);
    return sup ? base_.frame_top + (e->m_baseline - e->m_frame.top)
               : base_.frame_bottom - (e->m_frame.bottom - e->m_baseline);
  }
  SInt32 middle_rule(const CEq* script, bool sup) const {
    const CEq* e = ink_of(script);
    const SInt32 edge = sup ? base_.frame_top : base_.frame_bottom;
    return edge + (e->m_baseline - e->m_frame.top) / 2 - (e->m_frame.bottom - e->m_baseline) / 2;
  }
  void shift_rule(CEq* script, bool sup) const {
    const float offset = float(shift_) * m_.view_size / 100.0f;
    const float target = sup ? float(base_.frame_top) - offset : float(base_.frame_bottom) + offset;
    template_slots::move_by(script, 0, SInt32(target - float(script->m_bounds.top + script->m_baseline)));
  }

  const ScriptMetrics& m_;
  const Base& base_;
  SInt32 shift_;
};

Placement placement_for(const ScriptKind& k, SInt32 align, const Base& base) {
  switch (align) {
    case 0: return base.is_template() ? k.template_base : k.other_base;
    case 1: return k.aligned1;
    case 2: return k.aligned2;
    case 3: return {Rule::kEdge, Clamp::kNone};
    case 4: return {Rule::kMiddle, Clamp::kNone};
    default: return {Rule::kShift, Clamp::kNone};
  }
}

// Pushes a sub- and a superscript apart, half each, until their inks are at
// least one device pixel (the view rate / 100) apart.
void keep_apart(CEq* sub, CEq* sup, float rate) {
  const SInt32 g = template_slots::ink_top(sub) - template_slots::ink_bottom(sup);
  const float m = rate / 100.0f;
  if (float(g) >= m) return;
  template_slots::move_by(sup, 0, SInt32((float(g) - m) / 2.0f));
  template_slots::move_by(sub, 0, SInt32((m - float(g)) / 2.0f));
}

}  // namespace

namespace {

// The kerning of a script against a one-byte character base: the weight of
// its table for the character and face, at the character's size, in view
// units (0 when the face has no column).
SInt32 script_kern(CEqnLayout& layout, CEq* base, bool superscript, bool right_side) {
  const SInt32 column = CEqnLayout::script_weight_column(layout.doc.eq_get_font_face(base));
  if (column < 0) return 0;
  const auto& table = superscript ? CEqnLayout::m_SuperScriptWeightTbl : CEqnLayout::m_SubScriptWeightTbl;
  const float weight = table[UInt8(base->m_value)][(right_side ? 4 : 0) + column];
  return SInt32(layout.fix_get_script_weight(short(std::lround(layout.doc.eq_get_font_view_size(base))), weight));
}

// Horizontal places of the two scripts of a two-script template.
void kern_scripts(CEqnLayout& layout, CEq* t, const ScriptKind& k, CEq* base, CEq* sub, CEq* sup) {
  const SInt32 align = SInt8(t->GetTemplateAlign() & 0xFF);
  const bool character = base != nullptr && base->m_type == EQTYPE_CHAR;
  if (!character || align > 1) return;
  if (k.left_side && align == 0) {
    // Left scripts end flush right, against the base.
    const SInt32 right = std::max(sub->m_bounds.right, sup->m_bounds.right);
    template_slots::move_by(sub, right - sub->m_bounds.right, 0);
    template_slots::move_by(sup, right - sup->m_bounds.right, 0);
  }
  if (Base(base).kerns()) {
    // A weight moves a script towards the character: left for right scripts.
    const SInt32 toward = k.left_side ? 1 : -1;
    template_slots::move_by(sup, toward * script_kern(layout, base, true, !k.left_side), 0);
    template_slots::move_by(sub, toward * script_kern(layout, base, false, !k.left_side), 0);
  }
  const SInt32 left = std::min(sub->m_bounds.left, sup->m_bounds.left);
  template_slots::move_by(sub, -left, 0);
  template_slots::move_by(sup, -left, 0);
}

// A script with nothing to attach to (first in its row, or last for left
// scripts) hangs from the template's own default line, not from whatever
// baseline the row had before.
void place_without_base(CEqnLayout& layout, CEq* t, const ScriptMetrics& m, CEq* sub, CEq* sup) {
  if (sup == nullptr) {
    place_baseline(sub, m.default_baseline + m.drop);
    layout.fix_frame(t);
    const SInt32 ascent = t->m_char_info.m_ascent, descent = t->m_char_info.m_descent;
    t->m_baseline = (t->m_bounds.bottom - t->m_bounds.top) / 2 + ascent - (ascent + descent) / 2;
    layout.fix_rect(t);
    return;
  }
  if (sub != nullptr)
    template_slots::move_by(sub, 0,
                            template_slots::ink_bottom(sup) + SInt32(float(layout.doc.m_view_rate / 100) * m.v.magnify) -
                                sub->m_bounds.top);
  layout.fix_frame(t);
  t->m_baseline = m.default_baseline;
  layout.fix_rect(t);
}

}  // namespace

// The nearest sibling on the base's side that takes width and is no script
// template itself.
CEq* CEqnLayout::script_base(CEq* t) {
  if (!CEqn::is_script_template(t)) return nullptr;
  const bool left_side = script_kind(t->m_subtype).left_side;
  for (CEq* n = left_side ? t->m_next : t->m_prev; n != nullptr; n = left_side ? n->m_next : n->m_prev)
    if (!is_zero_width_kind(n->m_type) && !CEqn::is_script_template(n)) return n;
  return nullptr;
}

void CEqnLayout::eq_fix_script(CEq* t) {
  const ScriptKind& k = script_kind(t->m_subtype);
  const SInt32 slots = (k.sub_slot >= 0) + (k.sup_slot >= 0);
  CEq* sub = k.sub_slot >= 0 ? template_slots::slot(t, k.sub_slot) : nullptr;
  CEq* sup = k.sup_slot >= 0 ? template_slots::slot(t, k.sup_slot) : nullptr;
  if ((k.sub_slot >= 0 && sub == nullptr) || (k.sup_slot >= 0 && sup == nullptr)) return;
  const SInt32 align = SInt8(t->GetTemplateAlign() & 0xFF);
  if (align < 0 || align > 5) return;

  const ScriptMetrics m(doc, t, t->m_subtype == EQTEMP_SUBSCRIPT_SUPERSCRIPT);
  StGlyphMetrics::char_info(doc, t);
  CEq* base_node = script_base(t);
  if (base_node == nullptr) return place_without_base(*this, t, m, sub, sup);
  // A left script's base stands after it and has not been laid out in this
  // pass yet: it is laid out now, whatever the alignment, so that no script
  // is placed from a base's earlier geometry.
  if (k.left_side) {
    __eq_calc(base_node);
    base_node->m_visited = 1;
  }

  const Base base(base_node);
  const Placement p = placement_for(k, align, base);
  const ScriptPlacer placer(m, base, t->GetTemplateOption());
  if (sup != nullptr) placer.place(sup, true, p.rule);
  if (sub != nullptr) placer.place(sub, false, p.rule);
  if (sup != nullptr) placer.clamp(sup, true, p.clamp);
  if (sub != nullptr) placer.clamp(sub, false, p.clamp);
  if (k.gap_rule) {
    keep_apart(sub, sup, float(doc.m_view_rate) * m.v.magnify);
    kern_scripts(*this, t, k, base_node, sub, sup);
  }

  SInt32 baseline = base.baseline;
  const bool lift = k.lift == Lift::kAlways || (k.lift == Lift::kAligned && align != 0);
  if (lift) {
    const SInt32 d = (slots == 2 ? sup : (sup != nullptr ? sup : sub))->m_bounds.top;
    for (CEq* s : {sub, sup})
      if (s != nullptr) template_slots::move_by(s, 0, -d);
    baseline -= d;
  }
  fix_frame(t);
  t->m_baseline = baseline;
  fix_rect(t);
}

// ---- Under and over scripts ----

namespace {
void centre_under_over(CEq* base, CEq* under, CEq* over);
}

void CEqnLayout::eq_fix_under_over(CEq* t, CEq* base, CEq* under, CEq* over) {
  const EqLayoutSize v = doc.eq_get_layout_size(base);
  const auto len = [&](Sp slot) { return stretchy::round_px(doc.eq_get_view_value(doc.spacing(slot), v)); };
  const SInt32 a = len(Sp::kOverLimitBaselineGap), b = len(Sp::kUnderLimitBaselineGap), g = len(Sp::kLimitInkGap);
  StGlyphMetrics::char_info(doc, t);

  if (over != nullptr) {
    const SInt32 by_baselines = a + over->m_baseline - base->m_baseline;
    const SInt32 by_ink = template_slots::ink_bottom(over) + g - template_slots::ink_top(base);
    template_slots::move_by(base, 0, std::max(by_baselines, by_ink));
  }
  if (under != nullptr) {
    const CEq* reference = under->m_type == EQTYPE_MULTIBOX && under->m_child != nullptr ? under->m_child : under;
    const SInt32 by_ink = g + template_slots::ink_bottom(base) - template_slots::ink_top(under);
    const SInt32 by_baselines = b + base->m_bounds.top + base->m_baseline - under->m_bounds.top - reference->m_baseline;
    template_slots::move_by(under, 0, std::max(by_ink, by_baselines));
  }
  centre_under_over(base, under, over);
  fix_frame(t);
  t->m_baseline = base->m_baseline + base->m_bounds.top;
  fix_rect(t);
}

namespace {

// Centres the narrower parts of an under-over stack on the widest.
void centre_under_over(CEq* base, CEq* under, CEq* over) {
  const auto centre_on = [](CEq* n, SInt32 width) {
    template_slots::move_by(n, (width - template_slots::width_of(n)) / 2, 0);
  };
  if (under != nullptr && over != nullptr) {
    const SInt32 wa = template_slots::width_of(base), wu = template_slots::width_of(under),
                 wo = template_slots::width_of(over);
    if (wa >= wu && wa >= wo) {
      centre_on(over, wa);
      centre_on(under, wa);
    } else if (wu > wo) {
      centre_on(over, wu);
      centre_on(base, wu);
    } else {
      centre_on(base, wo);
      centre_on(under, wo);
    }
    return;
  }
  CEq* script = under != nullptr ? under : over;
  if (template_slots::width_of(base) < template_slots::width_of(script))
    centre_on(base, template_slots::width_of(script));
  else
    centre_on(script, template_slots::width_of(base));
}

}  // namespace

void CEqnLayout::eq_fix_subscript_superscript(CEq* t) { if (t != nullptr) eq_fix_script(t); }
void CEqnLayout::eq_fix_subscript(CEq* t) { if (t != nullptr) eq_fix_script(t); }
void CEqnLayout::eq_fix_superscript(CEq* t) { if (t != nullptr) eq_fix_script(t); }
void CEqnLayout::eq_fix_lsubscript_lsuperscript(CEq* t) { if (t != nullptr) eq_fix_script(t); }
void CEqnLayout::eq_fix_lsubscript(CEq* t) { if (t != nullptr) eq_fix_script(t); }
void CEqnLayout::eq_fix_lsuperscript(CEq* t) { if (t != nullptr) eq_fix_script(t); }

void CEqnLayout::eq_fix_under_over_script(CEq* t) {
  if (t == nullptr) return;
  CEq* base = template_slots::slot(t, 0);
  CEq* under = template_slots::slot(t, 1);
  CEq* over = template_slots::slot(t, 2);
  if (base != nullptr && under != nullptr && over != nullptr) eq_fix_under_over(t, base, under, over);
}

void CEqnLayout::eq_fix_under_script(CEq* t) {
  if (t == nullptr) return;
  CEq* base = template_slots::slot(t, 0);
  CEq* under = template_slots::slot(t, 1);
  if (base != nullptr && under != nullptr) eq_fix_under_over(t, base, under, nullptr);
}

void CEqnLayout::eq_fix_over_script(CEq* t) {
  if (t == nullptr) return;
  CEq* base = template_slots::slot(t, 0);
  CEq* over = template_slots::slot(t, 1);
  if (base != nullptr && over != nullptr) eq_fix_under_over(t, base, nullptr, over);
}

void CEqnLayout::eq_fix_templ_box_slot(CEq* t) {
  if (t == nullptr || t->m_child == nullptr) return;
  StGlyphMetrics::char_info(doc, t);
  fix_frame(t);
  t->m_baseline = t->m_child->m_baseline + t->m_child->m_bounds.top;
  fix_rect(t);
}
