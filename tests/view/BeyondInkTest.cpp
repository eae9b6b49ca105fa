// The drawing passes' record of what nodes paint beyond their ink: what a
// pass asked holds through the next pass while the node stays drawn, and
// nothing else does, however the entries fall in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "view/BeyondInk.h"

namespace {

using eqview::BeyondInk;

HRect PaintOf(size_t i) { return HRect{SInt32(i), 0, SInt32(i) + 1, 1}; }

class BeyondInkRecord : public ::testing::Test {
 protected:
  static constexpr size_t kNodes = 3000;  // several growths of the table
  std::vector<CEq> nodes = std::vector<CEq>(kNodes);

  void KeepAll(BeyondInk& known) {
    known.BeginPass();
    for (size_t i = 0; i < kNodes; ++i) {
      nodes[i].m_flags |= EQFLAG_DRAWN;
      known.Keep(nodes[i], i % 3 == 0 ? std::optional<HRect>() : PaintOf(i));
    }
  }
  void ExpectKept(BeyondInk& known, size_t i, const char* when) {
    const std::optional<HRect>* found = known.Find(nodes[i]);
    ASSERT_NE(found, nullptr) << when << ", node " << i;
    EXPECT_EQ(*found, i % 3 == 0 ? std::optional<HRect>() : PaintOf(i)) << when << ", node " << i;
  }
};

// Nodes redrawn or changed in random order leave the table: every other
// node is found with what it painted, in the next pass and the one after.
TEST_F(BeyondInkRecord, WhatStaysDrawnIsFoundWhateverLeavesAroundIt) {
  BeyondInk known;
  KeepAll(known);
  known.BeginPass();
  std::vector<size_t> order(kNodes);
  for (size_t i = 0; i < kNodes; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  std::vector<bool> gone(kNodes, false);
  for (size_t k = 0; k < kNodes / 2; ++k) {
    const size_t i = order[k];
    gone[i] = true;
    if (k % 2 == 0) {
      known.Redrawn(nodes[i]);
    } else {
      nodes[i].m_flags &= ~UInt32(EQFLAG_DRAWN);  // changed since: not taken over
      EXPECT_EQ(known.Find(nodes[i]), nullptr) << "changed node " << i;
    }
  }
  for (size_t i = 0; i < kNodes; ++i) {
    if (gone[i]) continue;
    ExpectKept(known, i, "the next pass");
  }
  known.BeginPass();
  for (size_t i = 0; i < kNodes; ++i) {
    if (gone[i]) {
      nodes[i].m_flags |= EQFLAG_DRAWN;
      EXPECT_EQ(known.Find(nodes[i]), nullptr) << "node " << i << " left in the pass before";
    } else {
      ExpectKept(known, i, "the pass after");
    }
  }
}

// A node asked anew takes its old entry's place; a pass forgets what the
// pass before it did not ask for.
TEST_F(BeyondInkRecord, NodesAskedAgainTakeTheirOldPlaces) {
  BeyondInk known;
  KeepAll(known);
  const long made = BeyondInk::entries_made();
  known.BeginPass();
  for (size_t i = 0; i < kNodes; i += 2) known.Keep(nodes[i], PaintOf(i + 1));
  EXPECT_EQ(BeyondInk::entries_made(), made);
  known.BeginPass();
  for (size_t i = 0; i < kNodes; ++i) {
    const std::optional<HRect>* found = known.Find(nodes[i]);
    if (i % 2 != 0) {
      EXPECT_EQ(found, nullptr) << "node " << i << " was not asked in the pass before";
      continue;
    }
    ASSERT_NE(found, nullptr) << "node " << i;
    EXPECT_EQ(*found, std::optional<HRect>(PaintOf(i + 1))) << "node " << i;
  }
}

}  // namespace
