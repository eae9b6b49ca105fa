#include "dialogs/CEqDlgMatrix.h"

#include <algorithm>
#include <new>
#include <string>

#include "dialogs/ElementFormatDialogs.h"
#include "model/CEq.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/framework/dialogs/StDialogHandler.h"

namespace {

// ---- Picture geometry ----

// The grid is drawn inside the square inset by this much on every side.
constexpr SInt16 kInset = 3;
constexpr SInt16 kExtent = CEqPictureMatrix::kSide - 2 * kInset;
// The gaps tried in turn; the first that leaves cells this wide wins.
constexpr SInt16 kGapChoices[] = {7, 5, 3};
constexpr SInt16 kMinCell = 2;
// A cell is at most this much longer across than along the longer count.
constexpr double kMaxCellStretch = 1.5;

constexpr RGBColor kCellGrey{0xAA00, 0xAA00, 0xAA00};
constexpr RGBColor kGuideGrey{0xDD00, 0xDD00, 0xDD00};
constexpr RGBColor kBlack{0, 0, 0};

struct CellFit {
  SInt16 size = 0;
  SInt16 gap = 0;
};

CellFit fit_cells(SInt16 count) {
  CellFit fit;
  for (SInt16 gap : kGapChoices) {
    fit = {SInt16((kExtent - gap * (count - 1)) / count), gap};
    if (fit.size >= kMinCell) break;
  }
  return fit;
}

// The cell size across the longer count: the shorter count's cells grow
// with the ratio of the counts, up to the stretch limit.
SInt16 stretched(SInt16 size, SInt16 more, SInt16 fewer) {
  return SInt16(size * std::min(double(more) / fewer, kMaxCellStretch));
}

SInt16 centred(SInt16 count, SInt16 size, SInt16 gap) {
  return SInt16(kInset + (kExtent - count * size - (count - 1) * gap) / 2);
}

// A line's span within count cells; a span left empty clears the line.
void fit_span(MatrixLine& line, SInt16 count) {
  const SInt16 low = line.Low();
  line.last = std::min<SInt16>(line.High(), SInt16(count - 1));
  line.first = low;
  if (line.last < line.first) line.set = 0;
}

// The gap after cell k along a run of cells starting at `start`.
SInt16 gap_start(SInt16 start, SInt16 size, SInt16 gap, SInt32 k) { return SInt16(start + size + k * (size + gap)); }

// The cell that owns a coordinate along a line: each cell owns the gap after
// it; past the last gap, the last cell.
SInt16 cell_along(SInt16 at, SInt16 start, SInt16 size, SInt16 gap, SInt16 count) {
  for (SInt16 k = 0; k < count; ++k)
    if (at <= start + (k + 1) * (size + gap)) return k;
  return SInt16(count - 1);
}

// Where a set line is drawn along its gap: from the start of its first cell
// to the end of its last, reaching half a gap past them.
struct Reach {
  SInt16 from, to;
};
Reach line_reach(const MatrixLine& line, SInt16 start, SInt16 size, SInt16 gap, SInt16 count) {
  const SInt16 pitch = SInt16(size + gap);
  return {SInt16(start + std::max(line.Low() * pitch - gap / 2, 0) - 1),
          SInt16(start - 1 - gap / 2 + std::min<SInt16>(SInt16(line.High() + 1), count) * pitch)};
}

SInt16 middle(SInt16 a, SInt16 b) { return SInt16((a + b) / 2); }

void line_between(Point from, Point to) {
  MoveTo(from.h, from.v);
  LineTo(to.h, to.v);
}

}  // namespace

void SetGapRects(MatrixData& data, SInt16 rows, SInt16 columns) {
  if (!MatrixData::ValidCount(rows) || !MatrixData::ValidCount(columns)) return;
  CellFit across, down;
  if (columns > rows) {
    across = fit_cells(columns);
    down = {stretched(across.size, columns, rows), across.gap};
  } else if (rows > columns) {
    down = fit_cells(rows);
    across = {stretched(down.size, rows, columns), down.gap};
  } else {
    across = fit_cells(columns);
    down = fit_cells(rows);
  }
  data.cellWidth = across.size;
  data.columnGap = across.gap;
  data.rowHeight = down.size;
  data.rowGap = down.gap;
  data.gridLeft = centred(columns, across.size, across.gap);
  data.gridTop = centred(rows, down.size, down.gap);
  const SInt16 gridRight = SInt16(data.gridLeft + columns * (across.size + across.gap) - across.gap);
  const SInt16 gridBottom = SInt16(data.gridTop + rows * (down.size + down.gap) - down.gap);
  for (SInt32 k = 0; k < MatrixData::kLineCount; ++k) {
    MatrixLine& column = data.columnLines[k];
    const SInt16 left = gap_start(data.gridLeft, across.size, across.gap, k);
    SetRect(&column.gap, left, data.gridTop, SInt16(left + across.gap), gridBottom);
    fit_span(column, rows);
    if (k >= columns) column.set = 0;

    MatrixLine& row = data.rowLines[k];
    const SInt16 top = gap_start(data.gridTop, down.size, down.gap, k);
    SetRect(&row.gap, data.gridLeft, top, gridRight, SInt16(top + down.gap));
    fit_span(row, columns);
    if (k >= rows) row.set = 0;
  }
}

// ---- The picture ----

Point CEqPictureMatrix::Origin() const {
  Rect frame{};
  CalcLocalFrameRect(frame);
  return Point{frame.top, frame.left};
}

void CEqPictureMatrix::DrawSelf() {
  ApplyForeAndBackColors();
  const Point o = Origin();
  Rect square;
  SetRect(&square, SInt16(o.h - 1), SInt16(o.v - 1), SInt16(o.h + kSide + 1), SInt16(o.v + kSide + 1));
  EraseRect(&square);
  Matrix_DrawBlock();
  Matrix_DrawLine();
}

void CEqPictureMatrix::Matrix_DrawBlock() {
  if (m_Data == nullptr || !m_Data->ValidCounts()) return;
  const MatrixData& d = *m_Data;
  const Point o = Origin();
  Rect square;
  SetRect(&square, o.h, o.v, SInt16(o.h + kSide), SInt16(o.v + kSide));
  EraseRect(&square);
  RGBForeColor(&kCellGrey);
  for (SInt16 i = 0; i < d.rows; ++i) {
    for (SInt16 j = 0; j < d.columns; ++j) {
      const SInt16 left = SInt16(o.h + d.gridLeft + j * (d.cellWidth + d.columnGap));
      const SInt16 top = SInt16(o.v + d.gridTop + i * (d.rowHeight + d.rowGap));
      Rect cell;
      SetRect(&cell, left, top, SInt16(left + d.cellWidth), SInt16(top + d.rowHeight));
      PaintRect(&cell);
    }
  }
  RGBForeColor(&kBlack);
}

void CEqPictureMatrix::Matrix_DrawLine() {
  if (m_Data == nullptr || !m_Data->ValidCounts()) return;
  const MatrixData& d = *m_Data;
  const Point o = Origin();
  RGBColor fore, back;
  GetForeColor(&fore);
  GetBackColor(&back);
  auto shifted = [o](Rect r) {
    OffsetRect(&r, o.h, o.v);
    return r;
  };
  // The inner gaps (the strip after the last row or column is not drawn).
  const SInt16 innerRows = SInt16(d.rows - 1);
  const SInt16 innerColumns = SInt16(d.columns - 1);
  for (SInt16 k = 0; k < innerRows; ++k) {
    const Rect& gap = d.rowLines[k].gap;
    Rect across = shifted(Rect{gap.top, 0, gap.bottom, kSide});
    EraseRect(&across);
  }
  for (SInt16 k = 0; k < innerColumns; ++k) {
    const Rect& gap = d.columnLines[k].gap;
    Rect down = shifted(Rect{0, gap.left, kSide, gap.right});
    EraseRect(&down);
  }
  PenSize(1, 1);
  RGBForeColor(&kGuideGrey);
  for (SInt16 k = 0; k < innerRows; ++k) {
    const Rect& gap = d.rowLines[k].gap;
    const SInt16 y = SInt16(o.v + middle(gap.top, gap.bottom));
    line_between({y, SInt16(o.h + gap.left)}, {y, SInt16(o.h + gap.right)});
  }
  for (SInt16 k = 0; k < innerColumns; ++k) {
    const Rect& gap = d.columnLines[k].gap;
    const SInt16 x = SInt16(o.h + middle(gap.left, gap.right));
    line_between({SInt16(o.v + gap.top), x}, {SInt16(o.v + gap.bottom), x});
  }
  RGBForeColor(&kBlack);
  for (SInt16 k = 0; k < innerRows; ++k) {
    const MatrixLine& line = d.rowLines[k];
    if (!line.IsSet() || line.Low() >= d.columns) continue;
    const SInt16 y = SInt16(o.v + middle(line.gap.top, line.gap.bottom));
    const Reach reach = line_reach(line, d.gridLeft, d.cellWidth, d.columnGap, d.columns);
    line_between({y, SInt16(o.h + reach.from)}, {y, SInt16(o.h + reach.to)});
  }
  for (SInt16 k = 0; k < innerColumns; ++k) {
    const MatrixLine& line = d.columnLines[k];
    if (!line.IsSet() || line.Low() >= d.rows) continue;
    const SInt16 x = SInt16(o.h + middle(line.gap.left, line.gap.right));
    const Reach reach = line_reach(line, d.gridTop, d.rowHeight, d.rowGap, d.rows);
    line_between({SInt16(o.v + reach.from), x}, {SInt16(o.v + reach.to), x});
  }
  RGBForeColor(&fore);
  RGBBackColor(&back);
}

MatrixLine* CEqPictureMatrix::LineAt(Point picture, bool& isRow) {
  MatrixData& d = *m_Data;
  for (SInt16 k = 0; k < d.rows; ++k) {
    if (PtInRect(picture, &d.rowLines[k].gap)) {
      isRow = true;
      return &d.rowLines[k];
    }
  }
  for (SInt16 k = 0; k < d.columns; ++k) {
    if (PtInRect(picture, &d.columnLines[k].gap)) {
      isRow = false;
      return &d.columnLines[k];
    }
  }
  return nullptr;
}

void CEqPictureMatrix::RedrawLines() {
  if (!FocusDraw()) return;
  ApplyForeAndBackColors();
  Matrix_DrawLine();
}

void CEqPictureMatrix::FollowDrag(MatrixLine& line, bool isRow) {
  const MatrixData& d = *m_Data;
  auto follow = [&] {
    FocusDraw();
    Point at;
    GetMouse(&at);
    const Point o = Origin();
    const SInt16 cell = isRow ? cell_along(SInt16(at.h - o.h), d.gridLeft, d.cellWidth, d.columnGap, d.columns)
                              : cell_along(SInt16(at.v - o.v), d.gridTop, d.rowHeight, d.rowGap, d.rows);
    if (cell == line.last) return;
    line.last = cell;
    RedrawLines();
  };
  while (WaitMouseUp()) follow();
  follow();
}

void CEqPictureMatrix::ClickSelf(const SMouseDownEvent& event) {
  if (m_Data == nullptr || !m_Data->ValidCounts()) return;
  const Point o = Origin();
  const Point picture{SInt16(event.whereLocal.v - o.v), SInt16(event.whereLocal.h - o.h)};
  if (picture.h < 0 || picture.v < 0 || picture.h >= kSide || picture.v >= kSide) return;
  bool isRow = false;
  MatrixLine* line = LineAt(picture, isRow);
  if (line == nullptr) return;
  if (line->IsSet()) {
    line->set = line->first = line->last = 0;
    RedrawLines();
    return;
  }
  const MatrixData& d = *m_Data;
  line->set = 1;
  line->first = line->last = isRow ? cell_along(picture.h, d.gridLeft, d.cellWidth, d.columnGap, d.columns)
                                   : cell_along(picture.v, d.gridTop, d.rowHeight, d.rowGap, d.rows);
  RedrawLines();
  FollowDrag(*line, isRow);
}

// ---- The dialog ----

namespace {

// The vertical alignment each of the three buttons stands for.
constexpr struct {
  PaneIDT button;
  EQALIGN_V align;
} kVerticalButtons[] = {
    {CEqDlgMatrix::kTopButton, EQALIGN_V_TOP},
    {CEqDlgMatrix::kMiddleButton, EQALIGN_V_BASELINE},
    {CEqDlgMatrix::kBottomButton, EQALIGN_V_BOTTOM},
};

SInt16 within_counts(SInt32 count) { return SInt16(std::clamp<SInt32>(count, 1, MatrixData::kMaxCount)); }

}  // namespace

void CEqDlgMatrix::FinishCreateSelf() {
  m_Picture = RequirePane<CEqPictureMatrix>(*this, kPicture);
  m_ColumnField = RequirePane<LEditText>(*this, kColumnField);
  m_ColumnArrows = RequirePane<LLittleArrows>(*this, kColumnArrows);
  m_RowField = RequirePane<LEditText>(*this, kRowField);
  m_RowArrows = RequirePane<LLittleArrows>(*this, kRowArrows);
  for (SInt32 n = 0; n < kColumnAlignCount; ++n)
    m_ColumnAlign[n] = RequirePane<LStdRadioButton>(*this, kFirstColumnAlign + n);
  m_Top = RequirePane<LStdRadioButton>(*this, kTopButton);
  m_Middle = RequirePane<LStdRadioButton>(*this, kMiddleButton);
  m_Bottom = RequirePane<LStdRadioButton>(*this, kBottomButton);
  m_SecondFlag = RequirePane<LStdCheckBox>(*this, kSecondFlagBox);
  m_EqualWidths = RequirePane<LStdCheckBox>(*this, kEqualWidthsBox);
  LDialogBox::FinishCreateSelf();
  // The arrows keep the counts within what a matrix can hold, whatever the
  // layout says.
  for (LLittleArrows* arrows : {m_ColumnArrows, m_RowArrows}) {
    arrows->SetMinValue(1);
    arrows->SetMaxValue(MatrixData::kMaxCount);
  }
  m_Picture->SetMatrixData(&m_Data);
  m_ColumnAlign[EQALIGN_H_CENTER]->SetValue(1);
  m_Middle->SetValue(1);
  SetGapRects(m_Data, m_Data.rows, m_Data.columns);
}

void CEqDlgMatrix::ShowCount(LEditText& field, SInt16 count) {
  field.SetText(std::to_string(count));
  // Selected whole, the next digit typed replaces it.
  field.SelectAll();
}

void CEqDlgMatrix::Set_Row_Column(short rows, short columns) {
  rows = within_counts(rows);
  columns = within_counts(columns);
  const bool rowsChanged = rows != m_RowArrows->GetValue();
  const bool columnsChanged = columns != m_ColumnArrows->GetValue();
  m_Data.rows = rows;
  m_Data.columns = columns;
  ShowCount(*m_RowField, rows);
  SetQuietly(*m_RowArrows, rows);
  ShowCount(*m_ColumnField, columns);
  SetQuietly(*m_ColumnArrows, columns);
  // The field of a changed count takes the keys.
  if (columnsChanged)
    SwitchTarget(m_ColumnField);
  else if (rowsChanged)
    SwitchTarget(m_RowField);
  SetGapRects(m_Data, rows, columns);
  m_Picture->Refresh();
}

void CEqDlgMatrix::SetCounts() { Set_Row_Column(short(m_RowArrows->GetValue()), short(m_ColumnArrows->GetValue())); }

void CEqDlgMatrix::TakeTypedCount(LEditText& field, LLittleArrows& arrows) {
  // A field emptied by a key holds no count yet.
  if (field.GetText().empty()) return;
  const SInt32 shown = arrows.GetValue();
  const SInt32 typed = field.GetValue();
  const SInt32 joined = shown * 10 + typed;
  const SInt32 count = shown > 9 || joined > MatrixData::kMaxCount ? typed : joined;
  SetQuietly(arrows, within_counts(count));
  SetCounts();
}

void CEqDlgMatrix::TakeArrowCount(LEditText& field, LLittleArrows& arrows) {
  ShowCount(field, SInt16(arrows.GetValue()));
  SwitchTarget(&field);
  SetCounts();
}

void CEqDlgMatrix::SetValues(CEq* matrix) {
  if (matrix == nullptr || matrix->m_type != EQTYPE_TEMPLATE || matrix->m_subtype != EQTEMP_MATRIX) return;
  const CEqMatrixRecord& record = *matrix->GetMatrixInfo();
  for (const auto& v : kVerticalButtons)
    if (v.align == record.m_valign) RequirePane<LStdRadioButton>(*this, v.button)->SetValue(1);
  if (record.m_halign >= 0 && record.m_halign < kColumnAlignCount) m_ColumnAlign[record.m_halign]->SetValue(1);
  m_EqualWidths->SetValue(record.m_equal_widths & 1);
  m_SecondFlag->SetValue(record.m_second_switch & 1);
  Set_Row_Column(record.m_rows, record.m_columns);
  auto take = [](MatrixLine& line, const CEqMatrixRule& rule) {
    if (rule.rule() == nullptr) return;
    line.set = 1;
    line.first = rule.first;
    line.last = rule.last;
    line.color = SInt16(rule.rule()->m_color);
  };
  for (SInt16 k = 0; k < m_Data.rows; ++k) take(m_Data.rowLines[k], *record.HRule(k));
  for (SInt16 k = 0; k < m_Data.columns; ++k) take(m_Data.columnLines[k], *record.VRule(k));
  m_Picture->Refresh();
}

CEq* CEqDlgMatrix::Make_Matrix() const {
  const MatrixData& d = m_Data;
  CEq* matrix = eq_make_matrix(d.columns, d.rows, d.halign, d.valign);
  if (matrix == nullptr) return nullptr;
  try {
    CEqMatrixRecord& record = *matrix->GetMatrixInfo();
    record.m_equal_widths = d.equalWidths ? 1 : 0;
    record.m_second_switch = d.secondFlag ? 1 : 0;
    // A rule node of each set line that reaches into the grid, its span
    // within the cells across.
    auto rule = [matrix](const MatrixLine& line, EQVARIABLE kind) {
      CEq* node = eq_create_node(kind, SInt16(0));
      if (node == nullptr) throw std::bad_alloc();
      node->m_parent = matrix;
      node->m_color = UInt32(line.color);
      return node;
    };
    for (SInt16 k = 0; k < d.rows; ++k) {
      const MatrixLine& line = d.rowLines[k];
      if (!line.IsSet() || line.Low() >= d.columns) continue;
      record.SetHRule(k, line.Low(), std::min(line.High(), d.columns), rule(line, EQVARIABLE_LINE2));
    }
    for (SInt16 k = 0; k < d.columns; ++k) {
      const MatrixLine& line = d.columnLines[k];
      if (!line.IsSet() || line.Low() >= d.rows) continue;
      record.SetVRule(k, line.Low(), std::min(line.High(), d.rows), rule(line, EQVARIABLE_LINE));
    }
  } catch (...) {
    eq_delete_all(matrix);
    return nullptr;
  }
  return matrix;
}

void CEqDlgMatrix::ListenToMessage(MessageT message, void* ioParam) {
  switch (message) {
    case 1000: return;
    case kColumnField: TakeTypedCount(*m_ColumnField, *m_ColumnArrows); return;
    case kRowField: TakeTypedCount(*m_RowField, *m_RowArrows); return;
    case kColumnArrows: TakeArrowCount(*m_ColumnField, *m_ColumnArrows); return;
    case kRowArrows: TakeArrowCount(*m_RowField, *m_RowArrows); return;
    case kSecondFlagBox: m_Data.secondFlag = m_SecondFlag->GetValue() != 0; return;
    case kEqualWidthsBox: m_Data.equalWidths = m_EqualWidths->GetValue() != 0; return;
    default: break;
  }
  if (message >= kFirstColumnAlign && message < kFirstColumnAlign + kColumnAlignCount) {
    if (m_ColumnAlign[message - kFirstColumnAlign]->GetValue() != 0) m_Data.halign = EQALIGN_H(message - kFirstColumnAlign);
    return;
  }
  for (const auto& v : kVerticalButtons) {
    if (v.button != message) continue;
    if (RequirePane<LStdRadioButton>(*this, v.button)->GetValue() != 0) m_Data.valign = v.align;
    return;
  }
  LDialogBox::ListenToMessage(message, ioParam);
}

namespace {

template <class Start>
CEq* run_matrix_dialog(Start&& start) {
  StKeepTarget keys;
  StDialogHandler handler(CEqDlgMatrix::kLayout, nullptr);
  auto* dialog = dynamic_cast<CEqDlgMatrix*>(handler.GetDialog());
  if (dialog == nullptr) return nullptr;
  start(*dialog);
  dialog->Show();
  return AnsweredOK(handler) ? dialog->Make_Matrix() : nullptr;
}

}  // namespace

CEq* RunMatrixDialog(SInt32 rows, SInt32 columns) {
  return run_matrix_dialog([&](CEqDlgMatrix& d) { d.Set_Row_Column(short(rows), short(columns)); });
}

CEq* RunMatrixDialogOn(CEq* matrix) {
  return run_matrix_dialog([&](CEqDlgMatrix& d) { d.SetValues(matrix); });
}
