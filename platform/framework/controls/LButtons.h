// Buttons: controls that do something when clicked. A push button broadcasts
// its value message (with its unchanged value) on every hit; the other
// kinds change their value as their behaviour says and broadcast when it
// changed.
#pragma once

#include "platform/framework/controls/LControl.h"

// A push button with a title. The default button of a dialog is accented and
// answers Return and Enter (the dialog sends them to it with SimulateHotSpotClick).
// Layout: the control's description, then the title (length-prefixed).
class LStdButton : public LTitledControl {
 public:
  using LTitledControl::LTitledControl;

  bool IsDefaultButton() const { return mIsDefault; }
  void SetDefaultButton(bool isDefault);

  void DrawSelf() override;

 protected:
  void HotSpotResult(SInt16 hotSpot) override;

  bool mIsDefault = false;
};

// A button drawn by two pictures of the resources, one when up and one when
// pressed. Layout: the control's description, then the kind of picture
// ('PICT' or 'cicn', 32-bit) and the ids of the up and pressed pictures
// (16-bit each).
class LButton : public LControl {
 public:
  LButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResType graphicsType, ResIDT normalID,
          ResIDT pushedID);
  explicit LButton(LStream* stream);

  void DrawSelf() override;

 protected:
  // Reads the ids only, for kinds whose picture type is fixed.
  LButton(LStream* stream, ResType graphicsType);
  void HotSpotResult(SInt16 hotSpot) override;

  ResType mGraphicsType;
  ResIDT mNormalID = 0;
  ResIDT mPushedID = 0;
};

// A button drawn by two colour icons. Layout: the control's description,
// then the ids of the up and pressed icons.
class LCicnButton : public LButton {
 public:
  LCicnButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResIDT normalID, ResIDT pushedID);
  explicit LCicnButton(LStream* stream);
};

// A title that turns on when clicked, drawn in another style while on (as a
// radio button does, so it can belong to a radio group). Layout: the
// control's description, the title, the style while on (16-bit face bits).
class LTextButton : public LTitledControl {
 public:
  LTextButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title,
              Style selectedStyle);
  explicit LTextButton(LStream* stream);

  void DrawSelf() override;

 protected:
  void HotSpotResult(SInt16 hotSpot) override { SetValue(1); }

  Style mSelectedStyle = 0;
};

// A square button with a title and an optional icon, which pushes, toggles
// or stays on when clicked. Layout: the control's description, the title,
// the behaviour (16-bit: 0 push, 1 toggle, 2 sticky), the icon id (16-bit;
// 0 none).
class LBevelButton : public LTitledControl {
 public:
  enum EBehaviour : SInt16 { kPushButton = 0, kToggleButton = 1, kStickyButton = 2 };

  LBevelButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title,
               EBehaviour behaviour, ResIDT iconID);
  explicit LBevelButton(LStream* stream);

  EBehaviour GetBehaviour() const { return mBehaviour; }
  void DrawSelf() override;

 protected:
  void HotSpotResult(SInt16 hotSpot) override;

  EBehaviour mBehaviour = kPushButton;
  ResIDT mIconID = 0;
};
