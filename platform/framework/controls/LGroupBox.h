// A group box: a view that frames related panes, with an optional title
// over its top edge. A group box with a title is what dialogs call a text
// group box; both are this one class.
#pragma once

#include <string>

#include "platform/framework/core/LView.h"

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
