// The actions that insert palette items: an item of the template palette
// (CAction_Template), of the symbol palette (CAction_Symbol), and a button
// of the user toolbar, which holds any palette item (CAction_User). Each
// looks its pair up in the palette table (EqPaletteTable.h), runs the entry
// and keeps what the entry reported for undo, whatever the entry did: a new
// node or run of nodes (taken back by removing them and bringing back the
// selection they replaced), an accent added to a node, or every accent
// taken off one.
#pragma once

#include "editor/core/CAction.h"
#include "editor/typing/EqInsertionActions.h"
#include "model/CEq.h"

class CPaletteInsertion : public CAction {
 public:
  ~CPaletteInsertion() override;

  // Nothing: an item is inserted with Do(row, item).
  UInt8 Do() override { return 1; }
  UInt8 UnDo() override;
  UInt8 ReDo() override;
  bool HoldsColor(UInt32 uid) const override;

  SInt32 m_Kind = 0;           // the record's kind; 0 when none was kept
  CEq* m_Box = nullptr;        // the box of the new nodes, or of the accented node
  CEq* m_Prev = nullptr;       // kinds 1-3: the node before the new ones; 5, 6: the accented node
  CEq* m_Node = nullptr;       // kinds 1-3: the last new node; 5: the accent
  CEqAccentInfo m_SavedAccents;  // kind 6: the accents as they were
  CInsertionUndo m_Removals;   // kinds 1-3

 protected:
  CPaletteInsertion(CEqEdit* edit, ACTION_TYPE type) : CAction(edit, type, 1) {}
  // Runs the entry of (row, item) and keeps its record: false, nothing
  // changed, for a single part selected or a pair outside the table (both
  // beep) and when the entry returns false.
  bool Insert(SInt32 row, SInt32 item);

 private:
  void restore_caret();
};

class CAction_Template : public CPaletteInsertion {
 public:
  explicit CAction_Template(CEqEdit* edit) : CPaletteInsertion(edit, ACTION_TEMPLATE) {}
  using CPaletteInsertion::Do;
  UInt8 Do(short row, short item) { return Insert(row, item) ? 1 : 0; }
};

class CAction_Symbol : public CPaletteInsertion {
 public:
  explicit CAction_Symbol(CEqEdit* edit) : CPaletteInsertion(edit, ACTION_SYMBOL) {}
  UInt8 Do() override { return 0; }
  UInt8 Do(short row, short item) { return Insert(row, item) ? 1 : 0; }
};

class CAction_User : public CPaletteInsertion {
 public:
  explicit CAction_User(CEqEdit* edit) : CPaletteInsertion(edit, ACTION_USER) {}
  using CPaletteInsertion::Do;
  // The palette item of the user toolbar's item index; false for an index
  // past the list and, with message 35, when its lists disagree.
  UInt8 Do(long index);
};
