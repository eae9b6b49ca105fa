#include "platform/scrap/Scrap.h"

#include <algorithm>
#include <vector>
#include <string>

namespace {

struct Flavor {
  ScrapFlavorType type = 0;
  ScrapFlavorFlags flags = 0;
  std::string bytes;
};

// The flavours in the order they were put.
struct Clipboard {
  std::vector<Flavor> flavors;
  UInt32 changes = 0;

  Flavor* find(ScrapFlavorType type) {
    auto it = std::find_if(flavors.begin(), flavors.end(), [&](const Flavor& f) { return f.type == type; });
    return it == flavors.end() ? nullptr : &*it;
  }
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
  const Flavor* f = board->find(type);
  *err = f == nullptr ? OSStatus(noTypeErr) : OSStatus(noErr);
  return f;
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
  if (board->find(type) != nullptr) return duplicateScrapFlavorErr;
  Flavor f;
  f.type = type;
  f.flags = flags;
  if (size > 0) f.bytes.assign(static_cast<const char*>(data), size_t(size));
  board->flavors.push_back(std::move(f));
  return noErr;
}

OSStatus GetScrapFlavorCount(ScrapRef scrap, UInt32* count) {
  Clipboard* board = BoardOf(scrap);
  if (board == nullptr || count == nullptr) return paramErr;
  *count = UInt32(board->flavors.size());
  return noErr;
}

OSStatus GetScrapFlavorInfoList(ScrapRef scrap, UInt32* count, ScrapFlavorInfo info[]) {
  Clipboard* board = BoardOf(scrap);
  if (board == nullptr || count == nullptr || (info == nullptr && *count > 0)) return paramErr;
  const UInt32 n = std::min<UInt32>(*count, UInt32(board->flavors.size()));
  for (UInt32 i = 0; i < n; ++i) info[i] = {board->flavors[i].type, board->flavors[i].flags};
  *count = n;
  return noErr;
}

UInt32 GetScrapChangeCount() { return Board().changes; }
