// The styles an insertion changed beside itself. The automatic math style
// restyles characters next to new material (a word grows into a function
// name, a letter becomes a variable), but undo takes back only the nodes
// themselves; these records put the neighbours' styles back as they were
// before the insertion, and as it left them on redo.
#pragma once

#include <unordered_map>
#include <vector>

#include "model/CEq.h"

class CSeamStyles {
 public:
  // Notes the style of every character of the equation before a step.
  void Before(CEq* root);
  // Keeps what the step changed on characters noted by Before; a node
  // changed by several steps keeps its style from before the first.
  void After(CEq* root);
  // The same over the characters of one row: for a step whose automatic
  // style reaches no further than the row it inserts into (a key typed with
  // no selection restyles only its word's neighbours).
  void BeforeInRow(CEq* box);
  void AfterInRow(CEq* box);

  // Each sets the styles back and marks those nodes for layout; true when
  // any node changed, so the caller lays the equation out again.
  bool RestoreBefore() const;
  bool RestoreAfter() const;

 private:
  struct Look {
    EQSTYLE style = EQSTYLE_MATH;
    SInt32 function = -1;
    UInt32 byHand = 0;  // the hand-set style bit
    bool operator==(const Look&) const = default;
  };
  struct Change {
    CEq* node;
    Look before;
    Look after;
  };
  static Look look_of(const CEq* node);
  void note(CEq* node);
  void keep_change(CEq* node);
  static void set_look(CEq* node, const Look& look);
  static bool restore(const std::vector<Change>& changes, Look Change::*which);

  std::unordered_map<CEq*, Look> m_Noted;
  std::vector<Change> m_Changes;
};
