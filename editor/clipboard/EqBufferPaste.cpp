// Inserting a whole equation at the caret: the last step of Paste, of the
// macros and of the working copies. The content of the equation's root is
// relinked into the caret's box (nothing is copied); the lines of a
// multibox split the caret's line, its tail following the last of them.
#include "editor/clipboard/EqBufferPaste.h"

#include <string>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqNodeRuns.h"
#include "editor/typing/EqInsertionRecord.h"
#include "layout/CEqnLayout.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"

namespace {

constexpr UInt32 kLaidOutBits = EQFLAG_CALCED | EQFLAG_DRAWN;

// The nodes of box after `after` (all of them for null), cut out; first and
// last are null when there are none.
struct Rest {
  CEq* first = nullptr;
  CEq* last = nullptr;
};
Rest cut_rest(CEq* box, CEq* after) {
  Rest r;
  r.first = after != nullptr ? after->m_next : box->m_child;
  if (r.first == nullptr) return r;
  r.last = edrun::chain_end(r.first);
  edrun::cut(r.first, r.last);
  return r;
}

void append_rest(CEq* box, const Rest& rest) {
  if (rest.first != nullptr) edrun::link_after(box, edrun::last_child(box), rest.first, rest.last);
}

// Frees a box whose children went elsewhere.
void free_emptied(CEq* box) {
  box->m_child = nullptr;
  box->m_parent = box->m_prev = box->m_next = nullptr;
  eq_dispose_all(box);
}

}  // namespace

bool ed_paste(CEqEdit& e, const char* kvfText, ed_block_t* record) {
  if (kvfText == nullptr) return false;
  if (e.m_Selection.active != 0) {
    SysBeep(1);
    return false;
  }
  const EQSIZE size = e.m_Caret.box != nullptr ? EQSIZE(e.m_Caret.box->m_size) : EQSIZE_FULL;
  CEq* tree = eq_load(e, kvfText, size);
  if (tree == nullptr) return false;
  if (!ed_buffer_paste(e, tree, record)) {
    eq_dispose_all(tree);
    return false;
  }
  return true;
}

bool ed_is_empty_equation(const CEq* tree) {
  if (tree == nullptr || tree->m_child == nullptr) return true;
  const bool one_line = tree->m_type == EQTYPE_MULTIBOX && tree->m_child->m_next == nullptr;
  return one_line && tree->m_child->m_child == nullptr;
}

bool ed_buffer_paste(CEqEdit& e, CEq* tree, ed_block_t* record) {
  if (record == nullptr || tree == nullptr) return false;
  *record = ed_block_t{};
  if (e.m_Selection.active != 0 || ed_is_empty_equation(tree) || e.m_Caret.box == nullptr) return false;
  CEq* box = e.m_Caret.box;
  const Rest rest = cut_rest(box, e.m_Caret.node);
  CEq* holder = box;  // what now holds the pasted lines
  // A multibox of one line goes in as that line's box would.
  const bool lines = tree->m_type == EQTYPE_MULTIBOX && tree->m_child->m_next != nullptr;
  if (!lines) {
    CEq* source = tree->m_type == EQTYPE_MULTIBOX ? tree->m_child : tree;
    *record = {box, box, source->m_child, edrun::last_child(source)};
    edrun::move_children_after(source, nullptr, box);
    append_rest(box, rest);
    if (box->m_back_color == 0) box->m_back_color = source->m_back_color;
    if (source != tree) edrun::cut(source, source);
    free_emptied(tree);
    if (source != tree) free_emptied(source);
  } else {
    CEq* first_line = tree->m_child;
    CEq* last_line = edrun::last_child(tree);
    *record = {box, last_line, first_line->m_child, edrun::last_child(last_line)};
    edrun::move_children_after(first_line, nullptr, box);
    append_rest(last_line, rest);
    if (box->m_back_color == 0) box->m_back_color = first_line->m_back_color;
    CEq* other_lines = first_line->m_next;
    edrun::cut(first_line, first_line);
    free_emptied(first_line);
    if (box->m_parent != nullptr && box->m_parent->m_type == EQTYPE_MULTIBOX) {
      if (other_lines != nullptr) {
        edrun::cut(other_lines, last_line);
        edrun::link_after(box->m_parent, box, other_lines, last_line);
      }
      holder = box->m_parent;
      free_emptied(tree);
    } else {
      edrun::replace(e, box, tree);
      edrun::link_after(tree, nullptr, box, box);
      if (tree->m_parent != nullptr) e.eq_reset_array(tree->m_parent);
      holder = tree;
    }
  }
  e.eq_set_all_flag(holder, kLaidOutBits, 0);
  e.eq_check_all_math_style(holder);
  e.eq_reset_array(holder);
  for (CEq* line = holder->m_type == EQTYPE_MULTIBOX ? holder->m_child : nullptr; line != nullptr; line = line->m_next)
    e.eq_reset_array(line);
  CEqnLayout(e).set_recalc_flag(box->m_child != nullptr ? box->m_child : box);
  e.m_Caret.node = record->last;
  if (record->last_box != nullptr) e.m_Caret.box = record->last_box;
  return true;
}

CEq* ed_insert_eq(CEqEdit& e, CEq* node) {
  if (e.m_Selection.active != 0) throw InternalAssertError("an equation inserted over a selection");
  const auto stamp = [&](CEq* c) {
    c->m_size = e.m_Style.size;
    c->m_char_info = e.m_Style.font;
    c->m_flags = (c->m_flags & ~EqCurrentStyle::kExplicitAttributeFlags) |
                 (e.m_Style.flags & EqCurrentStyle::kExplicitAttributeFlags);
  };
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next) {
    stamp(child);
    for (CEq* grandchild = child->m_child; grandchild != nullptr; grandchild = grandchild->m_next) stamp(grandchild);
  }
  if (e.m_Caret.box != nullptr) {
    edrun::link_after(e.m_Caret.box, e.m_Caret.node, node, node);
    // The child array gains the node one slot after the caret's.
    e.eq_reset_array(e.m_Caret.box);
  } else if (e.m_Caret.node != nullptr) {
    edrun::link_after(e.m_Caret.node->m_parent, e.m_Caret.node, node, node);
  }
  return node;
}
