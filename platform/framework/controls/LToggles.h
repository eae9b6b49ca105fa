// Toggles: check boxes, radio buttons and the group that keeps exactly one
// radio button of a set on.
#pragma once

#include <vector>

#include "platform/framework/core/LAttachable.h"
#include "platform/framework/controls/LButtons.h"

// A box with a title: a click turns it on when off and off otherwise.
// Value 0 off, 1 on, 2 mixed. Layout: the control's description, the title.
class LStdCheckBox : public LTitledControl {
 public:
  LStdCheckBox(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title);
  explicit LStdCheckBox(LStream* stream);

  void DrawSelf() override;

 protected:
  void HotSpotResult(SInt16 hotSpot) override { SetValue(mValue == 0 ? 1 : 0); }
};

// A small triangle that shows whether something is open: pointing right
// while the value is 0 (closed), down while it is 1. A click flips it.
// Layout: the control's description.
class LDisclosureTriangle : public LControl {
 public:
  LDisclosureTriangle(const SPaneInfo& paneInfo, const SControlInfo& controlInfo);
  explicit LDisclosureTriangle(LStream* stream);

  void DrawSelf() override;

 protected:
  void HotSpotResult(SInt16 hotSpot) override { SetValue(mValue == 0 ? 1 : 0); }
};

// A round button with a title: a click turns it on; turning the others of
// its set off is the radio group's work. Layout: as a check box.
class LStdRadioButton : public LTitledControl {
 public:
  LStdRadioButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title);
  explicit LStdRadioButton(LStream* stream);

  void DrawSelf() override;

 protected:
  void HotSpotResult(SInt16 hotSpot) override { SetValue(1); }
};

// A radio button drawn by two colour icons, one off and one on. Layout: the
// control's description, the off and on icon ids (16-bit each).
class LRadioButton : public LCicnButton {
 public:
  LRadioButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResIDT offID, ResIDT onID);
  explicit LRadioButton(LStream* stream);

  void DrawSelf() override;

 protected:
  void HotSpotResult(SInt16 hotSpot) override { SetValue(1); }
};

// Keeps exactly one of its radio buttons on: when one turns on the one that
// was on turns off. It is an attachment of the view its buttons are in,
// which deletes it. Layout: the number of buttons (16-bit) and their pane IDs
// (32-bit each); the buttons come before the group, in the same view.
class LRadioGroup : public LAttachment, public LListener, public LBroadcaster {
 public:
  // An empty group, attached to `owner`.
  explicit LRadioGroup(LAttachable* owner);
  // From a layout: attached to the view being built.
  explicit LRadioGroup(LStream* stream);

  // Adds a button; the first button on stays on, any later one turns off. A
  // group whose buttons are all off turns its first one on.
  void AddRadio(LControl* radio);
  const std::vector<LControl*>& GetRadios() const { return mRadios; }
  LControl* GetCurrentRadio() const { return mCurrent; }
  PaneIDT GetCurrentRadioID() const;
  // Turns the button of that ID on.
  void SetCurrentRadioID(PaneIDT id);

  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  void ExecuteSelf(MessageT, void*) override {}

 private:
  std::vector<LControl*> mRadios;
  LControl* mCurrent = nullptr;
};
