// Panes that show text: static text and captions (one text, wrapped at
// spaces to the frame's width) and a read-only view of several lines.
#pragma once

#include <string>

#include "platform/framework/core/LView.h"
#include "platform/framework/controls/UControlLook.h"

// Text the user reads and does not change; the program sets it with
// SetDescriptor. Lines wrap at spaces and break at line breaks.
class LStaticText : public LPane {
 public:
  LStaticText(const SPaneInfo& paneInfo, const std::string& text,
              UControlLook::Justification justification = UControlLook::teJustLeft);
  // From a layout: the pane's description, the text (length-prefixed), the
  // justification (16-bit: 0 left, 1 centre, -1 right).
  explicit LStaticText(LStream* stream);

  const std::string& GetText() const { return mText; }
  void SetText(const std::string& text);
  StringPtr GetDescriptor(Str255 outText) const override;
  void SetDescriptor(ConstStr255Param text) override;

  void DrawSelf() override;

 protected:
  void EnableSelf() override { Refresh(); }
  void DisableSelf() override { Refresh(); }

  std::string mText;  // Mac OS Roman
  UControlLook::Justification mJustification = UControlLook::teJustLeft;
};

// The framework's caption ('capt'). Layout: as LStaticText.
class LCaption : public LStaticText {
 public:
  using LStaticText::LStaticText;
};

// The band across the top of a window under its title bar, behind the
// window's first controls. Layout: the pane's description.
class LWindowHeader : public LPane {
 public:
  using LPane::LPane;
  void DrawSelf() override;
};

// Read-only text of several lines (longer than 255 bytes), in a view whose
// image grows with the lines so that a scroller can show all of them.
// Layout: the view's description, then the text as a block (32-bit length
// and its bytes).
class LTextEditView : public LView {
 public:
  LTextEditView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, const std::string& text);
  explicit LTextEditView(LStream* stream);

  const std::string& GetText() const { return mText; }
  void SetText(const std::string& text);

  void DrawSelf() override;

 private:
  void AdjustImageToText();

  std::string mText;
};
