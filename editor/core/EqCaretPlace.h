// Where the caret stood when a change at the caret was made, for its undo
// and redo to put it back. The place is the one the caret has once the
// selection ends: a part selected by itself (a fence symbol, an accent) is
// no place for a caret without a selection, so the node it belongs to
// stands in for it.
#pragma once

class CEq;
class CEqEdit;

struct EqCaretPlace {
  CEq* box = nullptr;
  CEq* node = nullptr;

  // Where edit's caret stands, or would stand once its selection ended.
  static EqCaretPlace Of(const CEqEdit& edit);
  // Ends the selection with the caret at this place (its box only when one
  // was noted).
  void Restore(CEqEdit& edit) const;
};
