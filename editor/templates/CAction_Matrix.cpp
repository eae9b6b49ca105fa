#include "editor/templates/CAction_Matrix.h"

#include <algorithm>
#include <utility>

#include "editor/clipboard/EqBlockCopy.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqColorUse.h"
#include "editor/core/EqCommandLayer.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"

namespace {

CEq* nth_child(CEq* node, SInt32 i) {
  if (node == nullptr || i < 0) return nullptr;
  CEq* child = node->m_child;
  for (; child != nullptr && i > 0; --i) child = child->m_next;
  return child;
}

CEq* cell_at(CEq* matrix, SInt32 row, SInt32 column) { return nth_child(nth_child(matrix, column), row); }

// The caret after the first node of a cell; a cell that holds lines (a
// Return in it made it a multibox) has the caret in its first line, since
// a multibox holds lines and nothing else.
void place_in_cell(CEqEdit& e, CEq* cell) {
  if (cell->m_type == EQTYPE_MULTIBOX && cell->m_child != nullptr) cell = cell->m_child;
  e.ed_place_caret(cell, cell->m_child);
}

bool is_whole_matrix(CEq* node) {
  return node != nullptr && node->m_type == EQTYPE_TEMPLATE && node->m_subtype == EQTEMP_MATRIX &&
         node->m_child != nullptr && node->m_child->m_type == EQTYPE_ROWBOX && node->FindMatrixInfo() != nullptr;
}

// The caret's cell: the nearest enclosing matrix and the cell's row and
// column in it.
struct CaretCell {
  CEq* matrix = nullptr;
  SInt32 row = 0;
  SInt32 column = 0;
};

bool locate_caret_cell(const CEqEdit& e, CaretCell& at) {
  static constexpr EQTEMP kMatrix[] = {EQTEMP_MATRIX};
  at.matrix = CEqn::eq_find_template(e.m_Caret.box, kMatrix, 1);
  if (!is_whole_matrix(at.matrix)) return false;
  CEq* cell = e.m_Caret.box;
  while (cell != nullptr && !(cell->m_type == EQTYPE_BOX && cell->m_parent != nullptr &&
                              cell->m_parent->m_type == EQTYPE_ROWBOX))
    cell = cell->m_parent;
  if (cell == nullptr) return false;
  const CEqMatrixRecord& record = *at.matrix->FindMatrixInfo();
  for (SInt32 c = 0; c < record.m_columns; ++c) {
    CEq* column = nth_child(at.matrix, c);
    if (column == nullptr) return false;
    for (SInt32 r = 0; r < record.m_rows; ++r) {
      CEq* candidate = nth_child(column, r);
      if (candidate == nullptr) return false;
      if (candidate == cell) {
        at.row = r;
        at.column = c;
        return true;
      }
    }
  }
  return false;
}

CEq* new_cell() {
  CEq* cell = eq_create_node(EQBOX_FULL);
  if (cell != nullptr) cell->m_size = EQSIZE_FULL;
  return cell;
}

// One of the two line tables of a matrix record: the row lines (entry i
// below row i, spanning columns) or the column lines (entry i right of
// column i, spanning rows).
class LineTable {
 public:
  LineTable(CEqMatrixRecord& record, bool rowLines) : m_record(record), m_rowLines(rowLines) {}

  CEqMatrixRule& at(SInt32 i) { return *(m_rowLines ? m_record.HRule(i) : m_record.VRule(i)); }
  void set(SInt32 i, SInt16 first, SInt16 last, CEq* line) {
    if (m_rowLines)
      m_record.SetHRule(i, first, last, line);
    else
      m_record.SetVRule(i, first, last, line);
  }
  void clear(SInt32 i) { set(i, 0, 0, nullptr); }
  void move(SInt32 from, SInt32 to) {
    const CEqMatrixRule entry = at(from);
    CEq* line = m_rowLines ? m_record.ReleaseHRule(from) : m_record.ReleaseVRule(from);
    set(to, entry.first, entry.last, line);
  }

  // Entries at to count - 1 move one up; entry at is left empty.
  void open(SInt32 at_index, SInt32 count) {
    for (SInt32 i = count - 1; i >= at_index; --i) move(i, i + 1);
    clear(at_index);
  }
  // Entry k goes with its line; the entries after it, up to the one past
  // the old last, move one down.
  void close(SInt32 k, SInt32 oldCount) {
    clear(k);
    for (SInt32 i = k + 1; i <= oldCount; ++i) move(i, i - 1);
    clear(oldCount);
  }
  // A row or column was inserted at index k of the dimension the spans
  // count: a line that touches it stretches over the new one.
  void stretch(SInt32 k) {
    for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
      CEqMatrixRule& e = at(i);
      if (e.rule() == nullptr) continue;
      if (e.first > k) ++e.first;
      if (e.last >= k) ++e.last;
    }
  }
  // Index k of the spans' dimension was deleted, n remain; entries below
  // count are followed, a span left empty loses its line.
  void shrink(SInt32 k, SInt32 n, SInt32 count) {
    for (SInt32 i = 0; i < count; ++i) {
      CEqMatrixRule& e = at(i);
      if (e.first >= n) clear(i);
      if (e.first > k) {
        --e.first;
        --e.last;
      } else if (e.last >= k) {
        --e.last;
      }
      if (e.first > e.last) clear(i);
    }
  }

 private:
  CEqMatrixRecord& m_record;
  bool m_rowLines;
};

// The edits of a detached copy. Each is false when memory runs out; the
// copy may then be half changed and is thrown away whole.
bool add_column(CEq* m, SInt32 c, bool before) {
  CEqMatrixRecord& record = *m->GetMatrixInfo();
  CEq* at = nth_child(m, c);
  CEq* column = eq_create_node();
  if (at == nullptr || column == nullptr) {
    if (column != nullptr) eq_dispose_all(column);
    return false;
  }
  column->m_type = EQTYPE_ROWBOX;
  column->m_size = EQSIZE_FULL;
  column->SetAlign(record.m_halign, record.m_valign);
  for (SInt32 r = 0; r < record.m_rows; ++r) {
    CEq* cell = new_cell();
    if (cell == nullptr) {
      eq_dispose_all(column);
      return false;
    }
    if (column->m_child == nullptr)
      eq_set_leaf(column, cell);
    else
      eq_set_append(column->m_child, cell);
  }
  if (before)
    eq_set_insert_prev(at, column);
  else
    eq_set_insert_next(at, column);
  LineTable(record, false).open(c, record.m_columns);
  LineTable(record, true).stretch(c);
  ++record.m_columns;
  return true;
}

bool add_row(CEq* m, SInt32 r, bool before) {
  CEqMatrixRecord& record = *m->GetMatrixInfo();
  for (CEq* column = m->m_child; column != nullptr; column = column->m_next) {
    CEq* at = nth_child(column, r);
    CEq* cell = at != nullptr ? new_cell() : nullptr;
    if (cell == nullptr) return false;
    if (before)
      eq_set_insert_prev(at, cell);
    else
      eq_set_insert_next(at, cell);
  }
  LineTable(record, true).open(r, record.m_rows);
  LineTable(record, false).stretch(r);
  ++record.m_rows;
  return true;
}

void delete_column(CEq* m, SInt32 c) {
  CEqMatrixRecord& record = *m->GetMatrixInfo();
  if (CEq* column = nth_child(m, c)) eq_delete_all(column);
  LineTable(record, false).close(c, record.m_columns);
  --record.m_columns;
  LineTable(record, true).shrink(c, record.m_columns, record.m_rows);
}

void delete_row(CEq* m, SInt32 r) {
  CEqMatrixRecord& record = *m->GetMatrixInfo();
  for (CEq* column = m->m_child; column != nullptr; column = column->m_next)
    if (CEq* cell = nth_child(column, r)) eq_delete_all(cell);
  LineTable(record, true).close(r, record.m_rows);
  --record.m_rows;
  LineTable(record, false).shrink(r, record.m_rows, record.m_columns);
}

}  // namespace

// ---- The shared steps ----

CAction_MatrixShape::~CAction_MatrixShape() {
  if (m_Detached != nullptr) eq_delete_all(m_Detached);
}

bool CAction_MatrixShape::HoldsColor(UInt32 uid) const { return ed_color_held_by(uid, m_Detached); }

CAction_MatrixShape::EditorPlace CAction_MatrixShape::EditorPlace::Of(const CEqEdit& e) {
  return {e.m_Selection.start.box, e.m_Selection.end.box, e.m_Caret.box, e.m_Selection.start.node, e.m_Selection.end.node, e.m_Caret.node,
          e.m_Selection.active};
}

void CAction_MatrixShape::EditorPlace::RestoreInto(CEqEdit& e) const {
  if (curBox != nullptr) e.m_Caret.box = curBox;
  e.m_Caret.node = curNode;
  e.m_Selection.start.box = blockStartBox;
  e.m_Selection.end.box = blockEndBox;
  e.m_Selection.start.node = blockStartNode;
  e.m_Selection.end.node = blockEndNode;
  e.m_Selection.active = block;
}

bool CAction_MatrixShape::Install(CEq* matrix, CEq* built, SInt32 row, SInt32 column) {
  CEqEdit& e = *m_Edit;
  e.eq_reset_all_array(built);
  m_Saved = EditorPlace::Of(e);
  if (!ed_swap_node(e, matrix, built)) return false;
  m_Live = built;
  m_Detached = matrix;
  e.ed_end_selection();
  if (CEq* cell = cell_at(built, row, column)) place_in_cell(e, cell);
  e.ed_mark_all_changed();
  e.ed_finish_edit();
  m_State = kDone;
  return true;
}

UInt8 CAction_MatrixShape::Exchange(SInt32 to) {
  if (m_Live == nullptr || m_Detached == nullptr || m_Edit == nullptr) return 0;
  CEqEdit& e = *m_Edit;
  const EditorPlace now = EditorPlace::Of(e);
  if (!ed_swap_node(e, m_Live, m_Detached)) return 0;
  std::swap(m_Live, m_Detached);
  // Undo and redo alternate between the caret before the change and after.
  m_Saved.RestoreInto(e);
  m_Saved = now;
  e.ed_mark_all_changed();
  e.ed_finish_edit();
  m_State = to;
  return 1;
}

// ---- The three actions ----

UInt8 CAction_Matrix_Add::Do(EQMATRIX_ROW_COL which, unsigned char before) {
  CaretCell at;
  if (m_Edit == nullptr || m_State != kNew || !locate_caret_cell(*m_Edit, at)) return 0;
  const CEqMatrixRecord& record = *at.matrix->FindMatrixInfo();
  const bool rows = which == EQMATRIX_ROW;
  if (!rows && which != EQMATRIX_COL) return 0;
  // The line tables end one entry past the largest matrix.
  if ((rows ? record.m_rows : record.m_columns) >= CEqMatrixRecord::kMaxRowsOrColumns) {
    SysBeep(1);
    return 0;
  }
  CEq* copy = ed_copy_node(*m_Edit, at.matrix);
  if (copy == nullptr) return 0;
  const bool built = rows ? add_row(copy, at.row, before != 0) : add_column(copy, at.column, before != 0);
  const SInt32 shift = before != 0 ? 0 : 1;
  if (!built ||
      !Install(at.matrix, copy, rows ? at.row + shift : at.row, rows ? at.column : at.column + shift)) {
    eq_dispose_all(copy);
    return 0;
  }
  return 1;
}

UInt8 CAction_Matrix_Del::Do(EQMATRIX_ROW_COL which) {
  CaretCell at;
  if (m_Edit == nullptr || m_State != kNew || !locate_caret_cell(*m_Edit, at)) return 0;
  const CEqMatrixRecord& record = *at.matrix->FindMatrixInfo();
  const bool rows = which == EQMATRIX_ROW;
  if (!rows && which != EQMATRIX_COL) return 0;
  // A matrix without rows or columns would have no cell for the caret.
  const SInt32 count = rows ? record.m_rows : record.m_columns;
  if (count <= 1) {
    SysBeep(1);
    return 0;
  }
  CEq* copy = ed_copy_node(*m_Edit, at.matrix);
  if (copy == nullptr) return 0;
  if (rows)
    delete_row(copy, at.row);
  else
    delete_column(copy, at.column);
  const SInt32 index = rows ? at.row : at.column;
  const SInt32 kept = std::min(index, count - 2);
  if (!Install(at.matrix, copy, rows ? kept : at.row, rows ? at.column : kept)) {
    eq_dispose_all(copy);
    return 0;
  }
  return 1;
}

UInt8 CAction_Matrix_Change::Do(CEq* old, CEq* replacement) {
  if (m_Edit == nullptr || m_State != kNew || !is_whole_matrix(old) || !is_whole_matrix(replacement)) return 0;
  const CEqMatrixRecord& from = *old->FindMatrixInfo();
  const CEqMatrixRecord& to = *replacement->FindMatrixInfo();
  const SInt32 rows = std::min(from.m_rows, to.m_rows);
  const SInt32 columns = std::min(from.m_columns, to.m_columns);
  for (SInt32 c = 0; c < columns; ++c) {
    for (SInt32 r = 0; r < rows; ++r) {
      CEq* source = cell_at(old, r, c);
      CEq* target = cell_at(replacement, r, c);
      if (source == nullptr || target == nullptr) return 0;
      // A cell that cannot be copied stays empty: the change goes on.
      CEq* copy = ed_copy_node(*m_Edit, source);
      if (copy != nullptr && ed_swap_node(*m_Edit, target, copy))
        eq_dispose_all(target);
      else if (copy != nullptr)
        eq_dispose_all(copy);
    }
  }
  return Install(old, replacement, 0, 0) ? 1 : 0;
}

// ---- The commands ----

UInt8 CEqEdit::EMatrix_Add(EQMATRIX_ROW_COL which, unsigned char before) {
  return edcmd::kept<CAction_Matrix_Add>(*this, [&](CAction_Matrix_Add& a) { return a.Do(which, before); });
}

UInt8 CEqEdit::EMatrix_Del(EQMATRIX_ROW_COL which) {
  return edcmd::kept<CAction_Matrix_Del>(*this, [&](CAction_Matrix_Del& a) { return a.Do(which); });
}

UInt8 CEqEdit::EMatrix_Change(CEq* old, CEq* replacement) {
  return edcmd::kept<CAction_Matrix_Change>(*this, [&](CAction_Matrix_Change& a) { return a.Do(old, replacement); });
}
