/*
 * Moves a copy of a start rectangle with the pointer while the press lasts, showing each position
 * through the presenter if one is set.
 */
#include "platform/drag/OutlineDrag.h"

#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"

namespace {

OutlinePresenter* gOutlinePresenter = nullptr;

// Hides the outline however the drag ends.
struct ShownOutline {
  ~ShownOutline() {
    if (gOutlinePresenter != nullptr) gOutlinePresenter->Hide();
  }
  void MoveTo(const Rect& bounds) const {
    if (gOutlinePresenter != nullptr) gOutlinePresenter->Show(bounds);
  }
};

}  // namespace

void SetOutlinePresenter(OutlinePresenter* presenter) { gOutlinePresenter = presenter; }

bool CanDragOutline() { return gOutlinePresenter != nullptr || !EventsCanStillCome(); }

bool DragOutline(const Rect& start, Point from, Rect* out) {
  ShownOutline shown;
  Rect outline = start;
  Point pointer = from;
  shown.MoveTo(outline);
  while (StillDown()) {
    GetGlobalMouse(&pointer);
    outline = start;
    // Shifts a fresh copy of start, so passes do not add up: pressed at h 100, pointer now at 130,
    // the shift is 30.
    OffsetRect(&outline, SInt16(pointer.h - from.h), SInt16(pointer.v - from.v));
    shown.MoveTo(outline);
  }
  // Tests the loop's last pointer reading, or `from` if the loop never ran; `out` stays unwritten
  // on false.
  if (PtInRect(pointer, &start)) return false;
  if (out != nullptr) *out = outline;
  return true;
}
