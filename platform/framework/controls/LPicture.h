// A view that shows a 'PICT' resource at its own size from the image's
// top-left; the program changes the picture by id (previews in dialogs).
#pragma once

#include "platform/framework/core/LView.h"

class LPicture : public LView {
 public:
  LPicture(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, ResIDT pictID);
  // From a layout: the view's description, the picture id (16-bit).
  explicit LPicture(LStream* stream);

  ResIDT GetPictureID() const { return mPictureID; }
  // Shows another picture (0: none).
  void SetPictureID(ResIDT pictID);

  void DrawSelf() override;

 private:
  ResIDT mPictureID = 0;
};
