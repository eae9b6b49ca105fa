// Windows, headless: each window is a port with its own pixels at a place on
// the desktop, in a front-to-back order of layers: alerts and modal dialogs
// above floating windows, and floating windows above the others. A display
// backend may show them; nothing here depends on one.
//
// Above its content a window of the document, floating, utility or movable
// modal class has a title bar (its drag area), which holds the close box
// when the window has that attribute.
#pragma once

#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"

struct OpaqueWindowPtr;
using WindowRef = OpaqueWindowPtr*;
using WindowPtr = WindowRef;
using WindowClass = UInt32;
using WindowAttributes = UInt32;
using WindowRegionCode = UInt16;
using WindowPartCode = SInt16;

enum : WindowClass {
  kAlertWindowClass = 1, kMovableAlertWindowClass = 2, kModalWindowClass = 3, kMovableModalWindowClass = 4,
  kFloatingWindowClass = 5, kDocumentWindowClass = 6, kUtilityWindowClass = 8, kPlainWindowClass = 13
};
enum : WindowAttributes { kWindowNoAttributes = 0, kWindowCloseBoxAttribute = 1 };
enum : WindowRegionCode {
  kWindowTitleBarRgn = 0, kWindowCloseBoxRgn = 2, kWindowStructureRgn = 32, kWindowContentRgn = 33,
  kWindowUpdateRgn = 34
};
enum : WindowPartCode { inDesk = 0, inContent = 3, inDrag = 4, inGoAway = 6 };
enum : OSStatus { errInvalidWindowRef = -5600, errWindowRegionCodeInvalid = -5601 };

// The height of the title bar of each class (0: none).
SInt16 GetTitleBarHeight(WindowClass windowClass);

// A new, hidden window whose content lies at `contentBounds` (global
// coordinates); its port's local coordinates start at (0, 0).
OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* outWindow);
void DisposeWindow(WindowRef window);
CGrafPtr GetWindowPort(WindowRef window);
OSStatus GetWindowClass(WindowRef window, WindowClass* outClass);
OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* outAttributes);
void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
Boolean IsWindowVisible(WindowRef window);

// The title, as a length-prefixed string.
void SetWTitle(WindowRef window, ConstStr255Param title);
void GetWTitle(WindowRef window, Str255 title);
// The mark that the window's document has unsaved changes.
OSStatus SetWindowModified(WindowRef window, Boolean modified);
Boolean IsWindowModified(WindowRef window);

// ---- Order ----------------------------------------------------------------------

// Brings the window to the front of its layer.
void SelectWindow(WindowRef window);
// The frontmost visible window; the frontmost visible window that does not float.
WindowRef FrontWindow();
WindowRef FrontNonFloatingWindow();
// Every window, visible or not, front to back.
WindowRef GetWindowList();
WindowRef GetNextWindow(WindowRef window);

// ---- Place and size -------------------------------------------------------------

// Moves the content's top-left to (h, v), global; front also selects it.
void MoveWindow(WindowRef window, SInt16 h, SInt16 v, Boolean front);
// Resizes the content; the area that comes into view needs drawing.
void SizeWindow(WindowRef window, SInt16 width, SInt16 height, Boolean update);
// A region's bounding rectangle in global coordinates (content, structure,
// title bar, close box: empty when the window has none).
OSStatus GetWindowBounds(WindowRef window, WindowRegionCode code, Rect* bounds);
OSStatus GetWindowRegion(WindowRef window, WindowRegionCode code, RgnHandle into);

// Which window, and which part of it, lies under a global point.
WindowPartCode FindWindow(Point where, WindowRef* window);
// Follows a press in the close box to its release: true when released inside.
Boolean TrackGoAway(WindowRef window, Point start);
// Follows a press in the title bar to its release and moves the window by
// the pointer's travel, unless the pointer ends outside `limit` (global).
void DragWindow(WindowRef window, Point start, const Rect* limit);

// ---- Drawing again -----------------------------------------------------------------
// The update region: what must be drawn again, in the window's local
// coordinates for the rectangle and region calls and global ones for
// GetWindowRegion. A visible window with an update region makes update events.

OSStatus InvalWindowRect(WindowRef window, const Rect* bounds);
OSStatus ValidWindowRect(WindowRef window, const Rect* bounds);
OSStatus InvalWindowRgn(WindowRef window, RgnHandle region);
// Between BeginUpdate and EndUpdate drawing in the window reaches only what
// needed drawing, and the update region is empty.
void BeginUpdate(WindowRef window);
void EndUpdate(WindowRef window);

// Disposes every window (tests).
void QDResetWindows();

// ---- A desktop that shows the windows ----------------------------------------------
// The display backend presents the windows on the desktop. It is told of each
// change as it is made; a change the desktop itself asked for (the user moved
// a window) comes back to it too, and it ignores what it already shows.

enum class WindowChange : UInt8 {
  kCreated,
  kShown,
  kHidden,
  kBounds,    // moved or resized (GetWindowBounds has the new content)
  kTitle,
  kModified,  // the unsaved-changes mark
  kOrder,     // brought to the front of its layer
  kPixels,    // drawn into
  kDisposed,  // told before the window goes
};

class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  virtual void WindowChanged(WindowRef window, WindowChange change) = 0;
};

// Null: headless, nobody is told.
void SetWindowPresenter(WindowPresenter* presenter);
