// The actions that change the fence template at the caret: the side fences
// (both, one side, or none at all: the content then stands in the fence's
// place) and the fence above or below the content (its kind, side and label
// box). Undo keeps no text: each action holds the very nodes it took out (a
// second symbol, a label box, the removed template with its content) and
// links them back; what it holds out of the tree is freed with it.
#pragma once

#include "editor/core/CAction.h"
#include "editor/core/EqCaretPlace.h"
#include "model/EqKinds.h"

class CEq;

// The fence templates of each dialog and action.
inline constexpr EQTEMP kSideFenceKinds[] = {EQTEMP_LEFT_RIGHT, EQTEMP_LEFT, EQTEMP_RIGHT};
inline constexpr EQTEMP kHorizontalFenceKinds[] = {EQTEMP_UPPER_HORIZONTAL, EQTEMP_LOWER_HORIZONTAL, EQTEMP_UNDER,
                                                   EQTEMP_OVER};
// The nearest fence template of those kinds at edit's caret (the caret
// node or else its box, or an ancestor); null when none.
CEq* ed_find_side_fence(const CEqEdit& edit);
CEq* ed_find_horizontal_fence(const CEqEdit& edit);

// Kind -1 (any negative kind) means no fence on that side.
class CAction_Change_Fence_Type : public CAction {
 public:
  explicit CAction_Change_Fence_Type(CEqEdit* edit);
  ~CAction_Change_Fence_Type() override;
  // Without kinds: failure.
  UInt8 Do() override { return 0; }
  UInt8 Do(EQVARIABLE left, EQVARIABLE right);
  UInt8 UnDo() override { return Again(kUndone); }
  UInt8 ReDo() override { return Again(kDone); }
  // What the destructor would free.
  bool HoldsColor(UInt32 uid) const override;

  EqCaretPlace m_Saved;  // put back before undo and redo
  CEq* m_Template = nullptr;  // null until found
  CEq* m_Symbol = nullptr;    // child 1
  // Child 2 of a two-sided fence, or the symbol the action holds while the
  // fence shows one side.
  CEq* m_SecondSymbol = nullptr;
  // The form not shown now: the template kind, the kinds of both symbols
  // (-1: no second symbol).
  SInt32 m_OtherKind = -1;
  SInt32 m_OtherSymbolKind = -1;
  SInt32 m_OtherSecondKind = -1;
  // Removal: the copy of the content that stands in the fence's place (its
  // nodes are taken back into it while the fence is restored), and the
  // fence's siblings when it was removed.
  CEq* m_ContentCopy = nullptr;
  CEq* m_FormerPrev = nullptr;
  CEq* m_FormerNext = nullptr;

 private:
  enum class Change { kKinds, kRemoval, kNothing };
  UInt8 Again(SInt32 to);
  bool Finish(SInt32 to);
  // Kinds: shows the held form and holds the shown one; only when the
  // template still has the symbols the action knows.
  bool KindsExchangeable() const;
  void ExchangeKinds();
  // Removal: the template goes and the copy's nodes stand in its place, or
  // the other way round.
  void RemoveFence();
  void RestoreFence();

  Change m_Change = Change::kKinds;
  bool m_HoldsSecond = false;
  bool m_FenceRemoved = false;
};

class CAction_Change_Horizontal_Fence : public CAction {
 public:
  explicit CAction_Change_Horizontal_Fence(CEqEdit* edit);
  ~CAction_Change_Horizontal_Fence() override;
  UInt8 Do() override { return 0; }
  // top wins when both are given; neither: failure. label: the labelled
  // forms (a label box beside the fence).
  UInt8 Do(EQVARIABLE top, EQVARIABLE bottom, bool label);
  UInt8 UnDo() override { return Again(kUndone); }
  UInt8 ReDo() override { return Again(kDone); }
  // What the destructor would free.
  bool HoldsColor(UInt32 uid) const override;

  EqCaretPlace m_Saved;  // put back before undo and redo
  CEq* m_Template = nullptr;
  CEq* m_Symbol = nullptr;
  CEq* m_LabelBox = nullptr;  // held while the template is unlabelled
  SInt32 m_OtherKind = -1;
  SInt32 m_OtherSymbolKind = -1;

 private:
  UInt8 Again(SInt32 to);
  bool Exchangeable() const;
  void Exchange();
  // A caret or selection in the label box that goes would be left outside
  // the tree: it moves to the end of the content.
  void LeaveLabel(CEq* content);

  bool m_HoldsLabel = false;
};
