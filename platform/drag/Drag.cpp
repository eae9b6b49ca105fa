#include "platform/drag/Drag.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/draw/QDCairo.h"

namespace {

struct Item {
  DragItemRef ref = 0;
  DragItem flavors;
  std::vector<FlavorFlags> flags;  // parallel to flavors.flavors
};

struct Drag {
  std::vector<Item> items;
  DragImage image;
  WindowRef sender = nullptr;
  Point mouse;
  Point origin;
  bool takesTrash = false;
  bool onTrash = false;
  UInt16 downModifiers = 0, upModifiers = 0;
  DragAttributes attributes = 0;

  Item* find(DragItemRef ref) {
    auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.ref == ref; });
    return it == items.end() ? nullptr : &*it;
  }
};

// The drags alive: a reference is the address of one of them, checked
// against this list before use.
std::vector<std::unique_ptr<Drag>>& Drags() {
  static std::vector<std::unique_ptr<Drag>> drags;
  return drags;
}

Drag* DragOf(DragRef ref) {
  for (const auto& d : Drags())
    if (reinterpret_cast<DragRef>(d.get()) == ref) return d.get();
  return nullptr;
}

std::vector<DropTarget*>& Targets() {
  static std::vector<DropTarget*> targets;
  return targets;
}

DragPresenter* gPresenter = nullptr;
DroppedFilesHandler gFilesHandler = nullptr;
DragRef gCurrent = nullptr;

// The flavour of an item; *err says why there is none.
const DragItem::Flavor* FlavorOf(DragRef ref, DragItemRef itemRef, FlavorType type, OSErr* err) {
  Drag* d = DragOf(ref);
  Item* item = d != nullptr ? d->find(itemRef) : nullptr;
  *err = d == nullptr ? OSErr(badDragRefErr) : item == nullptr ? OSErr(badDragItemErr) : OSErr(noErr);
  if (item == nullptr) return nullptr;
  for (const DragItem::Flavor& f : item->flavors.flavors)
    if (f.type == type) return &f;
  *err = badDragFlavorErr;
  return nullptr;
}

// The bytes of a flavour, a promise kept first.
const std::string* BytesOf(DragRef ref, DragItemRef itemRef, FlavorType type, OSErr* err) {
  if (FlavorOf(ref, itemRef, type, err) == nullptr) return nullptr;
  const std::string* bytes = DragOf(ref)->find(itemRef)->flavors.Find(type);
  if (bytes == nullptr) *err = cantGetFlavorErr;
  return bytes;
}

OSErr AddFlavor(DragRef ref, DragItemRef itemRef, FlavorType type, FlavorFlags flags, DragItem::Flavor flavor) {
  Drag* d = DragOf(ref);
  if (d == nullptr) return badDragRefErr;
  Item* item = d->find(itemRef);
  if (item == nullptr) {
    d->items.push_back(Item{itemRef, {}, {}});
    item = &d->items.back();
  }
  for (const DragItem::Flavor& f : item->flavors.flavors)
    if (f.type == type) return duplicateFlavorErr;
  item->flavors.flavors.push_back(std::move(flavor));
  item->flags.push_back(flags);
  return noErr;
}

// ---- The headless drag ---------------------------------------------------------------------

OSErr TrackHeadless(DragRef ref, const EventRecord& mouseDown) {
  DropTracker follower(ref);
  follower.MoveTo(mouseDown.where);
  Point where;
  while (StillDown()) {
    GetGlobalMouse(&where);
    follower.MoveTo(where);
  }
  EventRecord release;
  Drag& d = *DragOf(ref);
  d.upModifiers = EventAvail(mUpMask, &release) ? release.modifiers : UInt16(GetCurrentKeyModifiers());
  WaitMouseUp();
  GetGlobalMouse(&where);
  follower.MoveTo(where);
  if (follower.Drop() || DropOnTrashAt(ref, where)) return noErr;
  return kDragCanceledErr;
}

}  // namespace

// ---- Following the pointer over the targets ----

DropTracker::DropTracker(DragRef drag) : mDrag(drag) {}

DropTracker::~DropTracker() { Leave(); }

void DropTracker::MoveTo(Point where) {
  Drag* d = DragOf(mDrag);
  if (d == nullptr) return;
  d->mouse = where;
  DropTarget* target = DropTargetAt(where);
  if (target != nullptr && target->DropWindow() != d->sender) d->attributes |= kDragHasLeftSenderWindow;
  if (target != nullptr && !target->DragIsAcceptable(mDrag)) target = nullptr;
  if (target != mCurrent) {
    Leave();
    mCurrent = target;
    if (mCurrent != nullptr) {
      d->attributes &= ~DragAttributes(kDragInsideSenderWindow);
      if (d->sender != nullptr) d->attributes |= kDragInsideSenderApplication;
      if (d->sender != nullptr && mCurrent->DropWindow() == d->sender) d->attributes |= kDragInsideSenderWindow;
      mCurrent->EnterDropArea(mDrag, (d->attributes & kDragHasLeftSenderWindow) != 0);
    }
  }
  if (mCurrent != nullptr) mCurrent->InsideDropArea(mDrag);
}

void DropTracker::Leave() {
  if (mCurrent != nullptr) std::exchange(mCurrent, nullptr)->LeaveDropArea(mDrag);
}

bool DropTracker::Drop() {
  DropTarget* target = mCurrent;
  Leave();
  return target != nullptr && target->ReceiveDrag(mDrag);
}

OSErr NewDrag(DragRef* drag) {
  if (drag == nullptr) return paramErr;
  Drags().push_back(std::make_unique<Drag>());
  *drag = reinterpret_cast<DragRef>(Drags().back().get());
  return noErr;
}

OSErr DisposeDrag(DragRef drag) {
  auto& drags = Drags();
  auto it = std::find_if(drags.begin(), drags.end(),
                         [&](const auto& d) { return reinterpret_cast<DragRef>(d.get()) == drag; });
  if (it == drags.end()) return badDragRefErr;
  drags.erase(it);
  return noErr;
}

OSErr AddDragItemFlavor(DragRef drag, DragItemRef item, FlavorType type, const void* data, Size size,
                        FlavorFlags flags) {
  if (size < 0 || (data == nullptr && size > 0)) return paramErr;
  std::string bytes;
  if (size > 0) bytes.assign(static_cast<const char*>(data), size_t(size));
  return AddFlavor(drag, item, type, flags, DragItem::Flavor{type, std::move(bytes), nullptr});
}

OSErr AddDragItemFlavorPromise(DragRef drag, DragItemRef item, FlavorType type, FlavorFlags flags,
                               ScrapFlavorMaker maker) {
  if (!maker) return paramErr;
  return AddFlavor(drag, item, type, flags, DragItem::Flavor{type, {}, std::move(maker)});
}

OSErr SetDragImage(DragRef drag, GWorldPtr world, Point offset) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return badDragRefErr;
  cairo_surface_t* surface = QDGetPortSurface(world);
  if (surface == nullptr) return paramErr;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return paramErr;
  // A world's pixels are opaque: its unused byte becomes full alpha.
  const std::uint32_t opaque = format == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0;
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  DragImage image{width, height, std::vector<std::uint32_t>(size_t(width) * size_t(height)), offset};
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < width; ++x) image.pixels[size_t(y) * size_t(width) + size_t(x)] = row[x] | opaque;
  }
  d->image = std::move(image);
  return noErr;
}

OSErr TrackDrag(DragRef drag, const EventRecord* mouseDown, RgnHandle) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return badDragRefErr;
  if (mouseDown == nullptr) return paramErr;
  FindWindow(mouseDown->where, &d->sender);
  d->downModifiers = mouseDown->modifiers;
  d->upModifiers = mouseDown->modifiers;
  d->mouse = mouseDown->where;
  d->origin = mouseDown->where;
  d->attributes = 0;
  d->onTrash = false;
  const DragRef outer = std::exchange(gCurrent, drag);
  const OSErr err = gPresenter != nullptr ? gPresenter->Track(drag, *mouseDown) : TrackHeadless(drag, *mouseDown);
  gCurrent = outer;
  return err;
}

OSErr CountDragItems(DragRef drag, UInt16* count) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return badDragRefErr;
  if (count == nullptr) return paramErr;
  *count = UInt16(d->items.size());
  return noErr;
}

OSErr GetDragItemReferenceNumber(DragRef drag, UInt16 index, DragItemRef* item) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return badDragRefErr;
  if (item == nullptr) return paramErr;
  if (index < 1 || index > d->items.size()) return badDragItemErr;
  *item = d->items[index - 1].ref;
  return noErr;
}

OSErr CountDragItemFlavors(DragRef drag, DragItemRef itemRef, UInt16* count) {
  Drag* d = DragOf(drag);
  Item* item = d != nullptr ? d->find(itemRef) : nullptr;
  if (item == nullptr) return d == nullptr ? badDragRefErr : badDragItemErr;
  if (count == nullptr) return paramErr;
  *count = UInt16(item->flavors.flavors.size());
  return noErr;
}

OSErr GetFlavorType(DragRef drag, DragItemRef itemRef, UInt16 index, FlavorType* type) {
  Drag* d = DragOf(drag);
  Item* item = d != nullptr ? d->find(itemRef) : nullptr;
  if (item == nullptr) return d == nullptr ? badDragRefErr : badDragItemErr;
  if (type == nullptr) return paramErr;
  if (index < 1 || index > item->flavors.flavors.size()) return badDragFlavorErr;
  *type = item->flavors.flavors[index - 1].type;
  return noErr;
}

OSErr GetFlavorFlags(DragRef drag, DragItemRef itemRef, FlavorType type, FlavorFlags* flags) {
  OSErr err;
  const DragItem::Flavor* f = FlavorOf(drag, itemRef, type, &err);
  if (f == nullptr) return err;
  if (flags == nullptr) return paramErr;
  const Item& item = *DragOf(drag)->find(itemRef);
  *flags = item.flags[size_t(f - item.flavors.flavors.data())];
  return noErr;
}

OSErr GetFlavorDataSize(DragRef drag, DragItemRef item, FlavorType type, Size* size) {
  OSErr err;
  const std::string* bytes = BytesOf(drag, item, type, &err);
  if (bytes == nullptr) return err;
  if (size == nullptr) return paramErr;
  *size = Size(bytes->size());
  return noErr;
}

OSErr GetFlavorData(DragRef drag, DragItemRef item, FlavorType type, void* data, Size* size, UInt32 offset) {
  OSErr err;
  const std::string* bytes = BytesOf(drag, item, type, &err);
  if (bytes == nullptr) return err;
  if (size == nullptr || *size < 0 || (data == nullptr && *size > 0)) return paramErr;
  const size_t from = std::min<size_t>(offset, bytes->size());
  const size_t n = std::min<size_t>(size_t(*size), bytes->size() - from);
  if (n > 0) std::memcpy(data, bytes->data() + from, n);
  *size = Size(n);
  return noErr;
}

OSErr GetDragAttributes(DragRef drag, DragAttributes* attributes) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return badDragRefErr;
  if (attributes == nullptr) return paramErr;
  *attributes = d->attributes;
  return noErr;
}

OSErr GetDragModifiers(DragRef drag, SInt16* modifiers, SInt16* mouseDownModifiers, SInt16* mouseUpModifiers) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return badDragRefErr;
  if (modifiers != nullptr) *modifiers = SInt16(GetCurrentKeyModifiers());
  if (mouseDownModifiers != nullptr) *mouseDownModifiers = SInt16(d->downModifiers);
  if (mouseUpModifiers != nullptr) *mouseUpModifiers = SInt16(d->upModifiers);
  return noErr;
}

OSErr GetDragMouse(DragRef drag, Point* mouse, Point* globalPinnedMouse) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return badDragRefErr;
  if (mouse != nullptr) *mouse = d->mouse;
  if (globalPinnedMouse != nullptr) *globalPinnedMouse = d->mouse;
  return noErr;
}

OSErr GetDragOrigin(DragRef drag, Point* origin) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return badDragRefErr;
  if (origin == nullptr) return paramErr;
  *origin = d->origin;
  return noErr;
}

OSErr SetDragTakesTrash(DragRef drag, bool takes) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return badDragRefErr;
  d->takesTrash = takes;
  return noErr;
}

bool DragDroppedOnTrash(DragRef drag) {
  const Drag* d = DragOf(drag);
  return d != nullptr && d->onTrash;
}

bool DropOnTrashAt(DragRef drag, Point where) {
  Drag* d = DragOf(drag);
  if (d == nullptr || !d->takesTrash) return false;
  WindowRef window = nullptr;
  FindWindow(where, &window);
  d->onTrash = window == nullptr;
  return d->onTrash;
}

const DragImage* GetDragImage(DragRef drag) {
  Drag* d = DragOf(drag);
  return d != nullptr ? &d->image : nullptr;
}

const DragItem* DragItemOf(DragRef drag, DragItemRef itemRef) {
  Drag* d = DragOf(drag);
  Item* item = d != nullptr ? d->find(itemRef) : nullptr;
  return item != nullptr ? &item->flavors : nullptr;
}

DropInfo DropInfoOf(DragRef drag) {
  Drag* d = DragOf(drag);
  if (d == nullptr) return {};
  return DropInfo{(d->attributes & kDragInsideSenderWindow) != 0, d->downModifiers, d->upModifiers};
}

void RegisterDropTarget(DropTarget* target) {
  if (target != nullptr && std::find(Targets().begin(), Targets().end(), target) == Targets().end())
    Targets().push_back(target);
}

void UnregisterDropTarget(DropTarget* target) { std::erase(Targets(), target); }

DropTarget* DropTargetAt(Point where) {
  WindowRef window = nullptr;
  if (FindWindow(where, &window) != inContent || window == nullptr) return nullptr;
  // Later registrations are panes made later, drawn over the earlier ones.
  for (auto it = Targets().rbegin(); it != Targets().rend(); ++it)
    if ((*it)->DropWindow() == window && (*it)->ContainsGlobal(where)) return *it;
  return nullptr;
}

void SetDroppedFilesHandler(DroppedFilesHandler handler) { gFilesHandler = handler; }
DroppedFilesHandler GetDroppedFilesHandler() { return gFilesHandler; }

void SetDragPresenter(DragPresenter* presenter) { gPresenter = presenter; }

WindowRef DragSenderWindow(DragRef drag) {
  Drag* d = DragOf(drag);
  return d != nullptr ? d->sender : nullptr;
}

void SetDragDropModifiers(DragRef drag, UInt16 dropModifiers) {
  if (Drag* d = DragOf(drag)) d->upModifiers = dropModifiers;
}

DragRef CurrentDrag() { return gCurrent; }
