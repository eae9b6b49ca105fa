// The outline drag: the outline of a rectangle follows the pointer while a
// press lasts, as a window's outline does while the window is torn away.
// Headless the pointer moves queued before the release lead it (tests script
// press, moves and release); on a desktop a presenter of the display backend
// shows the outline.
#pragma once

#include "platform/base/MacTypes.h"

// What shows the outline on a desktop.
class OutlinePresenter {
 public:
  virtual ~OutlinePresenter() = default;
  // Shows the outline at bounds (global), or moves it there.
  virtual void Show(const Rect& bounds) = 0;
  virtual void Hide() = 0;
};
// Null: none (headless, or a desktop that cannot show one).
void SetOutlinePresenter(OutlinePresenter* presenter);

// Whether an outline can be dragged here: headless always; on a desktop only
// with a presenter, since the user would not see where it goes.
bool CanDragOutline();

// Follows the press that holds the pointer at `from` with an outline of
// `start` (global): the outline moves by the pointer's movement. False when
// the press is released with the pointer inside start (nothing moved out);
// true otherwise, with the outline's bounds at the release in `out`.
bool DragOutline(const Rect& start, Point from, Rect* out);
