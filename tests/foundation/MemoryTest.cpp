#include <gtest/gtest.h>

#include <cstring>

#include "foundation/memory.h"

namespace {

Handle AllOnes() { return reinterpret_cast<Handle>(~std::uintptr_t(0)); }

TEST(MemoryFunctions, ReleasingNoBlockIsNoError) {
  const long live = MemLiveBlockCount();
  dispose_handle(nullptr);
  dispose_handle(AllOnes());
  dispose_ptr(nullptr);
  dispose_ptr(reinterpret_cast<void*>(~std::uintptr_t(0)));
  EXPECT_EQ(MemLiveBlockCount(), live);
}

TEST(MemoryFunctions, HandlesKeepTheirBytesAcrossResizes) {
  Handle h = new_handle_clear(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(get_handle_size(h), 0);
  set_handle_size(h, 4);
  std::memcpy(*h, "abcd", 4);
  set_handle_size(h, 100);
  EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
  Handle copy = nullptr;
  copy_handle(h, &copy);
  ASSERT_NE(copy, h);
  EXPECT_EQ(get_handle_size(copy), 100);
  EXPECT_EQ(std::memcmp(*copy, "abcd", 4), 0);
  dispose_handle(copy);
  dispose_handle(h);
  EXPECT_EQ(set_handle_size(nullptr, 100), 0);
}

TEST(MemoryFunctions, ExhaustedMemoryThrows1001) {
  for (int which = 0; which < 5; ++which) {
    const long live = MemLiveBlockCount();
    MemTestFailAllocation(1);
    try {
      switch (which) {
        case 0: new_ptr(8); break;
        case 1: new_ptr_clear(8); break;
        case 2: new_handle(8); break;
        case 3: new_handle_clear(8); break;
        case 4: {
          MemTestFailAllocation(0);
          Handle h = new_handle(8);
          MemTestFailAllocation(1);
          try {
            set_handle_size(h, 16);
          } catch (...) {
            EXPECT_EQ(get_handle_size(h), 8);  // left as it was
            dispose_handle(h);
            throw;
          }
          break;
        }
      }
      ADD_FAILURE() << "no exception from case " << which;
    } catch (const LException& e) {
      EXPECT_EQ(e.GetErrorCode(), kMemoryFullError);
    }
    MemTestFailAllocation(0);
    EXPECT_EQ(MemLiveBlockCount(), live) << which;
  }
}

TEST(MemoryFunctions, AbsurdSizesFailCleanly) {
  EXPECT_THROW(new_handle(-1), MemoryFullError);
  EXPECT_THROW(new_ptr(0xFFFFFFFF), MemoryFullError);
  EXPECT_EQ(NewHandle(-5), nullptr);
  EXPECT_EQ(MemError(), memSCErr);
}

}  // namespace
