// What a drag of the selection carries (CEqView::GetDragItems fills it, the
// drag task takes its blocks over and adds its flavours). It lives in this
// process only; its 'kvap' flavour carries the drag's number, never an
// address.
#pragma once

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
