/*
 * Works out default window places from a screen rectangle by plain arithmetic, without keeping
 * state. The toolbars and the document are stacked downwards, each top following from the bottom
 * above it, so changing one height moves all that lies below.
 */
#include "app/ToolWindowPlaces.h"

#include <algorithm>
#include <vector>

#include "platform/display/Screens.h"

namespace {

constexpr SInt16 kSideMargin = 15;       // from the screen's left (and right) edge
constexpr SInt16 kGap = 4;               // between neighbouring windows
constexpr SInt16 kWidestToolbar = 800;
constexpr SInt16 kMainToolbarHeight = 30;
constexpr SInt16 kUserToolbarHeight = 47;
constexpr SInt16 kDocumentLeft = 4;

// The next window's content top under a window whose content ends at `bottom`.
SInt16 below(SInt16 bottom) { return SInt16(bottom + kGap + kTitleBarRoom); }

}  // namespace

ToolWindowPlaces DefaultToolWindowPlaces(const Rect& screen, SInt16 clipWidth) {
  const SInt16 left = SInt16(screen.left + kSideMargin);
  const SInt16 width = std::min<SInt16>(SInt16(screen.right - screen.left - 2 * kSideMargin), kWidestToolbar);
  ToolWindowPlaces places;
  const SInt16 mainTop = SInt16(screen.top + kTitleBarRoom);
  places.mainToolbar = {mainTop, left, SInt16(mainTop + kMainToolbarHeight), SInt16(left + width)};
  // With the screen's top at 0 the main toolbar runs from 40 to 70, the user toolbar from 114 to
  // 161, and the document starts at 235.
  const SInt16 userTop = below(places.mainToolbar.bottom);
  places.userToolbar = {userTop, left, SInt16(userTop + kUserToolbarHeight), SInt16(left + width)};
  const SInt16 underToolbars = below(places.userToolbar.bottom);
  const SInt16 besideToolbars = SInt16(left + width + kGap);
  // On a screen from 0 to 1024 the toolbars end at 815 and the space beside them starts at 819. A
  // clip window 200 wide ends at 1019 and fits; one 210 wide would end at 1029, so it goes
  // underneath with its left edge at 810.
  if (besideToolbars + clipWidth <= screen.right)
    places.clipWindowTopLeft = {mainTop, besideToolbars};
  else
    places.clipWindowTopLeft = {underToolbars, SInt16(std::max<SInt32>(screen.right - clipWidth - kGap, screen.left))};
  places.firstDocument = {SInt16(underToolbars + kMenuBarRoom), SInt16(screen.left + kDocumentLeft)};
  return places;
}

Rect MainScreenArea() {
  const std::vector<Rect> screens = GetScreenRects();
  // Rect lists top, left, bottom, right, so the fallback is 1024 wide and 768 high.
  return screens.empty() ? Rect{0, 0, 768, 1024} : screens.front();
}
