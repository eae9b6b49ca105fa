// The clipboard (scrap): typed flavours, each a four-character code with its
// flags and bytes, held in-process. A display backend bridges it to the
// desktop's clipboard (SetScrapBridge).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/MacTypes.h"

struct OpaqueScrapRef;
using ScrapRef = OpaqueScrapRef*;
using ScrapFlavorFlags = UInt32;

enum : ScrapFlavorFlags {
  kScrapFlavorMaskNone = 0,
  kScrapFlavorMaskSenderOnly = 1,
  kScrapFlavorMaskTranslated = 2,
};

enum : OSStatus {
  internalScrapErr = -4988,
  duplicateScrapFlavorErr = -4999,
};

inline constexpr ScrapFlavorType kScrapFlavorTypeText = FourCC("TEXT");
inline constexpr ScrapFlavorType kScrapFlavorTypePicture = FourCC("PICT");

OSStatus GetCurrentScrap(ScrapRef* scrap);
// The drag scrap: flavours of a drag or a drop, kept apart from the
// clipboard so that dragging never replaces what the user copied. Every
// flavour call takes either scrap.
OSStatus GetDragScrap(ScrapRef* scrap);
OSStatus ClearDragScrap();
// Empties the clipboard; the program then owns it and puts its flavours.
OSStatus ClearCurrentScrap();
// noTypeErr for a flavour the clipboard does not hold.
OSStatus GetScrapFlavorFlags(ScrapRef scrap, ScrapFlavorType type, ScrapFlavorFlags* flags);
OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType type, Size* size);
// Copies at most *byteCount bytes into destination; *byteCount becomes the
// number copied.
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType type, Size* byteCount, void* destination);
// Adds a flavour; a type already held gives duplicateScrapFlavorErr.
OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType type, ScrapFlavorFlags flags, Size size, const void* data);
// Makes a promised flavour's bytes; false when it cannot.
using ScrapFlavorMaker = std::function<bool(std::string* bytes)>;
// Adds a flavour whose bytes are made when first asked for (its size or its
// data, by this program or another), then kept; a maker that fails drops the
// flavour, which then reads as noTypeErr.
OSStatus PutScrapFlavorPromise(ScrapRef scrap, ScrapFlavorType type, ScrapFlavorFlags flags, ScrapFlavorMaker maker);
struct ScrapFlavorInfo {
  ScrapFlavorType flavorType;
  ScrapFlavorFlags flavorFlags;
};
// The number of flavours a scrap holds, and the first *count of them in the
// order they were put (*count becomes the number given).
OSStatus GetScrapFlavorCount(ScrapRef scrap, UInt32* count);
OSStatus GetScrapFlavorInfoList(ScrapRef scrap, UInt32* count, ScrapFlavorInfo info[]);
// The number of times the clipboard was cleared, so a reader can tell that
// its contents changed.
UInt32 GetScrapChangeCount();

// ---- The bridge to the desktop's clipboard -----------------------------------------------

// Installed by a display backend; none (the default) keeps the clipboard
// within the process.
class ScrapBridge {
 public:
  virtual ~ScrapBridge() = default;
  // The program put flavours on the clipboard, now `types` in order: the
  // desktop's clipboard is to offer them (ScrapFlavorBytes serves them).
  virtual void Offer(const std::vector<ScrapFlavorType>& types) = 0;
  // Called before the clipboard is read: when another program took the
  // desktop's clipboard since the last call, the bridge hands its flavours
  // to ReplaceScrapFromDesktop.
  virtual void Refresh() = 0;
};
void SetScrapBridge(ScrapBridge* bridge);

// For the bridge: another program now owns the clipboard, which holds these
// flavours, each fetched by its maker when first read. Raises the change count.
void ReplaceScrapFromDesktop(std::vector<std::pair<ScrapFlavorType, ScrapFlavorMaker>> flavors);
// For the bridge: the bytes of a flavour of the clipboard, a promise made if
// need be; false when the clipboard lacks it.
bool ScrapFlavorBytes(ScrapFlavorType type, std::string* bytes);
