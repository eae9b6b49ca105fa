/*
 * Draws and edits rows that pair a picture with a shortcut, held as two parallel arrays of one
 * bound list. A list box registers itself in CEqEdit when made, binds its list and then selects
 * the first row through Start; binding comes first because it sets the row count. Drawing runs
 * from ldef to DrawRow, typing from HandleKeyPress to TakeShortcut. Both reach a row through
 * GetRow, whose key pointer leads into the list itself, so an accepted shortcut is stored without
 * any copying back.
 */
#include "toolwindows/HotKeyListBoxes.h"

#include <string>

#include "editor/core/CEqEdit.h"
#include "editor/typing/EqHotKeys.h"
#include "editor/typing/EqKeyEntry.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/core/UDrawingState.h"
#include "toolwindows/ControlDrawing.h"
#include "toolwindows/ShortcutOwners.h"
#include "toolwindows/ToolWindowControls.h"

namespace {

constexpr SInt16 kSeparatorPattern = 20001;  // 'PAT '
constexpr SInt16 kShortcutFont = 3;  // the application's small font
constexpr SInt16 kRowTextSize = 9;
constexpr SInt16 kButtonRowHeight = 35, kMacroRowHeight = 49;
constexpr SInt16 kButtonPictureInset = 2, kMacroPictureInset = 4;

enum : UInt8 { kReturnKey = 0x24, kEnterKey = 0x4C, kDeleteKey = 0x33, kForwardDeleteKey = 0x75 };

// Caps Lock is masked out, so it does not matter here, but Delete with Command, Shift, Option or
// Control is no clearing key and may itself become a shortcut.
bool IsDeleteKey(const EventRecord& event) {
  const UInt8 key = UInt8((event.message & keyCodeMask) >> 8);
  const UInt32 modifiers = event.modifiers & 0xFF00 & ~UInt32(alphaLock);
  return modifiers == 0 && (key == kDeleteKey || key == kForwardDeleteKey);
}

void EraseOnWhite(const Rect& r) {
  StColorState colours;
  const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBBackColor(&white);
  EraseRect(&r);
}

// The dotted line along the bottom of a row.
void DrawSeparator(const Rect& cell) {
  StColorPenState pen;
  if (PatHandle pattern = GetPattern(kSeparatorPattern)) PenPat(*pattern);
  MoveTo(cell.left, SInt16(cell.bottom - 1));
  LineTo(SInt16(cell.right - 1), SInt16(cell.bottom - 1));
}

}  // namespace

// ---- CHotKey_ListBox ----

CHotKey_ListBox::CHotKey_ListBox(LStream* stream) : CLDEF(stream) {}

bool CHotKey_ListBox::set_hotkey(MacroHotKey* macros) {
  if (macros == nullptr) return false;
  m_Macros = macros;
  BindRows(&macros->m_keys, &macros->m_pictures);
  return true;
}

bool CHotKey_ListBox::set_hotkey(CHotKey* items) {
  if (items == nullptr) return false;
  m_Items = items;
  BindRows(&items->m_keys, &items->m_pictures);
  return true;
}

void CHotKey_ListBox::BindRows(HHotKeyArray* keys, HHandleMgr* pictures) {
  m_Keys = keys;
  m_Pictures = pictures;
  set_row_count(pictures->GetCount());
}

bool CHotKey_ListBox::GetRow(SInt32 row, Row& out) const {
  if (m_Keys == nullptr || m_Pictures == nullptr) return false;
  const UInt32 count = m_Keys->GetCount();
  // Unequal counts refuse every row, not just the surplus ones, because a picture might then stand
  // beside another item's shortcut: with 5 shortcuts and 4 pictures even row 0 fails.
  if (count == 0 || count != m_Pictures->GetCount() || row < 0 || UInt32(row) >= count) return false;
  out.key = m_Keys->Element(UInt32(row));
  return m_Pictures->Get(row, &out.picture);
}

SInt16 CHotKey_ListBox::draw_hotkey(GrafPtr port, SInt16 h, SInt16 v, SInt16 alignment, const HOTKEY* key) {
  if (key == nullptr || key->modifiers == 0) return 0;
  StGrafPortSaver portSaver;
  if (port != nullptr) SetPort(port);
  GrafPtr current = nullptr;
  GetPort(&current);
  const SInt16 savedFont = GetPortTextFont(current);
  TextFont(kShortcutFont);
  // In the desktop's words ("Shift+Ctrl+K"), as its menus show keys.
  const std::string text = ShortcutText(*key);
  const SInt16 width = TextWidth(text.data(), 0, SInt16(text.size()));
  // With h 200 and a width of 40, centring starts the text at 180 and right alignment at 160.
  if (alignment == 1) h = SInt16(h - width / 2);
  if (alignment == 2) h = SInt16(h - width);
  MoveTo(h, v);
  DrawText(text.data(), 0, SInt16(text.size()));
  TextFont(savedFont);
  return width;
}

void CHotKey_ListBox::DrawRow(const Rect& cell, SInt32 row, bool selected, SInt16 pictureInset,
                              bool pictureOnWhite) {
  EraseRect(&cell);
  Row shown;
  if (!GetRow(row, shown)) return;
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  TextSize(kRowTextSize);
  Rect r{cell.top, SInt16(cell.left + pictureInset), cell.bottom, SInt16(cell.right - 2)};
  const SInt16 width = draw_hotkey(nullptr, r.right, SInt16(r.top + (r.bottom - r.top) / 2 + 2), 2, shown.key);
  // At least 68 pixels are kept for the shortcut, so pictures centre alike beside short ones: a
  // width of 50 takes 68, a width of 80 takes 84.
  r.right = SInt16(r.right - (width > 64 ? width + 4 : 68));
  r.top = SInt16(r.top + 2);
  r.bottom = SInt16(r.bottom - 2);
  // Comes after r is narrowed and before the picture is drawn, so that neither the shortcut nor
  // the picture is wiped out.
  if (selected && pictureOnWhite) EraseOnWhite(r);
  draw_picture_center(reinterpret_cast<PicHandle>(shown.picture), &r, 0, m_Frame);
  DrawSeparator(cell);
  // Size 0 is QuickDraw's default size, not the size found on entry.
  TextSize(0);
}

bool CHotKey_ListBox::TakeShortcut(const EventRecord& event) {
  if (is_navigation_key(UInt16(event.message & charCodeMask))) {
    do_navigation_key(event);
    return true;
  }
  const UInt8 keyCode = UInt8((event.message & keyCodeMask) >> 8);
  Point cell;
  Row row;
  // The call to LCommander bypasses this class's own HandleKeyPress, which returns false without
  // passing the key on.
  if (!get_last_select_cell(cell) || !GetRow(cell.v, row) || keyCode == kReturnKey || keyCode == kEnterKey)
    return LCommander::HandleKeyPress(event);
  if (IsDeleteKey(event)) {
    *row.key = HOTKEY{};
    Refresh();
    return true;
  }
  HOTKEY key;
  // A key that makes no shortcut is swallowed, and the row keeps the one it has.
  if (!get_hotkey(&event, &key)) return true;
  if (const std::string owner = ShortcutOwner(key, event); !owner.empty()) {
    TellShortcutTaken(owner);
    return true;
  }
  *row.key = key;
  Refresh();
  return true;
}

void CHotKey_ListBox::Start(SInt16 rowHeight) {
  m_Frame = false;
  mCellHeight = rowHeight;
  SwitchTarget(this);
  select_one_cell(Point{0, 0});
}

// ---- The two lists ----

CButtonHotKeyListBox::CButtonHotKeyListBox(LStream* stream) : CHotKey_ListBox(stream) {
  CEqEdit::m_pButtonListBox = this;
  set_hotkey(&CEqEdit::m_EqButtonHotKey);
  Start(kButtonRowHeight);
}

CButtonHotKeyListBox::~CButtonHotKeyListBox() {
  // A newer list box may have registered itself meanwhile; its pointer must survive this one's
  // end.
  if (CEqEdit::m_pButtonListBox == this) CEqEdit::m_pButtonListBox = nullptr;
}

void CButtonHotKeyListBox::ldef(short message, bool selected, Rect* cellRect, Point cell, short, short) {
  // Highlighting redraws the whole row instead of inverting it, since the picture's ground depends
  // on the selection.
  if (message == kDrawCell || message == kHiliteCell)
    DrawRow(*cellRect, cell.v, selected, kButtonPictureInset, true);
}

CMacroHotKeyListBox::CMacroHotKeyListBox(LStream* stream) : CHotKey_ListBox(stream) {
  CEqEdit::m_pMacroListBox = this;
  set_hotkey(&CEqEdit::m_EqMacroHotKey);
  Start(kMacroRowHeight);
}

CMacroHotKeyListBox::~CMacroHotKeyListBox() {
  if (CEqEdit::m_pMacroListBox == this) CEqEdit::m_pMacroListBox = nullptr;
}

void CMacroHotKeyListBox::ldef(short message, bool selected, Rect* cellRect, Point cell, short, short) {
  if (message == kDrawCell || message == kHiliteCell)
    DrawRow(*cellRect, cell.v, selected, kMacroPictureInset, false);
}
