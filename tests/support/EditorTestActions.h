// Actions for the tests of the editor's history and command layer that
// change a real tree the way the editor's own actions do: nodes are
// unlinked and kept, linked back on undo, the child arrays follow and the
// change is marked and laid out. Header-only: included by targets that link
// the editor and the layout.
//
//   edtest::TypeChar::Run(edit, 'x');       // a typing command
//   edtest::RemoveBefore::Run(edit);         // Backspace, as a typing command
//   edit.m_ActionMgr.Undo();
#pragma once

#include <vector>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqCommandLayer.h"
#include "model/EqTree.h"
#include "tests/support/LayoutEdits.h"

namespace edtest {

// ---- Linking as the editor does ----

// Hangs n in box after `after` (first when null) and lays the tree out.
inline void LinkAfter(CEqEdit& edit, CEq* box, CEq* after, CEq* n) {
  eqtest::InsertNode(edit, box, after, n);
  edit.eq_calc(edit.m_root);
}

// Takes n out of its box (the caller keeps it) and lays the tree out.
inline void Unlink(CEqEdit& edit, CEq* n) {
  eqtest::UnlinkNode(edit, n);
  edit.eq_calc(edit.m_root);
}

// Whether n hangs in the tree of root.
inline bool InTree(const CEq* n, const CEq* root) {
  while (n != nullptr && n != root) n = n->m_parent;
  return n == root && n != nullptr;
}

// ---- A failing undo or redo, for the tests that need one ----

struct Failures {
  int undo = 0;  // this many UnDo calls fail, changing nothing
  int redo = 0;
};
inline Failures& Fail() {
  static Failures failures;
  return failures;
}
inline bool Failing(int& count) {
  if (count == 0) return false;
  --count;
  return true;
}

// ---- Typing: characters inserted at the caret, a run per action ----

class TypeChar : public CAction {
 public:
  explicit TypeChar(CEqEdit* edit) : CAction(edit, ACTION_CHAR, 1) {}
  ~TypeChar() override {
    if (m_State == kUndone)
      for (CEq* n : m_nodes) eq_dispose_all(n);
  }

  UInt8 Do() override { return 0; }  // the command layer calls Do(c)
  UInt8 Do(unsigned char c) {
    CEqEdit& e = *m_Edit;
    if (e.m_Selection.active != 0 || e.m_Caret.box == nullptr) return 0;
    CEq* n = eq_create_node_char(EQCHAR_ONEBYTE, c);
    if (n == nullptr) return 0;
    if (m_nodes.empty()) {
      m_box = e.m_Caret.box;
      m_after = e.m_Caret.node;
    }
    e.set_default(e.m_Style.size, n);
    LinkAfter(e, e.m_Caret.box, e.m_Caret.node, n);
    m_nodes.push_back(n);
    e.m_Caret.node = n;
    return 1;
  }
  UInt8 UnDo() override {
    if (Failing(Fail().undo)) return 0;
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) Unlink(*m_Edit, *it);
    PlaceCaret(m_after);
    return 1;
  }
  UInt8 ReDo() override {
    if (Failing(Fail().redo)) return 0;
    CEq* after = m_after;
    for (CEq* n : m_nodes) {
      LinkAfter(*m_Edit, m_box, after, n);
      after = n;
    }
    PlaceCaret(after);
    return 1;
  }

  // As a kept command: one action per character, never extended.
  static UInt8 RunKept(CEqEdit& edit, unsigned char c) {
    return edcmd::kept<TypeChar>(edit, [c](TypeChar& a) { return a.Do(c); });
  }
  static UInt8 Run(CEqEdit& edit, unsigned char c) {
    return edcmd::typing<TypeChar>(
        edit, ACTION_CHAR, [](TypeChar&) { return true; }, [c](TypeChar& a) { return a.Do(c); },
        [](const TypeChar&) { return true; });
  }

  std::vector<CEq*> m_nodes;

 private:
  void PlaceCaret(CEq* node) {
    m_Edit->m_Selection.active = 0;
    m_Edit->m_Caret.box = m_box;
    m_Edit->m_Caret.node = node;
  }

  CEq* m_box = nullptr;
  CEq* m_after = nullptr;
};

// ---- Backspace: the node before the caret taken out; a run of single
// removals per action ----

class RemoveBefore : public CAction {
 public:
  explicit RemoveBefore(CEqEdit* edit) : CAction(edit, ACTION_BACK_DELETE, 1) {}
  ~RemoveBefore() override {
    if (m_State != kUndone)
      for (const Removed& r : m_removed) eq_dispose_all(r.node);
  }

  UInt8 Do() override {
    CEqEdit& e = *m_Edit;
    if (e.m_Selection.active != 0 || e.m_Caret.node == nullptr) return 0;
    CEq* n = e.m_Caret.node;
    m_removed.push_back({e.m_Caret.box, n->m_prev, n});
    e.m_Caret.node = n->m_prev;
    Unlink(e, n);
    return 1;
  }
  UInt8 UnDo() override {
    if (Failing(Fail().undo)) return 0;
    for (auto it = m_removed.rbegin(); it != m_removed.rend(); ++it) LinkAfter(*m_Edit, it->box, it->after, it->node);
    m_Edit->m_Selection.active = 0;
    m_Edit->m_Caret.box = m_removed.front().box;
    m_Edit->m_Caret.node = m_removed.front().node;
    return 1;
  }
  UInt8 ReDo() override {
    if (Failing(Fail().redo)) return 0;
    for (const Removed& r : m_removed) Unlink(*m_Edit, r.node);
    m_Edit->m_Selection.active = 0;
    m_Edit->m_Caret.box = m_removed.back().box;
    m_Edit->m_Caret.node = m_removed.back().after;
    return 1;
  }

  static UInt8 Run(CEqEdit& edit) {
    return edcmd::typing<RemoveBefore>(
        edit, ACTION_BACK_DELETE, [&edit](RemoveBefore&) { return edit.m_Selection.active == 0 && edit.m_Caret.node != nullptr; },
        [](RemoveBefore& a) { return a.Do(); }, [](const RemoveBefore&) { return true; });
  }

 private:
  struct Removed {
    CEq* box;
    CEq* after;  // its previous sibling when it was taken out
    CEq* node;
  };
  std::vector<Removed> m_removed;
};

// ---- A kept command that replaces the node before the caret by a new
// character: one action, never extended ----

class ReplaceBefore : public CAction {
 public:
  explicit ReplaceBefore(CEqEdit* edit) : CAction(edit, ACTION_TEMPLATE, 1) {}
  ~ReplaceBefore() override { eq_dispose_all(m_State == kUndone ? m_new : m_old); }

  UInt8 Do() override { return 0; }
  UInt8 Do(unsigned char c) {
    CEqEdit& e = *m_Edit;
    if (e.m_Selection.active != 0 || e.m_Caret.node == nullptr) return 0;
    m_new = eq_create_node_char(EQCHAR_ONEBYTE, c);
    if (m_new == nullptr) return 0;
    e.set_default(e.m_Style.size, m_new);
    m_box = e.m_Caret.box;
    m_old = e.m_Caret.node;
    m_after = m_old->m_prev;
    Swap(m_old, m_new);
    return 1;
  }
  UInt8 UnDo() override {
    if (Failing(Fail().undo)) return 0;
    Swap(m_new, m_old);
    return 1;
  }
  UInt8 ReDo() override {
    if (Failing(Fail().redo)) return 0;
    Swap(m_old, m_new);
    return 1;
  }

  static UInt8 Run(CEqEdit& edit, unsigned char c) {
    return edcmd::kept<ReplaceBefore>(edit, [c](ReplaceBefore& a) { return a.Do(c); });
  }

 private:
  void Swap(CEq* out, CEq* in) {
    Unlink(*m_Edit, out);
    LinkAfter(*m_Edit, m_box, m_after, in);
    m_Edit->m_Selection.active = 0;
    m_Edit->m_Caret.box = m_box;
    m_Edit->m_Caret.node = in;
  }

  CEq* m_box = nullptr;
  CEq* m_after = nullptr;
  CEq* m_old = nullptr;
  CEq* m_new = nullptr;
};

// ---- One-shot commands: the caret one node left, and a copy that counts ----

// Whether an action obeys Fail(): the kinds above do, the editor's own don't.
inline bool FailsOnRequest(const CAction* action) {
  return dynamic_cast<const TypeChar*>(action) != nullptr || dynamic_cast<const RemoveBefore*>(action) != nullptr ||
         dynamic_cast<const ReplaceBefore*>(action) != nullptr;
}

class MoveLeft : public CAction {
 public:
  explicit MoveLeft(CEqEdit* edit) : CAction(edit, ACTION_LEFT, 0) {}
  UInt8 Do() override {
    CEqEdit& e = *m_Edit;
    if (e.m_Selection.active != 0 || e.m_Caret.node == nullptr) return 0;
    e.m_Caret.node = e.m_Caret.node->m_prev;
    return 1;
  }
  UInt8 UnDo() override { return 0; }
  UInt8 ReDo() override { return 0; }

  static UInt8 Run(CEqEdit& edit) {
    return edcmd::one_shot<MoveLeft>(edit, [](MoveLeft& a) { return a.Do(); });
  }
};

// The caret into the next box of the tree in document order (or the root's
// first line again); fails when there is no other box.
class NextBox : public CAction {
 public:
  explicit NextBox(CEqEdit* edit) : CAction(edit, ACTION_TAB, 0) {}
  UInt8 Do() override {
    CEqEdit& e = *m_Edit;
    std::vector<CEq*> boxes;
    Collect(e.m_root, boxes);
    if (boxes.size() < 2 || e.m_Selection.active != 0) return 0;
    size_t at = 0;
    while (at < boxes.size() && boxes[at] != e.m_Caret.box) ++at;
    e.m_Caret.box = boxes[(at + 1) % boxes.size()];
    e.m_Caret.node = nullptr;
    return 1;
  }
  UInt8 UnDo() override { return 0; }
  UInt8 ReDo() override { return 0; }

  static UInt8 Run(CEqEdit& edit) {
    return edcmd::one_shot<NextBox>(edit, [](NextBox& a) { return a.Do(); });
  }

 private:
  static void Collect(CEq* n, std::vector<CEq*>& out) {
    if (n->m_type == EQTYPE_BOX) out.push_back(n);
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next) Collect(c, out);
  }
};

class CountCopies : public CAction {
 public:
  explicit CountCopies(CEqEdit* edit) : CAction(edit, ACTION_COPY, 0) {}
  UInt8 Do() override { return ++Count() > 0 ? 1 : 0; }
  UInt8 UnDo() override { return 0; }
  UInt8 ReDo() override { return 0; }

  static int& Count() {
    static int count = 0;
    return count;
  }
  static UInt8 Run(CEqEdit& edit) {
    return edcmd::copy<CountCopies>(edit, [](CountCopies& a) { return a.Do(); });
  }
};

}  // namespace edtest
