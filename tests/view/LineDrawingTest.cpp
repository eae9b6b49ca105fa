// The stroke and arrow drawers: lines, slashes and arrows.
#include <algorithm>

#include "DrawerTestSupport.h"
#include "view/draw/DrawKit.h"

namespace viewtest {
namespace {

using eqtest::Box;
using eqtest::Node;

// Checks the drawers of stretchy symbols in two ways: by the exact calls they log and by the ink
// they leave. A test sets the view rate, has a single node built with hand-set bounds and put in
// the document, and passes it to the drawer. The log helpers attach a call log to the current
// sheet, so a sheet must exist before they run. The contact sheets draw many kinds and sizes on
// one sheet and compare it with a stored picture.
class LineDrawing : public DrawerTest {
 protected:
  // A stretchy node of a kind with bounds and value, in the document.
  CEq* Stretchy(SInt32 kind, HRect bounds, SInt32 value = 1) {
    CEq* n = Node(EQTYPE_VARIABLE, kind);
    Doc().SetContent(Box({n}), 0);
    // Set after the node has joined the document, so the drawer works from exactly these numbers.
    n->m_bounds = n->m_frame = bounds;
    n->m_value = value;
    return n;
  }
  // Every drawing call the node's drawer makes.
  std::vector<std::string> Logged(CEq* node) {
    std::vector<std::string> log;
    QDSetCallLog(sheet, &log);
    draw->eq_draw_object(node);
    // The sheet holds a pointer to the local log, so it has to be detached before the function
    // returns.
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
  // The pen hangs right and down from its point, so a stroke ends at the far edge less the pen: a
  // slash 20 by 30 with pen 2 runs between x 18 and 0 and down to y 28. Plain lines take the pen
  // from the bounds instead of the value, and a width of 0 still gives 1 pixel. The middle line of
  // a bracket lies at the centre less half the pen: for 20 to 40 with pen 2 that is 30 - 1 = 29.
  const Case cases[] = {
      {EQVARIABLE_LINE, {10, 0, 13, 20}, 1, {"PenSize(3,1)", "MoveTo(10,0)", "LineTo(10,19)"}},
      {EQVARIABLE_LINE2, {0, 5, 30, 7}, 1, {"PenSize(1,2)", "MoveTo(0,5)", "LineTo(29,5)"}},
      {EQVARIABLE_LINE, {10, 0, 10, 20}, 1, {"PenSize(1,1)", "MoveTo(10,0)", "LineTo(10,19)"}},
      {EQVARIABLE_SLASH, {0, 0, 20, 30}, 2, {"PenSize(2,2)", "MoveTo(18,0)", "LineTo(0,28)"}},
      {EQVARIABLE_BACKSLASH, {0, 0, 20, 30}, 2, {"PenSize(2,2)", "MoveTo(0,0)", "LineTo(18,28)"}},
      {EQVARIABLE_CROSS, {0, 0, 20, 30}, 2,
       {"PenSize(2,2)", "MoveTo(18,0)", "LineTo(0,28)", "MoveTo(0,0)", "LineTo(18,28)"}},
      {EQVARIABLE_VERTICAL_DOUBLE_LINE, {0, 0, 10, 30}, 2,
       {"PenSize(2,1)", "MoveTo(0,0)", "LineTo(0,29)", "MoveTo(8,0)", "LineTo(8,29)"}},
      {EQVARIABLE_HORIZONTAL_TRIPLE_LINE, {0, 0, 40, 10}, 1,
       {"PenSize(1,1)", "MoveTo(0,0)", "LineTo(39,0)", "MoveTo(0,9)", "LineTo(39,9)", "PenSize(1,1)", "MoveTo(0,4)",
        "LineTo(39,4)"}},
      {59, {0, 0, 40, 10}, 1, {}},
      {60, {0, 0, 40, 10}, 1, {}},
      // Bracket lines: cup, cap, and the two sides with a line across (and down) the middle.
      {EQVARIABLE_UNDER_BRACKETLINE, {10, 20, 50, 40}, 2,
       {"PenSize(2,2)", "MoveTo(10,20)", "LineTo(10,38)", "LineTo(48,38)", "LineTo(48,20)"}},
      {EQVARIABLE_OVER_BRACKETLINE, {10, 20, 50, 40}, 2,
       {"PenSize(2,2)", "MoveTo(10,38)", "LineTo(10,20)", "LineTo(48,20)", "LineTo(48,38)"}},
      {EQVARIABLE_OVER_BRACKETLINE, {0, 0, 20, 10}, 0,
       {"PenSize(1,1)", "MoveTo(0,9)", "LineTo(0,0)", "LineTo(19,0)", "LineTo(19,9)"}},
      {EQVARIABLE_CENTER_BRACKETLINE, {10, 20, 50, 40}, 2,
       {"PenSize(2,2)", "MoveTo(10,20)", "LineTo(10,38)", "MoveTo(48,20)", "LineTo(48,38)", "MoveTo(10,29)",
        "LineTo(48,29)"}},
      {EQVARIABLE_CENTER_BRACKETLINE, {0, 0, 20, 12}, 1,
       {"PenSize(1,1)", "MoveTo(0,0)", "LineTo(0,11)", "MoveTo(19,0)", "LineTo(19,11)", "MoveTo(0,6)",
        "LineTo(19,6)"}},
      {EQVARIABLE_CENTER_BRACKETLINE_CENTER, {10, 20, 50, 40}, 2,
       {"PenSize(2,2)", "MoveTo(10,20)", "LineTo(10,38)", "MoveTo(48,20)", "LineTo(48,38)", "MoveTo(29,20)",
        "LineTo(29,38)", "MoveTo(10,29)", "LineTo(48,29)"}},
  };
  // A value of 2 still gives a pen of 2 at this rate: the value is already in pixels and is not
  // scaled again.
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
  // The tip is at the right edge, halfway down: (50 + 58) / 2 = 54. The head is 100 - 89 = 11
  // pixels long. The search wants these calls next to each other and in this order.
  const std::vector<std::string> head = {"MoveTo(93,53)", "LineTo(89,50)", "LineTo(100,54)", "LineTo(89,57)",
                                         "LineTo(93,54)"};
  EXPECT_NE(std::search(log.begin(), log.end(), head.begin(), head.end()), log.end());
  // The stem starts at 95, past the notch of the head at 93, so head and stem overlap without a
  // gap.
  const std::vector<std::string> stem = {"PenSize(1,1)", "MoveTo(95,53)", "LineTo(40,53)"};
  EXPECT_NE(std::search(log.begin(), log.end(), stem.begin(), stem.end()), log.end());
  // At this rate the stem is at least a pixel wide and needs no ratio; at 100 per cent, in the
  // next test, it does.
  EXPECT_TRUE(rec.Of(QDDrawOp::kComment).empty());
}

TEST_F(LineDrawing, ThinStemsAreAnnouncedAndTheRatioPutBack) {
  Doc().m_view_rate = 100;
  struct Case {
    SInt32 kind;
    size_t stems;
  };
  for (const Case c : {Case{EQVARIABLE_RIGHTARROW, 1}, Case{EQVARIABLE_UPARROW, 1}, Case{EQVARIABLE_RUP_ARROW, 1},
                       Case{EQVARIABLE_LDOWN_ARROW, 1}, Case{EQVARIABLE_LRUP_ARROW, 2},
                       Case{EQVARIABLE_LRDOWN_ARROW, 2}}) {
    CEq* n = Stretchy(c.kind, HRect{10, 10, 60, 60});
    NewSheet(100, 100);
    OpRecorder rec(sheet);
    draw->eq_draw_object(n);
    const auto comments = rec.Of(QDDrawOp::kComment);
    // Each stem is wrapped in two comments, so an arrow with two stems gives four. The assertion
    // also keeps the index i + 1 below within the list.
    ASSERT_EQ(comments.size(), 2 * c.stems) << c.kind;
    for (size_t i = 0; i < comments.size(); i += 2) {
      // The ratio is 42 to 100 before the stem and 100 to 100 after it. The shaft of 2.5 pixels at
      // 600 per cent is about 0.42 pixel here, less than the thinnest pen; without the second
      // comment later strokes would keep the ratio.
      EXPECT_EQ(comments[i].commentData, (std::vector<UInt8>{0, 42, 0, 100})) << c.kind;
      EXPECT_EQ(comments[i + 1].commentData, (std::vector<UInt8>{0, 100, 0, 100})) << c.kind;
    }
  }
}

// At 600 % the factory heads are 15 pixels wide and 22 high, the shaft 2.5
// pixels: a 2 x 2 pen. An up head's tip is on the top edge, a down head's on
// the bottom edge; the shaft starts inside the head and bends along the
// edge the head turns away from.
TEST_F(LineDrawing, BentArrowsPointTheirHeadsWhereTheShaftTurns) {
  Doc().m_view_rate = 600;
  NewSheet(200, 100);
  // The head is traced with an empty pen, so its outline leaves no ink of its own. It spans x 105
  // to 120 and y 10 to 32, with the tip at the top.
  const std::vector<std::string> upRight = {"PenSize(0,0)",   "MoveTo(111,25)", "LineTo(105,32)", "LineTo(113,10)",
                                            "LineTo(120,32)", "LineTo(114,25)"};
  const std::vector<std::string> upLeft = {"PenSize(0,0)",  "MoveTo(26,25)",  "LineTo(20,32)", "LineTo(27,10)",
                                           "LineTo(35,32)", "LineTo(29,25)"};
  const std::vector<std::string> downLeft = {"PenSize(0,0)",  "MoveTo(29,45)",  "LineTo(35,38)", "LineTo(27,60)",
                                             "LineTo(20,38)", "LineTo(26,45)"};
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    SInt32 kind;
    std::vector<std::string> drawn;
  };
  // Whole call lists are compared, so the order of heads and shafts counts. In the two-headed
  // arrow the shafts at x 26 and 111 meet near (26 + 111) / 2 = 68; they end at 68 and 69, and
  // with a pen of 2 they overlap.
  const Case cases[] = {
      {EQVARIABLE_RUP_ARROW, join({upRight, {"PenSize(2,2)", "MoveTo(111,20)", "LineTo(111,57)", "LineTo(20,57)"}})},
      {EQVARIABLE_LUP_ARROW, join({upLeft, {"PenSize(2,2)", "MoveTo(26,20)", "LineTo(26,57)", "LineTo(117,57)"}})},
      {EQVARIABLE_LDOWN_ARROW, join({downLeft, {"PenSize(2,2)", "MoveTo(26,46)", "LineTo(26,10)", "LineTo(117,10)"}})},
      // Both heads first, then the two shafts, meeting in the middle.
      {EQVARIABLE_LRUP_ARROW, join({upRight, upLeft,
                                    {"PenSize(2,2)", "MoveTo(111,20)", "LineTo(111,57)", "LineTo(69,57)",
                                     "PenSize(2,2)", "MoveTo(26,20)", "LineTo(26,57)", "LineTo(68,57)"}})},
  };
  for (const Case& c : cases) EXPECT_EQ(Drawn(Stretchy(c.kind, HRect{20, 10, 120, 60})), c.drawn) << c.kind;
  // The right-side down arrow is the left-side one mirrored: its tip at the
  // bottom right, its shaft rising from the head and running left along the top.
  const std::vector<std::string> downRight = Drawn(Stretchy(EQVARIABLE_RDOWN_ARROW, HRect{20, 10, 120, 60}));
  // Six calls for the head and four for the shaft. Index 3 is the tip, and the size must hold
  // before it is read.
  ASSERT_EQ(downRight.size(), 10u);
  EXPECT_EQ(downRight[3], "LineTo(113,60)");
  EXPECT_EQ(downRight.back(), "LineTo(20,10)");
}

TEST_F(LineDrawing, BentArrowsNeverShowTheBoldBackdropAndBracketLinesDo) {
  Doc().m_show_bold_large_symbol = 1;
  for (SInt32 kind : {EQVARIABLE_LRUP_ARROW, EQVARIABLE_UNDER_BRACKETLINE}) {
    CEq* n = Stretchy(kind, HRect{20, 20, 80, 40});
    n->m_char_info.m_face = bold;
    NewSheet(100, 100);
    draw->eq_draw_object(n);
    // This strip is the single pixel row above the bounds, away from the sides. The cup has
    // strokes only at its sides and bottom, so ink here can come only from the backdrop.
    EXPECT_EQ(InkIn(HRect{30, 19, 70, 20}), kind == EQVARIABLE_UNDER_BRACKETLINE) << kind;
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
      // Kinds that run across get three times the size as width, the others half the size plus 4
      // as height. The widest row ends at 40 + 36 + 20 + 120 + 20 + 360 = 596, just inside the
      // sheet's 600; larger sizes need a wider sheet.
      const HRect b = across ? HRect{x, y + 20, x + size * 3, y + 20 + 16} : HRect{x, y, x + 16, y + 4 + size / 2};
      CEq* n = Stretchy(kind, b, 2);
      n->m_char_info.m_face = size == 120 ? bold : 0;
      Doc().m_show_bold_large_symbol = 1;
      draw->eq_draw_object(n);
      // The bold backdrop reaches past the bounds, so the area searched is a little larger than
      // they are.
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
  // Only the x of the tip is fixed, one pixel outside the left edge at 0; the prefix match leaves
  // its y open.
  for (const std::string& line : log) leftTip |= line.rfind("LineTo(-1,", 0) == 0;
  EXPECT_TRUE(leftTip);
}

TEST_F(LineDrawing, ARightHarpoonDownHasItsTipAtTheTopRightCorner) {
  Doc().m_view_rate = 300;
  CEq* n = Stretchy(EQVARIABLE_RIGHTHARPOON_DOWN, HRect{10, 10, 90, 20});
  NewSheet(100, 40);
  const std::vector<std::string> log = Logged(n);
  // The head's outline starts at its tip, so the corner of the bounds shows up as a MoveTo.
  EXPECT_NE(std::find(log.begin(), log.end(), "MoveTo(90,10)"), log.end());
}

TEST_F(LineDrawing, ContactSheetOfHarpoonsAndPairs) {
  Doc().m_view_rate = 300;
  NewSheet(700, SInt16(10 * 60));
  SInt32 y = 4;
  // The loop relies on the kinds having consecutive values, with the pairs before the single
  // harpoons. The sheet has room for ten rows of 60, so a longer range needs a taller sheet.
  for (SInt32 kind = EQVARIABLE_SRIGHT_LLEFT_ARROWS; kind <= EQVARIABLE_RIGHTHARPOON_DOWN; ++kind) {
    Label(2, y + 11, std::to_string(kind));
    SInt32 x = 40;
    const bool pairKind = kind <= EQVARIABLE_LRIGHT_LLEFT_HARPOONS;
    for (SInt32 length : {40, 160, 400}) {
      const HRect b{x, y + 10, x + length, y + 10 + (pairKind ? 30 : 15)};
      draw->eq_draw_object(Stretchy(kind, b));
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
