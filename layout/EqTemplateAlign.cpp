// What template layouts share once their slots are placed: the template's
// baseline by its alignment word, and the line metrics that centring reads.
#include <cmath>

#include "layout/CEqnLayout.h"
#include "layout/EqTemplateRules.h"

SInt32 CEqnLayout::eq_template_baseline(CEq* t, CEq* reference, const HFontInfo& line, SInt32 otherwise) {
  switch (t->GetTemplateAlign()) {
    case EQALIGN_TEMPLATE_LOWEST: return template_rules::lowest_baseline(*this, reference);
    case EQALIGN_TEMPLATE_CENTER: {
      const SInt32 ascent = line.m_ascent, descent = line.m_descent;
      return (t->m_bounds.top + t->m_bounds.bottom) / 2 + ascent - (ascent + descent) / 2;
    }
    default: return otherwise;
  }
}

void CEqnLayout::eq_refresh_line_metrics(CEq* node) {
  HFontInfo info;
  info.get_font_info(doc.eq_get_font_num(node), doc.eq_get_font_face(node), std::round(doc.eq_get_font_view_size(node)));
  node->m_char_info.m_ascent = info.m_ascent;
  node->m_char_info.m_descent = info.m_descent;
  node->m_char_info.m_widMax = info.m_widMax;
  node->m_char_info.m_leading = info.m_leading;
}
