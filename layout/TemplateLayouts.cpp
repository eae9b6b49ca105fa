#include "layout/TemplateLayouts.h"

#include <array>

namespace {

void layout_equation(CEqnLayout& layout, CEq* n) { layout.eq_fix_equation(n); }

struct LayoutEntry {
  EQTEMP kind;
  TemplateLayout layout;
};

// Every kind whose layout is built; the others are refused.
constexpr LayoutEntry kLayouts[] = {
    {EQTEMP_EQUATION, layout_equation},
};

void not_available(CEqnLayout&, CEq*) { throw InternalAssertError("no layout for this template kind yet"); }

constexpr std::array<TemplateLayout, kTemplateKindCount> by_kind() {
  std::array<TemplateLayout, kTemplateKindCount> table{};
  for (TemplateLayout& t : table) t = not_available;
  for (const LayoutEntry& e : kLayouts) table[e.kind] = e.layout;
  return table;
}

constexpr std::array<TemplateLayout, kTemplateKindCount> kByKind = by_kind();

}  // namespace

TemplateLayout eq_template_layout(SInt32 kind) {
  return kind >= 0 && kind < kTemplateKindCount ? kByKind[kind] : not_available;
}
