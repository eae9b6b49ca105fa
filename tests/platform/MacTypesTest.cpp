#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/base/MacTypes.h"
#include "platform/memory/MacMemory.h"

namespace {

TEST(MacTypes, FourCharCodes) {
  EXPECT_EQ(FourCC("TEXT"), 0x54455854u);
  EXPECT_EQ(FourCC("KVFF"), 0x4B564646u);
}

TEST(MacTypes, RectangleArithmetic) {
  Rect a, b, s;
  SetRect(&a, 0, 0, 10, 10);
  SetRect(&b, 5, 5, 20, 20);
  EXPECT_TRUE(SectRect(&a, &b, &s));
  EXPECT_EQ(s, (Rect{5, 5, 10, 10}));
  SetRect(&b, 10, 0, 20, 10);  // touching edges share no pixel
  EXPECT_FALSE(SectRect(&a, &b, &s));
  EXPECT_TRUE(EmptyRect(&s));
  UnionRect(&a, &b, &s);
  EXPECT_EQ(s, (Rect{0, 0, 10, 20}));
  EXPECT_TRUE(PtInRect(Point{0, 0}, &a));
  EXPECT_FALSE(PtInRect(Point{10, 0}, &a));
  OffsetRect(&a, 3, -2);
  EXPECT_EQ(a, (Rect{-2, 3, 8, 13}));
  InsetRect(&a, 6, 6);
  EXPECT_TRUE(EmptyRect(&a));
}

TEST(MacMemory, HandlesAndPointers) {
  Handle h = NewHandleClear(16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MemError(), noErr);
  EXPECT_EQ(GetHandleSize(h), 16);
  HLock(h);
  EXPECT_TRUE(HIsLocked(h));
  HUnlock(h);
  ASSERT_EQ(PtrAndHand("xy", h, 2), noErr);
  EXPECT_EQ(GetHandleSize(h), 18);
  EXPECT_EQ((*h)[16], 'x');
  DisposeHandle(h);

  Ptr p = NewPtr(12);
  EXPECT_EQ(GetPtrSize(p), 12);
  DisposePtr(p);

  EXPECT_EQ(NewHandle(kMaxBlockSize + 1), nullptr);
  EXPECT_EQ(MemError(), memFullErr);
}

// Blocks grown a byte at a time keep their bytes and report exactly the size
// asked for, however much room they hold underneath; a locked block still
// cannot grow past its room, and a failed resize leaves the block as it was.
TEST(MacMemory, ResizingKeepsTheBytesAndTheExactSize) {
  Handle h = NewHandle(0);
  ASSERT_NE(h, nullptr);
  for (int i = 0; i < 5000; ++i) {
    const char c = char('a' + i % 26);
    ASSERT_EQ(PtrAndHand(&c, h, 1), noErr);
    ASSERT_EQ(GetHandleSize(h), i + 1);
  }
  bool same = true;
  for (int i = 0; i < 5000; ++i) same = same && (*h)[i] == char('a' + i % 26);
  EXPECT_TRUE(same);

  SetHandleSize(h, 10);
  EXPECT_EQ(GetHandleSize(h), 10);
  SetHandleSize(h, 20);
  EXPECT_EQ(GetHandleSize(h), 20);
  EXPECT_EQ(std::string(*h, 10), "abcdefghij");

  MemTestFailAllocation(1);
  SetHandleSize(h, 21);
  MemTestFailAllocation(0);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetHandleSize(h), 20);

  HLock(h);
  SetHandleSize(h, Size(1) << 20);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetHandleSize(h), 20);
  EXPECT_EQ(std::string(*h, 10), "abcdefghij");
  HUnlock(h);
  DisposeHandle(h);
}

// A new block shares its record's allocation (outside the address
// sanitizer): shrinking keeps it there, growing moves it out, and either way
// its bytes stay and disposing frees all of it.
TEST(MacMemory, NewBlocksResizeKeepingTheirBytes) {
  const long live = MemLiveBlockCount();
  Handle h = NewHandleClear(64);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(std::string(*h, 64), std::string(64, '\0'));
  for (int i = 0; i < 64; ++i) (*h)[i] = char('a' + i % 26);
  for (const Size size : {Size(8), Size(40), Size(5000), Size(3)}) {
    SCOPED_TRACE(size);
    SetHandleSize(h, size);
    ASSERT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), size);
    EXPECT_EQ(std::string(*h, 3), "abc");
  }
  Handle copy = h;
  ASSERT_EQ(HandToHand(&copy), noErr);
  EXPECT_EQ(std::string(*copy, 3), "abc");
  DisposeHandle(copy);
  DisposeHandle(h);
  EXPECT_EQ(MemLiveBlockCount(), live);
}

// Small blocks are made of the records a thread kept from those it disposed
// of: a block made cleared reads as zeros whatever the record held, and a
// block disposed of on another thread (which keeps it until it ends) is no
// longer counted.
TEST(MacMemory, SmallBlocksMadeAgainStartNew) {
  const long live = MemLiveBlockCount();
  for (int round = 0; round < 3; ++round) {
    Handle used = NewHandle(40);
    ASSERT_NE(used, nullptr);
    std::memset(*used, 0x5A, 40);
    DisposeHandle(used);
    Handle h = NewHandleClear(40);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 40);
    EXPECT_EQ(std::string(*h, 40), std::string(40, '\0'));
    SetHandleSize(h, 400);
    ASSERT_EQ(MemError(), noErr);
    EXPECT_EQ(std::string(*h, 40), std::string(40, '\0'));
    DisposeHandle(h);
  }
  Handle elsewhere = NewHandleClear(8);
  std::thread([elsewhere] { DisposeHandle(elsewhere); }).join();
  EXPECT_EQ(MemLiveBlockCount(), live);
}

}  // namespace
