// Region operations against a plain pixel-set model, on random rectangle sets.
#include <gtest/gtest.h>

#include <bitset>
#include <random>

#include "platform/draw/Quickdraw.h"

namespace regionproperty {

constexpr int kSide = 40;  // the model covers [-kSide/2, kSide/2) on both axes
constexpr int kLo = -kSide / 2;
using Pixels = std::bitset<kSide * kSide>;

int Index(int h, int v) { return (v - kLo) * kSide + (h - kLo); }

struct Sample {
  RgnHandle rgn;
  Pixels px;
};

// A region made as the union of a few random rectangles, kept well inside
// the model so that growing it stays inside too.
Sample RandomRegion(std::mt19937& rng) {
  std::uniform_int_distribution<int> coord(kLo + 5, -kLo - 5), count(0, 5);
  Sample s{NewRgn(), {}};
  RgnHandle part = NewRgn();
  for (int n = count(rng); n > 0; --n) {
    int l = coord(rng), r = coord(rng), t = coord(rng), b = coord(rng);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    SetRectRgn(part, SInt16(l), SInt16(t), SInt16(r), SInt16(b));
    UnionRgn(s.rgn, part, s.rgn);
    for (int v = t; v < b; ++v)
      for (int h = l; h < r; ++h) s.px.set(Index(h, v));
  }
  DisposeRgn(part);
  return s;
}

Pixels PixelsOf(RgnHandle rgn) {
  Pixels px;
  for (int v = kLo; v < -kLo; ++v)
    for (int h = kLo; h < -kLo; ++h)
      if (PtInRgn(Point{SInt16(v), SInt16(h)}, rgn)) px.set(Index(h, v));
  return px;
}

Pixels Inset(const Pixels& in, int dh, int dv) {
  // Erode or grow along x, then along y, by testing each pixel's neighbours.
  auto pass = [](const Pixels& src, int d, bool alongX) {
    Pixels out;
    for (int v = kLo; v < -kLo; ++v)
      for (int h = kLo; h < -kLo; ++h) {
        bool all = true, any = false;
        for (int k = -std::abs(d); k <= std::abs(d); ++k) {
          int hh = alongX ? h + k : h, vv = alongX ? v : v + k;
          bool on = hh >= kLo && hh < -kLo && vv >= kLo && vv < -kLo && src.test(Index(hh, vv));
          all = all && on;
          any = any || on;
        }
        if (d >= 0 ? all : any) out.set(Index(h, v));
      }
    return out;
  };
  return pass(pass(in, dh, true), dv, false);
}

TEST(RegionProperties, BooleanOperationsMatchThePixelModel) {
  std::mt19937 rng(20261212);
  RgnHandle out = NewRgn();
  for (int round = 0; round < 300; ++round) {
    Sample a = RandomRegion(rng), b = RandomRegion(rng);
    UnionRgn(a.rgn, b.rgn, out);
    ASSERT_EQ(PixelsOf(out), a.px | b.px) << "union, round " << round;
    SectRgn(a.rgn, b.rgn, out);
    ASSERT_EQ(PixelsOf(out), a.px & b.px) << "intersection, round " << round;
    DiffRgn(a.rgn, b.rgn, out);
    ASSERT_EQ(PixelsOf(out), a.px & ~b.px) << "difference, round " << round;
    XorRgn(a.rgn, b.rgn, out);
    ASSERT_EQ(PixelsOf(out), a.px ^ b.px) << "xor, round " << round;
    ASSERT_EQ(EmptyRgn(a.rgn), a.px.none());
    // The result may be its own operand.
    CopyRgn(a.rgn, out);
    XorRgn(out, b.rgn, out);
    ASSERT_EQ(PixelsOf(out), a.px ^ b.px);
    DisposeRgn(a.rgn);
    DisposeRgn(b.rgn);
  }
  DisposeRgn(out);
}

TEST(RegionProperties, InsetAndOffsetMatchThePixelModel) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> amount(-3, 3);
  for (int round = 0; round < 200; ++round) {
    Sample a = RandomRegion(rng);
    int dh = amount(rng), dv = amount(rng);
    RgnHandle r = NewRgn();
    CopyRgn(a.rgn, r);
    InsetRgn(r, SInt16(dh), SInt16(dv));
    ASSERT_EQ(PixelsOf(r), Inset(a.px, dh, dv)) << "inset " << dh << "," << dv << " round " << round;
    CopyRgn(a.rgn, r);
    OffsetRgn(r, 2, -3);
    Pixels moved;
    for (int v = kLo; v < -kLo; ++v)
      for (int h = kLo; h < -kLo; ++h)
        if (a.px.test(Index(h, v))) moved.set(Index(h + 2, v - 3));
    ASSERT_EQ(PixelsOf(r), moved);
    DisposeRgn(r);
    DisposeRgn(a.rgn);
  }
}

TEST(RegionProperties, BoundsRectanglesAndEquality) {
  std::mt19937 rng(99);
  for (int round = 0; round < 200; ++round) {
    Sample a = RandomRegion(rng);
    Rect bounds;
    GetRegionBounds(a.rgn, &bounds);
    Pixels fromRects;
    for (long i = 0; i < GetRegionRectCount(a.rgn); ++i) {
      Rect r;
      ASSERT_TRUE(GetRegionRect(a.rgn, i, &r));
      for (int v = r.top; v < r.bottom; ++v)
        for (int h = r.left; h < r.right; ++h) {
          ASSERT_FALSE(fromRects.test(Index(h, v))) << "rectangles overlap";
          fromRects.set(Index(h, v));
        }
      ASSERT_TRUE(RectInRgn(&r, a.rgn));
      ASSERT_GE(r.left, bounds.left);
      ASSERT_LE(r.right, bounds.right);
    }
    ASSERT_EQ(fromRects, a.px);
    RgnHandle copy = NewRgn();
    CopyRgn(a.rgn, copy);
    ASSERT_TRUE(EqualRgn(copy, a.rgn));
    DisposeRgn(copy);
    DisposeRgn(a.rgn);
  }
}

}  // namespace
