// A port's record of where its pixels changed: every changed pixel is in it,
// whichever call drew it and wherever the origin stood.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DrawTestUtil.h"

using dztest::World;

namespace {

struct Region {
  Region() : rgn(NewRgn()) {}
  ~Region() { DisposeRgn(rgn); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  RgnHandle get() const { return rgn; }
  RgnHandle rgn;
};

std::vector<UInt32> Pixels(GWorldPtr w) {
  Rect b;
  GetPortBounds(w, &b);
  std::vector<UInt32> out;
  for (SInt16 v = b.top; v < b.bottom; ++v)
    for (SInt16 h = b.left; h < b.right; ++h) out.push_back(QDGetPixel(w, h, v));
  return out;
}

// The changed pixels outside the port's record, as "h,v" texts.
std::vector<std::string> ChangesMissed(GWorldPtr w, const std::vector<UInt32>& before) {
  Region changes;
  QDGetPortChanges(w, changes.get());
  Rect b;
  GetPortBounds(w, &b);
  std::vector<std::string> missed;
  const std::vector<UInt32> after = Pixels(w);
  size_t i = 0;
  for (SInt16 v = b.top; v < b.bottom; ++v)
    for (SInt16 h = b.left; h < b.right; ++h, ++i)
      if (after[i] != before[i] && !PtInRgn(Point{v, h}, changes.get()))
        missed.push_back(std::to_string(h) + "," + std::to_string(v));
  return missed;
}

struct Case {
  const char* name;
  std::function<void(GWorldPtr)> draw;
};

TEST(PortChanges, HoldEveryPixelEachCallChanges) {
  const Case cases[] = {
      {"rectangle", [](GWorldPtr) { Rect r{5, 5, 20, 30}; PaintRect(&r); }},
      {"smooth oval", [](GWorldPtr) { Rect r{4, 6, 33, 41}; PaintOval(&r); }},
      {"slanted line", [](GWorldPtr) { MoveTo(2, 3); LineTo(50, 37); }},
      {"xor line", [](GWorldPtr) { PenMode(patXor); MoveTo(10, 2); LineTo(10, 30); }},
      {"invert", [](GWorldPtr) { Rect r{0, 0, 10, 10}; InvertRect(&r); }},
      {"erase", [](GWorldPtr) { Rect r{8, 8, 12, 12}; EraseRect(&r); }},
      {"text", [](GWorldPtr) { TextSize(18); MoveTo(4, 30); DrawText("Wxg", 0, 3); }},
      {"copy within", [](GWorldPtr w) {
         Rect from{0, 0, 20, 20}, to{20, 30, 40, 50};
         CopyBits(GetPortBitMapForCopyBits(w), GetPortBitMapForCopyBits(w), &from, &to, srcCopy, nullptr);
       }},
  };
  for (const Case& c : cases) {
    World w(60, 50, true);
    Rect ink{0, 0, 20, 20};
    PaintRect(&ink);  // something to copy, invert and erase
    const std::vector<UInt32> before = Pixels(w.get());
    ASSERT_NE(QDResetPortChanges(w.get()), 0u);
    c.draw(w.get());
    EXPECT_NE(Pixels(w.get()), before) << c.name << " drew nothing";
    EXPECT_EQ(ChangesMissed(w.get(), before), std::vector<std::string>{}) << c.name;
  }
}

// The record stays with the pixels: drawn under one origin, it is read back
// under another in that origin's coordinates.
TEST(PortChanges, FollowTheOrigin) {
  World w(40, 40);
  QDResetPortChanges(w.get());
  SetOrigin(10, 5);
  Rect r{5, 10, 15, 20};  // pixels (0, 0) to (10, 10)
  PaintRect(&r);
  SetOrigin(0, 0);
  Region changes;
  QDGetPortChanges(w.get(), changes.get());
  Rect box;
  GetRegionBounds(changes.get(), &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 10);
}

// Each reset has its number: a reader learns that someone else reset the
// record after its own reset; a port never reset gives 0 and no changes.
TEST(PortChanges, TellAnotherReset) {
  World w(20, 20);
  Region changes;
  EXPECT_EQ(QDGetPortChanges(w.get(), changes.get()), 0u);
  EXPECT_TRUE(EmptyRgn(changes.get()));
  const UInt32 mine = QDResetPortChanges(w.get());
  const UInt32 theirs = QDResetPortChanges(w.get());
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(QDGetPortChanges(w.get(), changes.get()), theirs);
}

}  // namespace
