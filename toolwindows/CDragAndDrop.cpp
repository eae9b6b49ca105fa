#include "toolwindows/CDragAndDrop.h"

#include "editor/clipboard/EqClipboard.h"
#include "platform/draw/Quickdraw.h"
#include "platform/framework/core/LPane.h"
#include "platform/framework/core/UDrawingState.h"
#include "toolwindows/TearOffLists.h"

namespace {

constexpr SInt16 kMarkWidth = 2;

}  // namespace

SInt32 ReorderDropIndex(SInt32 slot, SInt32 dragged) {
  return slot == dragged || slot == dragged + 1 ? SInt32(kDropNoMove) : slot;
}

bool CheckFromPallet(Point global) {
  for (const auto* list : {&tearoffs::Symbols(), &tearoffs::Templates()})
    for (const tearoffwindow& t : *list)
      if (PtInRect(global, &t.frame)) return true;
  return false;
}

CDragAndDrop::CDragAndDrop(LPane* pane) : LDropArea(pane), mPane(pane) {}

CDragAndDrop::Source CDragAndDrop::SourceOf(DragRef drag) const {
  if (DragSenderWindow(drag) == mPane->GetMacWindow()) return Source::kThisToolbar;
  Point origin{};
  if (GetDragOrigin(drag, &origin) == noErr && CheckFromPallet(origin)) return Source::kPalette;
  return Source::kOther;
}

// A button of this toolbar does not move when dropped where it stands; a
// palette item goes before the slot under the pointer; other drags show no
// bar and leave the drop index as it was.
void CDragAndDrop::TrackCursorForRelocation(DragRef drag) {
  Point mouse{};
  if (GetDragMouse(drag, &mouse, nullptr) != noErr) return;
  mPane->GlobalToPortPoint(mouse);
  mPane->PortToLocalPoint(mouse);
  const std::vector<Rect>& slots = SlotRects();
  SInt32 slot = 0;
  while (slot < SInt32(slots.size()) && !PtInRect(mouse, &slots[size_t(slot)])) ++slot;
  if (slot == SInt32(slots.size())) return;
  const Source source = SourceOf(drag);
  if (source == Source::kOther) return;
  if (mMarkSlot != slot) {
    if (mMarkSlot >= 0) RedrawWithoutMark();
    DrawInsertionMark(slots[size_t(slot)]);
  }
  mMarkSlot = slot;
  mDropIndex = source == Source::kThisToolbar ? ReorderDropIndex(slot, DraggedIndex()) : slot;
}

// A bar 2 pixels wide just before the slot, from its top to 2 above its bottom.
void CDragAndDrop::DrawInsertionMark(const Rect& slot) {
  if (!mPane->FocusDraw()) return;
  StColorPenState pen;
  StColorPenState::Normalize();
  PenSize(kMarkWidth, 1);
  MoveTo(SInt16(slot.left - 2), slot.top);
  LineTo(SInt16(slot.left - 2), SInt16(slot.bottom - 2));
}

void CDragAndDrop::LeaveDropArea(DragRef) {
  if (mMarkSlot >= 0) RedrawWithoutMark();
  mMarkSlot = -1;
}

bool CDragAndDrop::ReceiveDrag(DragRef drag) {
  edclip::ScopedDropScrap dropping;
  return LDropArea::ReceiveDrag(drag);
}
