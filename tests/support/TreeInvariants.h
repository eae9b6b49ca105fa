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

#include <set>
#include <sstream>
#include <string>

#include "model/CEq.h"

namespace eqtest {

enum TreeCheck { kLinksOnly = 0, kCheckArrays = 1 };

namespace detail {

class TreeChecker {
 public:
  explicit TreeChecker(TreeCheck mode) : m_mode(mode) {}

  bool Node(const CEq* node, const CEq* expected_parent, const std::string& path) {
    if (!m_seen.insert(node).second) return Fail(path, "node reached twice (loop or shared node)");
    if (node->m_parent != expected_parent) return Fail(path, "parent link does not name its parent");
    return Children(node, path) && Accents(node, path) && Owned(node, path);
  }

  std::string message() const { return m_message; }

 private:
  bool Fail(const std::string& path, const char* what) {
    if (m_message.empty()) m_message = path + ": " + what;
    return false;
  }

  // Walks one sibling list from its head; false on a broken back link.
  bool List(const CEq* head, const CEq* parent, const std::string& path, int* count) {
    if (head != nullptr && head->m_prev != nullptr) return Fail(path, "first of a list has a previous node");
    int i = 0;
    for (const CEq* n = head; n != nullptr; n = n->m_next, ++i) {
      std::ostringstream at;
      at << path << "/" << i << "(type " << n->m_type << ")";
      if (n->m_next != nullptr && n->m_next->m_prev != n) return Fail(at.str(), "next's previous is not this node");
      if (!Node(n, parent, at.str())) return false;
    }
    if (count != nullptr) *count = i;
    return true;
  }

  bool Children(const CEq* node, const std::string& path) {
    int count = 0;
    if (!List(node->m_child, node, path, &count)) return false;
    if (m_mode != kCheckArrays) return true;
    if (node->m_array.GetCount() != UInt32(count)) return Fail(path, "child array count differs from the list");
    const CEq* c = node->m_child;
    for (UInt32 i = 0; i < node->m_array.GetCount(); ++i, c = c->m_next)
      if (*node->m_array.Element(i) != c) return Fail(path, "child array differs from the list order");
    return true;
  }

  bool Accents(const CEq* node, const std::string& path) {
    const CEqAccentInfo* info = node->GetAccentInfo();
    std::set<const CEq*> listed;
    for (SInt32 pos = 0; pos < kAccentPositionCount; ++pos) {
      const CEq* head = info->position[pos];
      if (head == nullptr) continue;
      const std::string at = path + "/accent" + std::to_string(pos);
      if (!List(head, node, at, nullptr)) return false;
      for (const CEq* a = head; a != nullptr; a = a->m_next) {
        if (a->m_subtype != pos) return Fail(at, "accent in the list of another position");
        if (a->m_child != nullptr) return Fail(at, "accent with children");
        listed.insert(a);
      }
    }
    std::set<const CEq*> chained;
    for (const CEq* a = info->first; a != nullptr; a = a->m_accent_next)
      if (!chained.insert(a).second) return Fail(path, "accent chain loops");
    if (chained != listed) return Fail(path, "accent chain and position lists hold different accents");
    // The last of the chain is the last of its position list.
    const CEq* last = info->first;
    while (last != nullptr && last->m_accent_next != nullptr) last = last->m_accent_next;
    if (last != nullptr && last->m_next != nullptr) return Fail(path, "last accent of the chain is not last of its list");
    return true;
  }

  bool Owned(const CEq* node, const std::string& path) {
    if (node->m_type == EQTYPE_VPHANTOM || node->m_type == EQTYPE_HPHANTOM) {
      if (const CEq* box = node->m_phantom_box) {
        if (!Node(box, box->m_parent, path + "/phantom")) return false;
      }
    }
    if (const CEqMatrixRecord* record = node->FindMatrixInfo()) {
      for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
        for (const CEq* rule : {record->HRule(i)->rule(), record->VRule(i)->rule()})
          if (rule != nullptr && !Node(rule, rule->m_parent, path + "/rule" + std::to_string(i))) return false;
      }
    }
    return true;
  }

  TreeCheck m_mode;
  std::set<const CEq*> m_seen;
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
      if (!checker.Node(n, root->m_parent, "root list"))
        return ::testing::AssertionFailure() << checker.message();
    }
    return ::testing::AssertionSuccess();
  }
  if (!checker.Node(root, root->m_parent, "root")) return ::testing::AssertionFailure() << checker.message();
  return ::testing::AssertionSuccess();
}

}  // namespace eqtest
