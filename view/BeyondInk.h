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
#include <unordered_map>

#include "model/CEq.h"

namespace eqview {

class BeyondInk {
 public:
  // A pass begins. What the pass before it did not ask for is forgotten:
  // its node may be gone (and another made where it stood).
  void BeginPass() {
    std::erase_if(m_known, [this](const auto& entry) { return entry.second.pass != m_pass; });
    ++m_pass;
  }
  // What node paints beyond its ink, when known and still true; null
  // otherwise.
  const std::optional<HRect>* Find(const CEq& node) {
    const auto found = m_known.find(&node);
    if (found == m_known.end()) return nullptr;
    Known& known = found->second;
    if (known.pass != m_pass) {
      if ((node.m_flags & EQFLAG_DRAWN) == 0) return nullptr;  // changed since
      known.pass = m_pass;
    }
    return &known.painted;
  }
  void Keep(const CEq& node, const std::optional<HRect>& painted) { m_known[&node] = Known{painted, m_pass}; }
  // The node is drawn anew and marked drawn: what was known of it before
  // this pass may be out of date.
  void Redrawn(const CEq& node) {
    if (const auto found = m_known.find(&node); found != m_known.end() && found->second.pass != m_pass)
      m_known.erase(found);
  }

 private:
  struct Known {
    std::optional<HRect> painted;
    std::uint32_t pass = 0;
  };
  std::unordered_map<const CEq*, Known> m_known;
  std::uint32_t m_pass = 0;
};

}  // namespace eqview
