// What nodes with children paint beyond their ink (background fills,
// empty-box outlines, control marks), relative to each node, as the drawing
// passes worked it out. What a pass finds holds to the pass's end, since the
// layout stands still meanwhile, and after it for as long as the node keeps
// its drawn mark: a change inside a node takes the mark off it and off its
// ancestors, so a node that keeps it paints what it painted when it was last
// drawn. A key typed into a large equation then asks anew only of the nodes
// around the change, not of every node of the rows that stay.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/CEq.h"

namespace eqview {

class BeyondInk {
 public:
  // A pass begins. What the pass before it did not ask for is forgotten:
  // its node may be gone (and another made where it stood). What it did ask
  // for waits to be asked again, so that a pass costs what it asks, not all
  // that is known. The two tables trade places, keeping their slots.
  void BeginPass() {
    std::swap(m_previous, m_current);
    m_current.clear();
  }
  // What node paints beyond its ink, when known and still true; null
  // otherwise.
  const std::optional<HRect>* Find(const CEq& node) {
    if (const Entry* found = m_current.find(&node)) return &found->painted;
    const Entry* known = m_previous.find(&node);
    if (known == nullptr || (node.m_flags & EQFLAG_DRAWN) == 0) return nullptr;  // changed since
    const std::optional<HRect> painted = known->painted;
    m_previous.erase(&node);
    return &m_current.set(&node, painted).painted;
  }
  // A node asked anew after a change (each ancestor of a key's change, at
  // every key) takes its old entry's place.
  void Keep(const CEq& node, const std::optional<HRect>& painted) {
    if (!m_previous.erase(&node)) ++t_entries_made;
    m_current.set(&node, painted);
  }
  // The entries made so far (on this thread), none in an old entry's place.
  static long entries_made() { return t_entries_made; }
  // The node is drawn anew and marked drawn: what was known of it before
  // this pass may be out of date.
  void Redrawn(const CEq& node) { m_previous.erase(&node); }

 private:
  struct Entry {
    const CEq* node = nullptr;  // null: a free slot
    std::optional<HRect> painted;
  };

  // Entries by node, in open addressing: a key asks the table several times
  // for each of the thousands of levels around it.
  class Table {
   public:
    const Entry* find(const CEq* node) const {
      if (m_count == 0) return nullptr;
      for (size_t i = home(node);; i = next(i)) {
        const Entry& e = m_slots[i];
        if (e.node == node) return &e;
        if (e.node == nullptr) return nullptr;
      }
    }
    Entry& set(const CEq* node, const std::optional<HRect>& painted) {
      if (2 * (m_count + 1) > m_slots.size()) grow();
      size_t i = home(node);
      while (m_slots[i].node != nullptr && m_slots[i].node != node) i = next(i);
      Entry& e = m_slots[i];
      if (e.node == nullptr) ++m_count;
      e = Entry{node, painted};
      return e;
    }
    // Whether node had an entry. The entries after it in its run move back
    // into the gap, so that every entry stays reachable from its home.
    bool erase(const CEq* node) {
      if (m_count == 0) return false;
      size_t gap = home(node);
      while (m_slots[gap].node != node) {
        if (m_slots[gap].node == nullptr) return false;
        gap = next(gap);
      }
      for (size_t i = next(gap); m_slots[i].node != nullptr; i = next(i)) {
        const size_t h = home(m_slots[i].node);
        // It may fill the gap unless its home lies after the gap, up to it.
        const bool movable = gap <= i ? (h <= gap || h > i) : (h <= gap && h > i);
        if (!movable) continue;
        m_slots[gap] = m_slots[i];
        gap = i;
      }
      m_slots[gap] = Entry{};
      --m_count;
      return true;
    }
    void clear() {
      if (m_count == 0) return;
      for (Entry& e : m_slots) e = Entry{};
      m_count = 0;
    }

   private:
    size_t home(const CEq* node) const {
      const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(node));
      return size_t((bits * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
    }
    size_t next(size_t i) const { return (i + 1) & (m_slots.size() - 1); }
    void grow() {
      std::vector<Entry> old(m_slots.empty() ? 64 : 2 * m_slots.size());
      old.swap(m_slots);
      m_count = 0;
      for (const Entry& e : old)
        if (e.node != nullptr) set(e.node, e.painted);
    }

    std::vector<Entry> m_slots;  // a power of two, at most half full
    size_t m_count = 0;
  };

  Table m_current;   // asked in this pass
  Table m_previous;  // asked in the pass before, not yet in this one
  static inline thread_local long t_entries_made = 0;
};

}  // namespace eqview
