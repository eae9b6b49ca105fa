// Matrices: the cells of each column are aligned like the lines of a
// multi-line box, the cells of a row share a baseline (or the row's top, or
// its lowest ink), rows stack at least a baseline step and an ink gap apart,
// columns stand side by side, and the rules of the grid lie in the middle of
// the gaps. The matrix sits on its middle row or, with an even number of
// rows, centres on the maths axis.
#include <algorithm>
#include <array>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateRules.h"
#include "layout/EqTemplateSlots.h"

namespace {

constexpr SInt32 kMax = CEqMatrixRecord::kMaxRules;

struct Span {
  SInt32 first, last;
};

// The part of a rule's span (read from a file: any numbers) that lies in
// 0 to count - 1; empty when first > last.
Span clipped(const CEqMatrixRule& rule, SInt32 count) {
  return Span{std::max<SInt32>(rule.first, 0), std::min<SInt32>(rule.last, count - 1)};
}

// Where a run of rows or columns starts and ends (top and bottom, or left
// and right).
struct Extent {
  SInt32 lo, hi;
};

// A rule's reach along the rows or columns of its span: from the middle of
// the gap before the first to the middle of the gap after the last, past an
// outer one by `reach`; set back by half its thickness.
Extent rule_along(const Extent* extents, SInt32 count, Span s, SInt32 reach, SInt32 th) {
  const Extent& first = extents[s.first];
  const Extent& last = extents[s.last];
  const SInt32 lo = s.first == 0 ? first.lo - reach : first.lo - (first.lo - extents[s.first - 1].hi) / 2;
  const SInt32 hi = s.last == count - 1 ? last.hi + reach : last.hi + (extents[s.last + 1].lo - last.hi) / 2;
  return Extent{lo - th / 2, hi - th / 2};
}

// A rule's place across the gap between two rows or columns: its middle on
// the gap's.
Extent rule_across(const Extent& before, const Extent& after, SInt32 th) {
  const SInt32 lo = stretchy::round_px((before.hi + after.lo) * 0.5 - th * 0.5);
  return Extent{lo, lo + th};
}

void set_rule(CEq* rule, const HRect& r) {
  rule->m_bounds = r;
  rule->m_frame = HRect{0, 0, std::abs(r.right - r.left), std::abs(r.bottom - r.top)};
  rule->m_flags = (rule->m_flags & ~kEqStateMask) | EQFLAG_CALCED;
}

// A rule whose entry lies outside the grid takes no room: its bounds from
// a grid it once belonged to would widen the matrix.
void clear_rules(const CEqMatrixRecord& record) {
  for (SInt32 i = 0; i < kMax; ++i)
    for (const CEqMatrixRule* entry : {record.HRule(i), record.VRule(i)})
      if (CEq* rule = entry->rule()) rule->m_bounds = rule->m_frame = HRect{};
}

// The working tables of one matrix: its grid and the measures of its rows
// and columns.
struct Grid {
  SInt32 rows = 0, columns = 0;
  std::array<CEq*, kMax> column{};
  std::array<std::array<CEq*, kMax>, kMax> cell{};  // [column][row]
  std::array<SInt32, kMax> base{};                  // B(r): the row's baseline below its top
  std::array<SInt32, kMax> ink{};                   // the row's lowest ink below its top
  std::array<SInt32, kMax> height{};
  std::array<SInt32, kMax> top{};  // T(r)
  std::array<Extent, kMax> row_extent{}, column_extent{};
  SInt32 widest = 0;  // W: the widest cell right edge

  // Each row's height and lowest ink once its cells hang from its baseline,
  // and the widest cell.
  void measure_rows() {
    for (SInt32 c = 0; c < columns; ++c)
      for (SInt32 r = 0; r < rows; ++r) {
        const CEq* x = cell[c][r];
        const SInt32 drop = base[r] - x->m_baseline;
        const SInt32 lowest = drop + x->m_frame.bottom;
        const SInt32 h = drop + (x->m_bounds.bottom - x->m_bounds.top);
        ink[r] = c == 0 ? lowest : std::max(ink[r], lowest);
        height[r] = c == 0 ? h : std::max(height[r], h);
        widest = std::max(widest, x->m_bounds.right);
      }
  }

  // Rows stack with their baselines at least a step apart and at least a gap
  // between a row's ink (its full height, for a row of one line) and the next.
  void stack_rows(SInt32 row_base, SInt32 row_gap, SInt32 line) {
    for (SInt32 r = 1; r < rows; ++r) {
      const SInt32 above = height[r - 1] <= line ? height[r - 1] : ink[r - 1];
      top[r] = top[r - 1] + std::max(row_base + base[r - 1] - base[r], row_gap + above);
    }
  }

  // The extents the rules run along and between: rows from top to bottom,
  // columns from left to right (each as wide as the widest with equal widths).
  void measure_extents(bool equal_widths) {
    for (SInt32 r = 0; r < rows; ++r)
      for (SInt32 c = 0; c < columns; ++c) {
        const HRect& b = cell[c][r]->m_bounds;
        Extent& row = row_extent[r];
        row.lo = c == 0 ? b.top : std::min(row.lo, b.top);
        row.hi = c == 0 ? b.bottom : std::max(row.hi, b.bottom);
      }
    for (SInt32 c = 0; c < columns; ++c) {
      const HRect& b = column[c]->m_bounds;
      column_extent[c] = Extent{b.left, equal_widths ? b.left + widest : b.right};
    }
  }

  // Each cell's drop from the row's top, by the vertical alignment.
  SInt32 cell_drop(SInt32 valign, SInt32 c, SInt32 r) const {
    const CEq* x = cell[c][r];
    switch (valign) {
      case EQALIGN_V_BOTTOM: return ink[r] + top[r] - x->m_bounds.top - x->m_frame.bottom;
      case EQALIGN_V_TOP: return top[r] - x->m_bounds.top;
      default: return base[r] + top[r] - x->m_bounds.top - x->m_baseline;
    }
  }
};

struct PlacedRules {
  std::array<CEq*, 2 * kMax> placed{};
  size_t count = 0;
  SInt32 least_left = 0, least_top = 0;  // of the rules, when negative
};

// Horizontal rules run along the columns in the gaps between rows, vertical
// ones along the rows in the gaps between columns; entries past the last gap
// are kept but not placed.
PlacedRules place_rules(const CEqMatrixRecord& record, const Grid& g, SInt32 hrule_reach, SInt32 vrule_reach,
                        SInt32 th) {
  struct Table {
    bool horizontal;
    const Extent* along;
    SInt32 count;  // of what the rules run along
    const Extent* across;
    SInt32 gaps;
    SInt32 reach;
  };
  const Table tables[] = {
      {true, g.column_extent.data(), g.columns, g.row_extent.data(), g.rows - 1, hrule_reach},
      {false, g.row_extent.data(), g.rows, g.column_extent.data(), g.columns - 1, vrule_reach}};
  PlacedRules out;
  for (const Table& t : tables)
    for (SInt32 i = 0; i < t.gaps; ++i) {
      const CEqMatrixRule& entry = *(t.horizontal ? record.HRule(i) : record.VRule(i));
      const Span s = clipped(entry, t.count);
      if (entry.rule() == nullptr || s.first > s.last) continue;
      const Extent a = rule_along(t.along, t.count, s, t.reach, th);
      const Extent b = rule_across(t.across[i], t.across[i + 1], th);
      set_rule(entry.rule(), t.horizontal ? HRect{a.lo, b.lo, a.hi, b.hi} : HRect{b.lo, a.lo, b.hi, a.hi});
      out.placed[out.count++] = entry.rule();
      SInt32& least = t.horizontal ? out.least_left : out.least_top;
      least = std::min(least, a.lo);
    }
  return out;
}

// With an odd number of rows the middle row's baseline (in the matrix's
// coordinates), else the matrix's middle on the maths axis.
SInt32 matrix_baseline(const CEqn& doc, CEq* m, const Grid& g) {
  if (g.rows % 2 == 1 && g.columns > 0) {
    const CEq* middle = g.cell[0][g.rows / 2];
    return g.column[0]->m_bounds.top + middle->m_bounds.top + middle->m_baseline;
  }
  const float v = doc.eq_get_font_view_size(m);
  const float below = doc.spacing(Sp::kEmDescentShare).value();
  const float ascent = (100.0f - below) / 100.0f * v, descent = below / 100.0f * v;
  return stretchy::round_px((m->m_bounds.top + m->m_bounds.bottom) * 0.5 + (ascent - descent) * 0.5);
}

}  // namespace

void CEqnLayout::eq_fix_matrix(CEq* m) {
  if (m == nullptr) return;
  const CEqMatrixRecord* record = m->FindMatrixInfo();
  if (record == nullptr) throw InternalAssertError("matrix without its record");
  if (record->m_rows < 0 || record->m_rows > kMax || record->m_columns < 0 || record->m_columns > kMax)
    throw InternalAssertError("matrix beyond 32 rows or columns");

  Grid g;
  g.rows = record->m_rows;
  g.columns = record->m_columns;
  const template_rules::Lengths len(doc, m);
  const SInt32 column_gap = len(Sp::kMatrixColumnGap);
  const SInt32 row_base = len(Sp::kMatrixRowBaselineSkip);
  const SInt32 row_gap = len(Sp::kMatrixRowGap);
  const SInt32 hrule_reach = len(Sp::kMatrixHRuleOverhang);
  const SInt32 vrule_reach = len(Sp::kMatrixVRuleOverhang);
  const SInt32 th = std::max(stretchy::trunc_px(len.exact(Sp::kMatrixRuleThickness)), 1);
  StGlyphMetrics::char_info(doc, m);
  clear_rules(*record);
  const SInt32 line = m->m_char_info.m_ascent + m->m_char_info.m_descent;
  const bool equal_widths = (record->m_equal_widths & 1) != 0;

  // Cells aligned in their columns; each row's baseline the lowest of its cells'.
  for (SInt32 c = 0; c < g.columns; ++c) {
    CEq* column = g.column[c] = template_slots::slot(m, c);
    if (column == nullptr) return;
    column->SetAlign(record->m_halign, record->m_valign);
    eq_fix_align(column, EQALIGN_H(record->m_halign));
    for (SInt32 r = 0; r < g.rows; ++r) {
      CEq* cell = g.cell[c][r] = template_slots::slot(column, r);
      if (cell == nullptr) return;
      g.base[r] = c == 0 ? cell->m_baseline : std::max(g.base[r], cell->m_baseline);
    }
  }
  g.measure_rows();
  g.stack_rows(row_base, row_gap, line);
  for (SInt32 c = 0; c < g.columns; ++c) {
    for (SInt32 r = 0; r < g.rows; ++r) template_slots::move_by(g.cell[c][r], 0, g.cell_drop(record->m_valign, c, r));
    fix_frame(g.column[c]);
    fix_rect(g.column[c]);
  }
  SInt32 x = 0;
  for (SInt32 c = 0; c < g.columns; ++c) {
    template_slots::move_by(g.column[c], x, 0);
    x += column_gap + (equal_widths ? g.widest : template_slots::width_of(g.column[c]));
  }

  g.measure_extents(equal_widths);
  const PlacedRules rules = place_rules(*record, g, hrule_reach, vrule_reach, th);
  // Nothing starts left of or above the matrix's origin.
  if (rules.least_left != 0 || rules.least_top != 0) {
    for (SInt32 c = 0; c < g.columns; ++c) template_slots::move_by(g.column[c], -rules.least_left, -rules.least_top);
    for (size_t i = 0; i < rules.count; ++i)
      template_slots::move_by(rules.placed[i], -rules.least_left, -rules.least_top);
  }

  fix_frame(m);
  m->m_baseline = matrix_baseline(doc, m, g);
  fix_rect(m);
  // The rules are ink of the matrix too.
  for (size_t i = 0; i < rules.count; ++i) {
    const HRect& r = rules.placed[i]->m_bounds;
    HRect& f = m->m_frame;
    f = HRect{std::min(f.left, r.left), std::min(f.top, r.top), std::max(f.right, r.right), std::max(f.bottom, r.bottom)};
  }
}
