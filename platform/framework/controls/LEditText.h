// An edit field: one line of Mac OS Roman text that takes keys while it is
// the target, with a caret that blinks while the program is idle.
//
// Text arrives as key events, one Mac OS Roman byte each (the display
// backend turns the keyboard's and the input method's text into such
// events). Each key first passes the key filter; a refused key beeps and
// changes nothing, and so does a key that would make the text longer than
// its maximum. Tab, Return, Enter, Escape and keys with Command go on up the
// chain (to the tab group, the dialog, the menus).
//
// Its value is the text read as a whole number (0 when it is not one); it
// broadcasts its value message with the value each time the user changes
// the text. The class works as a base: the program's edit fields derive
// from it and change the filter, the drawing or the keys.
#pragma once

#include <string>

#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/controls/LControl.h"

// What the key filter makes of a key.
enum class EKeyStatus { Input, Reject, PassUp };
// Decides on a key; may change the character (ioChar).
using KeyFilterFunc = EKeyStatus (*)(const EventRecord& event, UInt8& ioChar);

// Filters the framework offers: printable characters only; digits only.
EKeyStatus PrintingCharFilter(const EventRecord& event, UInt8& ioChar);
EKeyStatus IntegerFilter(const EventRecord& event, UInt8& ioChar);

// Layout: the control's description (value ignored), the text
// (length-prefixed), the maximum length (16-bit; at most 255), the key filter
// (8-bit: 0 printing characters, 1 digits).
class LEditText : public LControl, public LCommander, public LPeriodical {
 public:
  LEditText(const SPaneInfo& paneInfo, MessageT valueMessage, const std::string& text, SInt16 maxChars,
            KeyFilterFunc filter = PrintingCharFilter);
  explicit LEditText(LStream* stream);

  // ---- Text (Mac OS Roman bytes) ----
  const std::string& GetText() const { return mText; }
  // Cut to the maximum length; the caret goes to the end; no broadcast.
  void SetText(const std::string& text);
  StringPtr GetDescriptor(Str255 outText) const override;
  void SetDescriptor(ConstStr255Param text) override;
  SInt16 GetMaxChars() const { return mMaxChars; }
  void SetMaxChars(SInt16 maxChars);

  // The text as a number; SetValue writes a different number as the text.
  SInt32 GetValue() const override;
  void SetValue(SInt32 value) override;

  // ---- Selection (byte offsets; start <= end) ----
  void SetSelection(SInt16 start, SInt16 end);
  void SelectAll();
  SInt16 GetSelectionStart() const { return mSelStart; }
  SInt16 GetSelectionEnd() const { return mSelEnd; }

  void SetKeyFilter(KeyFilterFunc filter) { mKeyFilter = filter; }
  // The text drawn with text traits id (UTextTraits); 0, the default: in
  // the interface font.
  void SetTextTraitsID(ResIDT id);
  ResIDT GetTextTraitsID() const { return mTextTraitsID; }
  bool IsCaretShown() const { return mCaretShown; }

  bool HandleKeyPress(const EventRecord& event) override;
  // Select All (its menu key) selects the field's whole text while the
  // field has the keys; other commands go up the chain.
  bool ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override;
  void ClickSelf(const SMouseDownEvent& event) override;
  void DrawSelf() override;
  // The caret blinks.
  void SpendTime(const EventRecord& event) override;

 protected:
  // The filter's say on a key; the base asks the key filter.
  virtual EKeyStatus FilterKey(const EventRecord& event, UInt8& ioChar);
  // The text changed by the user: the value message goes out.
  virtual void UserChangedText();

  void BeTarget() override;
  void DontBeTarget() override;
  void EnableSelf() override;
  void DisableSelf() override;

  // The text area inside the border.
  Rect TextArea() const;
  // The offset of the character boundary nearest a local point.
  SInt16 OffsetAt(Point local) const;
  // Makes the text's font current in the port.
  void UseTextFont() const;

 private:
  void ReplaceSelection(const std::string& with);
  void MoveCaret(SInt16 to, bool extend);
  void StepCaret(SInt16 step, bool extend);
  bool DeleteBackward();
  bool DeleteForward();
  void RestartBlink();

  std::string mText;
  SInt16 mMaxChars = 255;
  SInt16 mSelStart = 0;
  SInt16 mSelEnd = 0;
  SInt16 mAnchor = 0;  // the fixed end of a selection being extended
  KeyFilterFunc mKeyFilter = PrintingCharFilter;
  ResIDT mTextTraitsID = 0;
  bool mCaretShown = false;
  UInt32 mLastBlink = 0;
};
