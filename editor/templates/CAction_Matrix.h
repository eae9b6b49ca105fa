// The actions that change the shape of a matrix standing in the equation:
// a row or column added next to the caret's cell or deleted, or the whole
// matrix replaced by one of another size that keeps the common cells.
//
// The live matrix is never edited in place: the change is built on a copy
// out of the tree, and only the finished copy takes the matrix's place. The
// unchanged matrix is held, whole, for undo, so every pointer saved before
// the change (caret, selection) is valid again once it is back.
#pragma once

#include "editor/core/CAction.h"

class CEq;

// What a matrix action works on.
enum EQMATRIX_ROW_COL : SInt32 { EQMATRIX_ROW = 1, EQMATRIX_COL = 2 };

class CAction_MatrixShape : public CAction {
 public:
  ~CAction_MatrixShape() override;

  // Without arguments nothing is asked for: failure.
  UInt8 Do() override { return 0; }
  UInt8 UnDo() override { return Exchange(kUndone); }
  UInt8 ReDo() override { return Exchange(kDone); }
  // The matrix out of the tree.
  bool HoldsColor(UInt32 uid) const override;

  // The editor's selection and caret fields.
  struct EditorPlace {
    CEq* blockStartBox = nullptr;
    CEq* blockEndBox = nullptr;
    CEq* curBox = nullptr;
    CEq* blockStartNode = nullptr;
    CEq* blockEndNode = nullptr;
    CEq* curNode = nullptr;
    UInt8 block = 0;
    static EditorPlace Of(const CEqEdit& edit);
    // The caret box only when there is one.
    void RestoreInto(CEqEdit& edit) const;
  };

  // Where the editor stood before the change (after an undo: after it).
  EditorPlace m_Saved;
  CEq* m_Live = nullptr;      // stands in the tree
  CEq* m_Detached = nullptr;  // out of the tree, owned

 protected:
  CAction_MatrixShape(CEqEdit* edit, ACTION_TYPE type) : CAction(edit, type, 1) {}
  // Puts built (detached, complete) in matrix's place and the caret in cell
  // (row, column) of it; false, built still the caller's, when it cannot.
  bool Install(CEq* matrix, CEq* built, SInt32 row, SInt32 column);

 private:
  UInt8 Exchange(SInt32 to);
};

class CAction_Matrix_Add : public CAction_MatrixShape {
 public:
  explicit CAction_Matrix_Add(CEqEdit* edit) : CAction_MatrixShape(edit, ACTION_MATRIX_ADD) {}
  using CAction_MatrixShape::Do;
  // A row or column before (before non-zero) or after the caret's; the
  // caret goes into the new one. A matrix at its largest beeps and refuses.
  UInt8 Do(EQMATRIX_ROW_COL which, unsigned char before);
};

class CAction_Matrix_Del : public CAction_MatrixShape {
 public:
  explicit CAction_Matrix_Del(CEqEdit* edit) : CAction_MatrixShape(edit, ACTION_MATRIX_DEL) {}
  using CAction_MatrixShape::Do;
  // The caret's row or column; the only one beeps and is refused.
  UInt8 Do(EQMATRIX_ROW_COL which);
};

class CAction_Matrix_Change : public CAction_MatrixShape {
 public:
  explicit CAction_Matrix_Change(CEqEdit* edit) : CAction_MatrixShape(edit, ACTION_MATRIX_CHANGE) {}
  using CAction_MatrixShape::Do;
  // replacement (out of the tree) takes old's place with the cells both
  // have copied into it. The action owns replacement only when Do succeeds;
  // on failure it is still the caller's.
  UInt8 Do(CEq* old, CEq* replacement);
};
