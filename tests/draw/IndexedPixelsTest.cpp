// The standard 8-bit colour table and indexed pixel maps made from worlds.
#include <gtest/gtest.h>

#include "DrawTestUtil.h"
#include "platform/draw/IndexedPixels.h"
#include "platform/memory/MacMemory.h"

namespace {

UInt32 Rgb(const ColorSpec& c) { return UInt32(c.rgb.red >> 8) << 16 | UInt32(c.rgb.green >> 8) << 8 | (c.rgb.blue >> 8); }

struct TableDeleter {
  void operator()(CTabHandle t) const { DisposeCTable(t); }
};
using Table = std::unique_ptr<ColorTable*, TableDeleter>;

TEST(IndexedPixelsTest, TheStandardTableRunsFromWhiteThroughTheCubeAndRampsToBlack) {
  Table table(GetCTable(kStandard8BitTable));
  ASSERT_NE(table, nullptr);
  const ColorTable& t = **table;
  EXPECT_EQ(t.ctSize, 255);
  const struct {
    int index;
    UInt32 rgb;
  } kEntries[] = {
      {0, 0xFFFFFF},   {1, 0xFFFFCC},   {5, 0xFFFF00},   {6, 0xFFCCFF},   {35, 0xFF0000}, {36, 0xCCFFFF},
      {214, 0x000033}, {215, 0xEE0000}, {224, 0x110000}, {225, 0x00EE00}, {235, 0x0000EE}, {245, 0xEEEEEE},
      {254, 0x111111}, {255, 0x000000},
  };
  for (const auto& e : kEntries) {
    EXPECT_EQ(Rgb(t.ctTable[e.index]), e.rgb) << "entry " << e.index;
    EXPECT_EQ(t.ctTable[e.index].value, e.index);
  }
  EXPECT_EQ(GetCTable(4), nullptr);
}

TEST(IndexedPixelsTest, EachPixelBecomesTheNearestEntry) {
  Table table(GetCTable(kStandard8BitTable));
  const ColorTable& t = **table;
  const struct {
    UInt8 r, g, b;
    int index;
  } kCases[] = {
      {255, 255, 255, 0}, {0, 0, 0, 255},     {250, 250, 250, 0},  {0x12, 0x12, 0x12, 254},
      {128, 128, 128, 249} /* gray 888888 */,
      {0xEE, 0, 0, 215},  {0xFF, 0x01, 0, 35},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(NearestColorIndex(t, c.r, c.g, c.b), c.index) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(IndexedPixelsTest, AMapOfAWorldHoldsItsPixelsAsIndicesWithItsOwnTable) {
  dztest::World world(5, 3);
  const Rect inner{1, 1, 2, 4};
  const RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  PaintRect(&inner);
  Table table(GetCTable(kStandard8BitTable));
  PixMapHandle map = NewIndexedPixMap(world.get(), table.get());
  ASSERT_NE(map, nullptr);
  const PixMap& m = **map;
  EXPECT_EQ(m.pixelSize, 8);
  EXPECT_EQ(m.rowBytes, 8);  // whole words
  EXPECT_EQ(m.bounds.right - m.bounds.left, 5);
  ASSERT_NE(m.pmTable, nullptr);
  EXPECT_NE(m.pmTable, table.get());
  EXPECT_EQ((**m.pmTable).ctSize, 255);
  std::string art;
  for (int v = 0; v < 3; ++v) {
    for (int h = 0; h < 5; ++h) art += std::to_string(UInt8(m.baseAddr[v * m.rowBytes + h])) + " ";
    art += "\n";
  }
  EXPECT_EQ(art, "0 0 0 0 0 \n0 35 35 35 0 \n0 0 0 0 0 \n");
  DisposePixMap(map);
  EXPECT_EQ(NewIndexedPixMap(nullptr, table.get()), nullptr);
  EXPECT_EQ(NewIndexedPixMap(world.get(), nullptr), nullptr);
}

TEST(IndexedPixelsTest, NoMemoryGivesNoMapAndLeaksNothing) {
  dztest::World world(4, 4);
  Table table(GetCTable(kStandard8BitTable));
  const long live = MemLiveBlockCount();
  for (long nth = 1; nth <= 3; ++nth) {
    MemTestFailAllocation(nth);
    EXPECT_EQ(NewIndexedPixMap(world.get(), table.get()), nullptr) << nth;
    MemTestFailAllocation(0);
    EXPECT_EQ(MemLiveBlockCount(), live) << nth;
  }
}

}  // namespace
