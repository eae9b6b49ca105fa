// Where the floating tool windows and the first document window go when no
// place was saved, and after "Reset Tool Window Positions": laid out on the
// main screen's work area so that none covers another or a title bar. A
// place is a window's content; the desktop draws its title bar above it, so
// every window leaves room for one above itself.
#pragma once

#include "platform/base/MacTypes.h"

// The most a desktop's title bar takes above a window's content, and a
// document window's menu bar between its title bar and its content.
inline constexpr SInt16 kTitleBarRoom = 40;
inline constexpr SInt16 kMenuBarRoom = 30;

struct ToolWindowPlaces {
  Rect mainToolbar;         // the frame (content) of each
  Rect userToolbar;
  Point clipWindowTopLeft;  // the clip window keeps its size
  Point firstDocument;      // the top-left of the first document window's cascade
};

// The two toolbars one under the other at the screen's top left, at most
// 800 wide; the clip window (`clipWidth` wide) beside them when it fits,
// else under them at the screen's right; the documents under the toolbars.
ToolWindowPlaces DefaultToolWindowPlaces(const Rect& screen, SInt16 clipWidth);
// The main screen's work area (where the places above are laid out).
Rect MainScreenArea();
