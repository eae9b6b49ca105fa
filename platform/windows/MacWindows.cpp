#include "platform/windows/MacWindows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/draw/QDRecording.h"

namespace {
void Tell(WindowRef w, WindowChange change);
}  // namespace

// Whatever is drawn into a window's port changes what the desktop shows. A
// window record holds one, so it is not in the anonymous namespace.
class WindowPixelWatch : public QDPortObserver {
 public:
  explicit WindowPixelWatch(WindowRef window) : mWindow(window) {}
  void OnDraw(CGrafPtr, const QDDrawOp&) override { Tell(mWindow, WindowChange::kPixels); }

 private:
  WindowRef mWindow;
};

struct OpaqueWindowPtr {
  WindowClass windowClass = kDocumentWindowClass;
  WindowAttributes attributes = kWindowNoAttributes;
  Rect content;  // global
  CGrafPtr port = nullptr;
  RgnHandle update = nullptr;     // local
  RgnHandle savedVis = nullptr;   // the port's visible region during an update
  bool visible = false;
  bool modified = false;
  Str255 title = {0};
  WindowPixelWatch pixelWatch{this};
};

namespace {

std::vector<WindowRef>& Windows() {  // front to back
  static std::vector<WindowRef> windows;
  return windows;
}

WindowPresenter* gPresenter = nullptr;

void Tell(WindowRef w, WindowChange change) {
  if (gPresenter) gPresenter->WindowChanged(w, change);
}

bool Floats(WindowRef w) { return w->windowClass == kFloatingWindowClass || w->windowClass == kUtilityWindowClass; }

bool Known(WindowRef w) {
  auto& ws = Windows();
  return w && std::find(ws.begin(), ws.end(), w) != ws.end();
}

// The layers, front to back: alerts and modal dialogs, then floating
// windows, then the others (documents).
int Layer(WindowRef w) {
  switch (w->windowClass) {
    case kAlertWindowClass:
    case kMovableAlertWindowClass:
    case kModalWindowClass:
    case kMovableModalWindowClass: return 0;
    default: return Floats(w) ? 1 : 2;
  }
}

// Puts the window at the front of its layer.
void Place(WindowRef w) {
  auto& ws = Windows();
  ws.erase(std::remove(ws.begin(), ws.end(), w), ws.end());
  ws.insert(std::find_if(ws.begin(), ws.end(), [&](WindowRef o) { return Layer(o) >= Layer(w); }), w);
}

Rect TitleBar(WindowRef w) {
  const SInt16 height = GetTitleBarHeight(w->windowClass);
  if (height == 0) return Rect{};
  return Rect{SInt16(w->content.top - height), w->content.left, w->content.top, w->content.right};
}

// A square in the title bar, 8 pixels from its left and 4 from its top.
Rect CloseBox(WindowRef w) {
  const Rect bar = TitleBar(w);
  if (EmptyRect(&bar) || !(w->attributes & kWindowCloseBoxAttribute)) return Rect{};
  const SInt16 side = SInt16(bar.bottom - bar.top - 8);
  Rect box{SInt16(bar.top + 4), SInt16(bar.left + 8), SInt16(bar.top + 4 + side), SInt16(bar.left + 8 + side)};
  SectRect(&box, &bar, &box);
  return box;
}

Rect Structure(WindowRef w) {
  Rect r = w->content;
  r.top = SInt16(r.top - GetTitleBarHeight(w->windowClass));
  return r;
}

// The first visible window, front to back, that needs drawing.
bool NextUpdateEvent(EventRecord* event) {
  for (WindowRef w : Windows()) {
    if (!w->visible || EmptyRgn(w->update)) continue;
    event->what = updateEvt;
    event->message = reinterpret_cast<unsigned long>(w);
    event->when = TickCount();
    GetGlobalMouse(&event->where);
    event->modifiers = EventModifiers(GetCurrentKeyModifiers());
    return true;
  }
  return false;
}

// The press goes on until released; the pointer's place at the end.
Point FollowPress() {
  while (WaitMouseUp()) {
  }
  Point end;
  GetGlobalMouse(&end);
  return end;
}

void AddToUpdate(WindowRef w, const Rect& local) {
  RgnHandle r = NewRgn();
  RectRgn(r, &local);
  UnionRgn(w->update, r, w->update);
  DisposeRgn(r);
}

}  // namespace

SInt16 GetTitleBarHeight(WindowClass windowClass) {
  switch (windowClass) {
    case kDocumentWindowClass:
    case kMovableModalWindowClass: return 22;
    case kFloatingWindowClass:
    case kUtilityWindowClass: return 16;
    default: return 0;
  }
}

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* outWindow) {
  if (!outWindow) return paramErr;
  *outWindow = nullptr;
  if (!contentBounds || contentBounds->right <= contentBounds->left || contentBounds->bottom <= contentBounds->top)
    return paramErr;
  Rect local{0, 0, SInt16(contentBounds->bottom - contentBounds->top),
             SInt16(contentBounds->right - contentBounds->left)};
  CGrafPtr port = CreateNewPort(&local, Point{contentBounds->top, contentBounds->left});
  if (!port) return memFullErr;
  auto* w = new OpaqueWindowPtr;
  w->windowClass = windowClass;
  w->attributes = attributes;
  w->content = *contentBounds;
  w->port = port;
  w->update = NewRgn();
  Place(w);
  QDAddPortObserver(port, &w->pixelWatch);
  SetUpdateEventSource(&NextUpdateEvent);
  *outWindow = w;
  Tell(w, WindowChange::kCreated);
  return noErr;
}

void DisposeWindow(WindowRef window) {
  if (!Known(window)) return;
  Tell(window, WindowChange::kDisposed);
  auto& ws = Windows();
  ws.erase(std::remove(ws.begin(), ws.end(), window), ws.end());
  QDRemovePortObserver(window->port, &window->pixelWatch);
  DisposePort(window->port);
  DisposeRgn(window->update);
  if (window->savedVis) DisposeRgn(window->savedVis);
  delete window;
}

CGrafPtr GetWindowPort(WindowRef window) { return Known(window) ? window->port : nullptr; }

OSStatus GetWindowClass(WindowRef window, WindowClass* outClass) {
  if (!Known(window) || !outClass) return errInvalidWindowRef;
  *outClass = window->windowClass;
  return noErr;
}

OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* outAttributes) {
  if (!Known(window) || !outAttributes) return errInvalidWindowRef;
  *outAttributes = window->attributes;
  return noErr;
}

void ShowWindow(WindowRef window) {
  if (!Known(window) || window->visible) return;
  window->visible = true;
  Tell(window, WindowChange::kShown);
}
void HideWindow(WindowRef window) {
  if (!Known(window) || !window->visible) return;
  window->visible = false;
  Tell(window, WindowChange::kHidden);
}
Boolean IsWindowVisible(WindowRef window) { return Known(window) && window->visible; }

void SetWTitle(WindowRef window, ConstStr255Param title) {
  if (!Known(window)) return;
  if (title)
    std::memcpy(window->title, title, size_t(title[0]) + 1);
  else
    window->title[0] = 0;
  Tell(window, WindowChange::kTitle);
}

void GetWTitle(WindowRef window, Str255 title) {
  if (!title) return;
  title[0] = 0;
  if (Known(window)) std::memcpy(title, window->title, size_t(window->title[0]) + 1);
}

OSStatus SetWindowModified(WindowRef window, Boolean modified) {
  if (!Known(window)) return errInvalidWindowRef;
  if (window->modified != (modified != 0)) {
    window->modified = modified != 0;
    Tell(window, WindowChange::kModified);
  }
  return noErr;
}
Boolean IsWindowModified(WindowRef window) { return Known(window) && window->modified; }

void SelectWindow(WindowRef window) {
  if (!Known(window)) return;
  Place(window);
  Tell(window, WindowChange::kOrder);
}

WindowRef FrontWindow() {
  for (WindowRef w : Windows())
    if (w->visible) return w;
  return nullptr;
}

WindowRef FrontNonFloatingWindow() {
  for (WindowRef w : Windows())
    if (w->visible && !Floats(w)) return w;
  return nullptr;
}

WindowRef GetWindowList() { return Windows().empty() ? nullptr : Windows().front(); }

WindowRef GetNextWindow(WindowRef window) {
  auto& ws = Windows();
  auto it = std::find(ws.begin(), ws.end(), window);
  return it == ws.end() || it + 1 == ws.end() ? nullptr : *(it + 1);
}

void MoveWindow(WindowRef window, SInt16 h, SInt16 v, Boolean front) {
  if (!Known(window)) return;
  OffsetRect(&window->content, SInt16(h - window->content.left), SInt16(v - window->content.top));
  SetPortGlobalTopLeft(window->port, Point{v, h});
  Tell(window, WindowChange::kBounds);
  if (front) SelectWindow(window);
}

void SizeWindow(WindowRef window, SInt16 width, SInt16 height, Boolean update) {
  if (!Known(window) || width <= 0 || height <= 0) return;
  const SInt16 oldWidth = SInt16(window->content.right - window->content.left);
  const SInt16 oldHeight = SInt16(window->content.bottom - window->content.top);
  if (ResizePort(window->port, width, height) != noErr) return;
  window->content.right = SInt16(window->content.left + width);
  window->content.bottom = SInt16(window->content.top + height);
  const Rect all{0, 0, height, width};
  RgnHandle inside = NewRgn();
  RectRgn(inside, &all);
  SectRgn(window->update, inside, window->update);  // what lies outside is gone
  DisposeRgn(inside);
  Tell(window, WindowChange::kBounds);
  if (!update) return;
  if (width > oldWidth) AddToUpdate(window, Rect{0, oldWidth, height, width});
  if (height > oldHeight) AddToUpdate(window, Rect{oldHeight, 0, height, width});
}

OSStatus GetWindowBounds(WindowRef window, WindowRegionCode code, Rect* bounds) {
  if (!Known(window) || !bounds) return errInvalidWindowRef;
  switch (code) {
    case kWindowContentRgn: *bounds = window->content; return noErr;
    case kWindowStructureRgn: *bounds = Structure(window); return noErr;
    case kWindowTitleBarRgn: *bounds = TitleBar(window); return noErr;
    case kWindowCloseBoxRgn: *bounds = CloseBox(window); return noErr;
    default: return errWindowRegionCodeInvalid;
  }
}

OSStatus GetWindowRegion(WindowRef window, WindowRegionCode code, RgnHandle into) {
  if (!Known(window) || !into) return errInvalidWindowRef;
  if (code == kWindowUpdateRgn) {
    CopyRgn(window->update, into);
    OffsetRgn(into, window->content.left, window->content.top);
    return noErr;
  }
  Rect bounds;
  const OSStatus err = GetWindowBounds(window, code, &bounds);
  if (err == noErr) RectRgn(into, &bounds);
  return err;
}

WindowPartCode FindWindow(Point where, WindowRef* window) {
  if (window) *window = nullptr;
  for (WindowRef w : Windows()) {
    if (!w->visible) continue;
    const Rect structure = Structure(w), closeBox = CloseBox(w), content = w->content;
    if (!PtInRect(where, &structure)) continue;
    if (window) *window = w;
    if (PtInRect(where, &content)) return inContent;
    return PtInRect(where, &closeBox) ? inGoAway : inDrag;
  }
  return inDesk;
}

Boolean TrackGoAway(WindowRef window, Point) {
  if (!Known(window)) return false;
  const Point end = FollowPress();
  const Rect box = CloseBox(window);
  return PtInRect(end, &box);
}

void DragWindow(WindowRef window, Point start, const Rect* limit) {
  if (!Known(window)) return;
  const Point end = FollowPress();
  if (limit && !PtInRect(end, limit)) return;
  MoveWindow(window, SInt16(window->content.left + end.h - start.h), SInt16(window->content.top + end.v - start.v),
             false);
}

OSStatus InvalWindowRect(WindowRef window, const Rect* bounds) {
  if (!Known(window) || !bounds) return errInvalidWindowRef;
  AddToUpdate(window, *bounds);
  return noErr;
}

OSStatus ValidWindowRect(WindowRef window, const Rect* bounds) {
  if (!Known(window) || !bounds) return errInvalidWindowRef;
  RgnHandle r = NewRgn();
  RectRgn(r, bounds);
  DiffRgn(window->update, r, window->update);
  DisposeRgn(r);
  return noErr;
}

OSStatus InvalWindowRgn(WindowRef window, RgnHandle region) {
  if (!Known(window) || !region) return errInvalidWindowRef;
  UnionRgn(window->update, region, window->update);
  return noErr;
}

// The port's origin may move while the window draws; the visible region moves
// along with it, so the saved region is kept at origin (0, 0).
void BeginUpdate(WindowRef window) {
  if (!Known(window) || window->savedVis) return;
  Rect bounds;
  GetPortBounds(window->port, &bounds);
  window->savedVis = NewRgn();
  GetPortVisibleRegion(window->port, window->savedVis);
  OffsetRgn(window->savedVis, SInt16(-bounds.left), SInt16(-bounds.top));
  RgnHandle drawable = NewRgn();
  SectRgn(window->update, window->savedVis, drawable);
  OffsetRgn(drawable, bounds.left, bounds.top);
  SetPortVisibleRegion(window->port, drawable);
  DisposeRgn(drawable);
  SetEmptyRgn(window->update);
}

void EndUpdate(WindowRef window) {
  if (!Known(window) || !window->savedVis) return;
  Rect bounds;
  GetPortBounds(window->port, &bounds);
  OffsetRgn(window->savedVis, bounds.left, bounds.top);
  SetPortVisibleRegion(window->port, window->savedVis);
  DisposeRgn(window->savedVis);
  window->savedVis = nullptr;
}

void SetWindowPresenter(WindowPresenter* presenter) { gPresenter = presenter; }

void QDResetWindows() {
  while (!Windows().empty()) DisposeWindow(Windows().front());
}
