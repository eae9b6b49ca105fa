// Text drawn through the font service: colour, anti-aliasing, pen movement,
// scaling and the transfer modes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DrawTestUtil.h"
#include "platform/fonts/Fonts.h"

using dztest::World;

namespace textdrawing {

// Bounds of the pixels that are not white, and whether any is neither black,
// white nor the fore colour's pure value (anti-aliased edges).
struct Ink {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  long count = 0;
  bool blended = false;
};

Ink InkOf(GWorldPtr w, UInt32 fore) {
  Ink ink;
  Rect b;
  GetPortBounds(w, &b);
  for (SInt16 v = b.top; v < b.bottom; ++v)
    for (SInt16 h = b.left; h < b.right; ++h) {
      UInt32 p = QDGetPixel(w, h, v);
      if (p == 0xFFFFFF) continue;
      ++ink.count;
      ink.left = std::min<int>(ink.left, h), ink.right = std::max<int>(ink.right, h + 1);
      ink.top = std::min<int>(ink.top, v), ink.bottom = std::max<int>(ink.bottom, v + 1);
      if (p != fore) ink.blended = true;
    }
  return ink;
}

TEST(Text, DrawsAntiAliasedInTheForeColourFromThePen) {
  World w(120, 40);
  RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  TextFont(kSystemFontFamily);
  TextSize(20);
  MoveTo(10, 30);
  const char text[] = "Hxg";
  DrawText(text, 0, 3);
  Ink ink = InkOf(w.get(), 0xFF0000);
  ASSERT_GT(ink.count, 0);
  EXPECT_TRUE(ink.blended);
  EXPECT_GE(ink.left, 10);
  EXPECT_LT(ink.top, 30);   // above the baseline ...
  EXPECT_GT(ink.bottom, 30);  // ... and "g" below it
  bool sawRed = false;
  for (SInt16 v = 0; v < 40 && !sawRed; ++v)
    for (SInt16 h = 0; h < 120 && !sawRed; ++h) sawRed = QDGetPixel(w.get(), h, v) == 0xFF0000;
  EXPECT_TRUE(sawRed);
  Point pen;
  GetPen(&pen);
  EXPECT_EQ(pen.h, 10 + TextWidth(text, 0, 3));
  EXPECT_EQ(pen.v, 30);
  EXPECT_LE(ink.right, pen.h + 2);
}

// Anti-aliasing is the program's choice: off, or below the smallest smoothed
// size, every glyph covers whole pixels in the fore colour.
TEST(Text, AntiAliasingFollowsTheProgramsSwitchAndSmallestSize) {
  struct Case {
    bool enabled;
    SInt16 minSize, size;
    bool blended;
  };
  for (const Case c : {Case{true, 6, 20, true}, Case{false, 6, 20, false}, Case{true, 24, 20, false},
                       Case{true, 20, 20, true}}) {
    SetAntiAliasedTextEnabled(c.enabled, c.minSize);
    World w(120, 40);
    TextFont(kSystemFontFamily);
    TextSize(c.size);
    MoveTo(10, 30);
    DrawText("Hxg", 0, 3);
    const Ink ink = InkOf(w.get(), 0);
    EXPECT_GT(ink.count, 20);
    EXPECT_EQ(ink.blended, c.blended) << c.enabled << " " << c.minSize << " " << c.size;
  }
  SetAntiAliasedTextEnabled(true, 0);
  SInt16 minSize = -1;
  EXPECT_TRUE(IsAntiAliasedTextEnabled(&minSize));
  EXPECT_EQ(minSize, 0);
}

TEST(Text, StdTextScalesTheGlyphsAndThePenMove) {
  SInt16 plainWidth = 0, plainHeight = 0;
  {
    World w(200, 120);
    TextSize(16);
    MoveTo(5, 80);
    StdText(2, "HH", Point{1, 1}, Point{1, 1});
    Ink ink = InkOf(w.get(), 0);
    plainWidth = SInt16(ink.right - ink.left);
    plainHeight = SInt16(ink.bottom - ink.top);
  }
  World w(200, 120);
  TextSize(16);
  MoveTo(5, 80);
  StdText(2, "HH", Point{3, 2}, Point{1, 1});  // v 3x, h 2x
  Ink ink = InkOf(w.get(), 0);
  EXPECT_NEAR(ink.right - ink.left, 2 * plainWidth, 3);
  EXPECT_NEAR(ink.bottom - ink.top, 3 * plainHeight, 3);
  Point pen;
  GetPen(&pen);
  Point n{3, 2}, d{1, 1};
  EXPECT_EQ(pen.h, 5 + StdTxMeas(2, "HH", &n, &d, nullptr));
}

TEST(Text, XorTwiceRestoresAndHiddenPenDrawsNothing) {
  World w(80, 30);
  Rect r{0, 0, 30, 40};
  PaintRect(&r);
  std::string before = w.Art();
  TextMode(srcXor);
  TextSize(18);
  MoveTo(5, 22);
  DrawText("Wm", 0, 2);
  EXPECT_NE(w.Art(), before);
  MoveTo(5, 22);
  DrawText("Wm", 0, 2);
  EXPECT_EQ(w.Art(), before);
  HidePen();
  TextMode(srcOr);
  MoveTo(5, 22);
  DrawText("Wm", 0, 2);
  ShowPen();
  EXPECT_EQ(w.Art(), before);
}

TEST(Text, EachPortKeepsItsOwnTextSettings) {
  World w(10, 10);
  TextFont(kApplicationFontFamily);
  TextSize(24);
  TextFace(bold);
  GWorldPtr other = nullptr;
  Rect r{0, 0, 10, 10};
  ASSERT_EQ(NewGWorld(&other, 0, &r, nullptr, nullptr, 0), noErr);
  SetGWorld(other, nullptr);
  EXPECT_EQ(GetPortTextSize(other), 0);
  TextSize(9);
  SetGWorld(w.get(), nullptr);
  EXPECT_EQ(GetPortTextSize(w.get()), 24);
  EXPECT_EQ(GetPortTextFace(w.get()), bold);
  EXPECT_EQ(GetPortTextSize(other), 9);
  DisposeGWorld(other);
}

TEST(Text, InkLaidOnTheSameInkDoesNotBuildUp) {
  // Glyph pieces overlap where they join; their anti-aliased edges must not
  // darken there. Drawing a glyph twice in place leaves it as drawn once.
  World once(60, 40);
  TextSize(24);
  MoveTo(5, 30);
  DrawText("(/", 0, 2);
  const std::string one = once.Art();
  std::vector<UInt32> single;
  for (SInt16 v = 0; v < 40; ++v)
    for (SInt16 h = 0; h < 60; ++h) single.push_back(QDGetPixel(once.get(), h, v));
  for (int k = 0; k < 2; ++k) {
    MoveTo(5, 30);
    DrawText("(/", 0, 2);
  }
  size_t i = 0;
  for (SInt16 v = 0; v < 40; ++v)
    for (SInt16 h = 0; h < 60; ++h) EXPECT_EQ(QDGetPixel(once.get(), h, v), single[i++]) << h << "," << v;
  // Other ink over it still blends as it always did.
  RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  MoveTo(5, 30);
  DrawText("(/", 0, 2);
  EXPECT_NE(once.Art(), one);
}

}  // namespace

// The font service may give a font's number to another font when it finds its
// fonts again: a glyph drawn before must not stand in for the new font's.
TEST(Text, GlyphsDrawnBeforeTheFontsAreFoundAgainAreNotReused) {
  auto drawnWith = [](FMFont font) {
    FMFontFamily family = 0;
    FMFontStyle style = 0;
    EXPECT_EQ(FMGetFontFamilyInstanceFromFont(font, &family, &style), noErr);
    World w(60, 60);
    TextFont(family);
    TextFace(Style(style));
    TextSize(40);
    MoveTo(5, 45);
    DrawText("a", 0, 1);
    const char* path = "";
    FMGetFontFile(font, &path, nullptr);
    std::vector<UInt32> pixels;
    for (SInt16 v = 0; v < 60; ++v)
      for (SInt16 h = 0; h < 60; ++h) pixels.push_back(QDGetPixel(w.get(), h, v));
    return std::pair{std::string(path), pixels};
  };
  constexpr FMFont kSomeFont = 1;
  const auto before = drawnWith(kSomeFont);
  FMSetFontFolder((std::string(DZ_FIXTURES_DIR) + "/fonts/own").c_str());
  const auto after = drawnWith(kSomeFont);
  FMSetFontFolder(nullptr);
  ASSERT_NE(before.first, after.first) << "the number should name another font once the folder changed";
  EXPECT_NE(before.second, after.second);
}
