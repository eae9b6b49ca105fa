// Removing the block selection, with undo: the action keeps the very nodes
// it took out and links them back. It is a command of its own (Clear) and
// the step every other removal or replacement of a selection runs: Delete
// and Backspace over a selection, Return, typing and the builders over a
// selection, and the undo of insertions.
//
// What it holds out of the tree in its present state is its own: done, the
// removed nodes (and lines, and a multibox); undone, the box it put in a
// whole multibox's place.
#pragma once

#include "editor/core/CAction.h"

class CEq;

class CAction_BlockDelete : public CAction {
 public:
  // What was removed.
  enum Kind : SInt32 {
    kNone = 0,
    kAcrossLines = 1,   // a range across lines; the multibox keeps two or more
    kLinesToOne = 2,    // a range across lines; the upper line takes the multibox's place
    kRun = 3,           // a run of nodes inside one box
    kMultibox = 4,      // a whole multibox; a new empty box takes its place
    kContent = 5,       // the whole content of one box
  };

  explicit CAction_BlockDelete(CEqEdit* edit);
  ~CAction_BlockDelete() override;

  // Removes the selection; false, nothing changed, when there is none, it
  // is one part of a template or character run (with a beep), or it holds
  // nothing.
  UInt8 Do() override;
  // Links the nodes back and selects them again.
  UInt8 UnDo() override;
  // Removes them again; the caret stands where they were.
  UInt8 ReDo() override;
  bool HoldsColor(UInt32 uid) const override;

  // Set before Do for a run the program made (the undo of an insertion):
  // its edges are taken as they stand, a line break at either edge going
  // with it, where a user's selection starting at a line's end or ending at
  // a line's start keeps that break.
  bool m_ExactEdges = false;

  SInt32 m_Kind = kNone;
  CEq* m_Box = nullptr;       // the box that gets the caret
  CEq* m_Node = nullptr;      // the caret node after the removal (the node before it)
  CEq* m_Multibox = nullptr;  // the multibox taken out (kinds 2 and 4), or that held the lines (1)
  // The selection as it was removed, in document order.
  CEq* m_SelStartBox = nullptr;
  CEq* m_SelEndBox = nullptr;
  CEq* m_SelStartNode = nullptr;
  CEq* m_SelEndNode = nullptr;
  // Kinds 1 and 2: the lines taken out, after the upper line down to the
  // lower line (which keeps no nodes of its own).
  CEq* m_FirstLine = nullptr;
  CEq* m_LastLine = nullptr;
  // Kinds 3 and 5: the removed run. Kinds 1 and 2: the first node of the
  // upper line's removed tail and the last node of the lower line's removed
  // head (null when that part is empty).
  CEq* m_RunFirst = nullptr;
  CEq* m_RunLast = nullptr;

 private:
  bool take_selection();
  bool remove_whole_multibox(CEq* multibox);
  bool remove_in_box(CEq* box, CEq* start, CEq* end);
  bool remove_across_lines(CEq* upper, CEq* upperEdge, CEq* lower, CEq* lowerEdge);
  // The removal itself of kinds 1 and 2 (Do and ReDo).
  void join_lines(CEq* lowerEdge);
  void split_lines();
  void finish();
  void free_held();
};
