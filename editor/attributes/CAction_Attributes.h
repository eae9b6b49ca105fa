// The actions that change character attributes of the selection (font
// name, face, point size, style class, size class, colour, default style)
// and the background colour of a node or of the document.
//
// The selection actions undo by exchange (EqBlockCopy.h): Do copies the
// selected nodes, then changes the live ones; UnDo and ReDo put the
// selection and caret back and exchange the live nodes with the copy. No
// node is ever replaced, so pointers into the tree stay valid.
#pragma once

#include <functional>

#include "editor/core/CAction.h"
#include "foundation/HString.h"
#include "model/EqKinds.h"

class CEq;
struct ed_block_copy_t;

class CAction_SelectionAttribute : public CAction {
 public:
  ~CAction_SelectionAttribute() override;

  // Without arguments nothing is asked for: failure.
  UInt8 Do() override { return 0; }
  UInt8 UnDo() override;
  UInt8 ReDo() override;
  // The saved copy: the attributes that do not show.
  bool HoldsColor(UInt32 uid) const override;

  CEq* m_StartBox = nullptr;
  CEq* m_EndBox = nullptr;
  CEq* m_StartNode = nullptr;
  CEq* m_EndNode = nullptr;
  CEq* m_CurBox = nullptr;
  CEq* m_CurNode = nullptr;
  ed_block_copy_t* m_Copy = nullptr;  // owned once Do succeeded

 protected:
  // warns: the action tells the user when nothing is selected; strict: it
  // throws "asrt" when run in the wrong state.
  CAction_SelectionAttribute(CEqEdit* edit, ACTION_TYPE type, bool warns, bool strict);
  // Saves the selection, copies it and applies change; false, nothing
  // changed, when there is no selection or no copy can be made.
  UInt8 Change(const std::function<void()>& change);

 private:
  UInt8 Exchange(SInt32 from, SInt32 to);

  bool m_Warns;
  bool m_Strict;
};

class CAction_Font_Name : public CAction_SelectionAttribute {
 public:
  explicit CAction_Font_Name(CEqEdit* edit);
  using CAction_SelectionAttribute::Do;
  UInt8 Do(HString& name);
};

class CAction_Font_Face : public CAction_SelectionAttribute {
 public:
  explicit CAction_Font_Face(CEqEdit* edit);
  using CAction_SelectionAttribute::Do;
  // plain_first: every leaf is made plain before face is applied.
  UInt8 Do(short face, short on, bool plain_first);
};

class CAction_Font_Size : public CAction_SelectionAttribute {
 public:
  explicit CAction_Font_Size(CEqEdit* edit);
  using CAction_SelectionAttribute::Do;
  // relative: size is a step added to each leaf's size.
  UInt8 Do(float size, bool relative);
};

class CAction_Eq_Style : public CAction_SelectionAttribute {
 public:
  explicit CAction_Eq_Style(CEqEdit* edit);
  using CAction_SelectionAttribute::Do;
  UInt8 Do(EQSTYLE style);
};

class CAction_Eq_Size : public CAction_SelectionAttribute {
 public:
  explicit CAction_Eq_Size(CEqEdit* edit);
  using CAction_SelectionAttribute::Do;
  UInt8 Do(EQSIZE size);
};

class CAction_Color : public CAction_SelectionAttribute {
 public:
  explicit CAction_Color(CEqEdit* edit);
  // Without a colour: "asrt".
  UInt8 Do() override;
  UInt8 Do(unsigned id);
};

class CAction_Default_Style : public CAction_SelectionAttribute {
 public:
  explicit CAction_Default_Style(CEqEdit* edit);
  UInt8 Do() override;
};

// The background colour of one node (its own, flag 0x400000) or, without a
// node, of the document. The whole equation is laid out and drawn anew.
class CAction_BackColor : public CAction {
 public:
  explicit CAction_BackColor(CEqEdit* edit);
  // Without a colour: "asrt"; with a colour but no node: failure.
  UInt8 Do() override;
  UInt8 Do(unsigned id) { (void)id; return 0; }
  UInt8 Do(unsigned id, CEq* node);
  UInt8 UnDo() override;
  UInt8 ReDo() override;
  // The colour that does not show.
  bool HoldsColor(UInt32 uid) const override;

  CEq* m_CurBox = nullptr;
  CEq* m_CurNode = nullptr;
  // The selection with the caret: a part selected alone is a caret node
  // that only stands with it.
  UInt8 m_Block = 0;
  CEq* m_StartBox = nullptr;
  CEq* m_StartNode = nullptr;
  CEq* m_EndBox = nullptr;
  CEq* m_EndNode = nullptr;
  CEq* m_Node = nullptr;  // null: the document's colour
  UInt32 m_Other = 0;     // the colour id not shown
  bool m_OtherFlag = false;  // and whether the node's flag went with it

 private:
  UInt8 Again(SInt32 to);
  // Shows the held colour and holds the shown one.
  void Swap();
  void Redraw();
};
