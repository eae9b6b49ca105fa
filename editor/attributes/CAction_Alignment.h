// The actions that change the layout parameters of single elements: the
// line alignment of multiboxes and matrices, the alignment word of a fence,
// big operator or aligned template, a fence's height, a script template's
// alignment and shift, a box's underline and its line spacing.
//
// Each undoes by exchange: it holds the values not shown now and swaps them
// with the node's, so no node is made or replaced.
#pragma once

#include <vector>

#include "editor/core/CAction.h"
#include "foundation/HUnit.h"
#include "model/EqKinds.h"
#include "model/EqSpacingSlots.h"

class CEq;
struct EqSpacingEntry;

class CAction_Alignment : public CAction {
 public:
  explicit CAction_Alignment(CEqEdit* edit) : CAction(edit, ACTION_ALIGNMENT, 1) {}
  UInt8 Do() override { return 0; }
  // which: 1 horizontal, 2 vertical. With a selection every multibox and
  // matrix in it, else the one around the caret.
  UInt8 Do(unsigned which, EQALIGN_H h, EQALIGN_V v);
  UInt8 UnDo() override { return Again(kUndone); }
  UInt8 ReDo() override { return Again(kDone); }

  // A multibox, matrix column or matrix (its own pair) and the pair it does
  // not show now.
  struct HeldPair {
    CEq* node;
    SInt32 h, v;
  };
  std::vector<HeldPair> m_Held;
  CEq* m_BlockStartBox = nullptr;
  CEq* m_BlockEndBox = nullptr;
  CEq* m_BlockStartNode = nullptr;
  CEq* m_BlockEndNode = nullptr;
  CEq* m_CurBox = nullptr;
  CEq* m_CurNode = nullptr;
  UInt8 m_Block = 0;

 private:
  void Hold(CEq* node);
  void HoldAll(CEq* node);
  UInt8 Again(SInt32 to);
};

// The alignment word of the nearest template of a family at the caret.
// Undo finds the template again from the caret put back.
class CAction_TemplateAlignment : public CAction {
 public:
  UInt8 Do() override { return 0; }
  UInt8 Do(SInt32 value);
  UInt8 UnDo() override { return Again(kUndone); }
  UInt8 ReDo() override { return Again(kDone); }

  CEq* m_CurBox = nullptr;
  CEq* m_CurNode = nullptr;
  SInt32 m_Other = 0;

 protected:
  CAction_TemplateAlignment(CEqEdit* edit, ACTION_TYPE type, UInt32 marks) : CAction(edit, type, 1), m_Marks(marks) {}

 private:
  bool Set(SInt32 value, SInt32& old);
  UInt8 Again(SInt32 to);
  UInt32 m_Marks;
};

class CAction_Fence_Alignment : public CAction_TemplateAlignment {
 public:
  explicit CAction_Fence_Alignment(CEqEdit* edit);
};
class CAction_LargeOp_Alignment : public CAction_TemplateAlignment {
 public:
  explicit CAction_LargeOp_Alignment(CEqEdit* edit);
};
class CAction_Root_Alignment : public CAction_TemplateAlignment {
 public:
  explicit CAction_Root_Alignment(CEqEdit* edit);
};

// The fields of one node given by the caller (the current box for line
// spacing), exchanged with the values held; and, when the caller gives one,
// an entry of the document's spacing table changed in the same step.
class CAction_NodeFormat : public CAction {
 public:
  UInt8 Do() override { return 0; }
  UInt8 UnDo() override { return Again(kUndone); }
  UInt8 ReDo() override { return Again(kDone); }

  CEq* m_Node = nullptr;

 protected:
  CAction_NodeFormat(CEqEdit* edit, ACTION_TYPE type, UInt32 marks) : CAction(edit, type, 1), m_Marks(marks) {}
  // Swaps the held values with the node's.
  virtual void Exchange() = 0;
  // Holds the entry's new value (null: no entry changes).
  void HoldSpacing(const EqSpacingEntry* spacing);
  // Whether the held entry differs from the document's.
  bool SpacingChanges() const;
  UInt8 Done(CEq* node);

 private:
  void ExchangeAll();
  UInt8 Again(SInt32 to);
  UInt32 m_Marks;
  bool m_HasSpacing = false;
  Sp m_SpacingSlot = Sp(0);
  HUnit m_OtherSpacing;
};

class CAction_Fence_Height : public CAction_NodeFormat {
 public:
  explicit CAction_Fence_Height(CEqEdit* edit);
  using CAction_NodeFormat::Do;
  UInt8 Do(CEq* temp, short height, const EqSpacingEntry* step = nullptr);
  SInt16 m_Other = 0;

 private:
  void Exchange() override;
};

class CAction_ScriptBox_Alignment : public CAction_NodeFormat {
 public:
  explicit CAction_ScriptBox_Alignment(CEqEdit* edit);
  using CAction_NodeFormat::Do;
  UInt8 Do(CEq* temp, char alignment, short shift);
  UInt8 m_OtherAlignment = 0;
  SInt16 m_OtherShift = 0;

 private:
  void Exchange() override;
};

class CAction_BoxUnderline : public CAction_NodeFormat {
 public:
  explicit CAction_BoxUnderline(CEqEdit* edit);
  using CAction_NodeFormat::Do;
  // The same kind as the box has: not recorded.
  UInt8 Do(CEq* box, BOX_UNDERLINE kind);
  BOX_UNDERLINE m_Other = BOX_UNDERLINE_NONE;

 private:
  void Exchange() override;
};

class CAction_LineSpacing : public CAction_NodeFormat {
 public:
  explicit CAction_LineSpacing(CEqEdit* edit);
  using CAction_NodeFormat::Do;
  // Of the current box; the values it and the entry have already: not
  // recorded.
  UInt8 Do(const HUnit* before, const HUnit* after, const EqSpacingEntry* gap = nullptr);
  HUnit m_OtherBefore;
  HUnit m_OtherAfter;

 private:
  void Exchange() override;
};

// A script template's alignment choice (the low byte of its alignment word)
// and its shift.
UInt8 ed_script_alignment(const CEq& temp);
