/*
 * Checks BlockEscapedBytes, which takes a block's backslashes as a 64-bit mask, against a plain
 * walk over the bits that serves as the reference. Bit i of a mask stands for byte i of the block.
 * Written-out texts cover chosen run lengths and block ends, and seeded random masks cover many
 * more; both compare the returned mask and the flag saying that the next block's first byte is
 * escaped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/base/ByteBlocks.h"

namespace {

// The escapes of a block as a reader walking it byte by byte finds them:
// a backslash not itself escaped takes the byte after it.
std::uint64_t EscapedByWalking(std::uint64_t backslashes, bool& escapes_next) {
  std::uint64_t escaped = 0;
  escapes_next = false;
  for (int i = 0; i < kByteBlock; ++i) {
    if (!((backslashes >> i) & 1)) continue;
    // The byte this backslash escapes lies in the next block, so it goes into the flag; its bit
    // would fall outside the mask.
    if (i == kByteBlock - 1) {
      escapes_next = true;
      break;
    }
    escaped |= std::uint64_t(1) << (i + 1);
    // The escaped byte is stepped over, so a backslash there escapes nothing: backslashes at bits
    // 1 and 2 give only bit 2.
    ++i;
  }
  return escaped;
}

std::uint64_t Backslashes(const std::string& block) {
  std::uint64_t bits = 0;
  for (size_t i = 0; i < block.size(); ++i)
    if (block[i] == '\\') bits |= std::uint64_t(1) << i;
  return bits;
}

TEST(ByteBlocks, EscapedBytesOfRunsOfBackslashes) {
  struct Case {
    const char* name;
    std::string block;
  };
  const Case cases[] = {
      {"none", "abc{}"},
      {"one backslash", "\\"},
      {"a command", "\\B{\\C(ab)}"},
      {"an escaped backslash", "x\\\\y"},
      {"a run of three", "\\\\\\{"},
      {"runs of every length", "\\a\\\\b\\\\\\c\\\\\\\\d\\\\\\\\\\e"},
      {"a run at an odd start", "a\\\\\\b"},
      {"a last backslash", std::string(63, 'a') + "\\"},
      {"a last escaped backslash", std::string(62, 'a') + "\\\\"},
      {"a run reaching the end", std::string(61, 'a') + "\\\\\\"},
      {"all backslashes", std::string(64, '\\')},
  };
  for (const Case& c : cases) {
    // next starts out true, so a function that leaves the flag alone when nothing crosses the
    // block's end fails here.
    bool want_next = false, next = true;
    const std::uint64_t backslashes = Backslashes(c.block);
    EXPECT_EQ(BlockEscapedBytes(backslashes, next), EscapedByWalking(backslashes, want_next)) << c.name;
    EXPECT_EQ(next, want_next) << c.name;
  }
}

TEST(ByteBlocks, EscapedBytesOfAnyMask) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 200000; ++round) {
    std::uint64_t backslashes = random();
    // Dense and sparse masks as well as even ones.
    if (round % 3 == 1) backslashes |= random();
    // A bit is set here with a chance of 1 in 8, against 3 in 4 for the dense masks.
    if (round % 3 == 2) backslashes &= random() & random();
    bool want_next = false, next = false;
    ASSERT_EQ(BlockEscapedBytes(backslashes, next), EscapedByWalking(backslashes, want_next)) << std::hex << backslashes;
    ASSERT_EQ(next, want_next) << std::hex << backslashes;
  }
}

}  // namespace
