// The clipboard (scrap): typed flavours, each a four-character code with its
// flags and bytes, held in-process. A display backend bridges text and images
// to the desktop's clipboard.
#pragma once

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
