// Large operators and integrals with limits. An operator box alone takes
// scripts beside it or limits stacked on it (kinds 24-29); an integral sign
// or an operator symbol takes its limits and then an operand body (30-39).
// Every kind applies the same placement rules, in one order; which rules
// apply follows from the slots the kind has, so a kind is only its row of
// slots.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateSlots.h"

namespace {

enum class Family : UInt8 {
  kOperatorAlone,  // an operator box with scripts or limits, no body
  kIntegral,       // integral sign, limits, body
  kOperator,       // operator symbol, limits, body
};

// The slots of a kind; -1 where the kind has none. The symbol is the
// operator box of the kinds without a body, else the integral or operator sign.
struct OperatorKind {
  EQTEMP kind;
  Family family;
  SInt8 body, symbol, sub, sup, under, over;
};

constexpr Family kAlone = Family::kOperatorAlone, kIntegral = Family::kIntegral, kOperator = Family::kOperator;

// clang-format off
constexpr OperatorKind kOperatorKinds[] = {
    {EQTEMP_OP_SUB_SUPER,        kAlone,    -1, 0,  1,  2, -1, -1},
    {EQTEMP_OP_SUB,              kAlone,    -1, 0,  1, -1, -1, -1},
    {EQTEMP_OP_SUPER,            kAlone,    -1, 0, -1,  1, -1, -1},
    {EQTEMP_OP_UNDER_OVER,       kAlone,    -1, 0, -1, -1,  1,  2},
    {EQTEMP_OP_UNDER,            kAlone,    -1, 0, -1, -1,  1, -1},
    {EQTEMP_OP_OVER,             kAlone,    -1, 0, -1, -1, -1,  1},
    {EQTEMP_INT_BOX,             kIntegral,  0, 1, -1, -1, -1, -1},
    {EQTEMP_INT_SUB_BOX,         kIntegral,  0, 2,  1, -1, -1, -1},
    {EQTEMP_INT_SUB_SUPER_BOX,   kIntegral,  0, 3,  1,  2, -1, -1},
    {EQTEMP_INT_UNDER_BOX,       kIntegral,  0, 2, -1, -1,  1, -1},
    {EQTEMP_INT_UNDER_OVER_BOX,  kIntegral,  0, 3, -1, -1,  1,  2},
    {EQTEMP_OP_BOX,              kOperator,  0, 1, -1, -1, -1, -1},
    {EQTEMP_OP_SUB_BOX,          kOperator,  0, 2,  1, -1, -1, -1},
    {EQTEMP_OP_SUB_SUPER_BOX,    kOperator,  0, 3,  1,  2, -1, -1},
    {EQTEMP_OP_UNDER_BOX,        kOperator,  0, 2, -1, -1,  1, -1},
    {EQTEMP_OP_UNDER_OVER_BOX,   kOperator,  0, 3, -1, -1,  1,  2},
};
// clang-format on

static_assert(std::size(kOperatorKinds) == EQTEMP_OP_UNDER_OVER_BOX - EQTEMP_OP_SUB_SUPER + 1);

const OperatorKind* operator_kind(SInt32 kind) {
  if (kind < EQTEMP_OP_SUB_SUPER || kind > EQTEMP_OP_UNDER_OVER_BOX) return nullptr;
  return &kOperatorKinds[kind - EQTEMP_OP_SUB_SUPER];
}

SInt32 ink_height(const CEq* n) { return std::abs(n->m_frame.bottom - n->m_frame.top); }
// The middle of a node's ink, from the template's top.
SInt32 centre(const CEq* n) { return n->eq_get_center(); }

// A limit's baseline from its own top: its first line's for a multibox.
SInt32 limit_baseline(const CEq* n) {
  if (n->m_type == EQTYPE_MULTIBOX && n->m_child != nullptr) return n->m_child->m_bounds.top + n->m_child->m_baseline;
  return n->m_baseline;
}

// The nodes of one template, by role; null where the kind has none.
struct Parts {
  CEq *body = nullptr, *symbol = nullptr, *sub = nullptr, *sup = nullptr, *under = nullptr, *over = nullptr;

  // False when the template lacks a slot its kind reads.
  bool find(CEq* t, const OperatorKind& k) {
    const auto take = [&](SInt8 n, CEq*& into) {
      if (n < 0) return true;
      into = template_slots::slot(t, n);
      return into != nullptr;
    };
    return take(k.body, body) && take(k.symbol, symbol) && take(k.sub, sub) && take(k.sup, sup) &&
           take(k.under, under) && take(k.over, over);
  }
  bool has_limits() const { return under != nullptr || over != nullptr; }
  bool has_scripts() const { return sub != nullptr || sup != nullptr; }
  void move_all(SInt32 dx, SInt32 dy) const {
    for (CEq* n : {body, symbol, sub, sup, under, over})
      if (n != nullptr) template_slots::move_by(n, dx, dy);
  }
  void move_symbol_and_limits(SInt32 dx) const {
    for (CEq* n : {symbol, under, over})
      if (n != nullptr) template_slots::move_by(n, dx, 0);
  }
};

// The lengths the rules read, in view units.
struct OperatorMetrics {
  float pt1;  // one point, unrounded
  SInt32 over_base, under_base, limit_ink, over_gap, under_gap, body_gap, sub_kern, raise;
  float tuck;  // unrounded

  OperatorMetrics(const CEqn& doc, const EqLayoutSize& size, Family family) {
    pt1 = doc.eq_get_view_size(size.magnify);
    const auto view = [&](Sp s) { return doc.eq_get_view_value(doc.spacing(s), size); };
    const auto len = [&](Sp s) { return stretchy::round_px(view(s)); };
    over_base = len(Sp::kOverLimitBaselineGap);
    under_base = len(Sp::kUnderLimitBaselineGap);
    limit_ink = len(Sp::kLimitInkGap);
    over_gap = len(Sp::kOpOverLimitGap);
    under_gap = len(Sp::kOpUnderLimitGap);
    body_gap = len(family == Family::kIntegral ? Sp::kIntegralBodyGap : Sp::kOperatorBodyGap);
    sub_kern = len(Sp::kIntegralSubscriptKern);
    raise = len(Sp::kIntegralRaise);
    tuck = view(Sp::kTuckMaxBodyHeight);
  }
};

class OperatorPlacer {
 public:
  OperatorPlacer(CEqn& doc, const OperatorKind& kind, const Parts& parts, const OperatorMetrics& m)
      : m_doc(doc), m_kind(kind), m_p(parts), m_m(m) {}

  void place() {
    if (m_p.body != nullptr) {
      centre_body_on_axis();
      level_body_and_symbol();
    }
    if (m_p.sup != nullptr) place_superscript();
    if (m_p.sub != nullptr) place_subscript();
    if (m_p.sup != nullptr) keep_superscript_inside();
    if (m_p.body == nullptr) {
      if (m_p.over != nullptr) lower_operator_under_over_limit();
      if (m_p.under != nullptr) place_under_limit_below_operator();
    } else {
      if (m_p.over != nullptr) place_over_limit_above_symbol();
      if (m_p.under != nullptr) place_under_limit_below_symbol();
    }
    if (m_p.has_limits()) centre_limits();
    if (m_p.body != nullptr) place_body();
    if (m_kind.family == Family::kIntegral) template_slots::move_by(m_p.symbol, 0, -m_m.raise);
  }

 private:
  // The operand's middle on the maths axis, for a multi-line body or when
  // the alignment asks for it.
  void centre_body_on_axis() {
    CEq* b = m_p.body;
    const CEq* t = b->m_parent;
    if (b->m_type != EQTYPE_MULTIBOX && t->GetTemplateAlign() != EQALIGN_LARGEOP_AXIS) return;
    const float axis = stretchy::minus_middle(m_doc, m_doc.eq_get_font_view_size(b));
    b->m_baseline = stretchy::round_px(float(b->m_bounds.top + b->m_bounds.bottom) * 0.5f + axis);
  }

  void level_body_and_symbol() {
    const SInt32 d = template_slots::baseline_in_parent(m_p.body) - template_slots::baseline_in_parent(m_p.symbol);
    if (d > 0) template_slots::move_by(m_p.symbol, 0, d);
    if (d < 0) template_slots::move_by(m_p.body, 0, -d);
  }

  // The superscript's middle one point under the symbol's top (the ink top
  // of a sign), and its bottom at least one point above the symbol's middle.
  void place_superscript() {
    CEq* sup = m_p.sup;
    const CEq* r = m_p.symbol;
    const SInt32 top = m_p.body == nullptr ? r->m_bounds.top : template_slots::ink_top(r);
    template_slots::move_by(sup, 0, stretchy::trunc_px(float(top) + m_m.pt1 - float(centre(sup))));
    const float above_middle = float(centre(r)) - m_m.pt1 - float(sup->m_bounds.bottom);
    if (above_middle <= 0) template_slots::move_by(sup, 0, stretchy::trunc_px(above_middle));
    template_slots::move_by(sup, stretchy::trunc_px(float(r->m_bounds.right) + m_m.pt1), 0);
  }

  // The subscript's baseline one point under the symbol's ink, its top at
  // least one point below the symbol's middle.
  void place_subscript() {
    CEq* sub = m_p.sub;
    const CEq* r = m_p.symbol;
    template_slots::move_by(
        sub, 0, stretchy::trunc_px(float(template_slots::ink_bottom(r)) + m_m.pt1 - float(sub->m_baseline)));
    const float below_middle = float(centre(r)) + m_m.pt1 - float(sub->m_bounds.top);
    if (below_middle >= 0) template_slots::move_by(sub, 0, stretchy::trunc_px(below_middle));
    if (m_kind.family == Family::kIntegral)
      slant_subscript();
    else
      template_slots::move_by(sub, stretchy::trunc_px(float(r->m_bounds.right) + m_m.pt1), 0);
  }

  // An integral's subscript starts a kern from the sign's end; under a
  // slanted sign (designs 1 and 3) from its glyph's end, never left of it.
  void slant_subscript() {
    CEq* sub = m_p.sub;
    const CEq* s = m_p.symbol;
    const SInt32 design = m_doc.m_int_index;
    if (design != 1 && design != 3) {
      template_slots::move_by(sub, stretchy::trunc_px(float(m_m.sub_kern + s->m_bounds.right) + m_m.pt1), 0);
      return;
    }
    const HCharInfo& g = s->m_char_info;
    const SInt32 glyph_end = s->m_type == EQTYPE_VARIABLE
                                 ? s->m_bounds.right
                                 : s->m_bounds.left + s->GetSignCount() * g.m_width - g.m_lsb;
    const float x0 = float(m_m.sub_kern + glyph_end);
    template_slots::move_by(sub, stretchy::trunc_px(x0 + (design == 3 ? 2 : 1) * m_m.pt1), 0);
    if (sub->m_bounds.left < s->m_bounds.left) template_slots::move_by(sub, s->m_bounds.left - sub->m_bounds.left, 0);
  }

  // A superscript above the template's top brings everything down.
  void keep_superscript_inside() {
    if (m_p.sup->m_bounds.top < 0) m_p.move_all(0, -m_p.sup->m_bounds.top);
  }

  // The operator box goes down until its ink clears the over limit and its
  // baseline lies far enough below the limit's.
  void lower_operator_under_over_limit() {
    CEq* o = m_p.symbol;
    const CEq* over = m_p.over;
    const SInt32 clear_ink = template_slots::ink_bottom(over) + m_m.limit_ink - template_slots::ink_top(o);
    const SInt32 clear_baseline =
        m_m.over_base + template_slots::baseline_in_parent(over) - template_slots::baseline_in_parent(o);
    template_slots::move_by(o, 0, std::max(clear_ink, clear_baseline));
  }

  // The under limit goes below the operator box's ink, its baseline far
  // enough below the operator's baseline (measured where the box now lies).
  void place_under_limit_below_operator() {
    CEq* under = m_p.under;
    const CEq* o = m_p.symbol;
    const SInt32 clear_ink = template_slots::ink_bottom(o) + m_m.limit_ink - template_slots::ink_top(under);
    const SInt32 clear_baseline =
        m_m.under_base + template_slots::baseline_in_parent(o) - (under->m_bounds.top + limit_baseline(under));
    template_slots::move_by(under, 0, std::max(clear_ink, clear_baseline));
  }

  void place_over_limit_above_symbol() {
    const CEq* over = m_p.over;
    const SInt32 sign_top = template_slots::ink_top(m_p.symbol);
    const SInt32 t = std::max(over->m_frame.bottom + m_m.limit_ink - sign_top,
                              m_m.over_gap + over->m_baseline - sign_top) +
                     over->m_bounds.top;
    if (t >= 1) {
      template_slots::move_by(m_p.body, 0, t);
      template_slots::move_by(m_p.symbol, 0, t);
    } else {
      template_slots::move_by(m_p.over, 0, -t);
    }
  }

  void place_under_limit_below_symbol() {
    CEq* under = m_p.under;
    template_slots::move_by(
        under, 0, template_slots::ink_bottom(m_p.symbol) + std::max(m_m.under_gap - under->m_baseline, m_m.limit_ink));
  }

  void centre_limits() {
    switch (m_kind.kind) {
      case EQTEMP_OP_UNDER_OVER: centre_on_widest({m_p.symbol, m_p.over, m_p.under}); break;
      case EQTEMP_OP_UNDER:
      case EQTEMP_OP_OVER: centre_on_widest({m_p.symbol, limit()}); break;
      case EQTEMP_INT_UNDER_BOX:
      case EQTEMP_INT_UNDER_OVER_BOX: centre_on_integral(); break;
      case EQTEMP_OP_UNDER_BOX:
        centre_on_symbol(m_p.under, (template_slots::width_of(m_p.symbol) - template_slots::width_of(m_p.under)) / 2);
        break;
      default:  // the operator with both limits halves each width apart
        for (CEq* l : {m_p.under, m_p.over})
          if (l != nullptr)
            centre_on_symbol(l, template_slots::width_of(m_p.symbol) / 2 - template_slots::width_of(l) / 2);
        break;
    }
    bring_limits_inside();
  }

  CEq* limit() const { return m_p.under != nullptr ? m_p.under : m_p.over; }

  // The widest stays (the first listed on equal widths); the others are
  // centred on it.
  static void centre_on_widest(std::initializer_list<CEq*> nodes) {
    SInt32 widest = 0;
    for (CEq* n : nodes)
      if (n != nullptr) widest = std::max(widest, template_slots::width_of(n));
    for (CEq* n : nodes)
      if (n != nullptr) template_slots::move_by(n, (widest - template_slots::width_of(n)) / 2, 0);
  }

  void centre_on_symbol(CEq* limit, SInt32 offset) const {
    template_slots::move_by(limit, m_p.symbol->m_bounds.left + offset - limit->m_bounds.left, 0);
  }

  // Under a slanted sign the lower limit leans left and the upper right, by
  // half the gap between the glyph's advance and its bearing.
  void centre_on_integral() const {
    const CEq* s = m_p.symbol;
    const SInt32 w = template_slots::width_of(s);
    const SInt32 design = m_doc.m_int_index;
    const bool slanted = design == 1 || design == 3;
    const SInt32 lean = s->m_char_info.m_width - s->m_char_info.m_lsb;
    const auto place = [&](CEq* limit, SInt32 middle) {
      if (limit != nullptr) centre_on_symbol(limit, middle - template_slots::width_of(limit) / 2);
    };
    if (slanted) {
      place(m_p.under, (w - lean) / 2);
      place(m_p.over, (w + lean) / 2);
    } else {
      for (CEq* l : {m_p.under, m_p.over})
        if (l != nullptr) centre_on_symbol(l, (w - template_slots::width_of(l)) / 2);
    }
  }

  // A limit wider than the symbol pushes symbol and limits right.
  void bring_limits_inside() const {
    SInt32 least = 0;
    for (const CEq* n : {m_p.under, m_p.over})
      if (n != nullptr) least = std::min(least, n->m_bounds.left);
    if (least < 0) m_p.move_symbol_and_limits(-least);
  }

  // The body after the symbol's column; a short body tucks beside the sign
  // when its ink lies between the limits, any other starts after the widest
  // member.
  void place_body() {
    const SInt32 gap = m_m.body_gap;
    if (!m_p.has_limits() && !m_p.has_scripts()) {
      template_slots::move_by(m_p.body, gap + m_p.symbol->m_bounds.right, 0);
      return;
    }
    if (tucks()) {
      template_slots::move_by(m_p.body, gap + m_p.symbol->m_bounds.right, 0);
      return;
    }
    SInt32 right = 0;
    const auto consider = [&](const CEq* n) {
      if (n != nullptr) right = std::max(right, n->m_bounds.right);
    };
    if (m_p.has_scripts()) {
      consider(m_p.sup);
      consider(m_p.sub);
    } else {
      consider(m_p.over);
      consider(m_p.under);
      consider(m_p.symbol);
    }
    template_slots::move_by(m_p.body, gap + right, 0);
  }

  bool tucks() const {
    const CEq* b = m_p.body;
    const float tuck = m_m.tuck;
    if (!(tuck == 0 || (tuck > 0 && tuck > float(ink_height(b))))) return false;
    const CEq* lower = m_p.sub != nullptr ? m_p.sub : m_p.under;
    const CEq* upper = m_p.sup != nullptr ? m_p.sup : m_p.over;
    if (lower != nullptr && !(template_slots::ink_bottom(b) < template_slots::ink_top(lower))) return false;
    if (upper != nullptr && !(template_slots::ink_bottom(upper) < template_slots::ink_top(b))) return false;
    return true;
  }

  CEqn& m_doc;
  const OperatorKind& m_kind;
  const Parts& m_p;
  const OperatorMetrics& m_m;
};

}  // namespace

void CEqnLayout::eq_fix_big_operator(CEq* t) {
  const OperatorKind* k = operator_kind(t->m_subtype);
  Parts p;
  if (k == nullptr || !p.find(t, *k)) return;
  if (k->family == Family::kIntegral && p.symbol->m_type == EQTYPE_VARIABLE) eq_size_variable_integral(p.symbol, p.body);

  // The operator box alone measures its lengths at its own size.
  const CEq* sized = k->family == Family::kOperatorAlone ? p.symbol : t;
  const OperatorMetrics m(doc, doc.eq_get_layout_size(sized), k->family);
  StGlyphMetrics::char_info(doc, t);
  OperatorPlacer(doc, *k, p, m).place();

  fix_frame(t);
  if (p.body != nullptr) {
    t->m_baseline = template_slots::baseline_in_parent(p.body);
  } else {
    // The template's font middle on the operator box's middle.
    const SInt32 a = t->m_char_info.m_ascent, d = t->m_char_info.m_descent;
    const CEq* o = p.symbol;
    t->m_baseline =
        p.has_limits()
            ? stretchy::round_px(float(o->m_bounds.top + o->m_bounds.bottom) / 2 + float(a) - float(a + d) / 2)
            : (o->m_bounds.top + o->m_bounds.bottom) / 2 + a - (a + d) / 2;
  }
  fix_rect(t);
}

void CEqnLayout::eq_fix_op_sub_super(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_sub(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_super(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_under_over(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_under(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_over(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_int_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_int_sub_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_int_sub_super_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_int_under_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_int_under_over_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_sub_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_sub_super_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_under_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
void CEqnLayout::eq_fix_op_under_over_box(CEq* t) { if (t != nullptr) eq_fix_big_operator(t); }
