/*
 * Gives the framework's buttons and edit fields the behaviour the tool windows need. The bevel
 * button turns a dropped macro into a broadcast index. CCaption turns a key event into a shortcut:
 * HandleKeyPress finds the macro from the selected table row, and OfferShortcut checks for another
 * owner before it writes into the editor's shared macro list. CEditText and CTextButton report to
 * their listeners by broadcasts, and the text button draws its title itself, line by line.
 */
#include "toolwindows/ToolWindowControls.h"

#include <cctype>

#include <vector>

#include "editor/core/CEqEdit.h"
#include "editor/typing/EqHotKeys.h"
#include "editor/typing/EqKeyEntry.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/controls/LTableView.h"
#include "platform/framework/controls/UTextTraits.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDrawingState.h"
#include "toolwindows/FrontDocument.h"
#include "toolwindows/ShortcutOwners.h"
#include "view/EqDragAndDrop.h"

namespace look = UControlLook;

namespace {

// A count button's title: the count on a second line.
constexpr unsigned char kCountTitle[] = {2, '\r', '0'};

// The key code is the second byte of the message, above the character: 0x240D gives 0x24.
UInt8 KeyCode(const EventRecord& event) { return UInt8((event.message & keyCodeMask) >> 8); }

// The name of each modifier on the desktop's keyboard, in the order the
// desktop's menus show them: Command is Ctrl, Option Alt, Control Super.
struct ModifierName {
  UInt32 modifier;
  const char* name;
};
constexpr ModifierName kModifierNames[] = {
    {shiftKey, "Shift+"}, {cmdKey, "Ctrl+"}, {optionKey, "Alt+"}, {controlKey, "Super+"}};

// Whether the combination is the macro's own shortcut already.
bool IsShortcutOf(HOTKEY key, UInt32 macro) {
  // The same number as kMacro in ShortcutOwners.cpp, an answer of is_hotkey; the two must agree.
  constexpr SInt32 kMacro = 4;
  UInt32 found = 0;
  return is_hotkey(&key) == kMacro && CEqEdit::m_EqMacroHotKey.Search(&key, found) && found == macro;
}

bool IsDeleteKey(const EventRecord& event) {
  // 0xFF00 keeps the modifier keys and drops the flags in the low byte. Caps Lock is taken out, so
  // Delete still counts as bare while it is on.
  const bool noModifier = (event.modifiers & 0xFF00 & ~alphaLock) == 0;
  return noModifier && (KeyCode(event) == kVK_Delete || KeyCode(event) == kVK_ForwardDelete);
}

// The port's text settings, put back when it goes.
class StTextState {
 public:
  StTextState() : mSaved(*GetPortTextState()) {}
  ~StTextState() {
    // These calls act on the current port, so the object must go while the port it was made in is
    // still current.
    TextFont(mSaved.txFont);
    TextFace(mSaved.txFace);
    TextSize(mSaved.txSize);
    TextMode(mSaved.txMode);
  }
  StTextState(const StTextState&) = delete;
  StTextState& operator=(const StTextState&) = delete;

 private:
  TextState mSaved;
};

look::Justification JustificationOf(SInt16 traitsJustification) {
  switch (traitsJustification) {
    case teCenter: return look::teJustCenter;
    case teFlushRight: return look::teJustRight;
    default: return look::teJustLeft;  // the system's direction is left to right
  }
}

// The text's lines (broken at carriage returns) from the top of the frame.
void DrawLines(const std::string& text, const Rect& frame, look::Justification justification) {
  FontInfo info;
  GetFontInfo(&info);
  const SInt16 lineHeight = SInt16(info.ascent + info.descent + info.leading);
  Rect line{frame.top, frame.left, SInt16(frame.top + lineHeight), frame.right};
  size_t start = 0;
  // The test is <= so that an empty last line still counts. For a carriage return and 0, the first
  // pass draws an empty line and sets start to 1, the second draws the 0 and sets start to 3,
  // which is past the size of 2 and ends the loop.
  for (size_t end = text.find('\r'); start <= text.size(); end = text.find('\r', start)) {
    const size_t stop = end == std::string::npos ? text.size() : end;
    look::DrawLineInPortFont(std::string_view(text).substr(start, stop - start), line, justification);
    OffsetRect(&line, 0, lineHeight);
    start = stop + 1;
  }
}

}  // namespace

std::string ShortcutText(const HOTKEY& key) {
  std::string text;
  // The order of the table is the order in the text: Command and Shift with s give Shift+Ctrl+S.
  for (const ModifierName& m : kModifierNames)
    if (key.modifiers & m.modifier) text += m.name;
  if (!text.empty()) text += char(std::toupper(key.character));
  return text;
}

// ---- CBevelButton ---------------------------------------------------------------------------

CBevelButton::CBevelButton(LStream* stream) : LBevelButton(stream), LDropArea(this) {}

CBevelButton::CBevelButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title)
    : LBevelButton(paneInfo, controlInfo, title, kPushButton, 0), LDropArea(this) {}

bool CBevelButton::ItemIsAcceptable(DragRef drag, DragItemRef item) {
  // Only the flavour is checked here; ReceiveDragItem still refuses a macro from another window.
  const DragItem* flavors = DragItemOf(drag, item);
  return flavors != nullptr && flavors->Has(kFlavorMacroClip);
}

// Only a macro of this window: an index means nothing to another list.
bool CBevelButton::ReceiveDragItem(DragRef drag, DragAttributes attributes, DragItemRef item, Rect&) {
  const DragItem* flavors = DragItemOf(drag, item);
  const std::string* clip = flavors != nullptr ? flavors->Find(kFlavorMacroClip) : nullptr;
  UInt32 index = 0;
  if ((attributes & kDragInsideSenderWindow) == 0 || clip == nullptr || !ReadMacroClipFlavor(*clip, &index))
    return false;
  Refresh();
  // The address is that of a local, so a listener must copy the index before the broadcast
  // returns.
  BroadcastMessage(msg_MacroDropped, &index);
  return true;
}

// ---- CCaption -------------------------------------------------------------------------------

CCaption::CCaption(LStream* stream) : LEditText(stream) {}

CCaption::CCaption(const SPaneInfo& paneInfo, MessageT valueMessage) : LEditText(paneInfo, valueMessage, "", 255) {}

void CCaption::ClickSelf(const SMouseDownEvent&) {
  // Without an equation view in front the click is ignored and the field does not ask for the
  // keys.
  if (FrontEquationView() == nullptr) return;
  HideFrontDocumentCaret();
  SwitchTarget(this);
}

bool CCaption::HandleKeyPress(const EventRecord& event) {
  // The table of the field's own window: the toolbars float above it too.
  LWindow* own = ThrowIfNil(LWindow::FetchWindowObject(GetMacWindow()));
  auto* table = ThrowIfNil(dynamic_cast<LTableView*>(own->FindPaneByID(kClipTableID)));
  const STableCell cell = table->GetFirstSelectedCell();
  const SInt32 index = table->CellToIndex(cell);
  MacroHotKey& macros = CEqEdit::m_EqMacroHotKey;
  // Table indices count from 1, with 0 standing for no selection, while the macros count from 0:
  // index 3 is macro 2. InStep must hold too before the row is used to reach a key.
  const bool hasMacro = index != 0 && UInt32(index) <= macros.GetCount() && macros.InStep();
  // Return and Enter are not offered as shortcuts, whatever modifiers are held. The call goes past
  // LEditText to LCommander, so the field does not take the key as typing.
  if (!hasMacro || KeyCode(event) == kVK_Return || KeyCode(event) == kVK_ANSI_KeypadEnter)
    return LCommander::HandleKeyPress(event);
  const UInt32 macro = UInt32(index - 1);
  // Tested before the offer, so a bare Delete clears the shortcut and cannot become one.
  if (IsDeleteKey(event)) {
    *macros.m_keys.Element(macro) = HOTKEY{};
    table->RefreshCell(cell);
    return true;
  }
  // Only a key that was taken sends the keys back to the document; after a refused or ignored one
  // the field does not give them up, and another can be tried.
  if (OfferShortcut(event, macro) == Offer::kTaken) {
    table->RefreshCell(cell);
    GiveKeysToFrontDocument();
  }
  return true;
}

CCaption::Offer CCaption::OfferShortcut(const EventRecord& event, UInt32 macro) {
  HOTKEY key;
  // The macro's present shortcut typed again is ignored here, since ShortcutOwner would name the
  // macro itself as the owner and the key would be refused.
  if (!get_hotkey(&event, &key) || IsShortcutOf(key, macro)) return Offer::kIgnored;
  if (const std::string owner = ShortcutOwner(key, event); !owner.empty()) {
    TellShortcutTaken(owner);
    return Offer::kRefused;
  }
  *CEqEdit::m_EqMacroHotKey.m_keys.Element(macro) = key;
  SetTextTraitsID(kShortcutTextTraits);
  SetText(ShortcutText(key));
  return Offer::kTaken;
}

// ---- CEditText ------------------------------------------------------------------------------

CEditText::CEditText(LStream* stream) : LEditText(stream) {}

CEditText::CEditText(const SPaneInfo& paneInfo, MessageT valueMessage, const std::string& text, SInt16 maxChars)
    : LEditText(paneInfo, valueMessage, text, maxChars) {}

void CEditText::ClickSelf(const SMouseDownEvent& event) {
  // The click that makes the field the target only sets the selection to the start; a click in a
  // field that is the target already is handled as an edit field's.
  if (IsTarget()) {
    LEditText::ClickSelf(event);
  } else {
    SetSelection(0, 0);
    SwitchTarget(this);
  }
  // Sent after the field has dealt with the click, so listeners see the selection it left.
  BroadcastMessage(msg_NameFieldClicked, this);
}

bool CEditText::HandleKeyPress(const EventRecord& event) {
  constexpr UInt16 kConfirmingKeys[] = {0x240D, 0x3009, 0x4C03};  // Return, Tab, Enter: key code and character
  // Key code and character must both match, so the same character from a different key confirms
  // nothing.
  for (const UInt16 confirming : kConfirmingKeys)
    if (UInt16(event.message) == confirming) BroadcastMessage(msg_NameFieldConfirmed, this);
  // The key goes on to the edit field after the broadcast, so a listener must not delete the
  // field.
  return LEditText::HandleKeyPress(event);
}

// ---- CTextButton ----------------------------------------------------------------------------

CTextButton::CTextButton(LStream* stream) : LTextButton(stream) {
  // The base class has read its own part of the stream by now, so these two values come next and
  // in this order. The style is read as 16 bits, the width it has in the stream, and then
  // narrowed.
  SInt16 selectedStyle = 0;
  *stream >> mUnused >> selectedStyle;
  mFlippedStyle = Style(selectedStyle);
  SetDescriptor(kCountTitle);
}

CTextButton::CTextButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, Style selectedStyle)
    : LTextButton(paneInfo, controlInfo, kCountTitle, normal), mFlippedStyle(selectedStyle) {}

void CTextButton::ClickSelf(const SMouseDownEvent&) { BroadcastMessage(mValueMessage, nullptr); }

void CTextButton::DrawSelf() {
  // Both savers come before anything that changes the port, and put its settings back on return.
  StColorPenState savedPen;
  StTextState savedText;
  Rect frame;
  CalcLocalFrameRect(frame);
  look::EraseBackground(frame);
  STextTraits traits;
  UTextTraits::Load(kTextTraits, traits);
  // Exclusive or flips the style's bits: a selected style of bold (1) makes plain traits bold (1 ^
  // 0 = 1) and bold traits plain (1 ^ 1 = 0).
  if (mValue != 0) traits.style = Style(mFlippedStyle ^ traits.style);
  // The traits are set in the port while the arguments are worked out, so DrawLines measures its
  // line height in the right font.
  DrawLines(mTitle, frame, JustificationOf(UTextTraits::SetPortTextTraits(traits)));
}
