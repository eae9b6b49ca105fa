#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "foundation/HArray.h"

namespace {

using IntArray = HArray<UInt32>;

std::vector<UInt32> Contents(const IntArray& a) {
  std::vector<UInt32> out;
  for (SInt32 i = 0; i < SInt32(a.GetCount()); ++i) {
    UInt32 v;
    EXPECT_TRUE(a.Get(i, &v));
    out.push_back(v);
  }
  return out;
}

void Fill(IntArray& a, std::initializer_list<UInt32> values) {
  for (UInt32 v : values) ASSERT_TRUE(a.Append(&v, 1));
}

// Counts Compare calls, to show when Sort does no work.
class CountingArray : public IntArray {
 public:
  mutable int compares = 0;
  SInt8 Compare(const UInt32* a, const UInt32* b) const override {
    ++compares;
    return IntArray::Compare(a, b);
  }
};

TEST(HArray, NewArrayRefusesEverythingThatNeedsABlock) {
  IntArray a;
  UInt32 v = 0;
  EXPECT_FALSE(a.Get(0, &v));
  EXPECT_FALSE(a.Lock());
  EXPECT_FALSE(a.UnLock());
  EXPECT_FALSE(a.Delete(0, 1));
  EXPECT_FALSE(a.Sort());
  EXPECT_FALSE(a.RotateLeft());
  EXPECT_FALSE(a.SetSize(20));
  EXPECT_EQ(a.GetCapacity(), 0u);
  EXPECT_EQ(a.GetHandle(), nullptr);
}

TEST(HArray, CapacityGrowsInWholeSteps) {
  IntArray a;
  std::vector<UInt32> capacities;
  for (UInt32 i = 1; i <= 16; ++i) {
    ASSERT_TRUE(a.Append(&i, 1));
    capacities.push_back(a.GetCapacity());
  }
  EXPECT_EQ(capacities[0], 10u);   // 1st element: the growth gives 5, Create rounds to 10
  EXPECT_EQ(capacities[9], 10u);   // 10th still fits
  EXPECT_EQ(capacities[10], 15u);  // 11th
  EXPECT_EQ(capacities[15], 20u);  // 16th
}

TEST(HArray, CreateRoundsAboveTheRequestAndZeroFills) {
  struct Case {
    UInt32 n, capacity;
  };
  for (Case c : {Case{500, 505}, Case{9, 10}, Case{10, 15}, Case{0, 5}}) {
    IntArray a;
    a.SetGrowStep(100);  // Create destroys first, which resets the step to 5
    ASSERT_TRUE(a.Create(c.n));
    EXPECT_EQ(a.GetCapacity(), c.capacity) << c.n;
    EXPECT_EQ(a.GetCount(), 0u);
    for (UInt32 i = 0; i < c.capacity; ++i) EXPECT_EQ(*a.Element(i), 0u);
  }
}

TEST(HArray, TheFirstBlockHoldsWhatWasAddedAndZeroesTheRest) {
  struct Case {
    UInt32 n, capacity;  // with a grow step of 4, which making the block resets to 5
  };
  for (Case c : {Case{1, 5}, Case{4, 10}, Case{12, 20}}) {
    std::vector<UInt32> values(c.n);
    for (UInt32 i = 0; i < c.n; ++i) values[i] = 100 + i;
    for (const bool insert : {false, true}) {
      IntArray a;
      a.SetGrowStep(4);
      ASSERT_TRUE(insert ? a.Insert(0, values.data(), c.n) : a.Append(values.data(), c.n));
      EXPECT_EQ(a.GetCapacity(), c.capacity) << c.n;
      EXPECT_EQ(a.GetCount(), c.n);
      EXPECT_EQ(a.GetGrowStep(), 5u);
      EXPECT_FALSE(a.IsSorted());
      for (UInt32 i = 0; i < c.capacity; ++i) EXPECT_EQ(*a.Element(i), i < c.n ? 100 + i : 0u) << c.n << " " << i;
    }
  }
}

// A first block made in one step is the one Append makes: the same
// elements, count, capacity and grow step (an empty array's grow step is
// the default whatever was set before).
TEST(HArray, AppendFirstMakesTheBlockAppendMakes) {
  std::vector<UInt32> values(10);
  for (UInt32 i = 0; i < values.size(); ++i) values[i] = 100 + i;
  for (UInt32 count = 1; count <= values.size(); ++count) {
    SCOPED_TRACE(count);
    IntArray appended, first;
    appended.SetGrowStep(4);
    first.SetGrowStep(4);
    ASSERT_TRUE(appended.Append(values.data(), count));
    ASSERT_TRUE(first.AppendFirst(values.data(), count));
    EXPECT_EQ(first.GetCount(), appended.GetCount());
    EXPECT_EQ(first.GetCapacity(), appended.GetCapacity());
    EXPECT_EQ(first.GetGrowStep(), appended.GetGrowStep());
    for (UInt32 i = 0; i < first.GetCapacity(); ++i) EXPECT_EQ(*first.Element(i), *appended.Element(i)) << i;
    EXPECT_FALSE(first.AppendFirst(values.data(), count));  // it has a block now
    EXPECT_EQ(Contents(first), Contents(appended));
  }
  IntArray empty;
  EXPECT_FALSE(empty.AppendFirst(values.data(), 0));
  EXPECT_EQ(empty.GetHandle(), nullptr);
}

TEST(HArray, EmptyAppendAndInsert) {
  IntArray a;
  UInt32 v = 7;
  EXPECT_FALSE(a.Append(&v, 0));
  EXPECT_EQ(a.GetCapacity(), 0u);
  EXPECT_TRUE(a.Insert(0, &v, 0));  // makes the block, moves nothing
  EXPECT_EQ(a.GetCapacity(), 10u);
  EXPECT_EQ(a.GetCount(), 0u);
}

TEST(HArray, InsertAppendAfterAndDeleteRules) {
  struct Case {
    const char* what;
    std::function<bool(IntArray&)> op;
    bool result;
    std::vector<UInt32> after;
  };
  const UInt32 nine = 9;
  const UInt32 pair[2] = {8, 9};
  std::vector<Case> cases = {
      {"append after the last", [&](IntArray& a) { return a.Append(2, &nine, 1); }, true, {1, 2, 3, 9}},
      {"append after the first", [&](IntArray& a) { return a.Append(0, pair, 2); }, true, {1, 8, 9, 2, 3}},
      {"append after count", [&](IntArray& a) { return a.Append(3, &nine, 1); }, false, {1, 2, 3}},
      {"insert at the front", [&](IntArray& a) { return a.Insert(0, pair, 2); }, true, {8, 9, 1, 2, 3}},
      {"insert at the end", [&](IntArray& a) { return a.Insert(3, &nine, 1); }, true, {1, 2, 3, 9}},
      {"insert past the end", [&](IntArray& a) { return a.Insert(4, &nine, 1); }, false, {1, 2, 3}},
      {"delete in the middle", [&](IntArray& a) { return a.Delete(1, 1); }, true, {1, 3}},
      {"delete beyond the end is cut", [&](IntArray& a) { return a.Delete(1, 50); }, true, {1}},
      {"delete at count", [&](IntArray& a) { return a.Delete(3, 1); }, false, {1, 2, 3}},
      {"set within capacity", [&](IntArray& a) { return a.Set(1, pair, 2); }, true, {1, 8, 9}},
      {"set past capacity", [&](IntArray& a) { return a.Set(9, pair, 2); }, false, {1, 2, 3}},
      {"swap", [&](IntArray& a) { return a.Swap(0u, 2u); }, true, {3, 2, 1}},
      {"swap at count", [&](IntArray& a) { return a.Swap(0u, 3u); }, false, {1, 2, 3}},
      {"rotate left", [&](IntArray& a) { return a.RotateLeft(); }, true, {2, 3, 1}},
  };
  for (auto& c : cases) {
    IntArray a;
    Fill(a, {1, 2, 3});
    EXPECT_EQ(c.op(a), c.result) << c.what;
    EXPECT_EQ(Contents(a), c.after) << c.what;
  }
}

TEST(HArray, GetBounds) {
  IntArray a;
  Fill(a, {4, 5, 6});
  UInt32 v = 0;
  EXPECT_FALSE(a.Get(3, &v));
  EXPECT_FALSE(a.Get(-1, &v));
  EXPECT_FALSE(a.Get(0, nullptr));
  EXPECT_TRUE(a.Get(2, &v));
  EXPECT_EQ(v, 6u);
}

TEST(HArray, SetSizeRules) {
  IntArray a;
  Fill(a, {1, 2, 3});
  EXPECT_FALSE(a.SetSize(3));   // the count
  EXPECT_FALSE(a.SetSize(10));  // the capacity
  EXPECT_TRUE(a.SetSize(4));    // shrink to count + 1
  EXPECT_EQ(a.GetCapacity(), 4u);
  EXPECT_EQ(Contents(a), (std::vector<UInt32>{1, 2, 3}));
}

TEST(HArray, SortIsStableAndRemembersItIsSorted) {
  CountingArray a;
  Fill(a, {3, 1, 2});
  EXPECT_TRUE(a.Sort());
  EXPECT_EQ(Contents(a), (std::vector<UInt32>{1, 2, 3}));
  a.compares = 0;
  EXPECT_TRUE(a.Sort());
  EXPECT_EQ(a.compares, 0);
  a.Delete(0, 1);  // deleting keeps the order
  EXPECT_TRUE(a.IsSorted());
  UInt32 zero = 0;
  a.Append(&zero, 1);
  EXPECT_FALSE(a.IsSorted());
  EXPECT_TRUE(a.Sort());
  EXPECT_GT(a.compares, 0);
  EXPECT_TRUE(a.Swap(1, 1));  // a slot with itself keeps the order
  EXPECT_TRUE(a.IsSorted());
  EXPECT_TRUE(a.Swap(0, 1));
  EXPECT_FALSE(a.IsSorted());
}

TEST(HArray, LocksNest) {
  IntArray a;
  Fill(a, {1});
  a.Lock();
  a.Lock();
  a.UnLock();
  EXPECT_TRUE(HIsLocked(a.GetHandle()));
  a.UnLock();
  EXPECT_FALSE(HIsLocked(a.GetHandle()));
  EXPECT_FALSE(a.UnLock());
}

TEST(HArray, ByteWiseCompareFollowsTheStoredBytes) {
  // On a little-endian host 256 and 512 both begin with a zero byte.
  IntArray a;
  Fill(a, {256, 65});
  UInt32 index = 9;
  UInt32 key = 512;
  EXPECT_TRUE(a.Search(&key, &index));
  EXPECT_EQ(index, 0u);
  key = 321;  // differs from 65 in its second byte
  EXPECT_FALSE(a.Search(&key, &index));
  EXPECT_EQ(index, 0u);
}

TEST(HArray, SearchFindsTheLowerOfTwoEqualElements) {
  IntArray a;
  Fill(a, {7, 9, 9});
  UInt32 key = 9, index = 0;
  EXPECT_TRUE(a.Search(&key, &index));
  EXPECT_EQ(index, 1u);
}

TEST(HArray, PascalNamesSortByLengthByteFirst) {
  using Name = std::array<unsigned char, 64>;
  HArray<Name> names;
  Name longer{4, 'a', 'b', 'c', 'd'};
  Name shorter{3, 'z', 'z', 'z'};
  names.Append(&longer, 1);
  names.Append(&shorter, 1);
  names.Sort();
  Name first;
  names.Get(0, &first);
  EXPECT_EQ(first[0], 3);
}

TEST(HArray, GrowingWhileLockedFailsInsteadOfMovingTheElements) {
  IntArray a;
  Fill(a, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  a.Lock();
  UInt32* first = a.Element(0);
  UInt32 more[64] = {};
  EXPECT_THROW(a.Append(more, 64), MemoryFullError);
  EXPECT_EQ(a.Element(0), first);
  EXPECT_EQ(*first, 1u);
  a.UnLock();
  EXPECT_TRUE(a.Append(more, 64));
}

TEST(HArray, ExhaustedMemoryThrowsAndLeavesTheArray) {
  IntArray a;
  Fill(a, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  MemTestFailAllocation(1);
  UInt32 v = 11;
  EXPECT_THROW(a.Append(&v, 1), MemoryFullError);
  MemTestFailAllocation(0);
  EXPECT_EQ(a.GetCapacity(), 10u);
  EXPECT_EQ(Contents(a).size(), 10u);

  MemTestFailAllocation(1);
  EXPECT_THROW(a.Create(3), MemoryFullError);
  MemTestFailAllocation(0);
  EXPECT_EQ(a.GetCapacity(), 0u);
  EXPECT_EQ(a.GetCount(), 0u);
}

}  // namespace
