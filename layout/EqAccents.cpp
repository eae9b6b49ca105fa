// Accents. Marks on a single character sit around its ink, stacked outward,
// and grow the character's box to hold them. An accent template sets its
// accent node to the left of, above or to the right of its base box, a gap
// from the base's ink; side accents lower the base by a share of the
// accent's height.
#include <algorithm>
#include <cstdlib>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateRules.h"
#include "layout/EqTemplateSlots.h"

namespace {

// A gap of the accent templates, kept as the 16-bit value it is stored as.
SInt32 short_gap(const template_rules::Lengths& len, Sp slot) { return SInt16(len(slot)); }

// How far a side accent lowers its base: a share of the accent's height.
SInt32 side_drop(const CEqn& doc, const CEq* accent) {
  const double share = doc.spacing(Sp::kSideAccentTemplateDrop).value() / 100.0;
  return accent->m_bounds.top + stretchy::round_px(share * stretchy::height_of(accent->m_bounds));
}

// Places a node's bounds with their top-left corner at (left, top).
void place_at(CEq* n, SInt32 left, SInt32 top) {
  HRect& b = n->m_bounds;
  b = HRect{left, top, left + (b.right - b.left), top + (b.bottom - b.top)};
}

// Gives a drawn line accent its frame at the origin and equal bounds.
void set_line_frame(CEq* a, SInt32 width, SInt32 height) {
  a->m_frame = HRect{0, 0, width, height};
  a->m_bounds = a->m_frame;
}

void widen_to(HRect& grown, const HRect& r, bool bottom_too) {
  grown.left = std::min(grown.left, r.left);
  grown.top = std::min(grown.top, r.top);
  grown.right = std::max(grown.right, r.right);
  if (bottom_too) grown.bottom = std::max(grown.bottom, r.bottom);
}

}  // namespace

namespace {

// Lays out the marks of one character run in the run's own coordinates,
// then moves everything so the grown box starts at the origin.
struct CharAccentLayout {
  CEqn& doc;
  CEq* ch;
  EqLayoutSize fs;  // the character's
  SInt32 line;      // thickness of drawn line accents
  SInt16 face;
  HRect grown;

  CharAccentLayout(CEqn& d, CEq* c)
      : doc(d),
        ch(c),
        fs(d.eq_get_layout_size(c)),
        // Also clears the suppressed-face mark, so the face below is the real one.
        line(template_rules::rule_thickness(d, c, Sp::kStrikeLineThickness, fs)),
        face(d.eq_get_font_face(c)),
        grown{0, 0, std::abs(c->m_bounds.right - c->m_bounds.left), c->m_frame.bottom} {}

  float exact(Sp slot) const { return stretchy::view_length(doc, slot, fs); }
  SInt32 rounded(Sp slot) const { return stretchy::round_px(exact(slot)); }
  float point() const { return doc.eq_get_view_size(fs.magnify); }
  SInt32 ink_width() const { return template_slots::frame_width(ch); }
  SInt32 ink_height() const { return stretchy::height_of(ch->m_frame); }
  bool italic_face() const { return (face & 2) != 0; }
  float italic_shift(bool italic) const { return italic ? doc.eq_get_view_size(0.15f * fs.points) : 0.0f; }

  void put(CEq* a, SInt32 left, SInt32 top, bool through = false) {
    place_at(a, left, top);
    widen_to(grown, a->m_bounds, through);
  }

  // Upper accents stack upward, each centred over the ink; an italic
  // letter's marks lean right with its slant.
  void upper(CEq* first) {
    const double lowest = std::min(ch->m_frame.top - exact(Sp::kUpperAccentGap),
                                   ch->m_baseline - exact(Sp::kUpperAccentMinRaise));
    const float slant = italic_shift(italic_face() || doc.isGreekAndItalic(ch));
    SInt32 bottom = stretchy::trunc_px(lowest);
    SInt32 left = stretchy::round_px((ink_width() - width_of(first) + slant) * 0.5) + ch->m_frame.left;
    put(first, left, bottom - height_of(first));
    const float stack_slant = italic_shift(italic_face());
    for (CEq* a = first->m_next; a != nullptr; a = a->m_next) {
      bottom = stretchy::trunc_px(a->m_prev->m_bounds.top - point());
      left = grown.left + stretchy::round_px((ink_width() - width_of(a) + stack_slant) * 0.5);
      put(a, left, bottom - height_of(a));
    }
  }

  // Side accents stand on one line above the baseline, outward from the ink.
  void left(CEq* first) {
    const SInt32 gap = rounded(Sp::kLeftAccentGap), bottom = ch->m_baseline - rounded(Sp::kSideAccentRaise);
    SInt32 edge = ch->m_frame.left;
    for (CEq* a = first; a != nullptr; a = a->m_next) {
      put(a, edge - gap - width_of(a), bottom - height_of(a));
      edge = a->m_bounds.left;
    }
  }

  void right(CEq* first) {
    const SInt32 gap = rounded(Sp::kRightAccentGap), bottom = ch->m_baseline - rounded(Sp::kSideAccentRaise);
    SInt32 edge = ch->m_frame.right;
    for (CEq* a = first; a != nullptr; a = a->m_next) {
      put(a, edge + gap, bottom - height_of(a));
      edge = a->m_bounds.right;
    }
  }

  void through(CEq* a) {
    const HRect& f = ch->m_frame;
    const SInt32 w = ink_width(), h = ink_height();
    const SInt32 tall = stretchy::trunc_px(h + 2 * point()), double_line = stretchy::trunc_px(point() + 2 * line);
    switch (a->GetParamLong(0)) {
      case ACCENT_NOT:
      case ACCENT_BACKSLASH:
      case ACCENT_CROSS: {
        const SInt16 mark_face = SInt16(doc.eq_get_font_face(ch) & 0x81);
        a->m_char_info.m_face = mark_face;
        if (mark_face & 1) a->m_flags |= EQFLAG_FACE;
        put(a, stretchy::round_px(f.left + (w - template_slots::frame_width(a)) * 0.5),
            f.top + (h - height_of(a->m_frame)) / 2, true);
        return;
      }
      case ACCENT_MIDBAR:
        set_line_frame(a, w, line);
        put(a, f.left, stretchy::round_px(f.top + (h - line) * 0.5), true);
        return;
      case ACCENT_MIDBAR2:
        set_line_frame(a, w, double_line);
        a->m_value = line;
        put(a, f.left, stretchy::round_px(f.top + (h - double_line) * 0.5), true);
        return;
      case ACCENT_MID:
        set_line_frame(a, line, tall);
        put(a, stretchy::round_px(f.left + (w - line) * 0.5), stretchy::trunc_px(f.top - point()), true);
        return;
      case ACCENT_PARALLEL:
        set_line_frame(a, double_line, tall);
        a->m_value = line;
        put(a, stretchy::round_px(f.left + (w - double_line) * 0.5), stretchy::trunc_px(f.top - point()), true);
        return;
      default: widen_to(grown, a->m_bounds, true); return;
    }
  }

  // Moves the grown box to the origin, the accents and the run's own ink
  // with it; the run's ink top reaches up to its highest mark.
  void normalise() {
    const SInt32 dx = -grown.left, dy = -grown.top;
    for (CEq* a = ch->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) template_slots::move_by(a, dx, dy);
    ch->m_baseline += dy;
    ch->m_frame = HRect{ch->m_frame.left + dx, ch->m_frame.top + dy, ch->m_frame.right + dx, ch->m_frame.bottom + dy};
    ch->m_bounds = HRect{0, 0, grown.right - grown.left, grown.bottom - grown.top};
    for (const CEq* a = ch->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next)
      ch->m_frame.top = std::min(ch->m_frame.top, a->m_frame.top + a->m_bounds.top);
  }

  static SInt32 width_of(const CEq* a) { return std::abs(a->m_bounds.right - a->m_bounds.left); }
  static SInt32 height_of(const CEq* a) { return std::abs(a->m_bounds.bottom - a->m_bounds.top); }
  static SInt32 height_of(const HRect& r) { return stretchy::height_of(r); }
};

}  // namespace

void CEqnLayout::eq_fix_accent(CEq* ch) {
  if (ch == nullptr || ch->GetAccentInfo()->first == nullptr) return;
  CharAccentLayout lay(doc, ch);
  const CEqAccentInfo& info = *ch->GetAccentInfo();
  if (info.position[EQACCENT_UPPER] != nullptr) lay.upper(info.position[EQACCENT_UPPER]);
  if (info.position[EQACCENT_LEFT] != nullptr) lay.left(info.position[EQACCENT_LEFT]);
  if (info.position[EQACCENT_RIGHT] != nullptr) lay.right(info.position[EQACCENT_RIGHT]);
  for (CEq* a = info.position[EQACCENT_THROUGH]; a != nullptr; a = a->m_next) lay.through(a);
  // Lower accents keep the place their own measuring gave them.
  lay.normalise();
}

void CEqnLayout::eq_fix_accent_template(CEq* t) {
  CEq* base = template_slots::slot(t, 0);
  CEq* accent = template_slots::slot(t, 1);
  if (base == nullptr || accent == nullptr) return;
  const template_rules::Lengths len(doc, t);
  switch (t->m_subtype) {
    case EQTEMP_LEFT_ACCENT:
      template_slots::move_by(base, short_gap(len, Sp::kLeftAccentTemplateGap) + accent->m_frame.right,
                              side_drop(doc, accent));
      break;
    case EQTEMP_RIGHT_ACCENT:
      template_slots::move_by(accent, short_gap(len, Sp::kRightAccentTemplateGap) + base->m_frame.right, 0);
      template_slots::move_by(base, 0, side_drop(doc, accent));
      break;
    default: {  // the upper accent
      template_slots::move_by(
          base, 0, short_gap(len, Sp::kUpperAccentTemplateGap) + accent->m_bounds.top + accent->m_frame.bottom);
      const SInt32 wb = template_slots::frame_width(base), wa = template_slots::frame_width(accent);
      template_slots::move_by(wb < wa ? base : accent, std::abs(wa - wb) / 2, 0);
      break;
    }
  }
  fix_frame(t);
  t->m_baseline = base->m_baseline + base->m_bounds.top;
  fix_rect(t);
}

void CEqnLayout::eq_fix_left_accent(CEq* t) { if (t != nullptr) eq_fix_accent_template(t); }
void CEqnLayout::eq_fix_upper_accent(CEq* t) { if (t != nullptr) eq_fix_accent_template(t); }
void CEqnLayout::eq_fix_right_accent(CEq* t) { if (t != nullptr) eq_fix_accent_template(t); }
