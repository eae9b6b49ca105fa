/*
 * Turns a block selection into a sequence of node visits, then folds the visited nodes' attributes
 * into one answer per attribute. The walk reads the selection's edges from the editor, puts them
 * in document order and passes each run of siblings to the callback. The attribute query feeds
 * every visited node to a set of accumulators, which keep a value only while all nodes agree.
 * Neither part changes the selection.
 */
#include "editor/EqSelectionWalk.h"

#include "editor/CEqEdit.h"

namespace {

// Visits from (excluded) after up to and including last; null after starts
// at the box's first node, null last visits nothing.
void visit_run(CEq* box, CEq* after, CEq* last, const std::function<void(CEq*)>& visit) {
  if (last == nullptr) return;
  // The caller must pass last from the nodes behind after, because meeting last is what ends the
  // run before the end of the box.
  for (CEq* n = after != nullptr ? after->m_next : box->m_child; n != nullptr; n = n->m_next) {
    visit(n);
    if (n == last) return;
  }
}

// The next link is read after the callback returns, so visit must leave the node linked in its
// list.
void visit_all(CEq* box, const std::function<void(CEq*)>& visit) {
  for (CEq* n = box->m_child; n != nullptr; n = n->m_next) visit(n);
}

CEq* last_child(CEq* box) {
  CEq* last = box->m_child;
  while (last != nullptr && last->m_next != nullptr) last = last->m_next;
  return last;
}

// One value per node: the first is kept, a different one (or a node that
// does not qualify) makes it mixed.
template <class T>
class Common {
 public:
  // Sizes 12, 12, 10 end as mixed with first() still 12. If the first node does not qualify,
  // first() stays empty too, since later values are ignored once mixed.
  void take(const std::optional<T>& value) {
    if (m_mixed) return;
    if (!value || (m_value && !(*m_value == *value))) {
      m_mixed = true;
      return;
    }
    if (!m_value) m_value = value;
  }
  std::optional<T> result() const { return m_mixed ? std::nullopt : m_value; }
  const std::optional<T>& first() const { return m_value; }

 private:
  std::optional<T> m_value;
  bool m_mixed = false;
};

bool equal_text(const HString& a, const HString& b) { return a.compare(b) == 0; }

struct Text {
  HString text;
  bool operator==(const Text& other) const { return equal_text(text, other.text); }
};

}  // namespace

void ed_for_each_selected_node(const CEqEdit& edit, const std::function<void(CEq*)>& visit) {
  if (edit.m_Block == 0) return;
  if (edit.ed_is_single_part_selected()) {
    visit(edit.m_CurNode);
    return;
  }
  CEq* const start = edit.m_BlockStartBox;
  CEq* const end = edit.m_BlockEndBox;
  if (start == nullptr || end == nullptr) return;
  if (start->m_type == EQTYPE_MULTIBOX) {
    for (CEq* line = start->m_child; line != nullptr; line = line->m_next) visit_all(line, visit);
    return;
  }
  if (start == end) {
    // An edge node is the one just before the edge, and null is the start of the box. In A B C D,
    // edges at A and C select B and C, while edges at null and B select A and B, whichever end was
    // set first.
    CEq* const a = edit.m_BlockStartNode;
    CEq* const b = edit.m_BlockEndNode;
    if (a == nullptr && b == nullptr)
      visit_all(start, visit);
    else if (a == nullptr)
      visit_run(start, nullptr, b, visit);
    else if (b == nullptr)
      visit_run(start, nullptr, a, visit);
    else if (edit.m_BlockEndNodeIndex < edit.m_BlockStartNodeIndex)
      visit_run(start, b, a, visit);
    else
      visit_run(start, a, b, visit);
    return;
  }
  // Lines of one multibox, the one with the smaller index first.
  const bool inOrder = edit.m_BlockStartBoxIndex <= edit.m_BlockEndBoxIndex;
  CEq* const first = inOrder ? start : end;
  CEq* const last = inOrder ? end : start;
  CEq* const firstEdge = inOrder ? edit.m_BlockStartNode : edit.m_BlockEndNode;
  CEq* const lastEdge = inOrder ? edit.m_BlockEndNode : edit.m_BlockStartNode;
  // The first line gives what follows its edge and the last line what precedes its own. An empty
  // first line has no last child, so it gives nothing.
  visit_run(first, firstEdge, last_child(first), visit);
  for (CEq* line = first->m_next; line != nullptr && line != last; line = line->m_next) visit_all(line, visit);
  visit_run(last, nullptr, lastEdge, visit);
}

SelectionAttributes ed_selection_attributes(CEqEdit& edit) {
  Common<Text> name;
  Common<SInt16> face;
  Common<float> points;
  Common<EQSTYLE> style;
  Common<EQSIZE> size;
  Common<UInt32> color;
  ed_for_each_selected_node(edit, [&](CEq* node) {
    const bool run = node->m_type == EQTYPE_CHAR;
    name.take(run ? std::optional<Text>(Text{edit.eq_get_font_name(node)}) : std::nullopt);
    face.take(run ? std::optional<SInt16>(edit.eq_get_font_face(node)) : std::nullopt);
    points.take(run ? std::optional<float>(edit.eq_get_font_size(node)) : std::nullopt);
    style.take(run ? std::optional<EQSTYLE>(node->m_style) : std::nullopt);
    size.take(node->m_size);
    color.take(node->m_color);
  });
  SelectionAttributes common;
  if (auto n = name.result()) common.font_name = n->text;
  common.face = face.result();
  common.font_size_common = points.result().has_value();
  // Without a first value, as when the walk starts on a template, font_size keeps its default of
  // 0.
  if (points.first()) common.font_size = *points.first();
  common.style = style.result();
  common.size = size.result();
  common.color = color.result();
  return common;
}
