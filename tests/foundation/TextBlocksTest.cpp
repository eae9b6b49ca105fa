// Text grown in a block one append or insertion at a time.
#include <gtest/gtest.h>

#include <string>

#include "foundation/TextBlocks.h"
#include "foundation/memory.h"

namespace {

// Builds the string from the block's size, not up to a zero byte, so a terminator stored in the
// block shows in comparisons.
std::string Text(Handle block) { return std::string(*block, size_t(GetHandleSize(block))); }

TEST(TextBlocks, AppendsAndInsertionsGrowTheBlockByWhatTheyAdd) {
  Handle block = new_handle(0);
  // hstrcat and hcharcat return the block's new size, so an empty append still gives 2.
  EXPECT_EQ(hstrcat(block, "$$"), 2);
  EXPECT_EQ(hstrcat(block, ""), 2);
  EXPECT_EQ(hcharcat(block, 'x'), 3);
  // hstrins returns only the bytes it added: 5 here, taking the block from 3 to 8. After "<" it
  // holds 9, so position 9 is its very end and still valid.
  EXPECT_EQ(hstrins(block, 2, "\\sqrt"), 5);
  EXPECT_EQ(hstrins(block, 0, "<"), 1);
  EXPECT_EQ(hstrins(block, 9, ">"), 1);
  EXPECT_EQ(Text(block), "<$$\\sqrtx>");
  // Nothing for a position outside the block, or a null block or text.
  EXPECT_EQ(hstrins(block, 11, "y"), 0);
  EXPECT_EQ(hstrins(block, -1, "y"), 0);
  EXPECT_EQ(hstrins(block, 0, nullptr), 0);
  EXPECT_EQ(hstrcat(nullptr, "y"), 0);
  EXPECT_EQ(hcharcat(nullptr, 'y'), 0);
  EXPECT_EQ(Text(block), "<$$\\sqrtx>");
  dispose_handle(block);

  Handle copy = hstrcpy("ab");
  // The terminating zero is part of the block, hence three bytes.
  EXPECT_EQ(Text(copy), std::string("ab\0", 3));
  dispose_handle(copy);
  EXPECT_EQ(hstrcpy(nullptr), nullptr);

  // The first byte is the length, so 'e' lies past the text and must not be copied.
  const unsigned char pascal[] = {2, 'c', 'd', 'e'}, empty[] = {0};
  for (auto [from, text] : {std::pair{pascal, std::string("cd\0", 3)}, std::pair{empty, std::string(1, '\0')}}) {
    Handle p = hpstrcpy(from);
    EXPECT_EQ(Text(p), text);
    dispose_handle(p);
  }
  EXPECT_EQ(hpstrcpy(nullptr), nullptr);
}

TEST(TextBlocks, AnAppendWithoutMemoryThrowsAndLeavesTheText) {
  Handle block = hstrcpy("ab");
  MemTestFailAllocation(1);
  EXPECT_THROW(hstrcat(block, std::string(100000, 'x').c_str()), MemoryFullError);
  MemTestFailAllocation(0);
  EXPECT_EQ(Text(block), std::string("ab\0", 3));
  dispose_handle(block);
}

}  // namespace
