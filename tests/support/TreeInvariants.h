// Checks the link invariants of an equation tree: every child list is one
// doubly linked list headed by its parent's first child and naming that
// parent; no list, accent chain or subtree loops or shares a node; every
// accent of a character run is in the list of its position and in the
// creation chain exactly once; phantom boxes and matrix rule nodes are checked
// as subtrees of their own. With arrays set, every child array must list the
// children in list order (true after a builder or a document's rebuild, not
// after the bare linking functions).
//
//   EXPECT_TRUE(eqtest::TreeLinksHold(root));
//   EXPECT_TRUE(eqtest::TreeLinksHold(root, eqtest::kCheckArrays));
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/CEq.h"

namespace eqtest {

enum TreeCheck { kLinksOnly = 0, kCheckArrays = 1 };

namespace detail {

class TreeChecker {
 public:
  explicit TreeChecker(TreeCheck mode) : m_mode(mode) {}

  // label names where the walk starts in a failure's path.
  bool Start(const CEq* node, const CEq* expected_parent, const char* label) {
    const Step step(m_path, {label});
    return Node(node, expected_parent);
  }

  std::string message() const { return m_message; }

 private:
  // One step of the path to a node; written out only for a failure (the
  // checks run after every edit of the fuzz targets).
  struct Place {
    const char* label;  // null: a member of a list
    int index = -1;
    int type = 0;
  };
  class Step {
   public:
    Step(std::vector<Place>& path, Place place) : m_path(path) { m_path.push_back(place); }
    ~Step() { m_path.pop_back(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    std::vector<Place>& m_path;
  };

  bool Fail(const char* what) {
    if (!m_message.empty()) return false;
    std::ostringstream out;
    for (size_t i = 0; i < m_path.size(); ++i) {
      const Place& p = m_path[i];
      if (i != 0) out << '/';
      if (p.label != nullptr) out << p.label;
      if (p.index >= 0) out << p.index;
      if (p.label == nullptr) out << "(type " << p.type << ')';
    }
    out << ": " << what;
    m_message = out.str();
    return false;
  }

  bool Node(const CEq* node, const CEq* expected_parent) {
    if (!m_seen.insert(node).second) return Fail("node reached twice (loop or shared node)");
    if (node->m_parent != expected_parent) return Fail("parent link does not name its parent");
    return Children(node) && Accents(node) && Owned(node);
  }

  // Walks one sibling list from its head; false on a broken back link.
  bool List(const CEq* head, const CEq* parent, int* count) {
    if (head != nullptr && head->m_prev != nullptr) return Fail("first of a list has a previous node");
    int i = 0;
    for (const CEq* n = head; n != nullptr; n = n->m_next, ++i) {
      const Step step(m_path, {nullptr, i, int(n->m_type)});
      if (n->m_next != nullptr && n->m_next->m_prev != n) return Fail("next's previous is not this node");
      if (!Node(n, parent)) return false;
    }
    if (count != nullptr) *count = i;
    return true;
  }

  bool Children(const CEq* node) {
    int count = 0;
    if (!List(node->m_child, node, &count)) return false;
    if (m_mode != kCheckArrays) return true;
    if (node->m_array.GetCount() != UInt32(count)) return Fail("child array count differs from the list");
    const CEq* c = node->m_child;
    for (UInt32 i = 0; i < node->m_array.GetCount(); ++i, c = c->m_next)
      if (*node->m_array.Element(i) != c) return Fail("child array differs from the list order");
    return true;
  }

  bool Accents(const CEq* node) {
    const CEqAccentInfo* info = node->GetAccentInfo();
    if (info->first == nullptr && std::all_of(std::begin(info->position), std::end(info->position),
                                              [](const CEq* head) { return head == nullptr; }))
      return true;
    std::set<const CEq*> listed;
    for (SInt32 pos = 0; pos < kAccentPositionCount; ++pos) {
      const CEq* head = info->position[pos];
      if (head == nullptr) continue;
      const Step step(m_path, {"accent", int(pos)});
      if (!List(head, node, nullptr)) return false;
      for (const CEq* a = head; a != nullptr; a = a->m_next) {
        if (a->m_subtype != pos) return Fail("accent in the list of another position");
        if (a->m_child != nullptr) return Fail("accent with children");
        listed.insert(a);
      }
    }
    std::set<const CEq*> chained;
    for (const CEq* a = info->first; a != nullptr; a = a->m_accent_next)
      if (!chained.insert(a).second) return Fail("accent chain loops");
    if (chained != listed) return Fail("accent chain and position lists hold different accents");
    // The last of the chain is the last of its position list.
    const CEq* last = info->first;
    while (last != nullptr && last->m_accent_next != nullptr) last = last->m_accent_next;
    if (last != nullptr && last->m_next != nullptr) return Fail("last accent of the chain is not last of its list");
    return true;
  }

  bool Owned(const CEq* node) {
    if (node->m_type == EQTYPE_VPHANTOM || node->m_type == EQTYPE_HPHANTOM) {
      if (const CEq* box = node->m_phantom_box) {
        const Step step(m_path, {"phantom"});
        if (!Node(box, box->m_parent)) return false;
      }
    }
    if (const CEqMatrixRecord* record = node->FindMatrixInfo()) {
      for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
        for (const CEq* rule : {record->HRule(i)->rule(), record->VRule(i)->rule()}) {
          if (rule == nullptr) continue;
          const Step step(m_path, {"rule", int(i)});
          if (!Node(rule, rule->m_parent)) return false;
        }
      }
    }
    return true;
  }

  TreeCheck m_mode;
  std::set<const CEq*> m_seen;
  std::vector<Place> m_path;
  std::string m_message;
};

}  // namespace detail

// The invariants over the whole tree under root (root's own parent is not
// looked at).
inline ::testing::AssertionResult TreeLinksHold(const CEq* root, TreeCheck mode = kLinksOnly) {
  if (root == nullptr) return ::testing::AssertionSuccess();
  detail::TreeChecker checker(mode);
  if (root->m_prev != nullptr || root->m_next != nullptr) {
    // A root inside a list: check its whole list under the same parent.
    const CEq* head = root;
    while (head->m_prev != nullptr) head = head->m_prev;
    for (const CEq* n = head; n != nullptr; n = n->m_next) {
      if (n->m_next != nullptr && n->m_next->m_prev != n)
        return ::testing::AssertionFailure() << "root list: next's previous is not this node";
      if (!checker.Start(n, root->m_parent, "root list"))
        return ::testing::AssertionFailure() << checker.message();
    }
    return ::testing::AssertionSuccess();
  }
  if (!checker.Start(root, root->m_parent, "root")) return ::testing::AssertionFailure() << checker.message();
  return ::testing::AssertionSuccess();
}

}  // namespace eqtest
