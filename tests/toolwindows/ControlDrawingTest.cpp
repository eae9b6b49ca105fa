// The drawing the tool window controls share: a picture centred and scaled
// down into an area, read back from the pixels it inks; a small icon placed
// by its bottom-left corner; the rectangle and fixed-point arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/draw/Quickdraw.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/resources/Resources.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "toolwindows/ControlDrawing.h"

namespace {

// Every drawing test makes a Canvas, which becomes the current port, calls the drawing routine,
// and reads the result back from the world's pixels. Grey is the untouched ground, so black ink
// and white paint can both be told from places where nothing was drawn. Expected positions are
// compared as whole rectangles through ExpectRect, or as single pixels where the absence of
// drawing matters. The arithmetic test needs no world. The icon test also writes a resource file,
// which has to stay open while icons are drawn from it.
constexpr UInt32 kWhite = 0xFFFFFF, kBlack = 0x000000, kGrey = 0x808080;
constexpr SInt16 kSide = 300;

// A world of kSide x kSide in grey, current while it lives.
class Canvas {
 public:
  // The background colour goes back to white after the erase, so a routine that puts down
  // background pixels leaves white, which differs from the grey ground.
  Canvas() {
    QDResetState();
    const Rect bounds{0, 0, kSide, kSide};
    EXPECT_EQ(NewGWorld(&m_world, 0, &bounds, nullptr, nullptr, 0), noErr);
    SetGWorld(m_world, nullptr);
    const RGBColor grey{0x8080, 0x8080, 0x8080};
    RGBBackColor(&grey);
    EraseRect(&bounds);
    BackColor(whiteColor);
  }
  ~Canvas() {
    DisposeGWorld(m_world);
    QDResetState();
  }
  // The mask drops the top byte, leaving the 24 bits that the colour constants hold.
  UInt32 At(SInt16 h, SInt16 v) const { return QDGetPixel(m_world, h, v) & 0xFFFFFF; }
  // The box of the black pixels.
  Rect Ink() const {
    // The box starts inside out, so the first black pixel sets all four sides. Bottom and right
    // are exclusive: a lone pixel at h 5, v 7 gives {7, 5, 8, 6}.
    Rect box{kSide, kSide, 0, 0};
    for (SInt16 v = 0; v < kSide; ++v)
      for (SInt16 h = 0; h < kSide; ++h)
        if (At(h, v) == kBlack) box = {std::min(box.top, v), std::min(box.left, h), std::max(box.bottom, SInt16(v + 1)),
                                       std::max(box.right, SInt16(h + 1))};
    // With no black pixel bottom is still 0, and an empty rectangle is returned instead of the
    // inside-out one.
    return box.bottom == 0 ? Rect{} : box;
  }
  void Save(const std::string& name) const {
    EXPECT_TRUE(dztest::WritePortPng(m_world, dztest::TestOutputPath("toolwindows/" + name + ".png")));
  }

 private:
  GWorldPtr m_world = nullptr;
};

// A picture of a black rectangle filling a frame width x height.
PicHandle FilledPicture(SInt16 width, SInt16 height) {
  // The painting is recorded into the picture through the current port, so callers make their
  // Canvas first. They own the picture and release it with KillPicture.
  const Rect frame{0, 0, height, width};
  PicHandle picture = OpenPicture(&frame);
  PaintRect(&frame);
  ClosePicture();
  return picture;
}

void ExpectRect(const Rect& r, const Rect& expected) {
  EXPECT_EQ(r.top, expected.top);
  EXPECT_EQ(r.left, expected.left);
  EXPECT_EQ(r.bottom, expected.bottom);
  EXPECT_EQ(r.right, expected.right);
}

TEST(ControlDrawing, RectanglesCentreByTruncatedHalvesAndFixedPointRoundsToNearest) {
  struct Centring {
    Rect outer, inner, expected;
  };
  // Each size is halved by itself before subtracting. In the second row 10/2 - 3/2 is 5 - 1 = 4
  // across, where halving the difference of 7 would give 3.
  const Centring centrings[] = {
      {{0, 0, 11, 11}, {0, 0, 4, 4}, {3, 3, 7, 7}},          // 5 - 2
      {{0, 0, 10, 10}, {0, 0, 5, 3}, {3, 4, 8, 7}},          // 5 - 2 down, 5 - 1 across
      {{-11, -11, 0, 0}, {0, 0, 3, 3}, {-7, -7, -4, -4}},    // -11 + 5 - 1
      {{0, 0, 4, 4}, {0, 0, 9, 9}, {-2, -2, 7, 7}},          // larger than the outer: 2 - 4
  };
  for (const Centring& c : centrings) {
    Rect out;
    center_rect(&c.outer, &c.inner, &out);
    ExpectRect(out, c.expected);
  }
  // The fields run left, top, right, bottom, unlike a Rect. The values are 0.5, -0.5, 3.25 and
  // -1.5; halves go upwards, so -1.5 becomes -1.
  const fixedrect halves{0x8000, -0x8000, Long2Fix(3) + 0x4000, -Long2Fix(1) - 0x8000};
  Rect rounded;
  frect2rect(&halves, &rounded);
  EXPECT_EQ(rounded.left, 1) << "0.5 rounds up";
  EXPECT_EQ(rounded.top, 0) << "-0.5 rounds up too";
  EXPECT_EQ(rounded.right, 3);
  EXPECT_EQ(rounded.bottom, -1);
  const Rect r{1, -2, 3, 4};
  fixedrect f;
  rect2frect(&r, &f);
  EXPECT_EQ(f.left, Long2Fix(-2));
  EXPECT_EQ(f.top, Long2Fix(1));
  EXPECT_EQ(FixRatio(200, 400), 0x8000);
  EXPECT_EQ(FixRatio(1, 3), 0x5555);
  // A zero denominator gives the extreme value with the numerator's sign.
  EXPECT_EQ(FixRatio(-5, 0), Fixed(0x80000000));
  EXPECT_EQ(FixMul(0x8000, Long2Fix(3)), 0x18000);
  // The product, 900,000,000, is far beyond the 16-bit integer part, so the result is pinned to
  // the largest Fixed.
  EXPECT_EQ(FixMul(Long2Fix(30000), Long2Fix(30000)), 0x7FFFFFFF);
}

TEST(ControlDrawing, APictureIsCentredAndScaledDownToFitItsArea) {
  const Rect area{50, 50, 250, 250};  // 200 x 200
  struct Case {
    const char* what;
    SInt16 width, height;
    char alignment;
    Rect ink;
  };
  // Alignment 0 is left, 1 centre, 2 right. For 800 x 400, fitting the height gives 400 x 200,
  // then fitting the width gives 200 x 100, so top is 50 + (100 - 50) = 100.
  const Case cases[] = {
      {"400 x 100: to the width, centred down", 400, 100, 1, {125, 50, 175, 250}},
      {"50 x 50 stays", 50, 50, 1, {125, 125, 175, 175}},
      {"800 x 400: to the height, then the width", 800, 400, 1, {100, 50, 200, 250}},
      {"300 x 600: to the height only", 300, 600, 1, {50, 100, 250, 200}},
      {"on the left", 50, 50, 0, {125, 50, 175, 100}},
      {"on the right", 50, 50, 2, {125, 200, 175, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas;
    PicHandle picture = FilledPicture(c.width, c.height);
    draw_picture_center(picture, &area, c.alignment, false);
    ExpectRect(canvas.Ink(), c.ink);
    if (c.width == 400) canvas.Save("picture-centred-400x100");
    KillPicture(picture);
  }
}

TEST(ControlDrawing, AFrameGoesAroundThePictureAndABadBlockDrawsNothing) {
  const Rect area{50, 50, 250, 250};
  {
    Canvas canvas;
    PicHandle picture = FilledPicture(50, 50);
    draw_picture_center(picture, &area, 1, true);
    // The picture covers 125 to 175 both ways, and the frame lies one pixel outside it.
    ExpectRect(canvas.Ink(), Rect{124, 124, 176, 176});
    canvas.Save("picture-framed");
    KillPicture(picture);
  }
  // A block too short for a frame, and pictures whose frames are inverted or empty.
  struct Bad {
    const char* what;
    std::vector<UInt8> bytes;
  };
  const Bad bads[] = {{"4 bytes", {0, 10, 0, 0}},
                      {"top 40 below bottom 10", {0, 10, 0, 40, 0, 0, 0, 10, 0, 10, 0, 0xFF}},
                      {"no width", {0, 10, 0, 5, 0, 5, 0, 9, 0, 5, 0, 0xFF}}};
  for (const Bad& bad : bads) {
    SCOPED_TRACE(bad.what);
    Handle block = NewHandle(Size(bad.bytes.size()));
    std::memcpy(*block, bad.bytes.data(), bad.bytes.size());
    Canvas canvas;
    draw_picture_center(reinterpret_cast<PicHandle>(block), &area, 1, true);
    EXPECT_EQ(canvas.At(150, 150), kGrey);
    EXPECT_EQ(canvas.At(49, 49), kGrey);
    DisposeHandle(block);
  }
  // There is no canvas here to read back; the call only has to return.
  draw_picture_center(nullptr, &area, 1, true);
}

// Two icons, the second an L: its left column and bottom row.
std::string IconList() {
  // An icon is 16 rows of 2 bytes, 32 in all, so the second starts at byte 32 and its bottom row
  // at 32 + 30.
  std::string icons(64, '\0');
  for (int row = 0; row < 16; ++row) icons[32 + 2 * row] = char(0x80);
  icons[32 + 30] = char(0xFF), icons[32 + 31] = char(0xFF);
  return icons;
}

TEST(ControlDrawing, AnIconSitsOnItsBottomLeftCornerBlackOnWhite) {
  const std::filesystem::path file = dztest::TestOutputPath("toolwindows/icons.rsrc");
  // A file left by an earlier run would already hold a list with this id.
  std::filesystem::remove(file);
  CreateResFile(file);
  const ResFileRefNum ref = OpenResFile(file, fsRdWrPerm);
  ASSERT_NE(ref, -1);
  const std::string icons = IconList();
  Handle data = NewHandle(Size(icons.size()));
  std::memcpy(*data, icons.data(), icons.size());
  const unsigned char noName[] = {0};
  // The resource file owns the handle from here on, so the test does not dispose of it.
  AddResource(data, FourCC("SICN"), 128, noName);
  // In the port's text mode: srcOr (the default) leaves the white out,
  // srcCopy puts it down.
  for (const SInt16 mode : {srcOr, srcCopy}) {
    SCOPED_TRACE(mode);
    Canvas canvas;
    TextMode(mode);
    draw_sicn(128, 1, 20, 40);
    canvas.Save("icon-at-20-40-mode-" + std::to_string(mode));
    // The L touches the left, top, bottom and right edges of its 16 x 16 cell, so its ink box is
    // the whole cell: 40 - 16 = 24 at the top, 20 + 16 = 36 at the right.
    ExpectRect(canvas.Ink(), Rect{24, 20, 40, 36});
    EXPECT_EQ(canvas.At(21, 25), mode == srcCopy ? kWhite : kGrey) << "the icon's white";
    EXPECT_EQ(canvas.At(19, 39), kGrey) << "left of the corner";
    EXPECT_EQ(canvas.At(20, 40), kGrey) << "below the baseline";
  }
  // The list holds icons 0 and 1, so these are the nearest indexes outside it on either side.
  for (const SInt16 index : {2, -1}) {
    Canvas canvas;
    draw_sicn(128, index, 20, 40);
    EXPECT_EQ(canvas.At(25, 30), kGrey) << index;
  }
  Canvas canvas;
  draw_sicn(129, 0, 20, 40);
  EXPECT_EQ(canvas.At(25, 30), kGrey) << "no such list";
  CloseResFile(ref);
}

}  // namespace
