// Template layouts tried with each kind of content: one letter, a tall nest
// of radicals, a wide run of letters and nothing; and what a layout leaves,
// the places of the first three slots and the template's size and baseline,
// in one line that a table can hold.
#pragma once

#include <cctype>
#include <ostream>

#include "model/EqBuilders.h"
#include "tests/support/LayoutTestSupport.h"

namespace laytest {

enum class Content { kSmall, kTall, kWide, kEmpty };

inline void SetSizes(CEq* n, EQSIZE size) {
  for (; n != nullptr; n = n->m_next) {
    n->m_size = size;
    SetSizes(n->m_child, size);
  }
}

// Fills a box with content of its size class.
inline CEq* Fill(CEq* box, Content c) {
  switch (c) {
    case Content::kSmall: Append(box, Var('x')); break;
    case Content::kTall: Append(box, Radical(EQTEMP_SQRT, Box({Radical(EQTEMP_SQRT, Box({Var('b')}))}))); break;
    case Content::kWide:
      for (unsigned char ch : {'a', 'b', 'c', 'd', 'e', 'f'}) Append(box, Var(ch));
      break;
    case Content::kEmpty: break;
  }
  SetSizes(box->m_child, EQSIZE(box->m_size));
  return box;
}

// Fills every box slot of a template made by a builder.
inline CEq* FillBoxes(CEq* t, Content c) {
  for (CEq* s = t->m_child; s != nullptr; s = s->m_next)
    if (s->m_type == EQTYPE_BOX) Fill(s, c);
  return t;
}

struct Placed {
  HRect slot[3];  // empty past the template's last slot
  SInt32 width, height, baseline;
  friend bool operator==(const Placed&, const Placed&) = default;
};

inline Placed PlacementOf(CEq* t) {
  Placed p{};
  for (int i = 0; i < 3; ++i)
    if (CEq* c = Child(t, i)) p.slot[i] = c->m_bounds;
  p.width = t->m_bounds.right - t->m_bounds.left;
  p.height = t->m_bounds.bottom - t->m_bounds.top;
  p.baseline = t->m_baseline;
  return p;
}

// A line of characters (letters as variables) in a box; '|' stands for an
// alignment mark and '!' for a mark that right-aligns the text before it.
inline CEq* TextLine(const char* text) {
  CEq* box = Box({});
  for (const char* p = text; *p != 0; ++p) {
    if (*p == '|' || *p == '!') {
      CEq* mark = Node(EQTYPE_ALIGN, *p == '!' ? 1 : 0);
      Append(box, mark);
      continue;
    }
    const unsigned char ch = static_cast<unsigned char>(*p);
    Append(box, std::isalpha(ch) ? Var(ch) : Char(ch));
  }
  return box;
}

// Where a node stands in the coordinates of its grandparent (a line's node
// in its multi-line box, a cell in its matrix).
inline HRect InGrandparent(const CEq* n) {
  HRect r = n->m_bounds;
  const HRect& p = n->m_parent->m_bounds;
  return HRect{r.left + p.left, r.top + p.top, r.right + p.left, r.bottom + p.top};
}

inline std::ostream& operator<<(std::ostream& os, const HRect& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const Placed& p, std::ostream* os) {
  *os << "{{" << p.slot[0] << ", " << p.slot[1] << ", " << p.slot[2] << "}, " << p.width << ", " << p.height << ", "
      << p.baseline << "}";
}

inline const char* ContentName(Content c) {
  switch (c) {
    case Content::kSmall: return "small";
    case Content::kTall: return "tall";
    case Content::kWide: return "wide";
    case Content::kEmpty: return "empty";
  }
  return "?";
}

class TemplateLayoutTest : public LayoutTest {
 protected:
  // Lays a template out alone in the root box.
  CEq* Lay(CEq* t) {
    doc_->SetContent(Box({t}), 1);
    return t;
  }
  void SetSpacing(Sp slot, char unit, float value) { doc_->m_spacing[size_t(slot)] = HUnit(unit, value); }
};

}  // namespace laytest
