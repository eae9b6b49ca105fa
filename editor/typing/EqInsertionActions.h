// The actions that put new material at the caret by typing: a character
// (CAction_Char), a new line (CAction_Return); and the zoom (CAction_ViewRate),
// run once. Typing runs: while the command layer keeps a run open, each
// further key grows the newest action, so one Undo takes the run back.
#pragma once

#include <memory>

#include "editor/core/CAction.h"
#include "editor/typing/CAction_BlockDelete.h"
#include "model/CEqn.h"

class CEq;
struct do_info_t;

// How an insertion is taken back without copying anything: the inserted
// nodes are removed by a block delete (made the first time, redone later)
// and the selection they replaced comes back by undoing its removal; redo
// runs the two the other way. Each removal holds the nodes it took out.
class CInsertionUndo {
 public:
  // Removes the inserted run from after prev (null: the box's start) in box
  // to last in endBox (null: box), then restores the replaced selection.
  // False, nothing changed, when the removal cannot be made or fails.
  bool UnDo(CEqEdit& edit, CEq* box, CEq* prev, CEq* last, CEq* endBox = nullptr);
  // False when UnDo never ran.
  bool ReDo();
  // Whether either removal holds colour uid.
  bool HoldsColor(UInt32 uid) const;

  std::unique_ptr<CAction_BlockDelete> m_SelectionRemoval;
  std::unique_ptr<CAction_BlockDelete> m_InsertionRemoval;
};

class CAction_Char : public CAction {
 public:
  explicit CAction_Char(CEqEdit* edit) : CAction(edit, ACTION_CHAR, 1) {}

  // Nothing: a character is typed with Do(c).
  UInt8 Do() override { return 0; }
  // Inserts the node for a typed byte: a space of the kind the held
  // modifier keys pick, the symbol of "+", "-" or "=", a two-byte character
  // when a lead byte is pending, otherwise a text character. With a
  // two-byte keyboard script a byte with its top bit set is held as the
  // lead byte and nothing is inserted (false). A failure ends the typing
  // run. A done action grows its run by one node.
  UInt8 Do(unsigned char c);
  // Inserts the node for a character Mac OS Roman lacks
  // (ed_make_temp_unicode) the same way; false, with a beep, when the model
  // cannot hold it.
  UInt8 DoUnicode(UInt32 codePoint);
  UInt8 UnDo() override;
  UInt8 ReDo() override;
  bool HoldsColor(UInt32 uid) const override;

  // Whether the next key may grow this run: the caret stands right after
  // it and nothing is selected.
  bool CanExtend() const;

  // The lead byte of a two-byte character typed in halves, shared by all
  // editors; 0 when none.
  static UInt8 PendingLeadByte();
  static void ResetPendingLeadByte();

  CEq* m_Box = nullptr;    // the box of the run
  CEq* m_Prev = nullptr;   // the node before the run; null at the box's start
  CEq* m_First = nullptr;
  CEq* m_Last = nullptr;
  CInsertionUndo m_Removals;

 private:
  bool build(unsigned char c, do_info_t& info);
  bool TakesKey();
  // What the run's keys learnt of the word at the caret: each key goes in
  // right after the one before, which changes no word at or before it.
  CEqWordCase m_WordCase;
  template <class Build>
  UInt8 insert(Build&& build);
};

class CAction_Return : public CAction {
 public:
  explicit CAction_Return(CEqEdit* edit) : CAction(edit, ACTION_RETURN, 1) {}
  ~CAction_Return() override;

  // Splits the line at the caret: what follows the caret goes to a new line
  // below it, and the caret to that line's start. A box that is no line of
  // a multibox is first wrapped into a new one. A done action adds one
  // more line to its run.
  UInt8 Do() override;
  UInt8 UnDo() override;
  UInt8 ReDo() override;
  bool HoldsColor(UInt32 uid) const override;
  // A done action grows only while the caret stands where its last Return
  // left it, at the start of the last new line: its undo joins the run's
  // lines back on the assumption that all but the last are empty.
  bool CanExtend() const;

  enum Wrapping : SInt32 { kNotYet = 0, kWrapped = 1, kWasLine = 2 };
  SInt32 m_Wrapped = kNotYet;
  CEq* m_Box = nullptr;        // the box the first Return split
  CEq* m_CaretNode = nullptr;  // the caret node then (null: the box's start)
  CEq* m_FirstLine = nullptr;
  CEq* m_LastLine = nullptr;
  CEq* m_Lines = nullptr;      // the multibox of the lines
  std::unique_ptr<CAction_BlockDelete> m_SelectionRemoval;

 private:
  CEq* new_line() const;
  bool find_lines(CEq* box);
  void finish();
};

// The zoom, run once: the view rate in per cent, 50 to 400.
class CAction_ViewRate : public CAction {
 public:
  explicit CAction_ViewRate(CEqEdit* edit) : CAction(edit, ACTION_VIEW_RATE, 0) {}
  UInt8 Do() override { return 0; }
  // False, nothing changed, outside 50 to 400.
  UInt8 Do(short rate);
  UInt8 UnDo() override { return 0; }
  UInt8 ReDo() override { return 0; }

  static constexpr short kMinRate = 50;
  static constexpr short kMaxRate = 400;
};
