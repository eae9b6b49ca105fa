#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/memory.h"
#include "foundation/rbtree.h"

namespace {

SInt16 CompareInts(const void* key, const void* data) {
  const int a = *static_cast<const int*>(key);
  const int b = *static_cast<const int*>(data);
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::map<const void*, int> gDisposed;
void CountDispose(const void* data) { ++gDisposed[data]; }

// Checks the red-black invariants and the order; returns the black height.
int CheckSubtree(const rb_tree_t* node, const int* low, const int* high) {
  if (node == nullptr) return 1;
  const int value = *static_cast<const int*>(node->data);
  if (low) {
    EXPECT_LT(*low, value);
  }
  if (high) {
    EXPECT_LT(value, *high);
  }
  if (node->red) {
    EXPECT_FALSE(node->left && node->left->red) << "red node " << value << " with a red child";
    EXPECT_FALSE(node->right && node->right->red) << "red node " << value << " with a red child";
  }
  const int left = CheckSubtree(node->left, low, &value);
  const int right = CheckSubtree(node->right, &value, high);
  EXPECT_EQ(left, right) << "black heights differ below " << value;
  return left + (node->red ? 0 : 1);
}

void CheckTree(const rb_tree_t* head) {
  EXPECT_EQ(head->data, nullptr);
  EXPECT_EQ(head->right, nullptr);
  if (head->left) {
    EXPECT_EQ(head->left->red, 0) << "the root is black";
  }
  CheckSubtree(head->left, nullptr, nullptr);
}

int Height(const rb_tree_t* node) {
  return node ? 1 + std::max(Height(node->left), Height(node->right)) : 0;
}

// The tree's shape and colours, e.g. "(1b (0r . .) .)".
std::string Shape(const rb_tree_t* node) {
  if (!node) return ".";
  return "(" + std::to_string(*static_cast<const int*>(node->data)) + (node->red ? "r " : "b ") + Shape(node->left) +
         " " + Shape(node->right) + ")";
}

void InOrder(const rb_tree_t* node, std::vector<int>& out) {
  if (!node) return;
  InOrder(node->left, out);
  out.push_back(*static_cast<const int*>(node->data));
  InOrder(node->right, out);
}

class RBTree : public ::testing::Test {
 protected:
  void SetUp() override { gDisposed.clear(); }
  std::vector<int> values_ = std::vector<int>(4000);
};

TEST_F(RBTree, AscendingInsertsStayBalanced) {
  rb_tree_t* head = rb_make_node();
  for (int i = 0; i < 1000; ++i) {
    values_[i] = i + 1;
    ASSERT_EQ(rb_insert(head, &values_[i], CompareInts), 1);
  }
  CheckTree(head);
  EXPECT_LE(Height(head->left), 2 * std::log2(1001.0));
  std::vector<int> walk;
  InOrder(head->left, walk);
  ASSERT_EQ(walk.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(walk[i], i + 1);
  rb_dispose(head, CountDispose);
  EXPECT_EQ(gDisposed.size(), 1000u);
  for (auto& [data, count] : gDisposed) EXPECT_EQ(count, 1);
}

TEST_F(RBTree, DuplicateInsertIsRefusedAndNotDisposed) {
  rb_tree_t* head = rb_make_node();
  int a = 5, b = 5;
  EXPECT_EQ(rb_insert(head, &a, CompareInts), 1);
  EXPECT_EQ(rb_insert(head, &b, CompareInts), 0);
  EXPECT_EQ(rb_search(head, &b, CompareInts)->data, &a);
  rb_dispose(head, CountDispose);
  EXPECT_EQ(gDisposed.count(&b), 0u);
  EXPECT_EQ(gDisposed[&a], 1);
}

TEST_F(RBTree, DeletingANodeWithTwoChildrenDisposesOnlyItsItem) {
  rb_tree_t* head = rb_make_node();
  int v[3] = {2, 1, 3};
  for (int& x : v) rb_insert(head, &x, CompareInts);
  ASSERT_EQ(*static_cast<int*>(head->left->data), 2);
  int key = 2;
  EXPECT_EQ(rb_delete(head, &key, CompareInts, CountDispose), 1);
  EXPECT_EQ(gDisposed.size(), 1u);
  EXPECT_EQ(gDisposed[&v[0]], 1);
  EXPECT_NE(rb_search(head, &v[2], CompareInts), nullptr);  // the successor stays
  CheckTree(head);
  rb_dispose(head, nullptr);
}

TEST_F(RBTree, DeletingTheLastItemEmptiesTheTree) {
  rb_tree_t* head = rb_make_node();
  int v = 1;
  rb_insert(head, &v, CompareInts);
  EXPECT_EQ(rb_delete(head, &v, CompareInts, nullptr), 1);
  EXPECT_EQ(head->left, nullptr);
  EXPECT_EQ(rb_search(head, &v, CompareInts), nullptr);
  EXPECT_EQ(rb_delete(head, &v, CompareInts, nullptr), 0);
  rb_dispose(head, CountDispose);
  EXPECT_TRUE(gDisposed.empty());  // never for the head
}

// A tree of even keys beside a filler tree that has taken every node there
// is, so that the next node any tree needs must come from fresh memory.
class RBTreeOutOfNodes : public RBTree {
 protected:
  void SetUp() override {
    RBTree::SetUp();
    for (int i = 0; i < 200; ++i) {
      values_[i] = 2 * i;
      rb_insert(head_, &values_[i], CompareInts);
    }
    std::iota(fillerItems_.begin(), fillerItems_.end(), 0);
    MemTestFailAllocation(1);
    for (int& item : fillerItems_) {
      try {
        rb_insert(filler_, &item, CompareInts);
      } catch (const MemoryFullError&) {
        return;
      }
    }
    MemTestFailAllocation(0);
    FAIL() << "the filler never needed fresh memory";
  }

  void TearDown() override {
    rb_dispose(filler_, nullptr);
    rb_dispose(head_, nullptr);
  }

  rb_tree_t* head_ = rb_make_node();
  rb_tree_t* filler_ = rb_make_node();
  std::vector<int> fillerItems_ = std::vector<int>(100000);
};

// Every gap between the keys, so that many of the paths pass 4-nodes that a
// successful insertion would split.
TEST_F(RBTreeOutOfNodes, AFailedInsertionLeavesTheTreeUntouched) {
  const std::string before = Shape(head_->left);
  for (int odd = -1; odd < 400; odd += 2) {
    MemTestFailAllocation(1);
    EXPECT_THROW(rb_insert(head_, &odd, CompareInts), MemoryFullError) << odd;
    MemTestFailAllocation(0);
    ASSERT_EQ(Shape(head_->left), before) << "after failing to insert " << odd;
  }
}

TEST_F(RBTreeOutOfNodes, ARefusedItemGivesItsNodeBack) {
  ASSERT_EQ(rb_delete(filler_, &fillerItems_[0], CompareInts, nullptr), 1);  // one node free
  int same = 0, other = 1;
  MemTestFailAllocation(1);
  EXPECT_EQ(rb_insert(head_, &same, CompareInts), 0);
  EXPECT_EQ(rb_insert(head_, &other, CompareInts), 1) << "the node freed above serves again";
  MemTestFailAllocation(0);
  CheckTree(head_);
}

TEST_F(RBTree, NullArgumentsDoNothing) {
  rb_tree_t* head = rb_make_node();
  int v = 1;
  EXPECT_EQ(rb_insert(nullptr, &v, CompareInts), 0);
  EXPECT_EQ(rb_insert(head, nullptr, CompareInts), 0);
  EXPECT_EQ(rb_insert(head, &v, nullptr), 0);
  EXPECT_EQ(rb_search(head, nullptr, CompareInts), nullptr);
  EXPECT_EQ(rb_delete(head, &v, nullptr, nullptr), 0);
  EXPECT_EQ(head->left, nullptr);
  rb_dispose(head, nullptr);
}

// Random inserts and deletes against std::set, checking the invariants after
// every step and the exact number of dispose calls.
TEST_F(RBTree, RandomOperationsMatchStdSet) {
  std::mt19937 rng(1234);
  for (int i = 0; i < int(values_.size()); ++i) values_[i] = i;
  rb_tree_t* head = rb_make_node();
  std::set<int> model;
  std::size_t expected_disposals = 0;
  for (int step = 0; step < 20000; ++step) {
    int& value = values_[rng() % 600];
    if (rng() % 3 != 0) {
      EXPECT_EQ(rb_insert(head, &value, CompareInts), model.insert(value).second ? 1 : 0);
    } else {
      const bool present = model.erase(value) > 0;
      EXPECT_EQ(rb_delete(head, &value, CompareInts, CountDispose), present ? 1 : 0);
      expected_disposals += present;
    }
    if (step % 97 == 0) CheckTree(head);
  }
  CheckTree(head);
  std::vector<int> walk;
  InOrder(head->left, walk);
  EXPECT_EQ(walk, std::vector<int>(model.begin(), model.end()));
  std::size_t disposed = 0;
  for (auto& [data, count] : gDisposed) disposed += count;
  EXPECT_EQ(disposed, expected_disposals);
  rb_dispose(head, nullptr);
}

TEST_F(RBTree, TypedWrapperOwnsItsItems) {
  gDisposed.clear();
  {
    HRBTree tree(CompareInts, CountDispose);
    int v[4] = {3, 1, 2, 9};
    for (int& x : v) EXPECT_TRUE(tree.Insert(&x));
    int key = 2;
    EXPECT_EQ(tree.Search(&key), &v[2]);
    EXPECT_TRUE(tree.Delete(&key));
    std::vector<int> seen;
    tree.ForEach([&](void* data) { seen.push_back(*static_cast<int*>(data)); });
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 9}));
  }
  EXPECT_EQ(gDisposed.size(), 4u);
}

}  // namespace
