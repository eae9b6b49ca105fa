// Pictures: what is recorded, how it is stored, and how it plays back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "platform/memory/MacMemory.h"
#include "platform/picture/PictFormat.h"
#include "platform/picture/Pictures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/RunCost.h"

namespace {

const Rect kFrame{0, 0, 120, 160};  // top, left, bottom, right

GWorldPtr MakeWorld(const Rect& r) {
  GWorldPtr w = nullptr;
  EXPECT_EQ(NewGWorld(&w, 0, &r, nullptr, nullptr, 0), noErr);
  return w;
}

// A 24x16 world of distinct colours, the source of the pixel copies.
GWorldPtr MakeBitsSource() {
  Rect r{0, 0, 16, 24};
  GWorldPtr w = MakeWorld(r);
  CGrafPtr saved;
  GetPort(&saved);
  SetGWorld(w, nullptr);
  for (SInt16 v = 0; v < 16; ++v)
    for (SInt16 h = 0; h < 24; ++h) {
      RGBColor c{UInt16(h * 10 << 8), UInt16(v * 15 << 8), UInt16((h + v) * 5 << 8)};
      RGBForeColor(&c);
      Rect px{v, h, SInt16(v + 1), SInt16(h + 1)};
      PaintRect(&px);
    }
  SetPort(saved);
  return w;
}

// One drawing with every kind of call the picture records. The srcCopy
// pixel copy comes last and is drawn over by nothing. `all` false leaves out
// text and the drawing of regions (not the clip), which ImageMagick cannot
// step over.
void DrawScene(GWorldPtr bits, GWorldPtr port, bool all = true) {
  const bool regionShapes = all;
  Pattern gray, ltGray;
  GetQDGlobalsGray(&gray);
  GetQDGlobalsLightGray(&ltGray);
  RGBColor red{0xFFFF, 0, 0}, blue{0, 0, 0xFFFF}, green{0, 0x8000, 0}, grey{0xAA00, 0xAA00, 0xAA00};

  // Lines: pen sizes, modes and patterns.
  PenSize(3, 2);
  MoveTo(2, 2);
  LineTo(40, 12);
  Line(-10, 20);
  PenPat(&gray);
  PenSize(1, 4);
  MoveTo(50, 2);
  LineTo(50, 30);
  PenNormal();
  RGBForeColor(&red);
  MoveTo(0, 35);
  LineTo(60, 5);

  // The five forms of each shape.
  Rect r{40, 2, 60, 30};
  FrameRect(&r);
  OffsetRect(&r, 30, 0);
  PaintRect(&r);
  InsetRect(&r, 4, 4);
  EraseRect(&r);
  InvertRect(&r);
  OffsetRect(&r, 0, 25);
  FillRect(&r, &ltGray);

  RGBForeColor(&blue);
  Rect rr{62, 2, 90, 40};
  PenSize(2, 2);
  FrameRoundRect(&rr, 12, 8);
  InsetRect(&rr, 3, 3);
  PaintRoundRect(&rr, 8, 8);
  EraseRoundRect(&rr, 6, 4);
  InvertRoundRect(&rr, 6, 4);
  FillRoundRect(&rr, 4, 4, &gray);

  Rect ov{92, 2, 118, 40};
  FrameOval(&ov);
  InsetRect(&ov, 4, 4);
  PaintOval(&ov);
  EraseOval(&ov);
  FillOval(&ov, &ltGray);
  InvertOval(&ov);

  RGBForeColor(&green);
  Rect arc{2, 60, 40, 100};
  FrameArc(&arc, 0, 135);
  PaintArc(&arc, 180, 60);
  EraseArc(&arc, 200, 20);
  InvertArc(&arc, 300, -45);
  FillArc(&arc, 90, 45, &gray);

  PolyHandle poly = OpenPoly();
  MoveTo(62, 50);
  LineTo(98, 45);
  LineTo(90, 75);
  LineTo(70, 60);
  LineTo(62, 50);
  ClosePoly();
  PenSize(1, 1);
  FramePoly(poly);
  PaintPoly(poly);
  OffsetPoly(poly, 2, 2);
  ErasePoly(poly);
  InvertPoly(poly);
  FillPoly(poly, &gray);
  KillPoly(poly);

  RgnHandle rgn = NewRgn(), part = NewRgn();
  SetRectRgn(rgn, 100, 45, 130, 60);
  SetRectRgn(part, 115, 55, 140, 80);
  UnionRgn(rgn, part, rgn);
  if (regionShapes) {
    PenSize(2, 1);
    FrameRgn(rgn);
    InsetRgn(rgn, 3, 3);
    PaintRgn(rgn);
    EraseRgn(part);
    InvertRgn(rgn);
    FillRgn(part, &ltGray);
  }

  // An outline region used as the clip, then the clip set back.
  RgnHandle saved = NewRgn();
  GetClip(saved);
  OpenRgn();
  MoveTo(100, 2);
  LineTo(150, 10);
  LineTo(120, 40);
  LineTo(100, 2);
  CloseRgn(part);
  SetClip(part);
  RGBForeColor(&grey);
  PenMode(patXor);
  Rect big{0, 90, 45, 160};
  PaintRect(&big);
  PenMode(patCopy);
  SetClip(saved);

  // Text, plain and scaled, and the comments a picture carries.
  RGBForeColor(&blue);
  if (all) {
    TextFont(0);
    TextFace(bold);
    TextSize(14);
    MoveTo(4, 118);
    DrawString(reinterpret_cast<const unsigned char*>("\x05" "Ab=x2"));
    TextFace(normal);
    MoveTo(60, 118);
    StdText(2, "dy", Point{3, 2}, Point{2, 1});
  }
  PicComment(100, 0, nullptr);
  Handle data = nullptr;
  PtrToHand("\xB7xpr\0\0\0\x0c\0\0\0\0\0\0", &data, 14);
  PicComment(100, 14, data);
  DisposeHandle(data);

  // A moved origin must not move what was drawn.
  SetOrigin(10, 10);
  Rect moved{90, 90, 100, 100};
  PaintRect(&moved);
  SetOrigin(0, 0);

  // Pixel copies: or mode, a masked copy and, last, a plain copy.
  Rect src{0, 0, 16, 24};
  Rect orDst{84, 130, 100, 154};
  CopyBits(GetPortBitMapForCopyBits(bits), GetPortBitMapForCopyBits(port), &src, &orDst, srcOr, nullptr);
  Rect maskDst{100, 130, 116, 154};
  SetRectRgn(part, 130, 100, 140, 116);
  CopyBits(GetPortBitMapForCopyBits(bits), GetPortBitMapForCopyBits(port), &src, &maskDst, srcCopy, part);
  Rect copyDst{62, 132, 78, 156};
  CopyBits(GetPortBitMapForCopyBits(bits), GetPortBitMapForCopyBits(port), &src, &copyDst, srcCopy, nullptr);
  DisposeRgn(saved);
  DisposeRgn(rgn);
  DisposeRgn(part);
  PenNormal();
  RGBColor black{0, 0, 0};
  RGBForeColor(&black);
}

bool SamePixels(GWorldPtr a, GWorldPtr b, const Rect& r, std::string* where) {
  for (SInt16 v = r.top; v < r.bottom; ++v)
    for (SInt16 h = r.left; h < r.right; ++h)
      if (QDGetPixel(a, h, v) != QDGetPixel(b, h, v)) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "(%d,%d): %06x vs %06x", h, v, unsigned(QDGetPixel(a, h, v)),
                      unsigned(QDGetPixel(b, h, v)));
        *where = buf;
        return false;
      }
  return true;
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    QDResetState();
    m_bits = MakeBitsSource();
  }
  void TearDown() override {
    DisposeGWorld(m_bits);
    QDResetState();
  }
  // Draws the scene into a new world, directly or into a picture.
  GWorldPtr Direct() {
    GWorldPtr w = MakeWorld(kFrame);
    SetGWorld(w, nullptr);
    DrawScene(m_bits, w);
    return w;
  }
  PicHandle Record(Fixed res = 72 << 16, bool all = true) {
    GWorldPtr w = MakeWorld(kFrame);
    SetGWorld(w, nullptr);
    OpenCPicParams params;
    params.srcRect = kFrame;
    params.hRes = params.vRes = res;
    PicHandle pic = OpenCPicture(&params);
    EXPECT_NE(pic, nullptr);
    DrawScene(m_bits, w, all);
    ClosePicture();
    SetGWorld(m_bits, nullptr);
    DisposeGWorld(w);
    return pic;
  }
  GWorldPtr Play(PicHandle pic, const Rect& dst) {
    GWorldPtr w = MakeWorld(kFrame);
    SetGWorld(w, nullptr);
    DrawPicture(pic, &dst);
    EXPECT_EQ(QDError(), noErr);
    return w;
  }
  GWorldPtr m_bits = nullptr;
};

TEST_F(Pictures, PlaybackDrawsExactlyWhatTheDirectDrawingDid) {
  GWorldPtr direct = Direct();
  PicHandle pic = Record();
  GWorldPtr played = Play(pic, kFrame);
  std::string where;
  EXPECT_TRUE(SamePixels(direct, played, kFrame, &where)) << where;
  // Something of every part was drawn at all.
  EXPECT_NE(QDGetPixel(direct, 50, 20), 0xFFFFFFu);
  EXPECT_EQ(QDGetPixel(direct, 81, 81), 0x0000FFu);  // the rect drawn under a moved origin
  KillPicture(pic);
  DisposeGWorld(direct);
  DisposeGWorld(played);
}

// A bitmap taller than the rows the player unpacks at a time, copied at its
// size (whole, from an inner rectangle, through a mask across bands) and
// scaled: played back, it gives the pixels the direct copies gave.
TEST_F(Pictures, ATallBitmapPlaysBackAsItWasDrawn) {
  const Rect frame{0, 0, 300, 160}, tall{0, 0, 290, 30};
  GWorldPtr source = MakeWorld(tall);
  SetGWorld(source, nullptr);
  for (SInt16 v = 0; v < tall.bottom; ++v)
    for (SInt16 h = 0; h < tall.right; ++h) {
      const RGBColor c{UInt16(v << 8), UInt16(h * 8 << 8), UInt16((v * 7 + h) << 8)};
      RGBForeColor(&c);
      const Rect px{v, h, SInt16(v + 1), SInt16(h + 1)};
      PaintRect(&px);
    }
  const auto draw = [&](GWorldPtr port) {
    const BitMap* from = GetPortBitMapForCopyBits(source);
    const BitMap* to = GetPortBitMapForCopyBits(port);
    const Rect whole{5, 2, 295, 32}, inner{60, 10, 190, 25}, innerTo{3, 40, 133, 55};
    CopyBits(from, to, &tall, &whole, srcCopy, nullptr);
    CopyBits(from, to, &inner, &innerTo, srcCopy, nullptr);
    RgnHandle mask = NewRgn();
    SetRectRgn(mask, 62, 50, 80, 250);  // left, top, right, bottom
    const Rect maskedTo{5, 60, 295, 90};
    CopyBits(from, to, &tall, &maskedTo, srcCopy, mask);
    DisposeRgn(mask);
    const Rect scaledTo{5, 100, 150, 160};
    CopyBits(from, to, &tall, &scaledTo, srcCopy, nullptr);
  };
  GWorldPtr direct = MakeWorld(frame);
  SetGWorld(direct, nullptr);
  draw(direct);
  GWorldPtr recording = MakeWorld(frame);
  SetGWorld(recording, nullptr);
  OpenCPicParams params;
  params.srcRect = frame;
  params.hRes = params.vRes = 72 << 16;
  PicHandle pic = OpenCPicture(&params);
  ASSERT_NE(pic, nullptr);
  draw(recording);
  ClosePicture();
  GWorldPtr played = MakeWorld(frame);
  SetGWorld(played, nullptr);
  DrawPicture(pic, &frame);
  EXPECT_EQ(QDError(), noErr);
  std::string where;
  EXPECT_TRUE(SamePixels(direct, played, frame, &where)) << where;
  EXPECT_EQ(QDGetPixel(played, 70, 200), QDGetPixel(source, 10, 195));  // inside the mask, past a band
  SetGWorld(m_bits, nullptr);
  KillPicture(pic);
  for (GWorldPtr w : {source, direct, recording, played}) DisposeGWorld(w);
}

TEST_F(Pictures, RecordingHidesThePenButNotPixelCopies) {
  GWorldPtr w = MakeWorld(kFrame);
  SetGWorld(w, nullptr);
  PicHandle pic = OpenPicture(&kFrame);
  EXPECT_EQ(OpenPicture(&kFrame), nullptr);  // one picture a port
  Rect r{0, 0, 50, 50};
  PaintRect(&r);
  Rect src{0, 0, 16, 24}, dst{60, 60, 76, 84};
  CopyBits(GetPortBitMapForCopyBits(m_bits), GetPortBitMapForCopyBits(w), &src, &dst, srcCopy, nullptr);
  ClosePicture();
  EXPECT_EQ(QDGetPixel(w, 10, 10), 0xFFFFFFu);
  EXPECT_EQ(QDGetPixel(w, 61, 61), QDGetPixel(m_bits, 1, 1));
  PaintRect(&r);  // drawing is back
  EXPECT_EQ(QDGetPixel(w, 10, 10), 0u);
  KillPicture(pic);
  DisposeGWorld(w);
}

TEST_F(Pictures, StoredBytesFollowTheVersion2Layout) {
  PicHandle pic = Record(144 << 16);
  Rect bounds;
  EXPECT_EQ(*QDGetPictureBounds(pic, &bounds), kFrame);
  const auto* b = reinterpret_cast<const UInt8*>(*pic);
  const Size size = GetHandleSize(reinterpret_cast<Handle>(pic));
  EXPECT_EQ((b[0] << 8 | b[1]), size & 0xFFFF);
  // Version opcode, then the extended header with 144 dpi and the frame.
  const UInt8 head[] = {0x00, 0x11, 0x02, 0xFF, 0x0C, 0x00, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00,
                        0x00, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x00, 0xA0};
  EXPECT_EQ(0, std::memcmp(b + 10, head, sizeof head));
  EXPECT_EQ(b[size - 2], 0x00);
  EXPECT_EQ(b[size - 1], 0xFF);
  // The comments in their two forms.
  std::string bytes(reinterpret_cast<const char*>(b), size_t(size));
  EXPECT_NE(bytes.find(std::string("\x00\xA0\x00\x64", 4)), std::string::npos);
  EXPECT_NE(bytes.find(std::string("\x00\xA1\x00\x64\x00\x0E\xB7xpr", 10)), std::string::npos);
  KillPicture(pic);
}

TEST_F(Pictures, PlaybackScalesToTheDestination) {
  GWorldPtr w = MakeWorld(kFrame);
  SetGWorld(w, nullptr);
  Rect frame{0, 0, 40, 40};
  PicHandle pic = OpenPicture(&frame);
  Rect r{10, 10, 20, 20};
  PaintRect(&r);
  PenSize(2, 2);
  MoveTo(0, 30);
  LineTo(39, 30);
  RgnHandle rgn = NewRgn(), part = NewRgn();
  SetRectRgn(rgn, 30, 0, 35, 5);
  SetRectRgn(part, 33, 3, 38, 8);
  UnionRgn(rgn, part, rgn);
  PaintRgn(rgn);
  DisposeRgn(rgn);
  DisposeRgn(part);
  ClosePicture();
  Rect dst{0, 0, 80, 80};
  DrawPicture(pic, &dst);
  EXPECT_EQ(QDError(), noErr);
  EXPECT_EQ(QDGetPixel(w, 20, 20), 0u);
  EXPECT_EQ(QDGetPixel(w, 39, 39), 0u);
  EXPECT_EQ(QDGetPixel(w, 40, 40), 0xFFFFFFu);
  EXPECT_EQ(QDGetPixel(w, 19, 20), 0xFFFFFFu);
  EXPECT_EQ(QDGetPixel(w, 10, 63), 0u);  // a 2-pixel pen at y 30 becomes 4 pixels at y 60
  EXPECT_EQ(QDGetPixel(w, 10, 64), 0xFFFFFFu);
  // The region's parts double too: (60,0)-(70,10) and (66,6)-(76,16).
  EXPECT_EQ(QDGetPixel(w, 60, 0), 0u);
  EXPECT_EQ(QDGetPixel(w, 75, 15), 0u);
  EXPECT_EQ(QDGetPixel(w, 70, 2), 0xFFFFFFu);
  EXPECT_EQ(QDGetPixel(w, 65, 14), 0xFFFFFFu);
  // The port's own pen is untouched by what the picture did.
  Point size;
  GetPortPenSize(w, &size);
  EXPECT_EQ(size, (Point{2, 2}));
  KillPicture(pic);
  DisposeGWorld(w);
}

TEST_F(Pictures, MalformedDataStopsWithAnErrorAndNoHarm) {
  PicHandle pic = Record();
  std::vector<UInt8> good(reinterpret_cast<const UInt8*>(*pic),
                          reinterpret_cast<const UInt8*>(*pic) + GetHandleSize(reinterpret_cast<Handle>(pic)));
  KillPicture(pic);
  GWorldPtr w = MakeWorld(kFrame);
  SetGWorld(w, nullptr);
  // Every cut short of the end opcode is an error.
  for (size_t n = 0; n + 2 < good.size(); n += 7) EXPECT_EQ(DrawPictureData(good.data(), n, &kFrame), pictureDataErr) << n;
  EXPECT_EQ(DrawPictureData(good.data(), good.size(), &kFrame), noErr);
  struct Case {
    const char* name;
    std::vector<UInt8> ops;
  };
  const Case cases[] = {
      {"region shorter than its header", {0x00, 0x01, 0x00, 0x04, 0, 0, 0, 0}},
      {"region rows going up", {0x00, 0x81, 0x00, 0x18, 0, 0, 0, 0, 0, 9, 0, 9, 0, 5, 0, 1, 0, 3, 0x7F, 0xFF, 0, 2,
                                0, 1, 0, 3, 0x7F, 0xFF, 0x7F, 0xFF}},
      {"long comment longer than the data", {0x00, 0xA1, 0x00, 0x64, 0x7F, 0x00, 1, 2, 3}},
      {"bitmap larger than its data", {0x00, 0x90, 0x00, 0x08, 0, 0, 0, 0, 0x7F, 0x00, 0x7F, 0x00, 0, 0, 0, 0, 0,
                                       1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0}},
      {"polygon of an odd size", {0x00, 0x71, 0x00, 0x0B, 0, 0, 0, 0, 0, 5, 0, 5, 0}},
      {"text longer than the data", {0x00, 0x28, 0, 10, 0, 10, 200, 'a'}},
      {"font name shorter than its id", {0x00, 0x2C, 0x00, 0x01}},
  };
  for (const Case& c : cases) {
    std::vector<UInt8> data(good.begin(), good.begin() + 40);  // header, version, header op
    data.insert(data.end(), c.ops.begin(), c.ops.end());
    data.push_back(0x00);
    data.push_back(0xFF);
    EXPECT_EQ(DrawPictureData(data.data(), data.size(), &kFrame), pictureDataErr) << c.name;
  }
  // The port's state is what it was.
  Point size;
  GetPortPenSize(w, &size);
  EXPECT_EQ(size, (Point{1, 1}));
  DisposeGWorld(w);
}

// The "same region" opcodes take two bytes each but repaint the whole last
// region: a small picture repeating a region of many parts must stop with an
// error instead of drawing for minutes.
TEST_F(Pictures, RepeatedLargeRegionsStopWithAnError) {
  PicHandle pic = Record();
  const std::vector<UInt8> head(reinterpret_cast<const UInt8*>(*pic), reinterpret_cast<const UInt8*>(*pic) + 40);
  KillPicture(pic);
  // 8 KB of region data for about 500,000 parts: row 0 has 1000 spans, and
  // every later row moves one of them, so no two rows can be merged.
  std::vector<UInt8> rgn;
  auto put = [](std::vector<UInt8>* v, int x) {
    v->push_back(UInt8(x >> 8 & 0xFF));
    v->push_back(UInt8(x & 0xFF));
  };
  put(&rgn, 0);
  for (int i = 0; i < 2000; ++i) put(&rgn, 4 * i);
  put(&rgn, 0x7FFF);
  for (int y = 1; y < 500; ++y) {
    const int x = y * 4 % 7990;
    for (int v : {y, x + 1, x + 2, 0x7FFF}) put(&rgn, v);
  }
  put(&rgn, 0x7FFF);
  auto picture = [&](int repeats) {
    std::vector<UInt8> data = head;
    put(&data, 0x0081);  // paint the region
    put(&data, int(10 + rgn.size()));
    for (int v : {0, 0, 500, 8000}) put(&data, v);
    data.insert(data.end(), rgn.begin(), rgn.end());
    for (int i = 0; i < repeats; ++i) put(&data, 0x0089);  // paint the same region
    put(&data, 0x00FF);
    return data;
  };
  GWorldPtr w = MakeWorld(kFrame);
  SetGWorld(w, nullptr);
  const std::vector<UInt8> few = picture(3), many = picture(2000);
  EXPECT_EQ(DrawPictureData(few.data(), few.size(), &kFrame), noErr);
  EXPECT_EQ(DrawPictureData(many.data(), many.size(), &kFrame), pictureDataErr);
  DisposeGWorld(w);
}

// Opcodes of a few bytes each that cover the whole port again and again
// (a fill repeated by "same shape", a line drawn with a pen as big as the
// picture, a pixel stretched over it) stop with an error once they have
// covered the port many times over, instead of drawing for minutes.
TEST_F(Pictures, RepeatedLargeFillsStopWithAnError) {
  PicHandle pic = Record();
  const std::vector<UInt8> head(reinterpret_cast<const UInt8*>(*pic), reinterpret_cast<const UInt8*>(*pic) + 40);
  KillPicture(pic);
  auto ops = [](std::initializer_list<int> words) {
    std::vector<UInt8> v;
    for (int w : words) {
      v.push_back(UInt8(w >> 8 & 0xFF));
      v.push_back(UInt8(w & 0xFF));
    }
    return v;
  };
  const int top = kFrame.top, left = kFrame.left, bottom = kFrame.bottom, right = kFrame.right;
  const std::vector<UInt8> pixel = ops({0x009A, 0, 0, 0x8004, 0, 0, 1, 1,                 // rows of 4 bytes, 1 x 1
                                        0, 0, 0, 0, 0x48, 0, 0x48, 0, 16, 32, 3, 8,     // pixel map: 32 bits
                                        0, 0, 0, 0, 0, 0,                               // plane bytes, table, reserved
                                        0, 0, 1, 1, top, left, bottom, right, 0,        // source, destination, mode
                                        0x00FF, 0x0000});                               // the pixel
  const struct {
    const char* what;
    std::vector<UInt8> first, again;
  } cases[] = {
      {"the same rectangle painted", ops({0x0031, top, left, bottom, right}), ops({0x0039})},
      {"the same oval inverted", ops({0x0053, top, left, bottom, right}), ops({0x005B})},
      {"a line with a wide pen", ops({0x0007, bottom, right, 0x0020, 0, 0, 0, 0}), ops({0x0023, 0})},
      {"a pixel stretched over the port", pixel, pixel},
  };
  const Rect port{0, 0, 2000, 2000};
  GWorldPtr w = MakeWorld(port);
  SetGWorld(w, nullptr);
  for (const auto& c : cases) {
    auto picture = [&](size_t bytes) {
      std::vector<UInt8> data = head;
      data.insert(data.end(), c.first.begin(), c.first.end());
      for (size_t n = 0; n < bytes; n += c.again.size()) data.insert(data.end(), c.again.begin(), c.again.end());
      data.push_back(0x00);
      data.push_back(0xFF);
      return data;
    };
    const std::vector<UInt8> few = picture(3 * c.again.size()), many = picture(40000);
    EXPECT_EQ(DrawPictureData(few.data(), few.size(), &port), noErr) << c.what;
    const RunCost cost = CostInChild(
        [&] { return DrawPictureData(many.data(), many.size(), &port) == pictureDataErr; }, 1500);
    EXPECT_TRUE(cost.succeeded) << c.what;
  }
  DisposeGWorld(w);
}

TEST(PictRegions, StoredFormReadsBackAsTheSameRegion) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coord(-60, 60), count(0, 6);
  RgnHandle rgn = NewRgn(), part = NewRgn(), back = NewRgn();
  for (int round = 0; round < 300; ++round) {
    SetEmptyRgn(rgn);
    for (int n = count(rng); n > 0; --n) {
      int l = coord(rng), r = coord(rng), t = coord(rng), b = coord(rng);
      SetRectRgn(part, SInt16(std::min(l, r)), SInt16(std::min(t, b)), SInt16(std::max(l, r)),
                 SInt16(std::max(t, b)));
      XorRgn(rgn, part, rgn);
    }
    pict::Writer w;
    pict::WriteRegion(w, rgn, 3, -2);
    pict::Reader r(w.bytes.data(), w.bytes.size());
    ASSERT_TRUE(pict::ReadRegion(r, back));
    EXPECT_EQ(r.left(), 0u);
    OffsetRgn(back, -3, 2);
    ASSERT_TRUE(EqualRgn(back, rgn) || (EmptyRgn(back) && EmptyRgn(rgn))) << "round " << round;
  }
  DisposeRgn(rgn);
  DisposeRgn(part);
  DisposeRgn(back);
}

TEST_F(Pictures, ImageMagickReadsTheFileAndAgreesOnItsPixels) {
  // ImageMagick walks every opcode by its length and draws the pixel copies
  // (it draws no shapes or text), so the file's structure and the copies'
  // pixels are checked by a reader that is not ours. It cannot step over
  // text or region shapes, so those are left out here.
  PicHandle pic = Record(72 << 16, false);
  const dztest::OutsideImage image =
      dztest::ReadPictWithImageMagick(*pic, size_t(GetHandleSize(reinterpret_cast<Handle>(pic))));
  ASSERT_EQ(image.status, 0) << image.err;
  EXPECT_EQ(image.err, "");
  ASSERT_EQ(image.width, kFrame.right - kFrame.left);
  ASSERT_EQ(image.height, kFrame.bottom - kFrame.top);
  GWorldPtr played = Play(pic, kFrame);
  const Rect copyDst{62, 132, 78, 156};
  for (SInt16 v = copyDst.top; v < copyDst.bottom; ++v)
    for (SInt16 h = copyDst.left; h < copyDst.right; ++h)
      ASSERT_EQ(image.at(h, v), QDGetPixel(played, h, v)) << h << "," << v;
  KillPicture(pic);
  DisposeGWorld(played);
}

}  // namespace

namespace {

// Notes the port's font family at each text drawing.
class FontWatcher : public QDPortObserver {
 public:
  void OnDraw(CGrafPtr port, const QDDrawOp& op) override {
    if (op.kind == QDDrawOp::kText) families.push_back(GetPortTextFont(port));
  }
  std::vector<SInt16> families;
};

TEST(PictFonts, FamiliesTravelByName) {
  QDResetState();
  Str255 name;
  ASSERT_EQ(FMGetFontFamilyName(kSystemFontFamily, name), noErr);
  const FMFontFamily family = FMGetFontFamilyFromName(name);
  // A picture from elsewhere whose number 777 names that family.
  pict::Writer w;
  for (int i = 0; i < 10; ++i) w.U8(0);
  w.U16(pict::kVersion), w.U16(pict::kVersion2), w.U16(pict::kHeaderOp);
  w.S16(-2), w.S16(0), w.U32(72 << 16), w.U32(72 << 16), w.R(Rect{0, 0, 20, 40}), w.U32(0);
  w.U16(pict::kFontName), w.U16(UInt16(3 + name[0])), w.S16(777), w.Raw(name, name[0] + 1u);
  w.Align();
  w.U16(pict::kTxFont), w.S16(777);
  w.U16(pict::kLongText), w.Pt(Point{15, 2}), w.U8(2), w.Raw("ab", 2), w.Align();
  w.U16(pict::kTxFont), w.S16(555);  // a number without a name stays as it is
  w.U16(pict::kLongText), w.Pt(Point{15, 20}), w.U8(2), w.Raw("cd", 2), w.Align();
  w.U16(pict::kOpEndPic);
  GWorldPtr world = nullptr;
  Rect r{0, 0, 20, 40};
  ASSERT_EQ(NewGWorld(&world, 0, &r, nullptr, nullptr, 0), noErr);
  SetGWorld(world, nullptr);
  FontWatcher watcher;
  QDAddPortObserver(world, &watcher);
  EXPECT_EQ(DrawPictureData(w.bytes.data(), w.bytes.size(), &r), noErr);
  QDRemovePortObserver(world, &watcher);
  EXPECT_EQ(watcher.families, (std::vector<SInt16>{family, 555}));
  // What we record carries the name too.
  PicHandle pic = OpenPicture(&r);
  TextFont(family);
  MoveTo(1, 15);
  DrawText("ab", 0, 2);
  ClosePicture();
  std::string bytes(reinterpret_cast<const char*>(*pic), size_t(GetHandleSize(reinterpret_cast<Handle>(pic))));
  EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(name), name[0] + 1u)), std::string::npos);
  KillPicture(pic);
  DisposeGWorld(world);
  QDResetState();
}

}  // namespace
