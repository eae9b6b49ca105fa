// Controls drawn by one image of the resources, centred in their frame: a
// picture ('PICT') or a colour icon ('cicn'). A click broadcasts the value
// message; the image is ringed while pressed and greyed when disabled.
#pragma once

#include "platform/framework/controls/LControl.h"

class LImageControl : public LControl {
 public:
  ResIDT GetImageID() const { return mImageID; }
  // Shows another image (0 or a missing one: a plain face).
  void SetImageID(ResIDT id);

  void DrawSelf() override;

 protected:
  LImageControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResType imageType, ResIDT id);
  // The control's description, then the image id (16-bit).
  LImageControl(LStream* stream, ResType imageType);

  void HotSpotResult(SInt16) override { BroadcastValueMessage(); }

 private:
  ResType mImageType;
  ResIDT mImageID = 0;
};

class LPictureControl : public LImageControl {
 public:
  LPictureControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResIDT pictID);
  // Layout: the control's description, the picture id (16-bit).
  explicit LPictureControl(LStream* stream);
};

class LIconControl : public LImageControl {
 public:
  LIconControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResIDT cicnID);
  // Layout: the control's description, the icon id (16-bit).
  explicit LIconControl(LStream* stream);
};
