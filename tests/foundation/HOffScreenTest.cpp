// Off-screen images: the drawing buffer and the saved window rectangle.
#include <gtest/gtest.h>

#include "foundation/HOffScreen.h"
#include "platform/base/LException.h"
#include "platform/memory/MacMemory.h"
#include "platform/windows/MacWindows.h"

namespace {

// The window and a separate off-screen world exist side by side, with the world current, so that a
// method which draws in the window and does not switch back is caught by ExpectCurrentPortKept.
class OffScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    QDResetState();
    Rect content{100, 200, 180, 320};  // 120 x 80 at (200, 100)
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &content, &m_window), noErr);
    ShowWindow(m_window);
    Rect other{0, 0, 50, 50};
    ASSERT_EQ(NewGWorld(&m_other, 0, &other, nullptr, nullptr, 0), noErr);
    SetGWorld(m_other, nullptr);  // drawing elsewhere while the images are taken
  }
  void TearDown() override {
    // Clears a planned allocation failure first, in case a test ended with one still set; it could
    // hit a later test otherwise.
    MemTestFailAllocation(0);
    DisposeGWorld(m_other);
    QDResetWindows();
    QDResetState();
  }
  // Paints a pattern of coloured cells into the window.
  void PaintWindow(UInt16 seed) {
    CGrafPtr saved;
    GetPort(&saved);
    SetPort(GetWindowPort(m_window));
    for (SInt16 v = 0; v < 80; v += 4)
      for (SInt16 h = 0; h < 120; h += 4) {
        // The colour depends on place and seed, so shifted pixels and a different painting can
        // both be told from the expected ones.
        RGBColor c{UInt16((h * 523 + seed) << 4), UInt16((v * 311 + seed) << 5), UInt16((h + v) * 97 * seed)};
        RGBForeColor(&c);
        Rect r{v, h, SInt16(v + 4), SInt16(h + 4)};
        PaintRect(&r);
      }
    SetPort(saved);
  }
  UInt32 Pixel(SInt16 h, SInt16 v) { return QDGetPixel(GetWindowPort(m_window), h, v); }
  void ExpectCurrentPortKept() {
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    EXPECT_EQ(port, m_other);
    EXPECT_EQ(device, GetMainDevice());
  }
  WindowRef m_window = nullptr;
  GWorldPtr m_other = nullptr;
};

TEST_F(OffScreen, BufferIsMadeOverItsBoundsAndKeepsTheCurrentPort) {
  HOffScreen buffer;
  EXPECT_TRUE(buffer.IsEmpty());
  Rect r{10, 20, 40, 60};
  buffer.SetBound(r);
  EXPECT_TRUE(buffer.IsEmpty());  // setting bounds makes nothing yet
  buffer.CreateOffScreen();
  ASSERT_FALSE(buffer.IsEmpty());
  ExpectCurrentPortKept();
  Rect bounds;
  GetPortBounds(buffer.GetGWorld(), &bounds);
  EXPECT_EQ(bounds, r);
  EXPECT_EQ(QDGetPixel(buffer.GetGWorld(), 20, 10), 0xFFFFFFu);
  buffer.SetPort();
  CGrafPtr port;
  GetPort(&port);
  EXPECT_EQ(port, buffer.GetGWorld());
  // Made again at new bounds, the old world goes.
  buffer.SetBound(0, 0, 5, 6);
  buffer.CreateOffScreen();
  GetPortBounds(buffer.GetGWorld(), &bounds);
  EXPECT_EQ(bounds, (Rect{0, 0, 6, 5}));
}

// A failed CreateOffScreen does not throw here and does not keep the earlier world: the buffer
// that was filled a moment ago is empty afterwards. Callers have to ask IsEmpty after the call.
TEST_F(OffScreen, BufferThatCannotBeMadeIsEmpty) {
  HOffScreen buffer;
  buffer.SetBound(0, 0, 100, 100);
  buffer.CreateOffScreen();
  ASSERT_FALSE(buffer.IsEmpty());
  MemTestFailAllocation(1);
  buffer.CreateOffScreen();
  MemTestFailAllocation(0);
  EXPECT_TRUE(buffer.IsEmpty());
  ExpectCurrentPortKept();
  buffer.SetBound(0, 0, 0, 0);  // an empty rectangle cannot be made either
  buffer.CreateOffScreen();
  EXPECT_TRUE(buffer.IsEmpty());
}

TEST_F(OffScreen, CaptureAndRestoreAWindowRectangle) {
  PaintWindow(3);
  const Rect r{10, 20, 50, 70};  // top, left, bottom, right
  std::vector<UInt32> before;
  for (SInt16 v = r.top; v < r.bottom; ++v)
    for (SInt16 h = r.left; h < r.right; ++h) before.push_back(Pixel(h, v));
  HCOffScreen image;
  ASSERT_TRUE(image.GetImage(r));
  ExpectCurrentPortKept();
  PaintWindow(11);  // a palette drawn over the rectangle
  // Row 15 - 10 = 5 and column 25 - 20 = 5 of a rectangle 50 wide give index 5 * 50 + 5 = 255. Had
  // the second painting changed nothing, the comparison below would pass even if PutImage did no
  // work.
  ASSERT_NE(Pixel(25, 15), before[5 * 50 + 5]);
  ASSERT_TRUE(image.PutImage(r.left, r.top));
  ExpectCurrentPortKept();
  size_t i = 0;
  for (SInt16 v = r.top; v < r.bottom; ++v)
    for (SInt16 h = r.left; h < r.right; ++h) ASSERT_EQ(Pixel(h, v), before[i++]) << h << "," << v;
  // Put elsewhere, the same pixels land at the new place.
  ASSERT_TRUE(image.PutImage(0, 30));
  // The rectangle is 50 wide and 40 high, so put at (0, 30) it ends at column 49 and row 69.
  EXPECT_EQ(Pixel(0, 30), before[0]);
  EXPECT_EQ(Pixel(49, 69), before.back());
  RgnHandle update = NewRgn();
  GetWindowRegion(m_window, kWindowUpdateRgn, update);
  EXPECT_TRUE(EmptyRgn(update));
  DisposeRgn(update);
}

TEST_F(OffScreen, SecondCaptureReplacesTheFirst) {
  PaintWindow(5);
  HCOffScreen image;
  ASSERT_TRUE(image.GetImage(Rect{0, 0, 10, 10}));
  const Rect second{30, 40, 35, 48};
  ASSERT_TRUE(image.GetImage(second));
  EXPECT_EQ(image.GetSavedRect(), second);
  const UInt32 corner = Pixel(40, 30);
  PaintWindow(9);
  const UInt32 beyond = Pixel(8, 5);  // 8 wide and 5 high: this pixel stays
  ASSERT_TRUE(image.PutImage(0, 0));
  EXPECT_EQ(Pixel(0, 0), corner);
  // Had the first capture of 10 x 10 survived, it would have covered column 8, row 5.
  EXPECT_EQ(Pixel(8, 5), beyond);
}

TEST_F(OffScreen, RestoreWithoutACaptureAsksForARedraw) {
  HCOffScreen image;
  ASSERT_TRUE(image.PutImage(5, 6));  // the saved rectangle is empty
  MemTestFailAllocation(1);
  EXPECT_FALSE(image.GetImage(Rect{10, 20, 30, 50}));  // 30 x 20 that cannot be had
  MemTestFailAllocation(0);
  ExpectCurrentPortKept();
  // The failed capture has still recorded its rectangle, so PutImage succeeds by marking 30 x 20
  // at (5, 6) for redraw. In global terms that is left 200 + 5 = 205, top 100 + 6 = 106, right 235
  // and bottom 126.
  ASSERT_TRUE(image.PutImage(5, 6));
  RgnHandle update = NewRgn();
  GetWindowRegion(m_window, kWindowUpdateRgn, update);
  Rect b;
  GetRegionBounds(update, &b);
  EXPECT_EQ(b, (Rect{106, 205, 126, 235}));  // global: the window's content starts at (200, 100)
  DisposeRgn(update);
}

TEST_F(OffScreen, NoFrontRegularWindowThrowsNilP) {
  Rect floating{0, 0, 20, 20};
  WindowRef palette = nullptr;
  ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &floating, &palette), noErr);
  ShowWindow(palette);
  EXPECT_EQ(FrontWindow(), palette);
  EXPECT_EQ(FrontNonFloatingWindow(), m_window);
  // With the document window hidden only the palette is left in front, and a floating window does
  // not count as one to capture from.
  HideWindow(m_window);
  HCOffScreen image;
  try {
    image.GetImage(Rect{0, 0, 5, 5});
    FAIL() << "no exception";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), SInt32(FourCC("nilP")));
  }
  EXPECT_THROW(image.PutImage(0, 0), LException);
  ExpectCurrentPortKept();
}

}  // namespace
