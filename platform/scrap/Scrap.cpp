#include "platform/scrap/Scrap.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Flavor {
  ScrapFlavorType type = 0;
  ScrapFlavorFlags flags = 0;
  std::string bytes;
  ScrapFlavorMaker maker;  // set while the bytes are only promised
};

// The flavours in the order they were put.
struct Clipboard {
  std::vector<Flavor> flavors;
  UInt32 changes = 0;

  Flavor* find(ScrapFlavorType type) {
    auto it = std::find_if(flavors.begin(), flavors.end(), [&](const Flavor& f) { return f.type == type; });
    return it == flavors.end() ? nullptr : &*it;
  }

  // The flavour with its bytes, a promise kept first; null when the board
  // lacks it or its maker failed (the flavour is then dropped).
  const Flavor* made(ScrapFlavorType type) {
    Flavor* f = find(type);
    if (f == nullptr || !f->maker) return f;
    // Taken out first: a maker may read the clipboard itself.
    const ScrapFlavorMaker maker = std::exchange(f->maker, nullptr);
    std::string bytes;
    const bool madeIt = maker(&bytes);
    f = find(type);  // the maker may have changed the board
    if (f == nullptr) return nullptr;
    if (madeIt) {
      f->bytes = std::move(bytes);
      return f;
    }
    std::erase_if(flavors, [&](const Flavor& g) { return g.type == type; });
    return nullptr;
  }
};

ScrapBridge* gBridge = nullptr;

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

// The board to read: the clipboard first takes in what another program put
// on the desktop's.
Clipboard* ReadBoardOf(ScrapRef scrap) {
  if (scrap == TheScrap() && gBridge) gBridge->Refresh();
  return BoardOf(scrap);
}

// After the program put a flavour on the clipboard, the desktop offers it.
void Offered(const Clipboard& board) {
  if (&board != &Board() || gBridge == nullptr) return;
  std::vector<ScrapFlavorType> types;
  for (const Flavor& f : board.flavors) types.push_back(f.type);
  gBridge->Offer(types);
}

// The flavour; `made` keeps a promise first.
const Flavor* Find(ScrapRef scrap, ScrapFlavorType type, OSStatus* err, bool made) {
  Clipboard* board = ReadBoardOf(scrap);
  if (board == nullptr) {
    *err = paramErr;
    return nullptr;
  }
  const Flavor* f = made ? board->made(type) : board->find(type);
  *err = f == nullptr ? OSStatus(noTypeErr) : OSStatus(noErr);
  return f;
}

OSStatus Put(ScrapRef scrap, Flavor f) {
  Clipboard* board = BoardOf(scrap);
  if (board == nullptr) return paramErr;
  if (board->find(f.type) != nullptr) return duplicateScrapFlavorErr;
  board->flavors.push_back(std::move(f));
  Offered(*board);
  return noErr;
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
  const Flavor* f = Find(scrap, type, &err, false);
  if (f != nullptr && flags != nullptr) *flags = f->flags;
  return f != nullptr && flags == nullptr ? OSStatus(paramErr) : err;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType type, Size* size) {
  OSStatus err;
  const Flavor* f = Find(scrap, type, &err, true);
  if (f == nullptr) return err;
  if (size == nullptr) return paramErr;
  *size = Size(f->bytes.size());
  return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType type, Size* byteCount, void* destination) {
  OSStatus err;
  const Flavor* f = Find(scrap, type, &err, true);
  if (f == nullptr) return err;
  if (byteCount == nullptr || *byteCount < 0 || (destination == nullptr && *byteCount > 0)) return paramErr;
  const Size n = *byteCount < Size(f->bytes.size()) ? *byteCount : Size(f->bytes.size());
  if (n > 0) f->bytes.copy(static_cast<char*>(destination), size_t(n));
  *byteCount = n;
  return noErr;
}

OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType type, ScrapFlavorFlags flags, Size size, const void* data) {
  if (size < 0 || (data == nullptr && size > 0)) return paramErr;
  Flavor f{type, flags, {}, nullptr};
  if (size > 0) f.bytes.assign(static_cast<const char*>(data), size_t(size));
  return Put(scrap, std::move(f));
}

OSStatus PutScrapFlavorPromise(ScrapRef scrap, ScrapFlavorType type, ScrapFlavorFlags flags, ScrapFlavorMaker maker) {
  if (!maker) return paramErr;
  return Put(scrap, Flavor{type, flags, {}, std::move(maker)});
}

OSStatus GetScrapFlavorCount(ScrapRef scrap, UInt32* count) {
  Clipboard* board = ReadBoardOf(scrap);
  if (board == nullptr || count == nullptr) return paramErr;
  *count = UInt32(board->flavors.size());
  return noErr;
}

OSStatus GetScrapFlavorInfoList(ScrapRef scrap, UInt32* count, ScrapFlavorInfo info[]) {
  Clipboard* board = ReadBoardOf(scrap);
  if (board == nullptr || count == nullptr || (info == nullptr && *count > 0)) return paramErr;
  const UInt32 n = std::min<UInt32>(*count, UInt32(board->flavors.size()));
  for (UInt32 i = 0; i < n; ++i) info[i] = {board->flavors[i].type, board->flavors[i].flags};
  *count = n;
  return noErr;
}

UInt32 GetScrapChangeCount() {
  if (gBridge) gBridge->Refresh();
  return Board().changes;
}

void SetScrapBridge(ScrapBridge* bridge) { gBridge = bridge; }

void ReplaceScrapFromDesktop(std::vector<std::pair<ScrapFlavorType, ScrapFlavorMaker>> flavors) {
  Clipboard& board = Board();
  board.flavors.clear();
  ++board.changes;
  for (auto& [type, maker] : flavors)
    if (board.find(type) == nullptr) board.flavors.push_back(Flavor{type, kScrapFlavorMaskNone, {}, std::move(maker)});
}

bool ScrapFlavorBytes(ScrapFlavorType type, std::string* bytes) {
  const Flavor* f = Board().made(type);
  if (f == nullptr) return false;
  *bytes = f->bytes;
  return true;
}
