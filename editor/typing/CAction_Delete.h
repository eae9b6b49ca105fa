// The forward-delete and Backspace keys. Over a selection they remove it
// with a block delete. Otherwise they remove the node beside the caret
// (repeated keys grow one run), the newest accent of a character run beside
// it, or the line break beside it (joining two lines); Backspace also
// releases an accent template's content. A template beside the caret is
// selected instead, for the next key to remove as a block.
//
// Undo keeps the nodes: the action holds what it took out and links it
// back; what it holds out of the tree in its present state is its own.
#pragma once

#include <memory>

#include "editor/core/CAction.h"
#include "editor/typing/CAction_BlockDelete.h"

class CEq;

class CAction_KeyDelete : public CAction {
 public:
  enum Kind : SInt32 {
    kBlock = 0,         // the selection, through m_BlockDelete
    kRun = 1,           // a run of nodes of one box
    kJoinLines = 2,     // one line of three or more went onto the other
    kCollapseLines = 3, // a two-line multibox became one new box
    kAccent = 4,        // the newest accent of a character run
    kRelease = 5,       // Backspace: an accent template's content released
  };

  ~CAction_KeyDelete() override;

  // Deletes, or grows the run of a done action of kind 1. False when
  // nothing was deleted (also when a template was selected instead).
  UInt8 Do() override;
  UInt8 UnDo() override;
  UInt8 ReDo() override;
  bool HoldsColor(UInt32 uid) const override;

  // Whether the key would remove the node beside the caret as one node of a
  // run: there is one, and it is neither a template nor a character run
  // with accents (nor, for Backspace, an accent template).
  bool CanGrowRun() const;

  SInt32 m_Kind = kBlock;
  CEq* m_Box = nullptr;
  CEq* m_Node = nullptr;
  CEq* m_Aux = nullptr;
  CEq* m_RunFirst = nullptr;
  CEq* m_RunLast = nullptr;
  std::unique_ptr<CAction_BlockDelete> m_BlockDelete;

 protected:
  CAction_KeyDelete(CEqEdit* edit, ACTION_TYPE type, bool forward);

 private:
  CEq* target() const;
  bool remove_node(CEq* node);
  bool remove_accent(CEq* character);
  bool release_template(CEq* node);
  bool join_with_neighbour_line();
  bool join_lines(CEq* upper, CEq* lower);
  bool collapse_lines(CEq* multibox);
  void rejoin();
  void select_template(CEq* node);
  void restore();
  void finish();
  void caret(CEq* box, CEq* node);

  const bool m_Forward;
  CEq* m_Holder = nullptr;     // kinds 4 and 5: the box holding the character or template
};

class CAction_Delete : public CAction_KeyDelete {
 public:
  explicit CAction_Delete(CEqEdit* edit) : CAction_KeyDelete(edit, ACTION_DELETE, true) {}
};

class CAction_BackDelete : public CAction_KeyDelete {
 public:
  explicit CAction_BackDelete(CEqEdit* edit) : CAction_KeyDelete(edit, ACTION_BACK_DELETE, false) {}
};
