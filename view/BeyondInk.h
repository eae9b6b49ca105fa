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
  // for waits to be asked again. Entries forgotten stay in the table, each
  // with the pass that last asked it, until they outnumber those in use:
  // then they are dropped, so that a pass costs what it asks, not all that
  // is known.
  void BeginPass() {
    ++m_pass;
    if (m_known.size() > 2 * m_asked + kRoom)
      std::erase_if(m_known, [this](const auto& entry) { return entry.second.pass + 1 < m_pass; });
    m_asked = 0;
  }
  // What node paints beyond its ink, when known and still true; null
  // otherwise.
  const std::optional<HRect>* Find(const CEq& node) {
    const auto found = m_known.find(&node);
    if (found == m_known.end()) return nullptr;
    Entry& entry = found->second;
    if (entry.pass != m_pass) {
      // From the pass before, and the node unchanged since.
      if (entry.pass + 1 != m_pass || (node.m_flags & EQFLAG_DRAWN) == 0) return nullptr;
      entry.pass = m_pass;
      ++m_asked;
    }
    return &entry.painted;
  }
  // A node asked anew after a change (each ancestor of a key's change, at
  // every key) takes over its old entry: no allocation.
  void Keep(const CEq& node, const std::optional<HRect>& painted) {
    ++t_nodes_asked;
    const auto [entry, made] = m_known.try_emplace(&node);
    if (made) ++t_entries_made;
    if (entry->second.pass != m_pass) ++m_asked;
    entry->second = Entry{painted, m_pass};
  }
  // The entries made so far (on this thread), none taken over.
  static long entries_made() { return t_entries_made; }
  // The nodes asked anew so far (on this thread), their entries taken over
  // or not.
  static long nodes_asked() { return t_nodes_asked; }
  // The node is drawn anew and marked drawn: what was known of it before
  // this pass may be out of date.
  void Redrawn(const CEq& node) {
    if (const auto found = m_known.find(&node); found != m_known.end() && found->second.pass != m_pass)
      found->second.pass = 0;
  }

 private:
  struct Entry {
    std::optional<HRect> painted;
    UInt32 pass = 0;  // the last pass that asked it; 0: out of date
  };
  // Forgotten entries kept beside those in use before they are dropped.
  static constexpr size_t kRoom = 64;
  std::unordered_map<const CEq*, Entry> m_known;
  UInt32 m_pass = 1;      // the pass running; never 0
  size_t m_asked = 0;     // the entries this pass asked
  static inline thread_local long t_entries_made = 0;
  static inline thread_local long t_nodes_asked = 0;
};

}  // namespace eqview
