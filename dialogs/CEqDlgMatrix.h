// The matrix dialog ('EDMX', layout 1500): the shape of a matrix template
// before it is inserted, or of the one at the caret: the row and column
// counts (1 to 31 each), the column and vertical alignments, the two layout
// flags, and rule lines between rows and between columns, each spanning a
// range of cells. Its picture pane ('EDPM') draws the grid and the rules and
// turns clicks into rule edits on the dialog's own matrix data.
#pragma once

#include <array>

#include "model/EqKinds.h"
#include "platform/framework/dialogs/LDialogBox.h"

class CEq;
class LEditText;
class LLittleArrows;
class LStdCheckBox;
class LStdRadioButton;

// One rule of the picture: the gap after a row (spanning columns) or after
// a column (spanning rows). The span's ends may come in either order.
struct MatrixLine {
  SInt16 set = 0;
  SInt16 first = 0;
  SInt16 last = 31;
  SInt16 color = 0;  // the document's colour id; 0: the line node's own
  Rect gap{};        // picture coordinates

  bool IsSet() const { return set != 0; }
  SInt16 Low() const { return first < last ? first : last; }
  SInt16 High() const { return first < last ? last : first; }
};

// The matrix data the dialog owns and its picture reads and edits.
struct MatrixData {
  static constexpr SInt16 kMaxCount = 31;
  static constexpr SInt32 kLineCount = 32;

  SInt16 rows = 4;
  SInt16 columns = 4;
  EQALIGN_V valign = EQALIGN_V_BASELINE;
  EQALIGN_H halign = EQALIGN_H_CENTER;
  // The picture's geometry (SetGapRects).
  SInt16 cellWidth = 0, rowHeight = 0;
  SInt16 columnGap = 0, rowGap = 0;
  SInt16 gridLeft = 0, gridTop = 0;
  bool equalWidths = false;
  bool secondFlag = false;
  std::array<MatrixLine, kLineCount> columnLines{};  // k: the gap after column k
  std::array<MatrixLine, kLineCount> rowLines{};     // k: the gap after row k

  static bool ValidCount(SInt32 count) { return count >= 1 && count <= kMaxCount; }
  bool ValidCounts() const { return ValidCount(rows) && ValidCount(columns); }
};

// The picture's geometry for these counts, and every line's gap rectangle
// and span fitted to them (lines beyond the counts cleared). Counts outside
// 1-31 change nothing.
void SetGapRects(MatrixData& data, SInt16 rows, SInt16 columns);

// The picture pane: a 250-pixel square at the pane's origin.
class CEqPictureMatrix : public LView {
 public:
  static constexpr ClassIDT class_ID = FourCC("EDPM");
  static constexpr SInt16 kSide = 250;

  // Layout: the view's.
  explicit CEqPictureMatrix(LStream* stream) : LView(stream) {}

  void SetMatrixData(MatrixData* data) { m_Data = data; }

  // A press in a free gap sets its line from the cell under the pointer and
  // follows the pointer until the release; a press on a set line clears it.
  void ClickSelf(const SMouseDownEvent& event) override;
  void DrawSelf() override;

  void Matrix_DrawLine();
  void Matrix_DrawBlock();

 private:
  // The pane's top-left in local coordinates: picture point (0, 0).
  Point Origin() const;
  MatrixLine* LineAt(Point picture, bool& isRow);
  void FollowDrag(MatrixLine& line, bool isRow);
  void RedrawLines();

  MatrixData* m_Data = nullptr;
};

class CEqDlgMatrix : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("EDMX");
  static constexpr ResIDT kLayout = 1500;
  enum : PaneIDT {
    kPicture = CEqPictureMatrix::class_ID,
    kColumnField = 1001,
    kColumnArrows = 1002,
    kRowField = 1003,
    kRowArrows = 1004,
    kFirstColumnAlign = 1011,  // 1011-1017: column alignment 0-6
    kTopButton = 1021,
    kMiddleButton = 1022,
    kBottomButton = 1023,
    kSecondFlagBox = 1201,
    kEqualWidthsBox = 1202,
  };
  static constexpr SInt32 kColumnAlignCount = 7;

  explicit CEqDlgMatrix(LStream* stream) : LDialogBox(stream) {}

  // Both counts (kept within 1-31) into the data, the fields and the arrows;
  // the picture fitted and redrawn.
  void Set_Row_Column(short rows, short columns);
  // The shape, alignments, flags and rules of a matrix template; nothing for
  // any other node.
  void SetValues(CEq* matrix);
  // A new matrix template of the dialog's shape (the caller's), or null.
  CEq* Make_Matrix() const;
  void Set_Gap_Rect(short rows, short columns) { SetGapRects(m_Data, rows, columns); }

  const MatrixData& Data() const { return m_Data; }
  MatrixData& Data() { return m_Data; }

  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  void FinishCreateSelf() override;

 private:
  // The count a digit typed into a count field makes with the count before.
  void TakeTypedCount(LEditText& field, LLittleArrows& arrows);
  void TakeArrowCount(LEditText& field, LLittleArrows& arrows);
  void SetCounts();
  static void ShowCount(LEditText& field, SInt16 count);

  MatrixData m_Data;
  CEqPictureMatrix* m_Picture = nullptr;
  LEditText* m_ColumnField = nullptr;
  LEditText* m_RowField = nullptr;
  LLittleArrows* m_ColumnArrows = nullptr;
  LLittleArrows* m_RowArrows = nullptr;
  std::array<LStdRadioButton*, kColumnAlignCount> m_ColumnAlign{};
  LStdRadioButton* m_Top = nullptr;
  LStdRadioButton* m_Middle = nullptr;
  LStdRadioButton* m_Bottom = nullptr;
  LStdCheckBox* m_SecondFlag = nullptr;
  LStdCheckBox* m_EqualWidths = nullptr;
};

// Runs the dialog until OK or Cancel, started from those counts or from an
// existing matrix template: the new matrix on OK (the caller's), null on
// Cancel or when none can be made.
CEq* RunMatrixDialog(SInt32 rows, SInt32 columns);
CEq* RunMatrixDialogOn(CEq* matrix);
