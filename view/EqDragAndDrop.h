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
