/*
 * Looks up templates, symbols, boxes and typed TeX around the caret by walking the equation's node
 * tree. The template searches start at caret_place and go through enclosing, which hands a list of
 * kinds to CEqn::eq_find_template; large_symbol_of then picks the symbol among the children of a
 * template so found. The TeX test walks sideways instead, along a run of characters and spaces.
 * nth_child and is_box accept null, but underline_of, toggled_underline and the two fence
 * alignment queries read their node at once and need a real one.
 */
#include "app/window/WindowEquationQueries.h"

#include <algorithm>
#include <cstring>

#include "editor/core/CEqEdit.h"

namespace wndquery {

namespace {

bool is_char(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_CHAR; }
bool is_space(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_SPACE; }
bool is_text(const CEq* n) { return is_char(n) || is_space(n); }
// Whether a node is a one-byte character among chars.
bool is_one_of(const CEq* n, const char* chars) {
  // Zero is ruled out because strchr would match it to the string's terminator. The upper bound
  // matters for the cast: 348 cut to one byte is 92, a backslash, and would pass for a TeX mark.
  return is_char(n) && n->m_subtype == EQCHAR_ONEBYTE && n->m_value > 0 && n->m_value < 256 &&
         std::strchr(chars, char(n->m_value)) != nullptr;
}

constexpr const char* kTexMarks = "\\^_{$";
// A subset of the marks, tested on the single node after a selection's start even where no text
// run leads up to it.
constexpr const char* kTexOpeners = "$\\{";

// Whether a run of characters and spaces from n on holds a TeX mark.
bool forward_holds_tex(const CEq* n) {
  // The run ends at the first node that is neither character nor space, so a mark beyond a
  // template does not count; a null n gives false.
  for (; is_text(n); n = n->m_next)
    if (is_one_of(n, kTexMarks)) return true;
  return false;
}

bool contains(std::span<const EQTEMP> kinds, SInt32 kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Kinds whose symbol is child 1, then those whose symbol is child 2. A kind in neither list, such
// as 30, falls through to eq_find_SymbolOp in large_symbol_of, so a kind belongs in one list at
// most.
constexpr EQTEMP kSymbolIsChild1[] = {EQTEMP(1),  EQTEMP(2),  EQTEMP(11), EQTEMP(13), EQTEMP(45), EQTEMP(46),
                                      EQTEMP(53), EQTEMP(54), EQTEMP(56), EQTEMP(57), EQTEMP(60), EQTEMP(61)};
constexpr EQTEMP kSymbolIsChild2[] = {EQTEMP(3), EQTEMP(4),  EQTEMP(5),  EQTEMP(6),  EQTEMP(7), EQTEMP(8),
                                      EQTEMP(9), EQTEMP(10), EQTEMP(12), EQTEMP(14), EQTEMP(55), EQTEMP(62)};
// Stretchy kinds of the vertical lines: single, double, triple.
constexpr SInt32 kVerticalLines[] = {22, 24, 57};

}  // namespace

CEq* nth_child(const CEq* node, int n) {
  if (node == nullptr || n < 0) return nullptr;
  CEq* child = node->m_child;
  for (; child != nullptr && n > 0; --n) child = child->m_next;
  return child;
}

CEq* caret_place(const CEqEdit& edit) { return edit.m_Caret.node != nullptr ? edit.m_Caret.node : edit.m_Caret.box; }

CEq* enclosing(CEq* place, std::span<const EQTEMP> kinds, SInt32* levels) {
  return CEqn::eq_find_template(place, kinds.data(), SInt32(kinds.size()), levels);
}

CEq* large_symbol_template(const CEqEdit* edit) {
  if (edit == nullptr) return nullptr;
  CEq* place = caret_place(*edit);
  // The selection counts only while the caret has a node; at a box's start the search begins at
  // the box even with a selection active.
  if (edit->m_Selection.active != 0 && edit->m_Caret.node != nullptr)
    place = edit->m_Selection.start.nodeIndex < edit->m_Selection.end.nodeIndex ? edit->m_Selection.end.node : edit->m_Selection.start.node;
  return enclosing(place, kLargeSymbols);
}

CEq* large_symbol_of(CEq* tmpl) {
  if (tmpl == nullptr || tmpl->m_type != EQTYPE_TEMPLATE) return nullptr;
  const SInt32 kind = tmpl->m_subtype;
  if (kind == EQTEMP_LEFT_RIGHT) return nth_child(tmpl, 2) != nullptr ? nth_child(tmpl, 1) : nullptr;
  if (contains(kSymbolIsChild1, kind)) return nth_child(tmpl, 1);
  if (contains(kSymbolIsChild2, kind)) return nth_child(tmpl, 2);
  return CEqn::eq_find_SymbolOp(tmpl);
}

FenceChoice fence_for_height(const CEqEdit& edit) {
  CEq* place = caret_place(edit);
  SInt32 fenceLevels = 0, horizontalLevels = 0;
  CEq* fence = enclosing(place, kFences, &fenceLevels);
  CEq* horizontal = enclosing(place, kHorizontalFences, &horizontalLevels);
  // The levels mean something only for a template that was found, hence the null tests first.
  // Horizontal at level 1 beats a fence at level 2; at 2 and 2 the fence is kept, and with neither
  // the result holds a null template.
  if (horizontal != nullptr && (fence == nullptr || horizontalLevels < fenceLevels)) return {horizontal, true};
  return {fence, false};
}

bool is_vertical_line_fence(const CEq* fence) {
  // A middle fence keeps its bar one child later than the others. The numbers compared are
  // subtypes of the glyph, not template kinds, so 57 here is unrelated to EQTEMP(57).
  const CEq* glyph = nth_child(fence, fence->m_subtype == EQTEMP_MID ? 2 : 1);
  return glyph != nullptr && glyph->m_type == EQTYPE_VARIABLE &&
         std::find(std::begin(kVerticalLines), std::end(kVerticalLines), glyph->m_subtype) != std::end(kVerticalLines);
}

EQALIGN_FENCE next_fence_alignment(const CEq* fence) {
  const SInt32 current = fence->GetTemplateAlign();
  if (current >= 0 && current <= 4) return current + 1;
  if (current == 5) return 0;
  return is_vertical_line_fence(fence) ? 3 : 0;
}

bool can_convert_typed_tex(const CEqEdit& edit) {
  if (edit.m_Selection.active == 0) {
    // Without a selection the text lies before the caret, so the walk goes backwards; at a box's
    // start the node is null and the answer is false.
    for (const CEq* n = edit.m_Caret.node; is_text(n); n = n->m_prev)
      if (is_one_of(n, kTexMarks)) return true;
    return false;
  }
  // The selection's first end in document order: the node before it, or,
  // without one, the start of its box.
  CEq* reference = nullptr;
  CEq* box = nullptr;
  // A selection can be made in either direction, so its ends are ordered here: by box index across
  // boxes, by node index within one. With start at node 7 and end at node 3, the end's node
  // becomes the reference.
  if (edit.m_Selection.start.box != edit.m_Selection.end.box) {
    const bool endFirst = edit.m_Selection.start.boxIndex > edit.m_Selection.end.boxIndex;
    reference = endFirst ? edit.m_Selection.end.node : edit.m_Selection.start.node;
    box = endFirst ? edit.m_Selection.end.box : edit.m_Selection.start.box;
  } else if (edit.m_Selection.start.box != nullptr && edit.m_Selection.start.box->m_type != EQTYPE_MULTIBOX) {
    const bool endFirst = edit.m_Selection.start.nodeIndex > edit.m_Selection.end.nodeIndex;
    reference = endFirst ? edit.m_Selection.end.node : edit.m_Selection.start.node;
    box = edit.m_Selection.start.box;
  } else if (edit.m_Selection.start.box != nullptr) {
    box = edit.m_Selection.start.box->m_child;  // the multibox's first line
  }
  // The reference lies just before the selection, so its next node is the first one selected. If
  // the reference is a template the run scan stops at once, and only the opener test can still
  // succeed.
  if (reference != nullptr) return is_one_of(reference->m_next, kTexOpeners) || forward_holds_tex(reference);
  CEq* first = box != nullptr ? box->m_child : nullptr;
  return is_one_of(first, kTexOpeners) || forward_holds_tex(first);
}

bool is_box(const CEq* node) { return node != nullptr && node->m_type == EQTYPE_BOX; }

bool in_multibox(const CEq* box) {
  return is_box(box) && box->m_parent != nullptr && box->m_parent->m_type == EQTYPE_MULTIBOX;
}

UInt32 underline_of(const CEq* box) { return box->m_flags & (EQFLAG_UNDERLINE4 | EQFLAG_UNDERLINE8); }

CEq* box_before(const CEqEdit& edit) {
  return in_multibox(edit.m_Caret.box) && is_box(edit.m_Caret.box->m_prev) ? edit.m_Caret.box->m_prev : nullptr;
}

BOX_UNDERLINE toggled_underline(const CEq* box) {
  if (underline_of(box) != 0) return BOX_UNDERLINE_NONE;
  const bool alignedBy2 = box->m_parent != nullptr && box->m_parent->m_type == EQTYPE_MULTIBOX &&
                          box->m_parent->GetAlignH() == 2;
  return alignedBy2 ? BOX_UNDERLINE_4 : BOX_UNDERLINE_8;
}

}  // namespace wndquery
