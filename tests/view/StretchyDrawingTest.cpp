// The stretchy drawers of radicals and integrals, vertical fences, horizontal
// braces, brackets and parentheses, long division and double brackets, and
// the further shapes: the worked numbers of their shapes, and contact sheets
// of every kind at three extents (sized by the layout where it sizes them).
#include <functional>

#include "DrawerTestSupport.h"
#include "ViewTestSupport.h"
#include "model/EqSymbolTable.h"
#include "model/EqTree.h"
#include "platform/fonts/Fonts.h"
#include "view/ViewGeometry.h"

namespace viewtest {
namespace {

using eqtest::Box;
using eqtest::Char;
using eqtest::Node;
using eqtest::Template;

constexpr UInt32 kWhite = 0xFFFFFF;

class StretchyDrawing : public DrawerTest {
 protected:
  // A template of kind around an empty box of the given size with stretchy
  // symbols of the kinds given, made the view's equation without being laid
  // out (the sizers are called by hand).
  std::vector<CEq*> Around(EQTEMP kind, SInt32 width, SInt32 height, std::initializer_list<SInt32> symbols) {
    box_ = Box();
    box_->m_bounds = HRect{0, 0, width, height};
    box_->m_frame = box_->m_bounds;
    box_->m_baseline = height * 3 / 4;
    CEq* t = Template(kind, {box_});
    std::vector<CEq*> out;
    for (SInt32 k : symbols) {
      out.push_back(Node(EQTYPE_VARIABLE, k));
      eqtest::Append(t, out.back());
    }
    Doc().SetContent(Box({t}), 0);
    return out;
  }
  CEqnLayout Sizer() { return CEqnLayout(Doc()); }
  void SetSpacing(Sp slot, float value) {
    HUnit& u = Doc().m_spacing[static_cast<size_t>(slot)];
    u = HUnit(u.unit(), value);
  }
  // Draws a sized node with its bounds' top-left at (h, v); its width.
  SInt32 DrawNodeAt(CEq* node, SInt32 h, SInt32 v) {
    eqview::StMovedRect placed(node->m_bounds, h - node->m_bounds.left, v - node->m_bounds.top);
    draw->eq_draw_object(node);
    return node->m_bounds.right - node->m_bounds.left;
  }
  std::vector<std::string> Logged(const std::function<void()>& draw) {
    std::vector<std::string> log;
    QDSetCallLog(sheet, &log);
    draw();
    QDSetCallLog(sheet, nullptr);
    return log;
  }
  // The pen and line calls of a log, in order.
  static std::vector<std::string> Strokes(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& s : log)
      if (s.rfind("PenSize", 0) == 0 || s.rfind("MoveTo", 0) == 0 || s.rfind("LineTo", 0) == 0 ||
          s.rfind("Line(", 0) == 0 || s.rfind("Move(", 0) == 0)
        out.push_back(s);
    return out;
  }

  CEq* box_ = nullptr;
};

// ---- Radicals and integrals ----

TEST_F(StretchyDrawing, TheWorkedSquareRoot) {
  std::vector<CEq*> s = Around(EQTEMP_SQRT, 20, 18, {EQVARIABLE_SQRT});
  CEq* sign = s[0];
  sign->m_value = 1;
  sign->m_bounds = HRect{0, 0, 30, 18};
  NewSheet(40, 30);
  const auto log = Strokes(Logged([&] { draw->eq_draw_object(sign); }));
  // The outline the strokes are clipped to, then the strokes themselves.
  const std::vector<std::string> expected = {
      "PenSize(0,0)", "MoveTo(0,11)", "LineTo(1,10)", "LineTo(6,0)", "Line(3,0)", "LineTo(3,18)", "LineTo(0,18)",
      "LineTo(0,11)", "PenSize(1,1)", "MoveTo(0,12)", "LineTo(1,11)", "PenSize(1,1)", "LineTo(2,18)",
      "PenSize(1,1)", "Move(0,0)", "LineTo(7,0)", "LineTo(29,0)"};
  EXPECT_EQ(log, expected);
}

TEST_F(StretchyDrawing, IntegralSignCountsAreBounded) {
  std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 20, 40, {EQVARIABLE_INTEGRAL});
  CEq* sign = s[0];
  Sizer().eq_size_variable_integral(sign, box_);
  sign->m_value = 0x7FFFFFFF;
  NewSheet(200, 100);
  OpRecorder rec(sheet);
  draw->eq_draw_object(sign);
  EXPECT_LE(rec.Of(QDDrawOp::kText).size(), size_t(kMaxSignCount) * 64);
  EXPECT_FALSE(rec.Of(QDDrawOp::kText).empty());
}

// ---- Fences ----

TEST_F(StretchyDrawing, BracketsAreStrokesOnlyWhenTheSwitchIsExactlyOne) {
  struct Case {
    float value;
    bool lines;
  };
  for (const Case& c : {Case{1.0f, true}, Case{0.999f, false}, Case{2.0f, false}, Case{0.0f, false}}) {
    std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 20, 40, {EQVARIABLE_LBRACKET, EQVARIABLE_RBRACKET});
    Sizer().eq_size_fence(s[0], box_, FenceSide::kLeft);
    SetSpacing(Sp::kDrawBracketsAsLines, c.value);
    CEq* bracket = s[0];
    bracket->m_value = 2;
    bracket->m_bounds = HRect{10, 20, 18, 60};
    NewSheet(40, 80);
    const auto log = Strokes(Logged([&] { draw->eq_draw_object(bracket); }));
    const std::vector<std::string> strokes = {"PenSize(2,2)", "MoveTo(16,20)", "LineTo(10,20)", "LineTo(10,58)",
                                              "LineTo(16,58)"};
    EXPECT_EQ(log == strokes, c.lines) << c.value;
    EXPECT_TRUE(InkIn(HRect{0, 0, 40, 80})) << c.value;
  }
}

TEST_F(StretchyDrawing, TheLineFormsOfDoubleBracketsAndDivisions) {
  SetSpacing(Sp::kDrawBracketsAsLines, 1.0f);
  std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 20, 40, {EQVARIABLE_LBBRACKET, EQVARIABLE_ANGLE_DIVISION});
  CEq* bracket = s[0];
  bracket->m_value = 1;
  bracket->m_bounds = HRect{0, 0, 8, 20};
  NewSheet(100, 100);
  EXPECT_EQ(Strokes(Logged([&] { draw->eq_draw_object(bracket); })),
            (std::vector<std::string>{"PenSize(1,1)", "MoveTo(7,0)", "LineTo(0,0)", "LineTo(0,19)", "LineTo(7,19)",
                                      "MoveTo(2,0)", "LineTo(2,19)"}));
  // A narrow bracket keeps its inner stroke inside.
  bracket->m_value = 4;
  bracket->m_bounds = HRect{0, 0, 6, 20};
  const auto narrow = Strokes(Logged([&] { draw->eq_draw_object(bracket); }));
  EXPECT_EQ(narrow.end()[-2], "MoveTo(2,0)");
  // The angle division leans half the node's size: 18 pixels at 300 %.
  Doc().m_view_rate = 300;  // the template has no layout to run again
  CEq* angle = s[1];
  angle->m_value = 3;
  angle->m_bounds = HRect{0, 0, 60, 40};
  EXPECT_EQ(Strokes(Logged([&] { draw->eq_draw_object(angle); })),
            (std::vector<std::string>{"PenSize(3,3)", "MoveTo(18,0)", "LineTo(0,37)", "LineTo(57,37)"}));
}

// Dashes of the pen's length with gaps as long: an odd number of pen lengths
// fits the row exactly, an even one leaves a gap's worth to share out, so
// the row is centred by the count's parity. A row one dash long keeps its
// dash; over a box the dashes hang from the bottom edge.
TEST_F(StretchyDrawing, SquareDotsAreCentredByTheirCount) {
  struct Case {
    SInt32 width;
    std::vector<std::string> strokes;
  };
  const Case cases[] = {
      {10, {"PenSize(2,2)", "MoveTo(0,12)", "LineTo(0,12)", "MoveTo(4,12)", "LineTo(4,12)", "MoveTo(8,12)",
            "LineTo(8,12)"}},
      {12, {"PenSize(2,2)", "MoveTo(1,12)", "LineTo(1,12)", "MoveTo(5,12)", "LineTo(5,12)", "MoveTo(9,12)",
            "LineTo(9,12)"}},
      {4, {"PenSize(2,2)", "MoveTo(1,12)", "LineTo(1,12)"}},
      {2, {"PenSize(2,2)", "MoveTo(0,12)", "LineTo(0,12)"}},
      {1, {"PenSize(2,2)"}},
  };
  NewSheet(40, 40);
  for (const Case& c : cases) {
    CEq* dots = Around(EQTEMP_OVER, 20, 10, {EQVARIABLE_SQUAREDOTTED_LINE})[0];
    dots->m_value = 2;
    dots->m_bounds = HRect{0, 10, c.width, 14};
    EXPECT_EQ(Strokes(Logged([&] { draw->eq_draw_object(dots); })), c.strokes) << "width " << c.width;
  }
}

// The second zig-zag of a diamond line mirrors the first under any parent:
// over a box both hang from the bottom edge, elsewhere both stand on the top.
TEST_F(StretchyDrawing, DiamondLinesCloseTheirDiamondsUnderEveryParent) {
  struct Case {
    EQTEMP parent;
    std::vector<std::string> strokes;
  };
  const Case cases[] = {
      {EQTEMP_OVER,
       {"PenSize(1,1)", "MoveTo(1,7)", "LineTo(5,3)", "LineTo(9,7)", "LineTo(13,3)", "LineTo(17,7)", "MoveTo(1,3)",
        "LineTo(5,7)", "LineTo(9,3)", "LineTo(13,7)", "LineTo(17,3)"}},
      {EQTEMP_LEFT_RIGHT,
       {"PenSize(1,1)", "MoveTo(1,0)", "LineTo(5,4)", "LineTo(9,0)", "LineTo(13,4)", "LineTo(17,0)", "MoveTo(1,4)",
        "LineTo(5,0)", "LineTo(9,4)", "LineTo(13,0)", "LineTo(17,4)"}},
  };
  NewSheet(40, 40);
  for (const Case& c : cases) {
    CEq* line = Around(c.parent, 20, 10, {EQVARIABLE_DIAMONDLINE})[0];
    line->m_value = 1;
    line->m_bounds = HRect{0, 0, 20, 8};
    EXPECT_EQ(Strokes(Logged([&] { draw->eq_draw_object(line); })), c.strokes) << c.parent;
  }
}

TEST_F(StretchyDrawing, TheLongDivisionBarAndItsCurve) {
  std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 20, 40, {EQVARIABLE_DIVISION, EQVARIABLE_RDIVISION});
  NewSheet(100, 100);
  for (CEq* sign : s) {
    sign->m_value = 2;
    sign->m_bounds = HRect{0, 0, 60, 30};
    const bool reversed = sign->m_subtype == EQVARIABLE_RDIVISION;
    const auto log = Logged([&] { draw->eq_draw_object(sign); });
    const auto strokes = Strokes(log);
    ASSERT_GE(strokes.size(), 3u);
    EXPECT_EQ(strokes[0], "PenSize(1,2)");
    EXPECT_EQ(strokes[1], reversed ? "MoveTo(0,28)" : "MoveTo(0,0)");
    EXPECT_EQ(strokes[2], reversed ? "LineTo(59,28)" : "LineTo(59,0)");
  }
}

TEST_F(StretchyDrawing, BoldStrokesAreDrawnOverTheBackdropAndThePenComesBack) {
  std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 20, 40, {EQVARIABLE_LANGLE, EQVARIABLE_LBRACKET});
  Doc().m_show_bold_large_symbol = 1;
  SetSpacing(Sp::kDrawBracketsAsLines, 1.0f);
  NewSheet(100, 100);
  PenMode(patCopy);
  for (CEq* fence : s) {
    fence->m_char_info.m_face = bold;
    fence->m_value = 2;
    fence->m_bounds = HRect{20, 20, 40, 60};
    draw->eq_draw_object(fence);
    EXPECT_EQ(GetPortPenMode(sheet), patCopy);
    EXPECT_NE(Pixel(25, 19), kWhite) << "no backdrop above kind " << fence->m_subtype;
  }
}

TEST_F(StretchyDrawing, FencesAroundContentWithoutHeightDrawTheirSmallestForm) {
  NewSheet(100, 100);
  for (SInt32 kind : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 33, 34}) {
    std::vector<CEq*> pair = Around(EQTEMP_LEFT_RIGHT, 10, 0, {kind, kind});
    Sizer().eq_size_fence(pair[0], box_, FenceSide::kLeft);
    const bool angle = kind == EQVARIABLE_LANGLE || kind == EQVARIABLE_RANGLE;  // always strokes
    if (!angle) {
      EXPECT_EQ(pair[0]->GetStretchGlyph(), 1) << kind;
      EXPECT_EQ(pair[0]->GetStretchIdx(), 0) << kind;
    }
    PenMode(patCopy);
    DrawNodeAt(pair[0], 10, 10);
    EXPECT_EQ(GetPortPenMode(sheet), patCopy);
  }
}

TEST_F(StretchyDrawing, BothOpenBracketsTakeTheirGlyphFontFromTheirSymbolRow) {
  std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 10, 20, {EQVARIABLE_LOPENBRACKET, EQVARIABLE_ROPENBRACKET});
  NewSheet(100, 100);
  for (CEq* bracket : s) {
    Sizer().eq_size_fence(bracket, box_, bracket == s[0] ? FenceSide::kLeft : FenceSide::kRight);
    ASSERT_EQ(bracket->GetStretchGlyph(), 1);
    const UInt16 row = bracket == s[0] ? 357 : 549;
    unsigned char name[256] = {};
    Doc().font_entry(CEqnSymbolTables::m_EqSymbolTbl[row].font).to_pascal(name);
    OpRecorder rec(sheet);
    DrawNodeAt(bracket, 10, 10);
    const auto texts = rec.Of(QDDrawOp::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font, FMGetFontFamilyFromName(name)) << "row " << row;
    EXPECT_EQ(UInt8(texts[0].text[0]), UInt8(CEqnSymbolTables::m_EqSymbolTbl[row].glyph + bracket->GetStretchIdx()));
  }
}

// ---- Contact sheets ----

// A sheet of cells, one per kind, each drawn by `draw` at three extents.
struct SheetLayout {
  SInt32 cellWidth, cellHeight, columns;
};

class StretchySheet : public StretchyDrawing {
 protected:
  void DrawSheet(const std::string& name, const std::vector<SInt32>& kinds, const SheetLayout& layout,
                 const std::function<void(SInt32 kind, SInt32 x, SInt32 y)>& draw) {
    const SInt32 rows = SInt32(kinds.size() + layout.columns - 1) / layout.columns;
    NewSheet(SInt16(layout.cellWidth * layout.columns), SInt16(layout.cellHeight * rows));
    for (size_t i = 0; i < kinds.size(); ++i) {
      const SInt32 x = SInt32(i) % layout.columns * layout.cellWidth, y = SInt32(i) / layout.columns * layout.cellHeight;
      Label(x + 2, y + 11, std::to_string(kinds[i]));
      draw(kinds[i], x + 4, y + 16);
    }
    SaveSheet(name);
  }
};

constexpr SInt32 kHeights[] = {16, 60, 150};  // short, medium, pieced at 200 %

TEST_F(StretchySheet, VerticalFencesAtThreeHeights) {
  Doc().eq_set_view_rate(200);
  std::vector<SInt32> kinds;
  for (SInt32 k = EQVARIABLE_LPAREN; k <= EQVARIABLE_RCEIL; ++k) kinds.push_back(k);
  kinds.push_back(EQVARIABLE_LBBRACKET);
  kinds.push_back(EQVARIABLE_RBBRACKET);
  for (float lines : {0.0f, 1.0f}) {
    SetSpacing(Sp::kDrawBracketsAsLines, lines);
    DrawSheet(lines == 0 ? "fences" : "fences-as-lines", kinds, {190, 180, 7}, [&](SInt32 kind, SInt32 x, SInt32 y) {
      for (SInt32 h : kHeights) {
        std::vector<CEq*> pair = Around(EQTEMP_LEFT_RIGHT, 10, h, {kind, kind});
        Sizer().eq_size_fence(pair[0], box_, FenceSide::kLeft);
        Sizer().eq_size_fence(pair[1], box_, FenceSide::kRight);
        x += DrawNodeAt(pair[0], x, y) + 2;
        x += DrawNodeAt(pair[1], x, y) + 10;
        EXPECT_TRUE(InkIn(HRect{x - 40, y, x, y + 160})) << kind;
      }
    });
    ExpectGolden(lines == 0 ? "fences" : "fences-as-lines");
  }
}

TEST_F(StretchySheet, HorizontalBracesAtThreeWidths) {
  Doc().eq_set_view_rate(200);
  const std::vector<SInt32> kinds = {EQVARIABLE_OVERBRACE,   EQVARIABLE_UNDERBRACE, EQVARIABLE_OVERBRACKET,
                                     EQVARIABLE_UNDERBRACKET, EQVARIABLE_OVERPAREN,  EQVARIABLE_UNDERPAREN};
  DrawSheet("horizontal-braces", kinds, {560, 70, 2}, [&](SInt32 kind, SInt32 x, SInt32 y) {
    for (SInt32 w : {20, 120, 360}) {
      std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, w, 10, {kind});
      using Sizer2 = void (CEqnLayout::*)(CEq*, CEq*);
      const Sizer2 sizers[] = {&CEqnLayout::eq_size_variable_overbrace,   &CEqnLayout::eq_size_variable_underbrace,
                               &CEqnLayout::eq_size_variable_overbracket, &CEqnLayout::eq_size_variable_underbracket,
                               &CEqnLayout::eq_size_variable_overparen,   &CEqnLayout::eq_size_variable_underparen};
      CEqnLayout layout = Sizer();
      (layout.*sizers[kind - EQVARIABLE_OVERBRACE])(s[0], box_);
      x += DrawNodeAt(s[0], x, y) + 12;
    }
  });
  ExpectGolden("horizontal-braces");
}

TEST_F(StretchySheet, OpenBracketsWideAccentsAndThePlaceholder) {
  Doc().eq_set_view_rate(200);
  NewSheet(700, 270);
  SInt32 x = 10;
  for (float lines : {0.0f, 1.0f}) {
    SetSpacing(Sp::kDrawBracketsAsLines, lines);
    for (SInt32 h : kHeights) {
      std::vector<CEq*> pair = Around(EQTEMP_LEFT_RIGHT, 10, h, {EQVARIABLE_LOPENBRACKET, EQVARIABLE_ROPENBRACKET});
      Sizer().eq_size_fence(pair[0], box_, FenceSide::kLeft);
      Sizer().eq_size_fence(pair[1], box_, FenceSide::kRight);
      pair[0]->m_value = pair[1]->m_value = 2;
      x += DrawNodeAt(pair[0], x, 10) + 12;
      x += DrawNodeAt(pair[1], x, 10) + 16;
    }
  }
  x = 10;
  for (SInt32 kind : {EQVARIABLE_OVERTILDE, EQVARIABLE_OVERHAT}) {
    for (SInt32 w : {20, 80, 200}) {
      std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, w, 10, {kind});
      CEqnLayout layout = Sizer();
      kind == EQVARIABLE_OVERTILDE ? layout.eq_size_variable_overtilde(s[0], box_)
                                   : layout.eq_size_variable_overhat(s[0], box_);
      x += DrawNodeAt(s[0], x, 190) + 12;
    }
  }
  // The kinds that have no drawing show the placeholder.
  x = 10;
  for (SInt32 kind : {95, 96, 97}) {
    for (SInt32 size : {12, 24, 40}) {
      std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 10, 10, {kind});
      s[0]->m_bounds = HRect{0, 0, size, size};
      x += DrawNodeAt(s[0], x, 260 - size) + 12;
    }
    x += 20;
  }
  SaveSheet("further-shapes");
  ExpectGolden("further-shapes");
}

TEST_F(StretchySheet, CornersFramesAndDecorationLines) {
  Doc().eq_set_view_rate(200);
  std::vector<SInt32> kinds;
  for (SInt32 k = EQVARIABLE_ULCORNER; k <= EQVARIABLE_SQUAREDOTTED_LINE; ++k) kinds.push_back(k);
  kinds.push_back(EQVARIABLE_WAVELINE);
  kinds.push_back(EQVARIABLE_DIAMONDLINE);
  DrawSheet("corners-and-decorations", kinds, {340, 80, 3}, [&](SInt32 kind, SInt32 x, SInt32 y) {
    const bool corner = kind <= EQVARIABLE_ULRCORNER;
    for (SInt32 w : {16, 60, 180}) {
      std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 10, 10, {kind});
      const SInt32 h = corner || kind == EQVARIABLE_OVAL || kind == EQVARIABLE_RECT ? std::min<SInt32>(w, 56) : 14;
      s[0]->m_bounds = HRect{0, 0, corner ? std::min<SInt32>(w, 56) / 2 : w, h};
      s[0]->m_value = 2;
      const SInt32 drawn = DrawNodeAt(s[0], x, y + 4);
      EXPECT_TRUE(InkIn(HRect{x - 2, y, x + drawn + 3, y + 64})) << kind;
      x += drawn + 10;
    }
  });
  ExpectGolden("corners-and-decorations");
}

TEST_F(StretchySheet, RadicalsIntegralsAndDivisions) {
  Doc().eq_set_view_rate(200);
  NewSheet(860, 760);
  // Radicals laid out by their templates over radicands of three heights.
  SInt32 y = 10;
  for (EQTEMP kind : {EQTEMP_SQRT, EQTEMP_ROOT_OF, EQTEMP_RSQRT, EQTEMP_RROOT_OF}) {
    SInt32 x = 10;
    const std::vector<std::function<CEq*()>> radicands = {
        [] { return Box({Char('x')}); },
        [] { return Box({Template(EQTEMP_SUBSCRIPT_SUPERSCRIPT, {Box({Char('i')}), Box({Char('2')})})}); },
        [] {
          CEq* op = Node(EQTYPE_LARGEOP, kSymbolSum);
          op->SetParamLong(0, 1);
          CEq* inner = laytest::Radical(EQTEMP_SQRT, Box({op}));
          return Box({inner, Char('y')});
        }};
    for (const auto& radicand : radicands) {
      Show({laytest::Radical(kind, radicand())});
      DrawEquationAt(x, y);
      x += EquationWidth() + 20;
    }
    y += 90;
  }
  // Integral signs of every kind, single and double, at three heights.
  SInt32 x = 10;
  for (SInt32 kind : {EQVARIABLE_INTEGRAL, EQVARIABLE_OINTEGRAL, EQVARIABLE_OINT_ARROWR, EQVARIABLE_OINT_ARROWL}) {
    for (SInt32 count : {1, 2}) {
      for (SInt32 h : {16, 60, 150}) {
        std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 10, h, {kind});
        Sizer().eq_size_variable_integral(s[0], box_);
        s[0]->m_value = count;
        x += DrawNodeAt(s[0], x, y) + 4;
      }
      x += 10;
    }
    if (x > 560) x = 10, y += 170;
  }
  // Long division, reverse division and angle division at three sizes.
  y = 600;
  x = 10;
  for (SInt32 kind : {EQVARIABLE_DIVISION, EQVARIABLE_RDIVISION, EQVARIABLE_ANGLE_DIVISION,
                      EQVARIABLE_ANGLE_DIVISION_VARIABLE_HEIGHT}) {
    for (SInt32 h : {24, 60, 140}) {
      std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 10, h, {kind});
      s[0]->m_value = 2;
      s[0]->m_bounds = HRect{0, 0, h / 2 + 20, h};
      x += DrawNodeAt(s[0], x, y) + 12;
    }
  }
  SaveSheet("radicals-integrals-divisions");
  ExpectGolden("radicals-integrals-divisions");
}

// The bent arrows and bracket lines as the under and over templates lay them
// out around a letter, a tall and a wide box (the up arrows and the under
// and centre lines under the box, the down arrows and the over line over
// it), and one drawn large at 600 %, where the shaft is thicker than a pixel.
TEST_F(StretchySheet, BentArrowsAndBracketLines) {
  std::vector<SInt32> kinds;
  for (SInt32 k = EQVARIABLE_RUP_ARROW; k <= EQVARIABLE_CENTER_BRACKETLINE_CENTER; ++k) kinds.push_back(k);
  DrawSheet("bent-arrows-and-bracket-lines", kinds, {440, 110, 2}, [&](SInt32 kind, SInt32 x, SInt32 y) {
    const bool over = kind == EQVARIABLE_RDOWN_ARROW || kind == EQVARIABLE_LDOWN_ARROW ||
                      kind == EQVARIABLE_LRDOWN_ARROW || kind == EQVARIABLE_OVER_BRACKETLINE;
    Doc().eq_set_view_rate(200);
    for (laytest::Sample sample : {laytest::Sample::kSmall, laytest::Sample::kTall, laytest::Sample::kWide}) {
      Show({laytest::Bar(over ? EQTEMP_OVER : EQTEMP_UNDER, laytest::SampleBox(sample), kind)});
      DrawEquationAt(x, y + 4);
      EXPECT_TRUE(InkIn(HRect{x, y + 4, x + EquationWidth(), y + 4 + EquationHeight()})) << kind;
      x += EquationWidth() + 14;
    }
    Doc().m_view_rate = 600;  // drawn by hand, not laid out again
    std::vector<CEq*> s = Around(EQTEMP_LEFT_RIGHT, 10, 10, {kind});
    s[0]->m_bounds = HRect{0, 0, 140, 60};
    s[0]->m_value = 3;
    DrawNodeAt(s[0], x, y + 4);
  });
  ExpectGolden("bent-arrows-and-bracket-lines");
}

}  // namespace
}  // namespace viewtest
