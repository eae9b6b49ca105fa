// What a drag of the selection carries (CEqView::GetDragItems fills it, the
// drag task takes its blocks over and adds its flavours). It lives in this
// process only; its 'kvap' flavour carries the drag's number, never an
// address.
#pragma once

#include <string>

#include "platform/draw/Quickdraw.h"
#include "platform/memory/MacMemory.h"
#include "platform/picture/Pictures.h"
#include "platform/scrap/Scrap.h"

struct KVFlavorData {
  UInt32 token = 0;              // the drag's number
  PicHandle picture = nullptr;   // the selection's picture: 'PICT' and the drag image
  RgnHandle outline = nullptr;   // the view's selection region (the view's own)
  Handle tex = nullptr;          // the TeX dialect text with its NUL: 'urln'
  ScrapFlavorMaker pdf;          // 'PDF ', made when a receiver asks
  Handle text = nullptr;         // the text kind of the clipboard options: 'TEXT'

  // Frees the picture and the texts (not the outline) and forgets the PDF.
  void Release();
};

// The flavour of a macro dragged out of the clip window: the macro's index
// from 0, four bytes big-endian.
inline constexpr ScrapFlavorType kFlavorMacroClip = FourCC("kvcp");
std::string MacroClipFlavor(UInt32 index);
// The index the flavour carries; false for data of any other size.
bool ReadMacroClipFlavor(const std::string& bytes, UInt32* index);

// The drag item of a palette or user toolbar button ('kvbt'): four 32-bit
// numbers, big-endian, the only form writers and readers use.
struct PaletteButtonDrag {
  static constexpr ScrapFlavorType kFlavor = FourCC("kvbt");
  static constexpr size_t kSize = 16;
  static constexpr SInt32 kFromPalette = 0, kFromUserToolbar = 1;
  SInt32 row = 0;     // palette row 0-35 (symbol rows 18-35); unused from the user toolbar
  SInt32 item = 0;    // the item in its row, or the user toolbar's button
  SInt32 source = kFromPalette;
  SInt32 palette = 1;  // 1 template, 0 symbol

  std::string Encode() const;
  // False, out untouched, for data of another size.
  static bool Decode(const std::string& bytes, PaletteButtonDrag* out);
};
