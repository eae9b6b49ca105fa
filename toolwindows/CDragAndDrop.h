// The user toolbar's drop area: while a drag moves over the toolbar it shows
// where a dropped item would go (a black bar before the slot under the
// pointer) and keeps that place as the drop index, which the toolbar reads
// when the item arrives. The toolbar shows the bar instead of a highlight.
#pragma once

#include <vector>

#include "platform/framework/core/LDropArea.h"

class LPane;

// Drop index values besides 0 to n (before button i; n: at the end).
enum : SInt32 {
  kDropNoMove = -3,  // a button of this toolbar dropped where it stands
  kDropAtEnd = -2,
  kDropAtStart = -1,
};

// Where a button of this toolbar, the `dragged`-th, goes when dropped on
// `slot`: on its own slot or the one after it, nowhere (kDropNoMove); else
// before the button at that slot.
SInt32 ReorderDropIndex(SInt32 slot, SInt32 dragged);
// Whether a global point lies in the stored frame of a torn-off palette
// window (the symbol windows searched first): where palette drags start.
bool CheckFromPallet(Point global);

class CDragAndDrop : public LDropArea {
 public:
  explicit CDragAndDrop(LPane* pane);

  SInt32 DropIndex() const { return mDropIndex; }
  void SetDropIndex(SInt32 index) { mDropIndex = index; }

  void EnterDropArea(DragRef drag, bool dragHasLeftSender) override {}
  void InsideDropArea(DragRef drag) override { TrackCursorForRelocation(drag); }
  // Takes the bar away.
  void LeaveDropArea(DragRef drag) override;
  // Receives with the paste's drop mode on (its alerts are a paste's).
  bool ReceiveDrag(DragRef drag) override;

 protected:
  // What the toolbar tells the tracking: its insertion slots (local),
  // the index of the button it last dragged out, and how it draws itself
  // again without the bar.
  virtual const std::vector<Rect>& SlotRects() const = 0;
  virtual SInt32 DraggedIndex() const = 0;
  virtual void RedrawWithoutMark() = 0;

 private:
  enum class Source { kThisToolbar, kPalette, kOther };
  Source SourceOf(DragRef drag) const;
  void TrackCursorForRelocation(DragRef drag);
  void DrawInsertionMark(const Rect& slot);

  LPane* mPane;
  SInt32 mDropIndex = kDropAtEnd;
  SInt32 mMarkSlot = -1;  // where the bar stands; -1 none
};
