// The matrix dialog: its picture's geometry for every pair of counts against
// a re-derivation in Python, and the dialog as a person meets it: rules set
// and cleared by presses and drags in the picture, counts typed digit by
// digit, and what Make_Matrix builds from it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/CEqDlgMatrix.h"
#include "model/CEq.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/OutsideReaders.h"

namespace dlgtest {
namespace matrixdialog {
namespace {

using Step = DialogDriver::Step;

// The picture's rules, written again from their description: prints
// "rows columns width height columnGap rowGap left top" for every pair.
constexpr char kGeometry[] = R"(
def fit(n):
    for g in (7, 5, 3):
        size = (244 - g * (n - 1)) // n
        if size >= 2:
            break
    return size, g

for rows in range(1, 32):
    for columns in range(1, 32):
        if columns > rows:
            w, cg = fit(columns)
            h, rg = int(w * min(columns / rows, 1.5)), cg
        elif rows > columns:
            h, rg = fit(rows)
            w, cg = int(h * min(rows / columns, 1.5)), rg
        else:
            (w, cg), (h, rg) = fit(columns), fit(rows)
        left = 3 + (244 - columns * w - (columns - 1) * cg) // 2
        top = 3 + (244 - rows * h - (rows - 1) * rg) // 2
        print(rows, columns, w, h, cg, rg, left, top)
)";

std::string Geometry(const MatrixData& d) {
  std::ostringstream out;
  out << d.rows << ' ' << d.columns << ' ' << d.cellWidth << ' ' << d.rowHeight << ' ' << d.columnGap << ' '
      << d.rowGap << ' ' << d.gridLeft << ' ' << d.gridTop;
  return out.str();
}

MatrixData GeometryOf(SInt16 rows, SInt16 columns) {
  MatrixData d;
  d.rows = rows;
  d.columns = columns;
  SetGapRects(d, rows, columns);
  return d;
}

TEST(MatrixPicture, GeometryOfEveryPairOfCountsFollowsItsRules) {
  std::string python;
  ASSERT_EQ(dztest::RunProgramWithOutput({"python3", "-c", kGeometry}, &python), 0) << python;
  std::istringstream expected(python);
  for (SInt16 rows = 1; rows <= 31; ++rows) {
    for (SInt16 columns = 1; columns <= 31; ++columns) {
      std::string line;
      ASSERT_TRUE(std::getline(expected, line));
      ASSERT_EQ(Geometry(GeometryOf(rows, columns)), line);
    }
  }
  // The examples: a row of four, a column of four, the largest grid.
  EXPECT_EQ(Geometry(GeometryOf(1, 4)), "1 4 55 82 7 7 4 84");
  EXPECT_EQ(Geometry(GeometryOf(4, 1)), "4 1 82 55 7 7 84 4");
  EXPECT_EQ(Geometry(GeometryOf(31, 31)), "31 31 3 3 5 5 3 3");
}

TEST(MatrixPicture, CountsOutsideTheirRangeLeaveTheGeometry) {
  MatrixData d = GeometryOf(4, 4);
  const std::string before = Geometry(d);
  for (auto [rows, columns] : {std::pair{0, 4}, {4, 32}, {-1, -1}}) {
    SetGapRects(d, SInt16(rows), SInt16(columns));
    EXPECT_EQ(Geometry(d), before);
  }
}

class MatrixDialog : public DialogsTest {
 protected:
  void TearDown() override {
    handler.reset();
    DialogsTest::TearDown();
  }
  CEqDlgMatrix* Open(SInt16 rows, SInt16 columns) {
    handler = std::make_unique<StDialogHandler>(CEqDlgMatrix::kLayout, nullptr);
    dialog = dynamic_cast<CEqDlgMatrix*>(handler->GetDialog());
    EXPECT_NE(dialog, nullptr);
    dialog->Set_Row_Column(rows, columns);
    dialog->Show();
    driver = DialogDriver(dialog);
    return dialog;
  }
  MessageT Run(const std::vector<Step>& steps) { return driver.Run(*handler, steps); }
  const MatrixData& Data() const { return dialog->Data(); }

  // The picture point in the middle of row gap k over cell `column`.
  Point InRowGap(SInt32 k, SInt32 column) const {
    const Rect& gap = Data().rowLines[k].gap;
    const SInt16 h = SInt16(Data().gridLeft + column * (Data().cellWidth + Data().columnGap) + Data().cellWidth / 2);
    return Point{SInt16((gap.top + gap.bottom) / 2), h};
  }
  Point InColumnGap(SInt32 k, SInt32 row) const {
    const Rect& gap = Data().columnLines[k].gap;
    const SInt16 v = SInt16(Data().gridTop + row * (Data().rowHeight + Data().rowGap) + Data().rowHeight / 2);
    return Point{v, SInt16((gap.left + gap.right) / 2)};
  }
  // The picture's pixel at a picture point (the pane stands at 16, 16).
  UInt32 Pixel(Point at) const {
    Rect bounds;
    GetPortBounds(dialog->GetMacPort(), &bounds);
    return QDGetPixel(dialog->GetMacPort(), SInt16(bounds.left + 16 + at.h), SInt16(bounds.top + 16 + at.v));
  }
  Step Drag(Point from, Point to) {
    return [=](DialogDriver& d) { d.Drag(CEqDlgMatrix::kPicture, from, to); };
  }
  Step ClickPicture(Point at) {
    return [=](DialogDriver& d) { d.ClickAt(CEqDlgMatrix::kPicture, at); };
  }
  static Step Type(PaneIDT field, std::string text) {
    return [=](DialogDriver& d) { d.Type(field, text); };
  }
  // A click on the upper or lower of a pair of arrows.
  static Step Arrow(PaneIDT arrows, bool up) {
    return [=](DialogDriver& d) { d.ClickAt(arrows, Point{SInt16(up ? 4 : 20), 8}); };
  }

  std::unique_ptr<StDialogHandler> handler;
  CEqDlgMatrix* dialog = nullptr;
  DialogDriver driver;
};

constexpr UInt32 kBlack = 0x000000;

TEST_F(MatrixDialog, DragAlongARowGapSetsARuleAndAClickClearsIt) {
  Open(4, 4);
  Run({Drag(InRowGap(0, 2), InRowGap(0, 0))});
  const MatrixLine& rule = Data().rowLines[0];
  ASSERT_TRUE(rule.IsSet());
  EXPECT_EQ(rule.Low(), 0);
  EXPECT_EQ(rule.High(), 2);
  SavePicture(dialog, "matrix-rule-0-2");
  // Black at the gap's middle over columns 0-2, not over column 3.
  for (SInt32 column = 0; column < 3; ++column) EXPECT_EQ(Pixel(InRowGap(0, column)), kBlack) << column;
  EXPECT_NE(Pixel(InRowGap(0, 3)), kBlack);
  EXPECT_NE(Pixel(InRowGap(1, 1)), kBlack);

  Run({ClickPicture(InRowGap(0, 1))});
  EXPECT_FALSE(Data().rowLines[0].IsSet());
  for (SInt32 column = 0; column < 4; ++column) EXPECT_NE(Pixel(InRowGap(0, column)), kBlack) << column;
}

TEST_F(MatrixDialog, FewerColumnsDropTheirRulesAndShortenTheRowRules) {
  Open(4, 4);
  // A row rule over every column, a column rule after column 2 and one in
  // the strip after the last column, which is not drawn but is kept.
  Run({Drag(InRowGap(1, 0), InRowGap(1, 3)), Drag(InColumnGap(2, 0), InColumnGap(2, 3)),
       ClickPicture(InColumnGap(3, 1))});
  EXPECT_TRUE(Data().rowLines[1].IsSet());
  EXPECT_EQ(Data().rowLines[1].High(), 3);
  EXPECT_TRUE(Data().columnLines[2].IsSet());
  EXPECT_TRUE(Data().columnLines[3].IsSet());
  EXPECT_EQ(Data().columnLines[3].Low(), 1);

  Run({Arrow(CEqDlgMatrix::kColumnArrows, false), Arrow(CEqDlgMatrix::kColumnArrows, false)});
  EXPECT_EQ(Data().columns, 2);
  EXPECT_FALSE(Data().columnLines[2].IsSet());
  EXPECT_FALSE(Data().columnLines[3].IsSet());
  EXPECT_TRUE(Data().rowLines[1].IsSet());
  EXPECT_EQ(Data().rowLines[1].Low(), 0);
  EXPECT_EQ(Data().rowLines[1].High(), 1);
}

TEST_F(MatrixDialog, CountsAreTypedDigitByDigitAndStayWithinTheirRange) {
  Open(4, 4);
  // The arrows make their field take the keys, its text selected.
  Run({Arrow(CEqDlgMatrix::kRowArrows, true)});
  EXPECT_EQ(Data().rows, 5);
  const struct {
    const char* typed;
    SInt16 count;
  } cases[] = {
      {"12", 12},  // 1, then 12
      {"35", 5},   // 3, then 35 is too many: 5
      {"9", 9},
      {"31", 31},  // 9 then 3 (93 too many), then 31
      {"0", 1},    // after 31 a new count starts: 0, and a matrix has rows
      {"0", 10},
  };
  for (const auto& c : cases) {
    Run({Type(CEqDlgMatrix::kRowField, c.typed)});
    EXPECT_EQ(Data().rows, c.count) << c.typed;
    EXPECT_EQ(driver.Value(CEqDlgMatrix::kRowArrows), c.count) << c.typed;
    EXPECT_EQ(driver.Text(CEqDlgMatrix::kRowField), std::to_string(c.count)) << c.typed;
  }
  EXPECT_EQ(Data().columns, 4);
  // The arrows stop at the ends of the range.
  dialog->Set_Row_Column(31, 1);
  Run({Arrow(CEqDlgMatrix::kRowArrows, true), Arrow(CEqDlgMatrix::kColumnArrows, false)});
  EXPECT_EQ(Data().rows, 31);
  EXPECT_EQ(Data().columns, 1);
  dialog->Set_Row_Column(0, 40);
  EXPECT_EQ(Data().rows, 1);
  EXPECT_EQ(Data().columns, 31);
}

TEST_F(MatrixDialog, MakeMatrixCarriesTheShapeAlignmentsFlagsAndRules) {
  Open(3, 5);
  Run({[](DialogDriver& d) { d.Click(1013); }, [](DialogDriver& d) { d.Click(CEqDlgMatrix::kBottomButton); },
       [](DialogDriver& d) { d.Click(CEqDlgMatrix::kEqualWidthsBox); }, Drag(InRowGap(0, 4), InRowGap(0, 1)),
       Drag(InColumnGap(1, 0), InColumnGap(1, 2))});
  CEq* matrix = dialog->Make_Matrix();
  ASSERT_NE(matrix, nullptr);
  const CEqMatrixRecord& record = *matrix->GetMatrixInfo();
  EXPECT_EQ(record.m_rows, 3);
  EXPECT_EQ(record.m_columns, 5);
  EXPECT_EQ(record.m_halign, EQALIGN_H_RIGHT);
  EXPECT_EQ(record.m_valign, EQALIGN_V_BOTTOM);
  EXPECT_EQ(record.m_equal_widths, 1);
  EXPECT_EQ(record.m_second_switch, 0);
  ASSERT_NE(record.HRule(0)->rule(), nullptr);
  EXPECT_EQ(record.HRule(0)->rule()->m_subtype, EQVARIABLE_LINE2);
  EXPECT_EQ(record.HRule(0)->rule()->m_parent, matrix);
  EXPECT_EQ(record.HRule(0)->first, 1);
  EXPECT_EQ(record.HRule(0)->last, 4);
  ASSERT_NE(record.VRule(1)->rule(), nullptr);
  EXPECT_EQ(record.VRule(1)->rule()->m_subtype, EQVARIABLE_LINE);
  EXPECT_EQ(record.VRule(1)->last, 2);
  EXPECT_EQ(record.HRule(1)->rule(), nullptr);

  // The same matrix shown again.
  Open(4, 4);
  dialog->SetValues(matrix);
  EXPECT_EQ(Data().rows, 3);
  EXPECT_EQ(Data().columns, 5);
  EXPECT_EQ(driver.Value(1013), 1);
  EXPECT_EQ(driver.Value(CEqDlgMatrix::kBottomButton), 1);
  EXPECT_EQ(driver.Value(CEqDlgMatrix::kEqualWidthsBox), 1);
  EXPECT_TRUE(Data().rowLines[0].IsSet());
  EXPECT_EQ(Data().rowLines[0].Low(), 1);
  EXPECT_TRUE(Data().columnLines[1].IsSet());
  EXPECT_FALSE(Data().rowLines[1].IsSet());
  Run({});
  SavePicture(dialog, "matrix-3x5");
  eq_delete_all(matrix);

  // A node that is no matrix leaves the dialog as it was.
  CEq* other = eq_create_node(EQBOX_FULL);
  dialog->SetValues(other);
  EXPECT_EQ(Data().rows, 3);
  eq_delete_all(other);
}

}  // namespace
}  // namespace matrixdialog
}  // namespace dlgtest
