// The stroke and arrow drawers: lines, slashes and arrows.
#include <algorithm>

#include "DrawerTestSupport.h"
#include "view/draw/DrawKit.h"

namespace viewtest {
namespace {

using eqtest::Box;
using eqtest::Node;

class LineDrawing : public DrawerTest {
 protected:
  // A stretchy node of a kind with bounds and value, in the document.
  CEq* Stretchy(SInt32 kind, HRect bounds, SInt32 value = 1) {
    CEq* n = Node(EQTYPE_VARIABLE, kind);
    Doc().SetContent(Box({n}), 0);
    n->m_bounds = n->m_frame = bounds;
    n->m_value = value;
    return n;
  }
  // Every drawing call the node's drawer makes.
  std::vector<std::string> Logged(CEq* node) {
    std::vector<std::string> log;
    QDSetCallLog(sheet, &log);
    view->eq_draw_object(node);
    QDSetCallLog(sheet, nullptr);
    return log;
  }
  // Its pen sizes and strokes.
  std::vector<std::string> Drawn(CEq* node) {
    std::vector<std::string> out;
    for (const std::string& s : Logged(node))
      if (s.rfind("PenSize", 0) == 0 || s.rfind("MoveTo", 0) == 0 || s.rfind("LineTo", 0) == 0) out.push_back(s);
    return out;
  }
};

TEST_F(LineDrawing, StrokesFillTheirBounds) {
  NewSheet(200, 200);
  struct Case {
    SInt32 kind;
    HRect bounds;
    SInt32 value;
    std::vector<std::string> strokes;
  };
  const Case cases[] = {
      {EQVARIABLE_LINE, {10, 0, 13, 20}, 1, {"PenSize(3,1)", "MoveTo(10,0)", "LineTo(10,20)"}},
      {EQVARIABLE_LINE2, {0, 5, 30, 7}, 1, {"PenSize(1,2)", "MoveTo(0,5)", "LineTo(30,5)"}},
      {EQVARIABLE_LINE, {10, 0, 10, 20}, 1, {"PenSize(1,1)", "MoveTo(10,0)", "LineTo(10,20)"}},
      {EQVARIABLE_SLASH, {0, 0, 20, 30}, 2, {"PenSize(2,2)", "MoveTo(20,0)", "LineTo(0,28)"}},
      {EQVARIABLE_BACKSLASH, {0, 0, 20, 30}, 2, {"PenSize(2,2)", "MoveTo(0,0)", "LineTo(20,28)"}},
      {EQVARIABLE_CROSS, {0, 0, 20, 30}, 2,
       {"PenSize(2,2)", "MoveTo(18,0)", "LineTo(0,28)", "MoveTo(0,0)", "LineTo(18,28)"}},
      {EQVARIABLE_VERTICAL_DOUBLE_LINE, {0, 0, 10, 30}, 2,
       {"PenSize(2,1)", "MoveTo(0,0)", "LineTo(0,30)", "MoveTo(8,0)", "LineTo(8,30)"}},
      {EQVARIABLE_HORIZONTAL_TRIPLE_LINE, {0, 0, 40, 10}, 1,
       {"PenSize(1,1)", "MoveTo(0,0)", "LineTo(40,0)", "MoveTo(0,9)", "LineTo(40,9)", "PenSize(1,1)", "MoveTo(0,4)",
        "LineTo(40,4)"}},
      {59, {0, 0, 40, 10}, 1, {}},
      {60, {0, 0, 40, 10}, 1, {}},
  };
  Doc().m_view_rate = 300;
  for (const Case& c : cases) {
    CEq* n = Stretchy(c.kind, c.bounds, c.value);
    EXPECT_EQ(Drawn(n), c.strokes) << "kind " << c.kind;
  }
}

TEST_F(LineDrawing, TheFactoryRightArrowAtThreeHundredPercent) {
  Doc().m_view_rate = 300;
  CEq* n = Stretchy(EQVARIABLE_RIGHTARROW, HRect{40, 50, 100, 58});
  NewSheet(200, 100);
  OpRecorder rec(sheet);
  const std::vector<std::string> log = Logged(n);
  const std::vector<std::string> head = {"MoveTo(93,53)", "LineTo(89,50)", "LineTo(100,54)", "LineTo(89,57)",
                                         "LineTo(93,54)"};
  EXPECT_NE(std::search(log.begin(), log.end(), head.begin(), head.end()), log.end());
  const std::vector<std::string> stem = {"PenSize(1,1)", "MoveTo(95,53)", "LineTo(40,53)"};
  EXPECT_NE(std::search(log.begin(), log.end(), stem.begin(), stem.end()), log.end());
  EXPECT_TRUE(rec.Of(QDDrawOp::kComment).empty());
}

TEST_F(LineDrawing, ThinStemsAreAnnouncedAndTheRatioPutBack) {
  Doc().m_view_rate = 100;
  for (SInt32 kind : {EQVARIABLE_RIGHTARROW, EQVARIABLE_UPARROW}) {
    CEq* n = Stretchy(kind, HRect{10, 10, 60, 60});
    NewSheet(100, 100);
    OpRecorder rec(sheet);
    view->eq_draw_object(n);
    const auto comments = rec.Of(QDDrawOp::kComment);
    ASSERT_EQ(comments.size(), 2u) << kind;
    EXPECT_EQ(comments[0].commentData, (std::vector<UInt8>{0, 42, 0, 100})) << kind;
    EXPECT_EQ(comments[1].commentData, (std::vector<UInt8>{0, 100, 0, 100})) << kind;
  }
}

TEST_F(LineDrawing, ContactSheetOfLinesAndArrows) {
  Doc().m_view_rate = 200;
  const SInt32 kinds[] = {21, 22, 23, 24, 25, 36, 37, 57, 58, 26, 27, 28, 29, 30, 31};
  NewSheet(600, SInt16(15 * 70));
  SInt32 y = 4;
  for (SInt32 kind : kinds) {
    Label(2, y + 11, std::to_string(kind));
    SInt32 x = 40;
    for (SInt32 size : {12, 40, 120}) {
      const bool across = kind == 23 || kind == 25 || kind == 58 || (kind >= 29 && kind <= 31);
      const HRect b = across ? HRect{x, y + 20, x + size * 3, y + 20 + 16} : HRect{x, y, x + 16, y + 4 + size / 2};
      CEq* n = Stretchy(kind, b, 2);
      n->m_char_info.m_face = size == 120 ? bold : 0;
      Doc().m_show_bold_large_symbol = 1;
      view->eq_draw_object(n);
      EXPECT_TRUE(InkIn(HRect{b.left - 1, b.top - 1, b.right + 2, b.bottom + 2})) << kind;
      x = b.right + 20;
    }
    y += 70;
  }
  SaveSheet("lines-and-arrows");
  ExpectGolden("lines-and-arrows");
}

TEST_F(LineDrawing, AShortMemberIsPulledInByAboutAHeadWidth) {
  Doc().m_view_rate = 300;
  CEq* n = Stretchy(EQVARIABLE_SRIGHT_LLEFT_ARROWS, HRect{0, 0, 200, 20});
  NewSheet(220, 40);
  const std::vector<std::string> log = Logged(n);
  // The short right member's tip stands 11 pixels in from the right edge; the
  // long left member's tip on the left edge.
  EXPECT_NE(std::find(log.begin(), log.end(), "LineTo(189,4)"), log.end());
  bool leftTip = false;
  for (const std::string& line : log) leftTip |= line.rfind("LineTo(-1,", 0) == 0;
  EXPECT_TRUE(leftTip);
}

TEST_F(LineDrawing, ARightHarpoonDownHasItsTipAtTheTopRightCorner) {
  Doc().m_view_rate = 300;
  CEq* n = Stretchy(EQVARIABLE_RIGHTHARPOON_DOWN, HRect{10, 10, 90, 20});
  NewSheet(100, 40);
  const std::vector<std::string> log = Logged(n);
  EXPECT_NE(std::find(log.begin(), log.end(), "MoveTo(90,10)"), log.end());
}

TEST_F(LineDrawing, ContactSheetOfHarpoonsAndPairs) {
  Doc().m_view_rate = 300;
  NewSheet(700, SInt16(10 * 60));
  SInt32 y = 4;
  for (SInt32 kind = EQVARIABLE_SRIGHT_LLEFT_ARROWS; kind <= EQVARIABLE_RIGHTHARPOON_DOWN; ++kind) {
    Label(2, y + 11, std::to_string(kind));
    SInt32 x = 40;
    const bool pairKind = kind <= EQVARIABLE_LRIGHT_LLEFT_HARPOONS;
    for (SInt32 length : {40, 160, 400}) {
      const HRect b{x, y + 10, x + length, y + 10 + (pairKind ? 30 : 15)};
      view->eq_draw_object(Stretchy(kind, b));
      EXPECT_TRUE(InkIn(b)) << kind;
      x = b.right + 20;
    }
    y += 60;
  }
  SaveSheet("harpoons-and-pairs");
  ExpectGolden("harpoons-and-pairs");
}

}  // namespace
}  // namespace viewtest
