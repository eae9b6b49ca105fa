// The pen and shape rules, checked pixel by pixel: '#' black, '.' white.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "DrawTestUtil.h"
#include "platform/draw/QDRecording.h"

using dztest::Rows;
using dztest::World;

namespace {

struct ShapeCase {
  const char* name;
  SInt16 width, height;
  std::function<void()> draw;
  std::string expected;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapePixels : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapePixels, CoverExactlyTheseCells) {
  const ShapeCase& c = GetParam();
  World w(c.width, c.height);
  c.draw();
  EXPECT_EQ(w.Art(), c.expected) << c.name;
}

Rect R(SInt16 l, SInt16 t, SInt16 r, SInt16 b) { return Rect{t, l, b, r}; }

constexpr Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

// Draws the triangle (1,1) (8,1) (1,8) as a polygon with `draw`.
void Triangle(void (*draw)(PolyHandle)) {
  PolyHandle p = OpenPoly();
  MoveTo(1, 1);
  LineTo(8, 1);
  LineTo(1, 8);
  LineTo(1, 1);
  ClosePoly();
  draw(p);
  KillPoly(p);
}

const ShapeCase kShapeCases[] = {
    {"paint rect covers left..right-1, top..bottom-1", 6, 4,
     [] { Rect r = R(1, 1, 4, 3); PaintRect(&r); },
     Rows({"......", ".###..", ".###..", "......"})},
    {"frame rect with a 1x1 pen is the rect's edge pixels", 6, 5,
     [] { Rect r = R(0, 0, 5, 4); FrameRect(&r); },
     Rows({"#####.", "#...#.", "#...#.", "#####.", "......"})},
    {"frame rect with a 2x1 pen: sides two wide, top and bottom one high", 7, 5,
     [] { PenSize(2, 1); Rect r = R(0, 0, 6, 4); FrameRect(&r); },
     Rows({"######.", "##..##.", "##..##.", "######.", "......."})},
    {"a frame too thick for its rect paints it whole", 5, 4,
     [] { PenSize(2, 2); Rect r = R(0, 0, 4, 3); FrameRect(&r); },
     Rows({"####.", "####.", "####.", "....."})},
    {"pen size 0 draws nothing", 5, 4,
     [] { PenSize(0, 0); Rect r = R(0, 0, 4, 3); FrameRect(&r); MoveTo(0, 0); LineTo(4, 3); },
     Rows({".....", ".....", ".....", "....."})},
    {"the pen hangs below and right of a line's points", 6, 4,
     [] { PenSize(2, 2); MoveTo(1, 1); LineTo(3, 1); },
     Rows({"......", ".####.", ".####.", "......"})},
    {"a line to its own start draws the pen once", 4, 4,
     [] { MoveTo(1, 2); LineTo(1, 2); },
     Rows({"....", "....", ".#..", "...."})},
    {"a slanted line steps once per pixel along its longer axis", 10, 6,
     [] { MoveTo(1, 1); LineTo(8, 4); },
     Rows({"..........", ".##.......", "...##.....", ".....##...", ".......##.", ".........."})},
    {"a slanted line with a 2x2 pen", 10, 7,
     [] { PenSize(2, 2); MoveTo(1, 1); LineTo(6, 4); },
     Rows({"..........", ".##.......", ".####.....", "..#####...", "....####..", "......##..",
           ".........."})},
    {"Line and Move are relative to the pen", 8, 4,
     [] { MoveTo(1, 1); Line(2, 0); Move(1, 1); Line(2, 0); },
     Rows({"........", ".###....", "....###.", "........"})},
    {"paint oval: pixel centres inside the ellipse", 12, 10,
     [] { Rect r = R(1, 1, 11, 9); PaintOval(&r); },
     Rows({"............", "....####....", "..########..", ".##########.", ".##########.", ".##########.",
           ".##########.", "..########..", "....####....", "............"})},
    {"frame oval: the oval less the oval inset by the pen", 12, 10,
     [] { Rect r = R(1, 1, 11, 9); FrameOval(&r); },
     Rows({"............", "....####....", "..##....##..", ".##......##.", ".#........#.", ".#........#.",
           ".##......##.", "..##....##..", "....####....", "............"})},
    {"frame round rect with a 2x2 pen", 12, 10,
     [] { PenSize(2, 2); Rect r = R(0, 0, 12, 10); FrameRoundRect(&r, 6, 6); },
     Rows({".##########.", "############", "##........##", "##........##", "##........##", "##........##",
           "##........##", "##........##", "############", ".##########."})},
    {"frame arc from 12 to 3 o'clock", 12, 6,
     [] { Rect r = R(0, 0, 12, 12); FrameArc(&r, 0, 90); },
     Rows({"......##....", "........##..", "..........#.", "..........#.", "...........#", "...........#"})},
    {"paint arc 45..135 degrees: the wedge between the right-hand corners", 12, 12,
     [] { Rect r = R(0, 0, 12, 12); PaintArc(&r, 45, 90); },
     Rows({"............", "............", ".........##.", "........###.", ".......#####", "......######",
           ".......#####", "........####", ".........##.", "..........#.", "............", "............"})},
    {"a negative arc angle runs anticlockwise", 12, 6,
     [] { Rect r = R(0, 0, 12, 12); FrameArc(&r, 90, -90); },
     Rows({"......##....", "........##..", "..........#.", "..........#.", "...........#", "...........#"})},
    {"paint polygon: even-odd interior by pixel centres", 10, 9,
     [] { Triangle(PaintPoly); },
     Rows({"..........", ".######...", ".#####....", ".####.....", ".###......", ".##.......", ".#........",
           "..........", ".........."})},
    {"frame polygon draws its lines with the pen", 10, 10,
     [] { Triangle(FramePoly); },
     Rows({"..........", ".########.", ".#.....#..", ".#....#...", ".#...#....", ".#..#.....", ".#.#......",
           ".##.......", ".#........", ".........."})},
    {"a region recorded from an outline (a radical's clip) with a zero pen", 10, 19,
     [] {
       RgnHandle r = NewRgn();
       PenSize(0, 0);
       OpenRgn();
       MoveTo(0, 11); LineTo(1, 10); LineTo(6, 0); Line(3, 0); LineTo(3, 18); LineTo(0, 18); LineTo(0, 11);
       CloseRgn(r);
       PenNormal();
       PaintRgn(r);
       DisposeRgn(r);
     },
     Rows({"......###.", ".....###..", ".....###..", "....####..", "....###...", "...####...", "...####...",
           "..####....", "..####....", ".#####....", "#####.....", "#####.....", "#####.....", "####......",
           "####......", "####......", "###.......", "###.......", ".........."})},
    {"framed shapes inside OpenRgn combine by xor", 8, 6,
     [] {
       RgnHandle r = NewRgn();
       OpenRgn();
       Rect a = R(0, 0, 6, 4), b = R(2, 2, 8, 6);
       FrameRect(&a); FrameRect(&b);
       CloseRgn(r);
       PaintRgn(r);
       DisposeRgn(r);
     },
     Rows({"######..", "######..", "##....##", "##....##", "..######", "..######"})},
    {"frame region: the region less the region inset by the pen", 8, 6,
     [] {
       RgnHandle a = NewRgn(), b = NewRgn();
       SetRectRgn(a, 0, 0, 5, 4);
       SetRectRgn(b, 3, 2, 8, 6);
       UnionRgn(a, b, a);
       FrameRgn(a);
       DisposeRgn(a);
       DisposeRgn(b);
     },
     Rows({"#####...", "#...#...", "#...####", "####...#", "...#...#", "...#####"})},
    {"fill uses its pattern in copy mode", 8, 2,
     [] { Pattern gray; GetQDGlobalsGray(&gray); Rect r = R(0, 0, 8, 2); FillRect(&r, &gray); },
     Rows({"#.#.#.#.", ".#.#.#.#"})},
    {"patOr draws only the pattern's set bits", 8, 2,
     [] {
       Rect r = R(0, 0, 8, 2);
       PaintRect(&r);
       Pattern gray;
       GetQDGlobalsGray(&gray);
       PenPat(&gray);
       PenMode(patBic);
       PaintRect(&r);
     },
     Rows({".#.#.#.#", "#.#.#.#."})},
    {"erase fills with the background", 6, 3,
     [] { Rect all = R(0, 0, 6, 3), r = R(1, 1, 5, 2); PaintRect(&all); EraseRect(&r); },
     Rows({"######", "#....#", "######"})},
    {"drawing is clipped to the clip region", 6, 3,
     [] { Rect c = R(2, 0, 4, 3), r = R(0, 0, 6, 3); ClipRect(&c); PaintRect(&r); },
     Rows({"..##..", "..##..", "..##.."})},
    {"SetOrigin moves local coordinates, not the pixels", 6, 3,
     [] { SetOrigin(10, 10); Rect r = R(11, 11, 13, 12); PaintRect(&r); },
     Rows({"......", ".##...", "......"})},
};

INSTANTIATE_TEST_SUITE_P(Table, ShapePixels, ::testing::ValuesIn(kShapeCases));

// Smooth shapes: each drawn smooth and by the exact rules. The smooth ink is
// partly covered pixels along the edges, lies inside the box of the exact
// pixels and is about as much ink; in xor, invert, erase, a pattern, or a
// port switched to exact pixels, the same calls give the exact pixels.
struct SmoothCase {
  const char* name;
  std::function<void()> draw;
};

const SmoothCase kSmoothCases[] = {
    {"slanted line", [] { MoveTo(1, 2); LineTo(17, 9); }},
    {"slanted line with a 2x3 pen", [] { PenSize(2, 3); MoveTo(15, 1); LineTo(2, 12); }},
    {"paint oval", [] { Rect r = R(1, 1, 18, 13); PaintOval(&r); }},
    {"frame oval", [] { PenSize(2, 1); Rect r = R(1, 1, 18, 13); FrameOval(&r); }},
    {"frame round rect", [] { Rect r = R(0, 0, 19, 14); FrameRoundRect(&r, 8, 6); }},
    {"fill round rect", [] { Rect r = R(2, 2, 17, 12); FillRoundRect(&r, 6, 6, &kBlack); }},
    {"frame arc", [] { PenSize(2, 2); Rect r = R(0, 0, 20, 14); FrameArc(&r, 30, 200); }},
    {"paint polygon", [] { Triangle(PaintPoly); }},
};

struct Ink {
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;  // box of the inked pixels
  long coverage = 0;                                // summed, 255 a whole pixel
  int partial = 0;
};

Ink InkOf(const World& w, SInt16 width, SInt16 height) {
  Ink ink;
  for (SInt16 v = 0; v < height; ++v)
    for (SInt16 h = 0; h < width; ++h) {
      const int cover = 255 - int(QDGetPixel(w.get(), h, v) & 0xFF);
      if (cover == 0) continue;
      ink.x1 = std::min<int>(ink.x1, h), ink.y1 = std::min<int>(ink.y1, v);
      ink.x2 = std::max<int>(ink.x2, h), ink.y2 = std::max<int>(ink.y2, v);
      ink.coverage += cover;
      ink.partial += cover < 255;
    }
  return ink;
}

TEST(SmoothShapes, EdgesArePartlyCoveredInsideTheExactShapesBox) {
  constexpr SInt16 kW = 20, kH = 15;
  for (const SmoothCase& c : kSmoothCases) {
    SCOPED_TRACE(c.name);
    Ink exact, smooth;
    {
      World w(kW, kH);
      c.draw();
      exact = InkOf(w, kW, kH);
    }
    {
      World w(kW, kH, true);
      c.draw();
      smooth = InkOf(w, kW, kH);
    }
    EXPECT_GT(smooth.partial, 3);
    EXPECT_GE(smooth.x1, exact.x1);
    EXPECT_GE(smooth.y1, exact.y1);
    EXPECT_LE(smooth.x2, exact.x2);
    EXPECT_LE(smooth.y2, exact.y2);
    EXPECT_NEAR(double(smooth.coverage), double(exact.coverage), 0.35 * double(exact.coverage));
  }
}

TEST(SmoothShapes, ExactModesAndPatternsStayExact) {
  const std::function<void()> modes[] = {
      [] { PenMode(patXor); },
      [] { PenMode(patBic); },
      [] { Pattern gray; GetQDGlobalsGray(&gray); PenPat(&gray); },
  };
  for (const SmoothCase& c : kSmoothCases) {
    if (std::string(c.name).rfind("fill", 0) == 0) continue;  // fills bring their own pattern and mode
    for (size_t m = 0; m < std::size(modes); ++m) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(m));
      std::string exact;
      {
        World w(20, 15);
        modes[m]();
        c.draw();
        exact = w.Art();
      }
      World w(20, 15, true);
      modes[m]();
      c.draw();
      EXPECT_EQ(w.Art(), exact);
    }
  }
  // Inverted or erased out of black.
  for (void (*invertOrErase)(const Rect*) : {InvertOval, EraseOval}) {
    std::string exact;
    const Rect all = R(0, 0, 20, 15), r = R(1, 1, 18, 13);
    {
      World w(20, 15);
      PaintRect(&all);
      invertOrErase(&r);
      exact = w.Art();
    }
    World w(20, 15, true);
    PaintRect(&all);
    invertOrErase(&r);
    EXPECT_EQ(w.Art(), exact);
  }
}

TEST(SmoothShapes, TheProgramsAntiAliasingSwitchDrawsThemExact) {
  struct Restore {
    ~Restore() { SetAntiAliasedTextEnabled(true, 0); }
  } restore;
  for (const SmoothCase& c : kSmoothCases) {
    SCOPED_TRACE(c.name);
    std::string exact;
    {
      World w(20, 15);
      c.draw();
      exact = w.Art();
    }
    SetAntiAliasedTextEnabled(false, 0);
    World w(20, 15, true);
    c.draw();
    EXPECT_EQ(w.Art(), exact);
    EXPECT_TRUE(QDGetPortSmoothShapes(w.get()));  // the port's own setting is kept
    SetAntiAliasedTextEnabled(true, 0);
  }
}

TEST(PenModes, XorTwiceRestoresAndSwapsForeAndBackColours) {
  World w(20, 20);
  Rect base{2, 2, 12, 12};
  PaintOval(&base);
  const std::string before = w.Art();
  RGBColor grey{0xAA00, 0xAA00, 0xAA00};
  RGBForeColor(&grey);
  PenMode(patXor);
  PenSize(3, 2);
  Rect r{0, 0, 15, 18};
  FrameRoundRect(&r, 7, 5);
  MoveTo(0, 19);
  LineTo(19, 0);
  Rect arc{4, 4, 20, 20};
  PaintArc(&arc, 30, 200);
  EXPECT_NE(w.Art(), before);
  // On white the xor ink shows the fore colour.
  EXPECT_EQ(QDGetPixel(w.get(), 0, 19), 0xAAAAAAu);
  FrameRoundRect(&r, 7, 5);
  MoveTo(0, 19);
  LineTo(19, 0);
  PaintArc(&arc, 30, 200);
  EXPECT_EQ(w.Art(), before);
}

TEST(PenModes, InvertTwiceRestores) {
  World w(10, 10);
  Rect a{1, 1, 8, 8};
  PaintOval(&a);
  std::string before = w.Art();
  Rect r{0, 0, 10, 6};
  InvertRect(&r);
  EXPECT_EQ(QDGetPixel(w.get(), 0, 0), 0u);
  InvertRect(&r);
  EXPECT_EQ(w.Art(), before);
}

TEST(PenState, GetAndSetRestoreEverything) {
  World w(4, 4);
  PenState saved;
  GetPenState(&saved);
  PenSize(3, 4);
  PenMode(patXor);
  Pattern gray;
  PenPat(GetQDGlobalsGray(&gray));
  MoveTo(2, 3);
  SetPenState(&saved);
  PenState now;
  GetPenState(&now);
  EXPECT_EQ(now.pnSize, (Point{1, 1}));
  EXPECT_EQ(now.pnMode, patCopy);
  EXPECT_EQ(now.pnLoc, (Point{0, 0}));
  Pattern black;
  EXPECT_EQ(now.pnPat, *GetQDGlobalsBlack(&black));
}

TEST(PenState, HiddenPenDrawsNothingButMovesThePen) {
  World w(4, 4);
  HidePen();
  MoveTo(0, 0);
  LineTo(3, 3);
  ShowPen();
  EXPECT_EQ(w.Count(0), 0);
  Point p;
  GetPen(&p);
  EXPECT_EQ(p, (Point{3, 3}));
}

TEST(Ports, LocalGlobalAndWorldsKeepTheCurrentPort) {
  World w(10, 10);
  SetOrigin(5, 7);
  Point p{7, 5};  // v, h
  LocalToGlobal(&p);
  EXPECT_EQ(p, (Point{0, 0}));
  GlobalToLocal(&p);
  EXPECT_EQ(p, (Point{7, 5}));

  CGrafPtr port;
  GDHandle dev;
  GetGWorld(&port, &dev);
  EXPECT_EQ(port, w.get());
  GWorldPtr other = nullptr;
  Rect r{-5, -5, 5, 5};
  ASSERT_EQ(NewGWorld(&other, 0, &r, nullptr, nullptr, 0), noErr);
  CGrafPtr still;
  GetGWorld(&still, nullptr);
  EXPECT_EQ(still, w.get());
  EXPECT_EQ(QDGetPixel(other, -5, -5), 0xFFFFFFu);  // a new world is white
  DisposeGWorld(other);

  Rect empty{0, 0, 0, 10};
  EXPECT_EQ(NewGWorld(&other, 0, &empty, nullptr, nullptr, 0), paramErr);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(NewGWorld(&other, 3, &r, nullptr, nullptr, 0), paramErr);
}

TEST(Ports, CallLogListsTheCallsWithTheirArguments) {
  World w(10, 10);
  std::vector<std::string> log;
  QDSetCallLog(w.get(), &log);
  PenSize(2, 2);
  MoveTo(0, 12);
  LineTo(1, 11);
  Line(3, -1);
  Rect r{1, 2, 3, 4};
  FrameOval(&r);
  RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  FrameArc(&r, 90, 180);
  QDSetCallLog(w.get(), nullptr);
  PaintRect(&r);
  EXPECT_EQ(log, (std::vector<std::string>{"PenSize(2,2)", "MoveTo(0,12)", "LineTo(1,11)", "Line(3,-1)",
                                           "FrameOval(2,1,4,3)", "RGBForeColor(65535,0,0)",
                                           "FrameArc(2,1,4,3,90,180)"}));
}

}  // namespace
