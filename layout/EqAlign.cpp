// Horizontal alignment of the lines of a multi-line box or of the cells of a
// matrix column: left, centred, right or at a character; alignment marks
// then open columns inside the lines that line up from line to line.
#include <algorithm>
#include <optional>
#include <vector>

#include "layout/CEqnLayout.h"
#include "layout/EqTemplateSlots.h"

namespace {

constexpr SInt32 kRelation = 4;  // spacing class of relations
constexpr SInt32 kNoTarget = 100000;

void must_redraw(CEq* n) { n->m_flags &= ~EQFLAG_DRAWN; }

std::vector<CEq*> lines_of(CEq* node) {
  std::vector<CEq*> lines;
  for (CEq* c = node->m_child; c != nullptr; c = c->m_next) lines.push_back(c);
  return lines;
}

// A line's alignment marks in order. Read from its children: the mark list a
// node keeps is filled when a tree is read and not kept up by edits.
std::vector<CEq*> marks_of(CEq* line) {
  std::vector<CEq*> marks;
  for (CEq* c = line->m_child; c != nullptr; c = c->m_next)
    if (c->m_type == EQTYPE_ALIGN) marks.push_back(c);
  return marks;
}

CEq* last_child(CEq* n) {
  CEq* c = n->m_child;
  while (c != nullptr && c->m_next != nullptr) c = c->m_next;
  return c;
}

void set_left(CEq* n, SInt32 left) { template_slots::move_by(n, left - n->m_bounds.left, 0); }

// A line ends where its last node ends, ink included.
void end_at_last_node(CEq* line) {
  const CEq* last = last_child(line);
  if (last == nullptr) return;
  line->m_bounds.right = line->m_bounds.left + last->m_bounds.right;
  line->m_frame.right = last->m_bounds.left + last->m_frame.right;
}

// Moves the nodes from `from` up to (not including) `until` sideways.
void move_run(CEq* from, const CEq* until, SInt32 dx) {
  for (CEq* c = from; c != nullptr && c != until; c = c->m_next) {
    template_slots::move_by(c, dx, 0);
    must_redraw(c);
  }
}

size_t most_marks(const std::vector<std::vector<CEq*>>& marks) {
  size_t n = 0;
  for (const auto& m : marks) n = std::max(n, m.size());
  return n;
}

void all_lines_at_left(const std::vector<CEq*>& lines) {
  for (CEq* line : lines) set_left(line, 0);
}

bool is_strut_or_zero_space(const CEq* n) {
  switch (n->m_type) {
    case EQTYPE_MATHSTRUCT:
    case EQTYPE_MATHSTRUCT_ASCENT:
    case EQTYPE_MATHSTRUCT_DESCENT:
    case EQTYPE_MATHSTRUCT_H: return true;
    case EQTYPE_SPACE: return n->m_subtype == 0;
    default: return false;
  }
}

bool is_anchor_character(const CEq* n, short ch) {
  if (n->m_type != EQTYPE_CHAR) return false;
  const UInt32 code = UInt32(n->m_value);
  if (n->m_subtype == EQCHAR_ONEBYTE && code == UInt32(ch)) return true;
  if (ch != '=') return false;
  if (n->m_subtype == EQCHAR_ONEBYTE) return CEqn::eqn_get_part_relation_tbl(code) == kRelation;
  return n->m_subtype == EQCHAR_SYMBOL && CEqn::eqn_get_part_symbol_tbl(code) == kRelation;
}

// The first ch of a line (at "=", any relation) that does not stand after a
// strut or a zero space; null when none.
const CEq* anchor_of(const CEq* line, short ch) {
  for (const CEq* c = line->m_child; c != nullptr; c = c->m_next)
    if (is_anchor_character(c, ch) && (c->m_prev == nullptr || !is_strut_or_zero_space(c->m_prev))) return c;
  return nullptr;
}

}  // namespace

void CEqnLayout::eq_fix_align(CEq* node, EQALIGN_H h) {
  if (node == nullptr || node->m_child == nullptr) return;
  // Every line starts from its row's own places, so that aligning again
  // does not add to the moves of an earlier alignment.
  for (CEq* line = node->m_child; line != nullptr; line = line->m_next) eq_place_row_again(line);
  switch (h) {
    case EQALIGN_H_CENTER: eq_fix_align_center(node); break;
    case EQALIGN_H_RIGHT: eq_fix_align_right(node); break;
    case EQALIGN_H_EQUAL: eq_fix_align_At(node, '=', false); break;
    case EQALIGN_H_EQUAL_MOVE: eq_fix_align_At(node, '=', true); break;
    case EQALIGN_H_PERIOD: eq_fix_align_At(node, '.', false); break;
    case EQALIGN_H_COMMA: eq_fix_align_At(node, ',', false); break;
    default: eq_fix_align_left(node); break;
  }
  for (CEq* line = node->m_child; line != nullptr; line = line->m_next) line->m_flags &= ~EQFLAG_RECALC;
}

void CEqnLayout::eq_fix_align_left(CEq* node) {
  if (node == nullptr) return;
  align_mark_columns(node);
}

void CEqnLayout::align_mark_columns(CEq* node) {
  const std::vector<CEq*> lines = lines_of(node);
  std::vector<std::vector<CEq*>> marks;
  for (CEq* line : lines) marks.push_back(marks_of(line));
  const size_t n = most_marks(marks);
  if (n == 0) return all_lines_at_left(lines);

  // Where a stretch ends: after the node before its mark, or at the mark
  // when the mark starts the line.
  const auto stretch_end = [&](CEq* mark) {
    CEq* before = mark->m_prev;
    return before != nullptr ? before->m_bounds.left + eq_fix_auto_space(before) : mark->m_bounds.left;
  };
  // Each column as wide as its widest stretch; pos(k) where mark k stands.
  std::vector<SInt32> pos(n, 0);
  for (const auto& m : marks)
    for (size_t k = 0; k < m.size(); ++k) {
      const SInt32 start = k == 0 ? 0 : m[k - 1]->m_bounds.left;
      pos[k] = std::max(pos[k], stretch_end(m[k]) - start);
    }
  for (size_t k = 1; k < n; ++k) pos[k] += pos[k - 1];

  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& m = marks[i];
    for (size_t k = 0; k < m.size(); ++k) {
      CEq* mark = m[k];
      const CEq* next_mark = k + 1 < m.size() ? m[k + 1] : nullptr;
      const SInt32 d = pos[k] - mark->m_bounds.left;
      if (d != 0) move_run(mark, next_mark, d);
      CEq* before = mark->m_prev;
      if (before == nullptr) continue;
      // A right-aligning mark pushes its stretch against itself.
      const SInt32 gap = mark->m_bounds.left - before->m_bounds.right;
      if (mark->m_subtype == 1 && gap > 0) {
        const CEq* previous_mark = k > 0 ? m[k - 1] : nullptr;
        for (CEq* c = before; c != nullptr && c != previous_mark; c = c->m_prev) template_slots::move_by(c, gap, 0);
      }
      must_redraw(before);
    }
    end_at_last_node(lines[i]);
  }
}

void CEqnLayout::eq_fix_align_center(CEq* node) {
  if (node == nullptr) return;
  const std::vector<CEq*> lines = lines_of(node);
  SInt32 widest = 0;
  for (CEq* line : lines) widest = std::max(widest, template_slots::width_of(line));
  for (CEq* line : lines) set_left(line, (widest - template_slots::width_of(line)) / 2);
}

void CEqnLayout::eq_fix_align_right(CEq* node) {
  if (node == nullptr) return;
  const std::vector<CEq*> lines = lines_of(node);
  SInt32 widest = 0;
  for (CEq* line : lines) widest = std::max(widest, template_slots::width_of(line));
  for (CEq* line : lines) set_left(line, widest - template_slots::width_of(line));

  std::vector<std::vector<CEq*>> marks;
  for (CEq* line : lines) marks.push_back(marks_of(line));
  const size_t count = most_marks(marks);
  // Marks counted from the end of each line line up at the leftmost of
  // them; the text after a mark keeps its place, the text before it moves.
  for (size_t j = 1; j <= count; ++j) {
    const auto mark_at = [&](size_t i) { return marks[i].size() >= j ? marks[i][marks[i].size() - j] : nullptr; };
    const auto stretch_end = [](const CEq* mark) {
      return mark->m_prev != nullptr ? mark->m_prev->m_bounds.right : mark->m_bounds.left;
    };
    SInt32 target = kNoTarget;
    for (size_t i = 0; i < lines.size(); ++i)
      if (const CEq* mark = mark_at(i)) target = std::min(target, stretch_end(mark) + lines[i]->m_bounds.left);

    for (size_t i = 0; i < lines.size(); ++i) {
      CEq* mark = mark_at(i);
      if (mark == nullptr) continue;
      CEq* line = lines[i];
      if (mark->m_prev != nullptr) {
        set_left(mark, mark->m_prev->m_bounds.right);
        must_redraw(mark);
      }
      const SInt32 c = line->m_bounds.left + stretch_end(mark) - target;
      if (c == 0) continue;
      move_run(mark->m_next, nullptr, c);
      end_at_last_node(line);
      template_slots::move_by(line, -c, 0);
    }
    SInt32 least_left = 0;
    for (CEq* line : lines) least_left = std::min(least_left, line->m_bounds.left);
    if (least_left < 0)
      for (CEq* line : lines) {
        template_slots::move_by(line, -least_left, 0);
        must_redraw(line);
      }
  }
  must_redraw(node);
}

void CEqnLayout::eq_fix_align_At(CEq* node, short ch, bool moveLinesWithout) {
  if (node == nullptr) return;
  const std::vector<CEq*> lines = lines_of(node);
  // A line's anchor position; a line without an anchor is held apart from
  // one whose anchor starts it.
  struct Anchor {
    bool found;
    SInt32 left;
  };
  std::vector<Anchor> anchors;
  std::optional<SInt32> column;  // the rightmost anchor
  for (CEq* line : lines) {
    const CEq* a = anchor_of(line, ch);
    anchors.push_back(Anchor{a != nullptr, a != nullptr ? a->m_bounds.left : 0});
    if (a != nullptr) column = std::max(column.value_or(a->m_bounds.left), a->m_bounds.left);
  }
  if (!column) return align_mark_columns(node);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!anchors[i].found && !moveLinesWithout) continue;
    const SInt32 d = *column - anchors[i].left;
    if (d == 0) continue;
    move_run(lines[i]->m_child, nullptr, d);
    must_redraw(lines[i]);
    end_at_last_node(lines[i]);
  }
  align_mark_columns(node);
}
