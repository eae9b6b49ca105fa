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
//   action.m_AutoStyles.Before(root);  // around Do, each growth of a run
//   action.Do(...);
//   action.m_AutoStyles.After();
//
//   {  // around a key typed without a selection
//     const CAutoStyles::KeyWatch watch(action.m_AutoStyles, doc, row);
//     action.Do(c);
//     action.m_AutoStyles.AfterKey(newNode);
//   }
//
//   const CAutoStyles::Snapshot shown(root);  // around UnDo (ReDo alike)
//   action.UnDo();
//   if (action.m_AutoStyles.RestoreBefore(root, shown)) /* lay out again */;
#pragma once

#include <optional>
#include <unordered_map>

#include "model/CEq.h"
#include "model/CEqn.h"

class CAutoStyles : private CEqRestyleWatch {
 public:
  struct Look {
    EQSTYLE style = EQSTYLE_MATH;
    SInt32 function = -1;
    UInt32 byHand = 0;  // the hand-set style bit
    bool operator==(const Look&) const = default;
  };

  // The look of every character of a tree.
  class Snapshot {
   public:
    explicit Snapshot(CEq* root);
    const Look* Find(const CEq* node) const;

   private:
    friend class CAutoStyles;
    Snapshot() = default;
    std::unordered_map<const CEq*, Look> m_Looks;
  };

  // Notes every character of the tree before a step of Do.
  void Before(CEq* root);
  // Keeps what the step changed of the characters of the same tree, the
  // looks of the characters it brought and of those it took away. A
  // character changed by several steps keeps its look from before the
  // first.
  void After();
  // Forgets what Before noted: the step did nothing.
  void Cancel();

  // A key typed without a selection brings the one node it makes, takes
  // none away and restyles only characters of its own row, those the rules
  // reach. For the life of the watch, in place of Before's snapshot of the
  // tree, the record notes the look of each character of row that doc's
  // rules name before restyling it: a key costs what it restyles, not its
  // row nor the equation.
  class KeyWatch {
   public:
    KeyWatch(CAutoStyles& styles, CEqn& doc, CEq* row);
    ~KeyWatch();
    KeyWatch(const KeyWatch&) = delete;
    KeyWatch& operator=(const KeyWatch&) = delete;

   private:
    CEqn& m_Doc;
    CEqRestyleWatch* m_Previous;
  };
  // After the key, as After after a step: brought is the node it made.
  void AfterKey(const CEq* brought);

  // The looks of characters taken so far on this thread (for tests: what a
  // key's record costs).
  static long looks_taken();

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
  void restyling(CEq* node) override;
  // What a step made of a character noted before it.
  void note_change(const CEq* node, const Look& was, const Look& now);
  static Look look_of(const CEq* node);
  static void set_look(CEq* node, const Look& look);
  bool restore(CEq* root, const Snapshot& shown, std::optional<Look> Entry::*which) const;

  CEq* m_Root = nullptr;  // of the step's snapshot
  CEq* m_Row = nullptr;   // of the key watched
  Snapshot m_Noted;
  std::unordered_map<const CEq*, Entry> m_Entries;
};
