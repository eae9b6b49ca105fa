// Top-down red-black tree: insertion splits 4-nodes on the way down (one pass,
// no parent links); deletion pushes a red node down the search path so that
// the node finally unlinked is red or has a red child.
//
// On a large tree the walks wait on memory rather than compute: each node
// costs a load of the node and then one of the item it points to. So every
// node on a path is compared with the key once (rotations read their sides
// from the links), and both children of a node are requested while the
// caller's compare function reads its item: the next node is then usually at
// hand when the walk steps down.
#include "foundation/rbtree.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "foundation/memory.h"

namespace {

// Nodes are carved from slabs, each one block from the memory functions, so
// running out of memory throws MemoryFullError as any allocation does.
// Packed this way a node takes 32 bytes instead of a 64-byte block of its
// own, and a walk down a large tree misses the cache about half as often.
// Freed nodes wait on a free list, poisoned for the address sanitizer so that
// a stale node pointer is still caught. The slabs are kept: once every node
// is back, the free list is dropped and the slabs are handed out again from
// the first, so that the next tree lies packed in address order as the first
// one did, with no fresh memory to fault in. Trees are built and freed on any
// thread (documents load on conversion threads) and a tree may be freed on
// another thread than the one that built it, so the pool is one, behind a lock.
class NodePool {
 public:
  rb_tree_t* Take() {
    const std::lock_guard<std::mutex> hold(m_lock);
    rb_tree_t* node = m_free;
    if (node != nullptr) {
      ASAN_UNPOISON_MEMORY_REGION(node, sizeof(rb_tree_t));
      m_free = node->left;
    } else {
      if (m_unused == m_end) NextSlab();
      node = m_unused++;
      ASAN_UNPOISON_MEMORY_REGION(node, sizeof(rb_tree_t));
    }
    ++m_live;
    *node = rb_tree_t{};
    return node;
  }

  void Give(rb_tree_t* node) {
    const std::lock_guard<std::mutex> hold(m_lock);
    node->left = m_free;
    m_free = node;
    ASAN_POISON_MEMORY_REGION(node, sizeof(rb_tree_t));
    if (--m_live == 0) Restart();
  }

 private:
  static constexpr std::size_t kSlabNodes = 1024;
  // Nodes start on a multiple of their size, so none straddles two cache lines.
  static constexpr std::size_t kNodeAlign = sizeof(rb_tree_t);

  struct Slab {
    Slab* next;
    rb_tree_t nodes[kSlabNodes];
  };

  void Restart() {
    m_free = nullptr;
    m_current = nullptr;
    m_unused = m_end = nullptr;
  }

  void NextSlab() {
    Slab* slab = m_current != nullptr ? m_current->next : m_first;
    if (slab == nullptr) slab = AddSlab();
    m_current = slab;
    m_unused = slab->nodes;
    m_end = slab->nodes + kSlabNodes;
  }

  Slab* AddSlab() {
    Ptr block = new_ptr(sizeof(Slab) + kNodeAlign);
    const auto nodes = reinterpret_cast<std::uintptr_t>(block) + offsetof(Slab, nodes);
    auto* slab = reinterpret_cast<Slab*>(block + (kNodeAlign - nodes % kNodeAlign) % kNodeAlign);
    slab->next = nullptr;
    (m_last != nullptr ? m_last->next : m_first) = slab;
    m_last = slab;
    ASAN_POISON_MEMORY_REGION(slab->nodes, sizeof(slab->nodes));
    return slab;
  }

  Slab* m_first = nullptr;
  Slab* m_last = nullptr;
  Slab* m_current = nullptr;  // the slab m_unused runs through
  rb_tree_t* m_free = nullptr;
  rb_tree_t* m_unused = nullptr;
  rb_tree_t* m_end = nullptr;
  long m_live = 0;
  std::mutex m_lock;
};

// Trivially destructible: trees that outlive it at exit can still be freed.
constinit NodePool gNodePool;

enum Side { kLeft = 0, kRight = 1 };

bool IsRed(const rb_tree_t* node) { return node != nullptr && node->red; }

rb_tree_t*& Link(rb_tree_t* node, int side) { return side == kLeft ? node->left : node->right; }

// The side on which child hangs below parent (the head's root is on its left).
int SideOfChild(const rb_tree_t* parent, const rb_tree_t* child) { return parent->right == child ? kRight : kLeft; }

void FetchChildren(const rb_tree_t* node) {
  __builtin_prefetch(node->left);
  __builtin_prefetch(node->right);
}

// Only the sign of the 16-bit result counts.
int Order(rb_compare_t compare, const void* key, const rb_tree_t* node) {
  SInt16 result = compare(key, node->data);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// The side key takes below node; the head always leads left, to the root.
int SideOf(rb_tree_t* head, rb_tree_t* node, const void* key, rb_compare_t compare) {
  return node == head || Order(compare, key, node) < 0 ? kLeft : kRight;
}

// Lifts node's child on `side` into node's place; returns that child. Colours
// are left to the caller.
rb_tree_t* Lift(rb_tree_t* node, int side) {
  rb_tree_t* risen = Link(node, side);
  Link(node, side) = Link(risen, !side);
  Link(risen, !side) = node;
  return risen;
}

// Lifts grandchild over child, a child of parent; returns grandchild, which
// now hangs below parent where child was.
rb_tree_t* LiftGrandchild(rb_tree_t* parent, rb_tree_t* child, rb_tree_t* grandchild) {
  rb_tree_t* risen = Lift(child, SideOfChild(child, grandchild));
  Link(parent, SideOfChild(parent, child)) = risen;
  return risen;
}

// Rotates the child on the side opposite to `side` up over root; the risen
// node turns black and root red.
rb_tree_t* RotateSingle(rb_tree_t* root, int side) {
  rb_tree_t* risen = Lift(root, !side);
  root->red = 1;
  risen->red = 0;
  return risen;
}

rb_tree_t* RotateDouble(rb_tree_t* root, int side) {
  Link(root, !side) = RotateSingle(Link(root, !side), !side);
  return RotateSingle(root, side);
}

// Insertion state: the current node and its three ancestors.
struct InsertPath {
  rb_tree_t* x;
  rb_tree_t* p;
  rb_tree_t* g;
  rb_tree_t* gg;

  void StepDown(rb_tree_t* next) {
    gg = g;
    g = p;
    p = x;
    x = next;
  }
};

bool IsFourNode(rb_tree_t* node, int pathSide) {
  // The child on the path is read first: the walk visits it next anyway.
  return IsRed(Link(node, pathSide)) && IsRed(Link(node, !pathSide));
}

// Turns the 4-node at x into two 2-nodes, passing x's red up; rotates where
// that red would meet a red parent. The walk goes on from x, which stays on
// the path whatever rose above it. The ancestors may then be stale, but the
// next two nodes on the path cannot be 4-nodes, and by the third step the
// ancestors are current again.
void Split(rb_tree_t* head, InsertPath& at) {
  at.x->red = 1;
  if (at.x->left) at.x->left->red = 0;
  if (at.x->right) at.x->right->red = 0;
  if (at.p->red) {
    at.g->red = 1;
    if (SideOfChild(at.g, at.p) != SideOfChild(at.p, at.x)) at.p = LiftGrandchild(at.g, at.p, at.x);
    LiftGrandchild(at.gg, at.g, at.p)->red = 0;
  }
  head->left->red = 0;
}

rb_tree_t* NewRedNode(void* data) {
  rb_tree_t* node = rb_make_node();
  node->data = data;
  node->red = 1;
  return node;
}

}  // namespace

rb_tree_t* rb_make_node() { return gNodePool.Take(); }

rb_tree_t* rb_search(rb_tree_t* head, const void* key, rb_compare_t compare) {
  if (head == nullptr || key == nullptr || compare == nullptr) return nullptr;
  rb_tree_t* node = head->left;
  while (node != nullptr) {
    FetchChildren(node);
    int order = Order(compare, key, node);
    if (order == 0) return node;
    node = order < 0 ? node->left : node->right;
  }
  return nullptr;
}

rb_tree_t* rb_rotate(rb_tree_t* head, rb_tree_t* parent, const void* key, rb_compare_t compare) {
  rb_tree_t* child = Link(parent, SideOf(head, parent, key, compare));
  return LiftGrandchild(parent, child, Link(child, SideOf(head, child, key, compare)));
}

SInt32 rb_insert(rb_tree_t* head, void* data, rb_compare_t compare) {
  if (head == nullptr || data == nullptr || compare == nullptr) return 0;
  // The node is made before the walk changes anything, so running out of
  // memory leaves the tree exactly as it was.
  rb_tree_t* node = NewRedNode(data);

  InsertPath at{head, head, head, head};
  int side = kLeft;
  while (rb_tree_t* next = Link(at.x, side)) {
    at.StepDown(next);
    FetchChildren(next);
    const int order = Order(compare, data, next);
    if (order == 0) {
      gNodePool.Give(node);
      return 0;
    }
    side = order < 0 ? kLeft : kRight;
    if (IsFourNode(next, side)) Split(head, at);
  }
  Link(at.x, side) = node;
  at.StepDown(node);
  Split(head, at);
  return 1;
}

SInt32 rb_delete(rb_tree_t* head, const void* key, rb_compare_t compare, rb_dispose_t dispose) {
  if (head == nullptr || key == nullptr || compare == nullptr || head->left == nullptr) return 0;

  rb_tree_t* q = head;
  rb_tree_t* p = nullptr;
  rb_tree_t* g = nullptr;
  rb_tree_t* found = nullptr;
  int side = kLeft;
  // Walk to the in-order successor of the item (the item itself when it has
  // no right subtree), keeping q red or with a red child on the way. Below the
  // item every node orders after the key, so the walk goes left uncompared.
  while (Link(q, side) != nullptr) {
    const int last = side;
    g = p;
    p = q;
    q = Link(q, side);
    FetchChildren(q);
    if (rb_tree_t* sibling = Link(p, !last)) FetchChildren(sibling);
    if (found != nullptr) {
      side = kLeft;
    } else {
      const int order = Order(compare, key, q);
      side = order < 0 ? kLeft : kRight;
      if (order == 0) found = q;
    }

    if (IsRed(q) || IsRed(Link(q, side))) continue;
    if (IsRed(Link(q, !side))) {
      p = Link(p, last) = RotateSingle(q, side);
      continue;
    }
    rb_tree_t* sibling = Link(p, !last);
    if (sibling == nullptr) continue;
    if (!IsRed(sibling->left) && !IsRed(sibling->right)) {
      p->red = 0;
      sibling->red = 1;
      q->red = 1;
    } else {
      const int gside = SideOfChild(g, p);
      Link(g, gside) = IsRed(Link(sibling, last)) ? RotateDouble(p, last) : RotateSingle(p, last);
      rb_tree_t* top = Link(g, gside);
      q->red = top->red = 1;
      top->left->red = 0;
      top->right->red = 0;
    }
  }

  SInt32 removed = 0;
  if (found != nullptr) {
    if (dispose != nullptr) dispose(found->data);
    found->data = q->data;
    Link(p, SideOfChild(p, q)) = Link(q, q->left == nullptr ? kRight : kLeft);
    gNodePool.Give(q);
    removed = 1;
  }
  if (head->left != nullptr) head->left->red = 0;
  return removed;
}

void rb_dispose(rb_tree_t* node, rb_dispose_t dispose) {
  if (node == nullptr) return;
  rb_dispose(node->left, dispose);
  rb_dispose(node->right, dispose);
  if (dispose != nullptr && node->data != nullptr) dispose(node->data);
  gNodePool.Give(node);
}
