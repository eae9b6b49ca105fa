#include "platform/scrap/Scrap.h"

#include <map>
#include <string>

namespace {

struct Flavor {
  ScrapFlavorFlags flags = 0;
  std::string bytes;
};

struct Clipboard {
  std::map<ScrapFlavorType, Flavor> flavors;
  UInt32 changes = 0;
};

// The clipboard and the drag scrap; a scrap's reference is the address of
// its board, which never leaves the process.
Clipboard& Board() {
  static Clipboard board;
  return board;
}
Clipboard& DragBoard() {
  static Clipboard board;
  return board;
}

ScrapRef TheScrap() { return reinterpret_cast<ScrapRef>(&Board()); }
ScrapRef TheDragScrap() { return reinterpret_cast<ScrapRef>(&DragBoard()); }

// The board of a scrap reference; null for anything else.
Clipboard* BoardOf(ScrapRef scrap) {
  if (scrap == TheScrap()) return &Board();
  if (scrap == TheDragScrap()) return &DragBoard();
  return nullptr;
}

const Flavor* Find(ScrapRef scrap, ScrapFlavorType type, OSStatus* err) {
  Clipboard* board = BoardOf(scrap);
  if (board == nullptr) {
    *err = paramErr;
    return nullptr;
  }
  auto it = board->flavors.find(type);
  *err = it == board->flavors.end() ? OSStatus(noTypeErr) : OSStatus(noErr);
  return it == board->flavors.end() ? nullptr : &it->second;
}

}  // namespace

OSStatus GetCurrentScrap(ScrapRef* scrap) {
  if (scrap == nullptr) return paramErr;
  *scrap = TheScrap();
  return noErr;
}

OSStatus GetDragScrap(ScrapRef* scrap) {
  if (scrap == nullptr) return paramErr;
  *scrap = TheDragScrap();
  return noErr;
}

OSStatus ClearDragScrap() {
  DragBoard().flavors.clear();
  return noErr;
}

OSStatus ClearCurrentScrap() {
  Board().flavors.clear();
  ++Board().changes;
  return noErr;
}

OSStatus GetScrapFlavorFlags(ScrapRef scrap, ScrapFlavorType type, ScrapFlavorFlags* flags) {
  OSStatus err;
  const Flavor* f = Find(scrap, type, &err);
  if (f != nullptr && flags != nullptr) *flags = f->flags;
  return f != nullptr && flags == nullptr ? OSStatus(paramErr) : err;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType type, Size* size) {
  OSStatus err;
  const Flavor* f = Find(scrap, type, &err);
  if (f == nullptr) return err;
  if (size == nullptr) return paramErr;
  *size = Size(f->bytes.size());
  return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType type, Size* byteCount, void* destination) {
  OSStatus err;
  const Flavor* f = Find(scrap, type, &err);
  if (f == nullptr) return err;
  if (byteCount == nullptr || *byteCount < 0 || (destination == nullptr && *byteCount > 0)) return paramErr;
  const Size n = *byteCount < Size(f->bytes.size()) ? *byteCount : Size(f->bytes.size());
  if (n > 0) f->bytes.copy(static_cast<char*>(destination), size_t(n));
  *byteCount = n;
  return noErr;
}

OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType type, ScrapFlavorFlags flags, Size size, const void* data) {
  Clipboard* board = BoardOf(scrap);
  if (board == nullptr || size < 0 || (data == nullptr && size > 0)) return paramErr;
  auto& flavors = board->flavors;
  if (flavors.count(type) != 0) return duplicateScrapFlavorErr;
  Flavor f;
  f.flags = flags;
  if (size > 0) f.bytes.assign(static_cast<const char*>(data), size_t(size));
  flavors.emplace(type, std::move(f));
  return noErr;
}

UInt32 GetScrapChangeCount() { return Board().changes; }
