// Descriptions of panes, views and windows for tests that make them in code
// or write them into layouts.
#pragma once

#include "platform/framework/core/FrameworkTypes.h"

namespace dztest {

// A pane: id, frame at (left, top) of the view's image (null: no view).
inline SPaneInfo PaneAt(PaneIDT id, LView* view, SInt32 left, SInt32 top, SInt16 width, SInt16 height) {
  SPaneInfo info;
  info.paneID = id;
  info.superView = view;
  info.left = left;
  info.top = top;
  info.width = width;
  info.height = height;
  return info;
}

// A view's image of that size and scroll unit (both ways).
inline SViewInfo ImageOf(SInt32 width, SInt32 height, SInt32 unit = 1) {
  SViewInfo info;
  info.imageSize = SDimension32{width, height};
  info.scrollUnit = SPoint32{unit, unit};
  return info;
}

// A window with a close box whose content is at (left, top), global.
inline SWindowInfo WindowAt(SInt16 left, SInt16 top, SInt16 width, SInt16 height,
                            WindowClass windowClass = kDocumentWindowClass) {
  SWindowInfo info;
  info.windowClass = windowClass;
  info.attributes = kWindowCloseBoxAttribute;
  info.bounds = Rect{top, left, SInt16(top + height), SInt16(left + width)};
  return info;
}

}  // namespace dztest
