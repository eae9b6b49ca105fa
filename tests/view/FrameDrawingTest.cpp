// The frames of framed boxes: the strokes of their outlines and extra lines,
// their fills, the pen and colour rules on pixels, and a contact sheet of
// every enclosure kind laid out around three sample boxes.
#include <algorithm>
#include <functional>

#include "DrawerTestSupport.h"
#include "ViewTestSupport.h"
#include "view/ViewGeometry.h"

namespace viewtest {
namespace framedrawing {

using laytest::Framed;
using laytest::Sample;
using laytest::SampleBox;

constexpr UInt32 kWhite = 0xFFFFFF;

class FrameDrawing : public DrawerTest {
 protected:
  // A framed box of a kind around a sample, laid out as the view's equation;
  // its frame symbol.
  CEq* ShowFramed(SInt32 kind, Sample sample, SInt32 lines = 0) {
    CEq* framed = Framed(SampleBox(sample), kind);
    CEq* frame = framed->m_child->m_next;
    frame->SetParamLong(1, lines);
    Show({framed});
    return frame;
  }
};

// ---- Strokes and shapes ----

class FrameStrokes : public FrameDrawing {
 protected:
  // A frame symbol of a kind with bounds, pen and extra lines, hung in a
  // framed box at the sheet's origin.
  CEq* Frame(SInt32 kind, HRect bounds, SInt32 pen, SInt32 lines = 0) {
    CEq* frame = ShowFramed(kind, Sample::kEmpty, lines);
    frame->m_parent->m_bounds = HRect{0, 0, bounds.right, bounds.bottom};
    frame->m_bounds = frame->m_frame = bounds;
    frame->m_value = pen;
    return frame;
  }
  // The drawing calls of the outline (and, with a fill colour, of the fill).
  std::vector<std::string> Outline(CEq* frame) {
    return Logged([&] { draw->eq_draw_object(frame); });
  }
  std::vector<std::string> Fill(CEq* frame) {
    return Logged([&] { draw->eq_draw_variable_frame_background(frame->m_parent, frame); });
  }
  std::vector<std::string> Logged(const std::function<void()>& draw) {
    std::vector<std::string> log, kept;
    QDSetCallLog(sheet, &log);
    draw();
    QDSetCallLog(sheet, nullptr);
    for (const std::string& s : log)
      if (s.rfind("Get", 0) != 0 && s.rfind("RGB", 0) != 0 && s.rfind("SetPenState", 0) != 0) kept.push_back(s);
    return kept;
  }
};

// At 100 % and 12 point the corner sizes of 30 per cent are 3.6 pixels
// (4 rounded); one point is one pixel.
TEST_F(FrameStrokes, OutlinesAndExtraLines) {
  NewSheet(100, 100);
  struct Case {
    const char* what;
    SInt32 kind;
    HRect bounds;
    SInt32 pen, lines;
    std::vector<std::string> strokes;
  };
  const Case cases[] = {
      {"two sides and the side lines make a rectangle", 5, {0, 0, 40, 30}, 2, BOX_LINE_LEFT | BOX_LINE_RIGHT,
       {"PenSize(2,2)", "MoveTo(0,0)", "LineTo(38,0)", "MoveTo(38,28)", "LineTo(0,28)", "MoveTo(0,0)", "LineTo(0,28)",
        "MoveTo(38,0)", "LineTo(38,28)"}},
      {"both diagonals cross the rectangle", 0, {10, 10, 50, 40}, 1, BOX_LINE_DIAGONAL_UP | BOX_LINE_DIAGONAL_DOWN,
       {"PenSize(1,1)", "MoveTo(10,10)", "LineTo(49,10)", "LineTo(49,39)", "LineTo(10,39)", "LineTo(10,10)",
        "MoveTo(10,39)", "LineTo(49,10)", "MoveTo(10,10)", "LineTo(49,39)"}},
      {"the middle lines make a plus", 37, {0, 0, 40, 30}, 2, BOX_LINE_HMIDDLE | BOX_LINE_VMIDDLE,
       {"PenSize(2,2)", "MoveTo(0,0)", "LineTo(38,0)", "LineTo(38,28)", "MoveTo(0,0)", "LineTo(0,28)", "MoveTo(0,14)",
        "LineTo(38,14)", "MoveTo(19,0)", "LineTo(19,28)"}},
      {"round ends are half circles", 9, {0, 0, 40, 12}, 1, 0, {"PenSize(1,1)", "FrameRoundRect(0,0,40,12,12,12)"}},
      {"the outline's corner is twice 3.6", 10, {0, 0, 40, 30}, 1, 0,
       {"PenSize(1,1)", "FrameRoundRect(0,0,40,30,7,7)"}},
      {"a narrow cut corner keeps a pen of straight side", 12, {0, 0, 10, 30}, 2, 0,
       {"PenSize(2,2)", "MoveTo(3,0)", "LineTo(5,0)", "LineTo(8,4)", "LineTo(8,24)", "LineTo(5,28)", "LineTo(3,28)",
        "LineTo(0,24)", "LineTo(0,4)", "LineTo(3,0)"}},
      {"a triangle pointing down", 20, {0, 0, 40, 30}, 2, 0,
       {"PenSize(2,2)", "MoveTo(38,0)", "LineTo(19,28)", "LineTo(0,0)", "LineTo(38,0)"}},
      {"a parallelogram leans by the corner size per font size of height", 25, {0, 0, 40, 24}, 2, 0,
       {"PenSize(2,2)", "MoveTo(8,0)", "LineTo(38,0)", "LineTo(30,22)", "LineTo(0,22)", "LineTo(8,0)"}},
      {"but never past the middle less the line", 25, {0, 0, 20, 60}, 2, 0,
       {"PenSize(2,2)", "MoveTo(8,0)", "LineTo(18,0)", "LineTo(10,58)", "LineTo(0,58)", "LineTo(8,0)"}},
      {"a number no frame has: a red one-pixel placeholder and red lines", 39, {0, 0, 40, 30}, 2, BOX_LINE_HMIDDLE,
       {"PenSize(2,2)", "PenSize(1,1)", "MoveTo(0,0)", "LineTo(0,28)", "LineTo(38,28)", "LineTo(38,0)", "LineTo(0,0)",
        "MoveTo(0,28)", "LineTo(38,0)", "MoveTo(0,14)", "LineTo(38,14)"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> strokes;
    for (const std::string& s : Outline(Frame(c.kind, c.bounds, c.pen, c.lines)))
      if (s.rfind("PenSize", 0) == 0 || s.rfind("MoveTo", 0) == 0 || s.rfind("LineTo", 0) == 0 ||
          s.rfind("Frame", 0) == 0)
        strokes.push_back(s);
    EXPECT_EQ(strokes, c.strokes) << c.what;
  }
}

TEST_F(FrameStrokes, FillShapes) {
  NewSheet(100, 100);
  const UInt32 fill = AddColour(Doc(), RGBColor{0, 0, 0xFFFF});
  struct Case {
    const char* what;
    SInt32 kind;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"sides fill the bounds", 3, {"PenSize(2,2)", "PaintRect(0,0,40,30)"}},
      {"the fill's corner is twice 4, the rounded corner size", 10, {"PenSize(2,2)", "PaintRoundRect(0,0,40,30,8,8)"}},
      {"the concave corners are cut out", 11,
       {"PenSize(2,2)", "PaintRect(0,0,40,30)", "EraseArc(-4,-4,4,4,90,90)", "EraseArc(-4,26,4,34,0,90)",
        "EraseArc(36,26,44,34,270,90)", "EraseArc(36,-4,44,4,180,90)"}},
      {"a polygon is painted as the region inside its path", 20,
       {"PenSize(2,2)", "OpenRgn()", "MoveTo(38,0)", "LineTo(19,28)", "LineTo(0,0)", "LineTo(38,0)", "CloseRgn()",
        "PaintRgn()"}},
      {"a number no frame has fills nothing", 20000, {}},
  };
  for (const Case& c : cases) {
    CEq* frame = Frame(c.kind, HRect{0, 0, 40, 30}, 2);
    frame->m_back_color = fill;
    EXPECT_EQ(Fill(frame), c.calls) << c.what;
  }
}

// ---- Pen and colour rules, on pixels ----

// A frame laid out around a row of letters at a view rate: its line is
// 3.75 per cent of 12 point, widened by a fifth when bold and never thinner
// than a pixel; it lies inside the bounds. The outline is drawn in the
// frame's colour, the fill in its own, both grey under the document's grey
// switch; a fill colour the table does not hold or apply paints nothing,
// and the cut-out corners of the concave frame show the document's
// background as the rest of the background shows it.
TEST_F(FrameDrawing, PenWidthAndColourRules) {
  const UInt32 red = AddColour(Doc(), RGBColor{0xFFFF, 0, 0});
  const UInt32 green = AddColour(Doc(), RGBColor{0, 0xFFFF, 0});
  const UInt32 yellow = AddColour(Doc(), RGBColor{0xFFFF, 0xFFFF, 0});
  const UInt32 weightless = AddColour(Doc(), RGBColor{0, 0, 0xFFFF}, 0.0f);
  constexpr UInt32 kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kYellow = 0xFFFF00;
  constexpr UInt32 kGreyRed = 0x4C4C4C, kGreyGreen = 0x969696, kGreyYellow = 0xE2E2E2;
  struct Case {
    const char* what;
    SInt16 rate;
    bool bold, grey;
    SInt32 kind;
    UInt32 colour, fill, background;  // colour ids of the frame, its fill and the document
    SInt32 pen;
    UInt32 line, inside;  // the line's pixels, and a pixel just inside its top-left corner
  };
  const Case cases[] = {
      {"0.45 px is drawn a pixel wide", 100, false, false, 0, 0, 0, 0, 1, kBlack, kWhite},
      {"1.8 px rounds to 2", 400, false, false, 0, 0, 0, 0, 2, kBlack, kWhite},
      {"2.25 px rounds to 2", 500, false, false, 0, 0, 0, 0, 2, kBlack, kWhite},
      {"bold: 2.7 px rounds to 3", 500, true, false, 0, 0, 0, 0, 3, kBlack, kWhite},
      {"a coloured frame with a fill", 200, false, false, 0, red, green, 0, 1, kRed, kGreen},
      {"both grey under the switch", 200, false, true, 0, red, green, 0, 1, kGreyRed, kGreyGreen},
      {"a fill colour the table does not hold", 200, false, false, 0, red, 4242, 0, 1, kRed, kWhite},
      {"a fill colour that is not applied", 200, false, false, 0, red, weightless, 0, 1, kRed, kWhite},
      {"concave corners cut out in white", 200, false, false, 11, 0, green, 0, 1, kBlack, kWhite},
      {"in the document's background", 200, false, false, 11, 0, green, yellow, 1, kBlack, kYellow},
      {"grey like the rest of the background", 200, false, true, 11, 0, green, yellow, 1, kBlack, kGreyYellow},
  };
  for (const Case& c : cases) {
    Doc().eq_set_view_rate(c.rate);
    Doc().m_gray_display = c.grey ? 1 : 0;
    Doc().m_back_color = c.background;
    CEq* framed = Framed(SampleBox(Sample::kWide), c.kind);
    CEq* frame = framed->m_child->m_next;
    frame->m_color = c.colour;
    frame->m_back_color = c.fill;
    frame->m_char_info.m_face = c.bold ? bold : 0;
    Show({framed});
    ASSERT_EQ(frame->m_value, c.pen) << c.what;
    NewSheet(400, 200);
    DrawEquationAt(10, 10);
    const HRect b = eqview::offset_by(frame->m_bounds, 10 + framed->m_bounds.left, 10 + framed->m_bounds.top);
    const SInt32 midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
    const auto run = [&](SInt32 h, SInt32 v, SInt32 dh, SInt32 dv) {
      SInt32 n = 0;
      while (Pixel(h + n * dh, v + n * dv) == c.line && n < 20) ++n;
      return n;
    };
    EXPECT_EQ(run(b.left, midY, 1, 0), c.pen) << c.what << ": left side";
    EXPECT_EQ(run(b.right - 1, midY, -1, 0), c.pen) << c.what << ": right side";
    EXPECT_EQ(run(midX, b.top, 0, 1), c.pen) << c.what << ": top side";
    EXPECT_EQ(run(midX, b.bottom - 1, 0, -1), c.pen) << c.what << ": bottom side";
    EXPECT_EQ(Pixel(b.left - 1, midY), kWhite) << c.what << ": the line lies inside the bounds";
    EXPECT_EQ(Pixel(b.right, midY), kWhite) << c.what << ": the line lies inside the bounds";
    EXPECT_EQ(Pixel(b.left + c.pen + 1, b.top + c.pen + 1), c.inside) << c.what;
  }
}

// Copies and drags carry frames as a picture: arcs, regions and the
// background colour of the cut-out corners are recorded and played back.
TEST_F(FrameDrawing, APictureOfFramesPlaysBackAsTheScreenDrawsThem) {
  Doc().eq_set_view_rate(200);
  Doc().m_back_color = AddColour(Doc(), RGBColor{0xFFFF, 0xFFFF, 0});
  const UInt32 fill = AddColour(Doc(), RGBColor{0xC000, 0xE000, 0xFF00});
  std::vector<CEq*> framed;
  for (SInt32 kind : {9, 10, 11, 15, 20, 36}) {
    framed.push_back(Framed(SampleBox(Sample::kTall), kind));
    framed.back()->m_child->m_next->m_back_color = fill;
    framed.back()->m_child->m_next->SetParamLong(1, BOX_LINE_DIAGONAL_UP);
  }
  CEq* root = eqtest::Box({});
  for (CEq* f : framed) eqtest::Append(root, f);
  Doc().SetContent(root, 1);
  const SInt16 w = SInt16(EquationWidth()), h = SInt16(EquationHeight());
  const auto pixels = [&] {
    std::vector<UInt32> out;
    for (SInt32 v = 0; v < h; ++v)
      for (SInt32 x = 0; x < w; ++x) out.push_back(Pixel(x, v));
    return out;
  };
  NewSheet(w, h);
  DrawEquationAt(0, 0);
  const std::vector<UInt32> direct = pixels();
  EXPECT_NE(std::find(direct.begin(), direct.end(), 0xFFFF00u), direct.end()) << "no corner cut out";
  const Rect r{0, 0, h, w};
  PicHandle picture = OpenPicture(&r);
  DrawEquationAt(0, 0);
  ClosePicture();
  NewSheet(w, h);
  DrawPicture(picture, &r);
  KillPicture(picture);
  EXPECT_TRUE(pixels() == direct);
}

TEST_F(FrameDrawing, ContactSheetOfEveryKind) {
  Doc().eq_set_view_rate(200);
  const UInt32 fill = AddColour(Doc(), RGBColor{0xC000, 0xE000, 0xFF00});
  constexpr SInt32 kCellWidth = 250, kCellHeight = 78, kColumns = 4, kKinds = 41;  // 0-38, then 39 and -1
  NewSheet(kCellWidth * kColumns, SInt16(kCellHeight * ((kKinds + kColumns - 1) / kColumns)));
  for (SInt32 i = 0; i < kKinds; ++i) {
    const SInt32 kind = i <= 39 ? i : -1;
    SInt32 x = i % kColumns * kCellWidth, y = i / kColumns * kCellHeight;
    Label(x + 2, y + 11, std::to_string(kind));
    x += 24;
    for (Sample sample : {Sample::kSmall, Sample::kTall, Sample::kWide}) {
      CEq* frame = ShowFramed(kind, sample);
      if (sample != Sample::kSmall) frame->m_back_color = fill;
      DrawEquationAt(x, y + 4);
      EXPECT_TRUE(InkIn(HRect{x, y + 4, x + EquationWidth(), y + 4 + EquationHeight()})) << kind;
      x += EquationWidth() + 12;
    }
  }
  SaveSheet("frames");
  ExpectGolden("frames");
}

}  // namespace
}  // namespace viewtest
