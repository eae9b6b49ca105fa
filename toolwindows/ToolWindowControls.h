// The small controls of the tool windows: the clip window's delete button
// that also takes dropped macros, its shortcut field and name field, and
// the main toolbar's count buttons.
#pragma once

#include <string>

#include "platform/framework/controls/LButtons.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/core/LDropArea.h"

struct HOTKEY;

// Messages the controls broadcast.
enum : MessageT {
  msg_NameFieldClicked = 1014,    // with the field
  msg_NameFieldConfirmed = 1015,  // Return, Tab or Enter typed; with the field
  msg_MacroDropped = 68200,       // with the dropped macro's index (UInt32*)
};

// Pane ids the shortcut field looks for.
inline constexpr PaneIDT kClipTableID = 6001;
// Text traits of a shortcut shown.
inline constexpr ResIDT kShortcutTextTraits = 149;

// A shortcut as shortcut fields, clip cells and the shortcut lists show it,
// in the words the desktop's menus use: "Shift+", "Ctrl+" (Command), "Alt+"
// (Option), "Super+" (Control) for the modifiers held, in that order, then
// the character. Empty without a modifier.
std::string ShortcutText(const HOTKEY& key);

// A bevel button that takes macros dragged out of its own window (their
// 'kvcp' flavour) and broadcasts msg_MacroDropped with the index.
class CBevelButton : public LBevelButton, public LDropArea {
 public:
  static constexpr ClassIDT class_ID = FourCC("Dbut");
  explicit CBevelButton(LStream* stream);
  CBevelButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title);

  bool ItemIsAcceptable(DragRef drag, DragItemRef item) override;
  bool ReceiveDragItem(DragRef drag, DragAttributes attributes, DragItemRef item, Rect& itemBounds) override;
};

// The clip window's shortcut field: it takes no typing; the next key
// combination becomes the shortcut of the macro selected in the clip table
// (pane kClipTableID of the field's window), shown as its glyphs.
class CCaption : public LEditText {
 public:
  static constexpr ClassIDT class_ID = FourCC("cAPt");
  explicit CCaption(LStream* stream);
  CCaption(const SPaneInfo& paneInfo, MessageT valueMessage);

  // Takes the keys from the front document; places no insertion point.
  void ClickSelf(const SMouseDownEvent& event) override;
  // Throws 'nilP' without the clip table.
  bool HandleKeyPress(const EventRecord& event) override;

 private:
  // What became of a key combination offered to the selected macro.
  enum class Offer { kTaken, kRefused, kIgnored };
  Offer OfferShortcut(const EventRecord& event, UInt32 macro);
};

// The clip window's name field: tells its listeners of a click and of a
// confirming key before it handles them as an edit field does.
class CEditText : public LEditText {
 public:
  static constexpr ClassIDT class_ID = FourCC("etxt");
  explicit CEditText(LStream* stream);
  CEditText(const SPaneInfo& paneInfo, MessageT valueMessage, const std::string& text, SInt16 maxChars);

  void ClickSelf(const SMouseDownEvent& event) override;
  bool HandleKeyPress(const EventRecord& event) override;
};

// A text button showing a count under its title (the title starts as a
// line break and "0"). A click broadcasts its value message with no data
// and keeps the value. While the value is not 0 the title is drawn in the
// selected style flipped against the face of its text traits. Layout: the
// text button's, then two 16-bit values: one not used, the selected style.
class CTextButton : public LTextButton {
 public:
  static constexpr ClassIDT class_ID = FourCC("tXBt");
  static constexpr ResIDT kTextTraits = 139;
  explicit CTextButton(LStream* stream);
  CTextButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, Style selectedStyle);

  void ClickSelf(const SMouseDownEvent& event) override;
  void DrawSelf() override;

 private:
  SInt16 mUnused = 0;
  Style mFlippedStyle = normal;
};
