// What the automatic math style decides of each character and the KVF text
// does not write: its style, the function name it belongs to, and whether
// its style was set by hand. An edit restyles characters beside what it
// changes (a word grows into a function name, a capital starts a word whose
// letters are then no variables, the layout's incremental pass restyles the
// letters before a changed node), and so may the undo and redo of an
// action, which relink the very nodes but leave those restyles. Each kept
// action holds this record of what its Do changed; the history puts the
// styles back: after an Undo every character has the style it had before
// the Do, after a Redo the one it had after it.
//
//   action.m_AutoStyles.Before({root});  // around Do, each growth of a run
//   action.Do(...);
//   action.m_AutoStyles.After();
//
//   const CAutoStyles::Snapshot shown(root);  // around UnDo (ReDo alike)
//   action.UnDo();
//   if (action.m_AutoStyles.RestoreBefore(root, shown)) /* lay out again */;
#pragma once

#include <optional>
#include <unordered_map>

#include "model/CEq.h"

class CAutoStyles {
 public:
  struct Look {
    EQSTYLE style = EQSTYLE_MATH;
    SInt32 function = -1;
    UInt32 byHand = 0;  // the hand-set style bit
    bool operator==(const Look&) const = default;
  };

  // The characters a step of Do may restyle: every one of the tree, or
  // those standing in one row (a key typed without a selection restyles
  // its neighbours in its own row only, so a key costs its row, not the
  // whole equation).
  struct Reach {
    CEq* root = nullptr;
    CEq* row = nullptr;  // when set, the characters directly in this box
  };

  // The look of every character within reach.
  class Snapshot {
   public:
    explicit Snapshot(CEq* root) : Snapshot(Reach{root}) {}
    explicit Snapshot(Reach reach);
    const Look* Find(const CEq* node) const;

   private:
    friend class CAutoStyles;
    Snapshot() = default;
    std::unordered_map<const CEq*, Look> m_Looks;
  };

  // Notes every character within reach before a step of Do.
  void Before(Reach reach);
  // Keeps what the step changed of the characters within the same reach,
  // the looks of the characters it brought and of those it took away. A
  // character changed by several steps keeps its look from before the
  // first.
  void After();
  // Forgets what Before noted: the step did nothing.
  void Cancel();

  // After an UnDo, every character of the tree gets its look from before
  // the Do: a character Do changed, or took away, the one it had then; any
  // other the one shown before the UnDo. RestoreAfter is the same after a
  // ReDo. Each marks what it changes for layout and says whether it changed
  // anything (the caller lays the tree out again).
  bool RestoreBefore(CEq* root, const Snapshot& shown) const;
  bool RestoreAfter(CEq* root, const Snapshot& shown) const;

 private:
  // A character of the record: its look before the Do (none when the Do
  // brought it) and after (none when the Do took it away).
  struct Entry {
    std::optional<Look> before;
    std::optional<Look> after;
  };
  static Look look_of(const CEq* node);
  static void set_look(CEq* node, const Look& look);
  bool restore(CEq* root, const Snapshot& shown, std::optional<Look> Entry::*which) const;

  Reach m_Reach;
  Snapshot m_Noted;
  std::unordered_map<const CEq*, Entry> m_Entries;
};
