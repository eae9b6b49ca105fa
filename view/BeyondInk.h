// What nodes with children paint beyond their ink (background fills,
// empty-box outlines, control marks), relative to each node, as the drawing
// passes worked it out. What a pass finds holds to the pass's end, since the
// layout stands still meanwhile, and after it for as long as the node keeps
// its drawn mark: a change inside a node takes the mark off it and off its
// ancestors, so a node that keeps it paints what it painted when it was last
// drawn. A key typed into a large equation then asks anew only of the nodes
// around the change, not of every node of the rows that stay.
#pragma once

#include <optional>
#include <unordered_map>
#include <utility>

#include "model/CEq.h"

namespace eqview {

class BeyondInk {
 public:
  // A pass begins. What the pass before it did not ask for is forgotten:
  // its node may be gone (and another made where it stood). What it did ask
  // for waits to be asked again, so that a pass costs what it asks, not all
  // that is known.
  // The two tables trade places, keeping their buckets.
  void BeginPass() {
    std::swap(m_previous, m_current);
    m_current.clear();
  }
  // What node paints beyond its ink, when known and still true; null
  // otherwise.
  const std::optional<HRect>* Find(const CEq& node) {
    if (const auto found = m_current.find(&node); found != m_current.end()) return &found->second;
    const auto known = m_previous.find(&node);
    if (known == m_previous.end() || (node.m_flags & EQFLAG_DRAWN) == 0) return nullptr;  // changed since
    return &m_current.insert(m_previous.extract(known)).position->second;
  }
  // A node asked anew after a change (each ancestor of a key's change, at
  // every key) takes over its old entry: no allocation.
  void Keep(const CEq& node, const std::optional<HRect>& painted) {
    ++t_nodes_asked;
    if (auto stale = m_previous.extract(&node); !stale.empty()) {
      stale.mapped() = painted;
      m_current.insert(std::move(stale));
      return;
    }
    m_current[&node] = painted;
    ++t_entries_made;
  }
  // The entries made so far (on this thread), none taken over.
  static long entries_made() { return t_entries_made; }
  // The nodes asked anew so far (on this thread), their entries taken over
  // or not.
  static long nodes_asked() { return t_nodes_asked; }
  // The node is drawn anew and marked drawn: what was known of it before
  // this pass may be out of date.
  void Redrawn(const CEq& node) { m_previous.erase(&node); }

 private:
  using Known = std::unordered_map<const CEq*, std::optional<HRect>>;
  Known m_current;   // asked in this pass
  Known m_previous;  // asked in the pass before, not yet in this one
  static inline thread_local long t_entries_made = 0;
  static inline thread_local long t_nodes_asked = 0;
};

}  // namespace eqview
