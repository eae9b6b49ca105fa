// A group box: a view that frames related panes, with an optional title
// over its top edge. A group box with a title is what dialogs call a text
// group box; both are this one class.
#pragma once

#include <string>

#include "platform/framework/controls/LControl.h"
#include "platform/framework/core/LView.h"

class LListener;
class LStdCheckBox;
class LStdPopupMenu;

class LGroupBox : public LView {
 public:
  LGroupBox(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, const std::string& title);
  // From a layout: the view's description, the title (length-prefixed; may be empty).
  explicit LGroupBox(LStream* stream);

  StringPtr GetDescriptor(Str255 outTitle) const override;
  void SetDescriptor(ConstStr255Param title) override;

  void DrawSelf() override;

 private:
  std::string mTitle;
};

using LTextGroupBox = LGroupBox;

// A group box whose title is a control: a pop-up of choices or a check box
// over its top edge. The title control broadcasts the box's value message
// itself, so a dialog hears it as it hears the panes inside the box; the box
// answers for the control's value.
class LControlGroupBox : public LView, public LControlHolder {
 public:
  LControl* GetControl() const override { return mTitleControl; }
  SInt32 GetValue() const { return mTitleControl->GetValue(); }
  void SetValue(SInt32 value) { mTitleControl->SetValue(value); }
  void AddListener(LListener* listener);

  void DrawSelf() override;

 protected:
  LControlGroupBox(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  explicit LControlGroupBox(LStream* stream);
  // Places the control over the top edge, inside the box at its left.
  void SetTitleControl(LControl* control);
  // The pane description of a title control of that size.
  SPaneInfo TitlePane(SInt16 width, SInt16 height);

 private:
  LControl* mTitleControl = nullptr;
};

// Layout: the view's description, the control's (its value message, value,
// minimum, maximum), the 'MENU' id of the choices (16-bit; 0: items added
// at run time).
class LPopupGroupBox : public LControlGroupBox {
 public:
  LPopupGroupBox(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, const SControlInfo& controlInfo,
                 ResIDT menuID);
  explicit LPopupGroupBox(LStream* stream);

  LStdPopupMenu* GetPopup() const;

 private:
  void MakePopup(const SControlInfo& controlInfo, ResIDT menuID);
};

// Layout: the view's description, the control's, the title (length-prefixed).
class LCheckBoxGroupBox : public LControlGroupBox {
 public:
  LCheckBoxGroupBox(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, const SControlInfo& controlInfo,
                    ConstStr255Param title);
  explicit LCheckBoxGroupBox(LStream* stream);

 private:
  void MakeCheckBox(const SControlInfo& controlInfo, ConstStr255Param title);
};
