// The actions that change the form of a template in place: the limits of a
// big operator or integral beside or above and below it, the sign of an
// integral stretchy or fixed, and the style and sides of a framed box. They
// change fields of nodes that stay in the tree and create no node.
#pragma once

#include "editor/core/CAction.h"
#include "editor/core/EqCaretPlace.h"
#include "model/EqKinds.h"

class CEq;

// The state shared by the limit and integral actions: the caret when Do ran
// and the template it changed.
class CAction_TemplateForm : public CAction {
 public:
  UInt8 UnDo() override { return Again(kUndone); }
  UInt8 ReDo() override { return Again(kDone); }

  EqCaretPlace m_Saved;       // the caret when Do ran
  CEq* m_Template = nullptr;  // null until Do found it

 protected:
  using CAction::CAction;
  // Saves the caret and finds the nearest template of kinds at it; false
  // when there is none.
  bool Find(const EQTEMP* kinds, SInt32 count);
  // Flips the template's form; false, nothing changed, when it cannot.
  virtual bool Flip() = 0;

 private:
  UInt8 Again(SInt32 to);
};

class CAction_Change_Limit_Position : public CAction_TemplateForm {
 public:
  explicit CAction_Change_Limit_Position(CEqEdit* edit);
  UInt8 Do() override;

 private:
  bool Flip() override;
};

class CAction_Change_Variable_Integral : public CAction_TemplateForm {
 public:
  explicit CAction_Change_Variable_Integral(CEqEdit* edit);
  UInt8 Do() override;

  // What makes a sign stretchy or fixed: the sign held out of the tree is
  // the form it does not show now, taken whole so that an undo gives back
  // exactly what was there (a value or kind the other form cannot carry).
  struct SignForm {
    EQTYPE type = EQTYPE_NONE;
    SInt32 subtype = 0;
    SInt32 value = 0;
    SInt32 params[2] = {};
  };
  CEq* m_Sign = nullptr;
  SignForm m_Other;

 private:
  bool Flip() override;
};

class CAction_Change_Frame_Type : public CAction {
 public:
  explicit CAction_Change_Frame_Type(CEqEdit* edit);
  // Without a frame: failure.
  UInt8 Do() override { return 0; }
  UInt8 Do(BOX_STYLE style, BOX_LINE_STYLE lines);
  UInt8 UnDo() override { return Again(kUndone); }
  UInt8 ReDo() override { return Again(kDone); }

  EqCaretPlace m_Saved;     // the caret when Do ran
  CEq* m_Symbol = nullptr;  // the frame symbol; null until found
  SInt32 m_OtherStyle = -1;
  SInt32 m_OtherLines = 0;

 private:
  UInt8 Again(SInt32 to);
  void Exchange();
};

// The menu items of the limit and integral commands, as the document
// window shows them: the string of list 221 that names the command now,
// or 0 when the command is disabled (a selection, or no such template at
// the node before the caret).
SInt16 ed_limit_position_item(const CEqEdit& edit);
SInt16 ed_variable_integral_item(const CEqEdit& edit);
