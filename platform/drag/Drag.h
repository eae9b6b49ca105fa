// The Drag Manager: a drag is a set of items, each a list of typed flavours
// (bytes given at once, or promised and made when a receiver asks), with an
// image that follows the pointer. TrackDrag follows the pointer from the
// press to the release and tells the drop target under it; the receivers read
// the items with GetFlavorData.
//
// Drop targets register themselves with their window (the framework's
// LDropArea does). Headless, TrackDrag follows the pointer moves queued
// before the release, so tests script a whole drag as press, moves and
// release. A display backend installs a presenter that runs the desktop's
// drag instead, so the program's items reach other programs and theirs reach
// the program's targets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/MacTypes.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/scrap/DragItems.h"
#include "platform/scrap/Scrap.h"
#include "platform/windows/MacWindows.h"

struct OpaqueDragRef;
using DragRef = OpaqueDragRef*;
using DragItemRef = UInt32;
using FlavorType = ScrapFlavorType;
using FlavorFlags = UInt32;
using DragAttributes = UInt32;

enum : FlavorFlags {
  flavorSenderOnly = 1,  // never offered outside this process
};

enum : DragAttributes {
  kDragHasLeftSenderWindow = 1,
  kDragInsideSenderApplication = 2,
  kDragInsideSenderWindow = 4,
};

enum : OSErr {
  badDragRefErr = -1850,
  badDragItemErr = -1851,
  badDragFlavorErr = -1852,
  duplicateFlavorErr = -1853,
  cantGetFlavorErr = -1854,
};
// Nothing took the drag: the user's cancel (the framework's userCanceledErr).
inline constexpr OSErr kDragCanceledErr = -128;

// The image that follows the pointer: 32-bit ARGB, premultiplied, as the
// desktop's drag icon takes it; `offset` is its top-left from the pointer.
struct DragImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // width * height, row by row
  Point offset;
};

OSErr NewDrag(DragRef* drag);
OSErr DisposeDrag(DragRef drag);

// ---- The sender -----------------------------------------------------------------------

// Adds a flavour to the item (made when first added to); a type the item
// already has gives duplicateFlavorErr.
OSErr AddDragItemFlavor(DragRef drag, DragItemRef item, FlavorType type, const void* data, Size size,
                        FlavorFlags flags);
// Adds a flavour whose bytes `maker` makes when a receiver first asks.
OSErr AddDragItemFlavorPromise(DragRef drag, DragItemRef item, FlavorType type, FlavorFlags flags,
                               ScrapFlavorMaker maker);
// The image: a copy of the world's pixels, placed `offset` from the pointer.
OSErr SetDragImage(DragRef drag, GWorldPtr world, Point offset);
// Follows the drag from the press to the release; the outline region
// (global) shows where the drag began. noErr when the items were dropped on
// a target that took them, kDragCanceledErr when nothing took them.
OSErr TrackDrag(DragRef drag, const EventRecord* mouseDown, RgnHandle outline);

// ---- The receivers -----------------------------------------------------------------------

OSErr CountDragItems(DragRef drag, UInt16* count);
// The item reference of the index-th item (from 1).
OSErr GetDragItemReferenceNumber(DragRef drag, UInt16 index, DragItemRef* item);
OSErr CountDragItemFlavors(DragRef drag, DragItemRef item, UInt16* count);
// The type of the index-th flavour (from 1).
OSErr GetFlavorType(DragRef drag, DragItemRef item, UInt16 index, FlavorType* type);
OSErr GetFlavorFlags(DragRef drag, DragItemRef item, FlavorType type, FlavorFlags* flags);
// badDragFlavorErr for a flavour the item lacks, cantGetFlavorErr for a
// promise that could not be kept.
OSErr GetFlavorDataSize(DragRef drag, DragItemRef item, FlavorType type, Size* size);
// Copies at most *size bytes from `offset` on; *size becomes the number copied.
OSErr GetFlavorData(DragRef drag, DragItemRef item, FlavorType type, void* data, Size* size, UInt32 offset);
OSErr GetDragAttributes(DragRef drag, DragAttributes* attributes);
// The modifier keys now, when the drag began and when it was dropped.
OSErr GetDragModifiers(DragRef drag, SInt16* modifiers, SInt16* mouseDownModifiers, SInt16* mouseUpModifiers);
// Where the pointer is (global).
OSErr GetDragMouse(DragRef drag, Point* mouse, Point* globalPinnedMouse);
// Where the press that began the drag was (global).
OSErr GetDragOrigin(DragRef drag, Point* origin);
// The drag's image (width 0 when it has none).
const DragImage* GetDragImage(DragRef drag);

// The items as flavour lists, and a drop's particulars; for receivers that
// read items whole (and for the desktop backend).
const DragItem* DragItemOf(DragRef drag, DragItemRef item);
DropInfo DropInfoOf(DragRef drag);

// ---- The trash ---------------------------------------------------------------------------------

// The desktop has no trash that takes a drop and tells the sender. A sender
// for which a drop on the trash means "remove" marks its drag; a drop that
// nothing took, outside every window of the program, then counts as one:
// TrackDrag returns noErr and DragDroppedOnTrash says so. Headless, that is
// a drag released where no window is; the desktop backend answers the same.
OSErr SetDragTakesTrash(DragRef drag, bool takes);
bool DragDroppedOnTrash(DragRef drag);
// For presenters: a drop nothing took, released at `where` (global); true
// when it counts as a drop on the trash.
bool DropOnTrashAt(DragRef drag, Point where);

// ---- Drop targets ---------------------------------------------------------------------------

// A place in a window that takes drops; TrackDrag calls it while the pointer
// is over it. Registered while it exists.
class DropTarget {
 public:
  virtual ~DropTarget() = default;
  virtual WindowRef DropWindow() const = 0;
  // Whether the global point lies in the target.
  virtual bool ContainsGlobal(Point where) const = 0;
  // Whether the target takes anything of the drag (else it is passed over).
  virtual bool DragIsAcceptable(DragRef drag) = 0;
  virtual void EnterDropArea(DragRef drag, bool dragHasLeftSender) = 0;
  virtual void InsideDropArea(DragRef drag) = 0;
  virtual void LeaveDropArea(DragRef drag) = 0;
  // The drop; false when nothing was taken.
  virtual bool ReceiveDrag(DragRef drag) = 0;
};
void RegisterDropTarget(DropTarget* target);
void UnregisterDropTarget(DropTarget* target);
// The front-most target at a global point (in the window under it), or null.
DropTarget* DropTargetAt(Point where);

// Follows a drag's pointer over the drop targets: the one it leaves and the
// one it enters are told, and the one under the release receives the drag.
class DropTracker {
 public:
  explicit DropTracker(DragRef drag);
  ~DropTracker();  // leaves the target it is over
  DropTracker(const DropTracker&) = delete;
  DropTracker& operator=(const DropTracker&) = delete;
  void MoveTo(Point where);
  void Leave();
  // Whether the pointer is over a target that takes the drag.
  bool IsOverTarget() const { return mCurrent != nullptr; }
  // The target under the pointer receives the drag; false when there is
  // none or it took nothing.
  bool Drop();

 private:
  DragRef mDrag;
  DropTarget* mCurrent = nullptr;
};

// What a drop of files does (the desktop's file lists): open them as
// documents. Null: file drops are refused.
using DroppedFilesHandler = void (*)(const std::vector<std::string>& paths);
void SetDroppedFilesHandler(DroppedFilesHandler handler);
DroppedFilesHandler GetDroppedFilesHandler();

// ---- The desktop ----------------------------------------------------------------------------

// The display backend's drag: runs the drag with the desktop from the press
// and returns as TrackDrag does. Null (the default): the headless drag.
class DragPresenter {
 public:
  virtual ~DragPresenter() = default;
  virtual OSErr Track(DragRef drag, const EventRecord& mouseDown) = 0;
};
void SetDragPresenter(DragPresenter* presenter);

// For presenters: the sender's window, and the modifier keys at the drop.
WindowRef DragSenderWindow(DragRef drag);
void SetDragDropModifiers(DragRef drag, UInt16 dropModifiers);
// The drag currently tracked by this process, or null.
DragRef CurrentDrag();
