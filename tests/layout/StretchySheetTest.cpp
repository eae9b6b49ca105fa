// A contact sheet of every fence kind sized to five content heights at 200%,
// drawn with the drawing layer from what the sizers leave in the fences: a
// size variant stretched into the bounds, the pieces where the piece
// placement puts them, or strokes (the arrows' bounds alone). Kinds without
// a fence shape of their own show the bracket they are sized as. Written to sheets/stretchy-fences.png in
// the build folder for a person to look at; the test itself checks that no
// fence leaves a row of its bounds without ink (pieces that do not join).
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/fonts/Fonts.h"
#include "tests/layout/StretchyTestSupport.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"

namespace {

using namespace laytest;

constexpr SInt16 kRate = 200;
constexpr SInt32 kSize = 24;                         // 12 pt at 200%
constexpr SInt32 kHeights[] = {24, 48, 72, 96, 144};  // 1 to 6 sizes of content
constexpr SInt32 kBoxWidth = 14;
constexpr SInt32 kGap = 5;
constexpr SInt32 kLabel = 16;
constexpr SInt32 kCellWidth = 380;
constexpr SInt32 kCellHeight = kLabel + 144 + 24;
constexpr SInt32 kColumns = 6;
constexpr SInt32 kKinds = 96;

class FenceSheet : public StretchyTest {
 protected:
  void SetUp() override {
    StretchyTest::SetUp();
    QDResetState();
    const SInt16 rows = (kKinds + kColumns - 1) / kColumns;
    const Rect r{0, 0, SInt16(rows * kCellHeight), SInt16(kColumns * kCellWidth)};
    ASSERT_EQ(NewGWorld(&world_, 0, &r, nullptr, nullptr, 0), noErr);
    SetGWorld(world_, nullptr);
  }
  void TearDown() override {
    DisposeGWorld(world_);
    QDResetState();
    StretchyTest::TearDown();
  }

  SInt16 FamilyOfRow(UInt16 row) {
    return FMGetFontFamilyFromName(doc_->m_font[CEqnSymbolTables::m_EqSymbolTbl[row].font]);
  }

  void UseFont(SInt16 family, CEq* f) {
    TextFont(family);
    TextFace(Style(doc_->eq_get_font_face(f) & 0x81));
    TextSize(SInt16(doc_->eq_get_font_view_size(f)));
    TextMode(srcOr);
  }

  // One glyph scaled so that its ink fills r, as a ready-made variant is drawn.
  void DrawStretched(const Rect& r, SInt16 family, CEq* f, UInt8 code) {
    const SInt16 size = SInt16(doc_->eq_get_font_view_size(f));
    HCharInfo plain;
    plain.get_char_info(family, 0, size, char(code));
    const SInt16 gw = SInt16(std::max<SInt32>(std::abs(plain.m_right - plain.m_left), 1));
    const SInt16 gh = SInt16(std::max<SInt32>(std::abs(plain.m_bottom - plain.m_top), 1));
    Point numer{SInt16(std::max(r.bottom - r.top, 1)), SInt16(std::max(r.right - r.left, 1))};
    const Point denom{gh, gw};
    HCharInfo scaled;
    scaled.get_std_info(numer, denom, family, 0, size, char(code));
    const SInt32 ws = std::abs(scaled.m_right - scaled.m_left), hs = std::abs(scaled.m_bottom - scaled.m_top);
    if (ws != numer.h && ws > 0) numer.h = SInt16(float(numer.h) * numer.h / ws);
    if (hs != numer.v && hs > 0) numer.v = SInt16(float(numer.v) * numer.v / hs);
    scaled.get_std_info(numer, denom, family, 0, size, char(code));
    UseFont(family, f);
    MoveTo(SInt16(r.left - scaled.m_lsb), SInt16(r.top + scaled.m_bottom));
    StdText(1, &code, numer, denom);
  }

  void DrawPieces(CEq* f, const StretchyRows& rows, SInt16 L, SInt16 T) {
    const bool three = rows.pieces == Pieces::kThree;
    const UInt16 start = rows.rows[0], middle = three ? rows.rows[1] : 0, end = rows.rows[2];
    const UInt16 extender = three ? rows.rows[3] : rows.rows[1];
    for (const PiecePlace& p : Places(f, rows)) {
      const UInt16 row = p.piece == Piece::kStart  ? start
                         : p.piece == Piece::kEnd  ? end
                         : p.piece == Piece::kMiddle ? middle
                                                     : extender;
      UseFont(FamilyOfRow(row), f);
      MoveTo(SInt16(L + p.x), SInt16(T + p.y));
      DrawChar(char(CEqnSymbolTables::m_EqSymbolTbl[row].glyph));
    }
  }

  // Lines and angles, as the view strokes them.
  void DrawStrokes(CEq* f, const Rect& r) {
    const SInt16 pen = SInt16(std::max<SInt32>(f->m_value, 1));
    const SInt32 kind = f->m_subtype;
    if (kind == EQVARIABLE_LANGLE || kind == EQVARIABLE_RANGLE) {
      const SInt16 mid = SInt16((r.top + r.bottom) / 2);
      PolyHandle poly = OpenPoly();
      if (kind == EQVARIABLE_LANGLE) {
        MoveTo(r.right - pen, r.top), LineTo(r.right, r.top), LineTo(r.left + pen, mid), LineTo(r.right, r.bottom);
        LineTo(r.right - pen, r.bottom), LineTo(r.left, mid), LineTo(r.right - pen, r.top);
      } else {
        MoveTo(r.left, r.top), LineTo(r.left + pen, r.top), LineTo(r.right, mid), LineTo(r.left + pen, r.bottom);
        LineTo(r.left, r.bottom), LineTo(r.right - pen, mid), LineTo(r.left, r.top);
      }
      ClosePoly();
      PaintPoly(poly);
      KillPoly(poly);
      return;
    }
    const SInt16 pt = SInt16(doc_->eq_get_view_size(1));
    for (SInt16 x = r.left; x < r.right; x = SInt16(x + pen + pt)) {
      const Rect line{r.top, x, r.bottom, SInt16(x + pen)};
      PaintRect(&line);
    }
  }

  void DrawFence(CEq* f, FenceSide side, SInt16 L, SInt16 T) {
    const Rect r{T, L, SInt16(T + f->m_bounds.bottom), SInt16(L + f->m_bounds.right)};
    const StretchyRows* rows = eq_fence_rows(f->m_subtype, side);
    if (f->m_subtype >= EQVARIABLE_UPARROW && f->m_subtype <= EQVARIABLE_UPDOWNARROW) {
      // An arrow standing as a fence is drawn as an arrow: only its bounds
      // (a bracket's height, an arrow head's width) come from here.
      FrameRect(&r);
    } else if (rows == nullptr) {
      DrawStrokes(f, r);
    } else if (f->GetStretchGlyph() != 0) {
      DrawStretched(r, FamilyOfRow(rows->base), f,
                    UInt8(CEqnSymbolTables::m_EqSymbolTbl[rows->base].glyph + f->GetStretchIdx()));
    } else {
      DrawPieces(f, *rows, L, T);
      ExpectJoined(f, side, r);
    }
  }

  // Every row of an assembled fence's bounds holds ink.
  void ExpectJoined(CEq* f, FenceSide side, const Rect& r) {
    for (SInt16 y = SInt16(r.top + 1); y < r.bottom - 1; ++y) {
      bool ink = false;
      for (SInt16 x = SInt16(r.left - 2); x < r.right + 2 && !ink; ++x) ink = (QDGetPixel(world_, x, y) & 0xFF) < 0xA0;
      EXPECT_TRUE(ink) << "kind " << f->m_subtype << " " << (side == FenceSide::kLeft ? "left" : "right") << " "
                       << f->m_bounds.bottom << " high: no ink " << (y - r.top) << " down";
      if (!ink) break;
    }
  }

  void Label(SInt16 x, SInt16 y, SInt32 kind) {
    const std::string text = std::to_string(kind);
    Str255 p;
    p[0] = UInt8(text.size());
    std::copy(text.begin(), text.end(), p + 1);
    unsigned char geneva[] = "\x06Geneva";
    TextFont(FMGetFontFamilyFromName(geneva));
    TextFace(0);
    TextSize(11);
    MoveTo(x, y);
    DrawString(p);
  }

  // The kind's five pairs of fences in its cell, each pair around a box
  // outlined in grey, on the box's baseline.
  void DrawCell(SInt32 kind, SInt16 left, SInt16 top) {
    Label(SInt16(left + 4), SInt16(top + 12), kind);
    SInt16 x = SInt16(left + 4);
    for (SInt32 h : kHeights) {
      const Holder pair = Fences(kind, h);
      // The box centred on the maths axis, as alignment 0 centres the fences.
      pair.box->m_baseline = SInt32(std::lround(h * 0.5 + 0.35 * kSize));
      SizeFences(pair);
      const SInt16 box_top = SInt16(top + kLabel + 4);
      const auto top_of = [&](CEq* f) { return SInt16(box_top + pair.box->m_baseline - f->m_baseline); };
      DrawFence(pair.first, FenceSide::kLeft, x, top_of(pair.first));
      x = SInt16(x + pair.first->m_bounds.right + kGap);
      RGBColor grey{0xC000, 0xC000, 0xC000};
      RGBForeColor(&grey);
      const Rect box{box_top, x, SInt16(box_top + h), SInt16(x + kBoxWidth)};
      FrameRect(&box);
      ForeColor(blackColor);
      x = SInt16(x + kBoxWidth + kGap);
      DrawFence(pair.second, FenceSide::kRight, x, top_of(pair.second));
      x = SInt16(x + pair.second->m_bounds.right + 3 * kGap);
    }
    EXPECT_LE(x, left + kCellWidth) << "kind " << kind;
  }

  GWorldPtr world_ = nullptr;
};

TEST_F(FenceSheet, EveryFenceKindAtFiveContentHeights) {
  Rate(kRate);
  for (SInt32 kind = 0; kind < kKinds; ++kind)
    DrawCell(kind, SInt16(kind % kColumns * kCellWidth), SInt16(kind / kColumns * kCellHeight));
  const std::string path = dztest::TestOutputPath("sheets/stretchy-fences.png");
  EXPECT_TRUE(dztest::WritePortPng(world_, path));
}

}  // namespace
