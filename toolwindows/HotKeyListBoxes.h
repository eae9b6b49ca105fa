// The shortcut lists: one row per user toolbar item ('hotb') or per macro
// ('hotm'), each row the item's picture and its shortcut. With a row
// selected, a key combination typed into the list becomes that row's
// shortcut, written straight into the editor's lists (CEqEdit).
#pragma once

#include "toolwindows/CLDEF.h"

struct HOTKEY;
class CHotKey;
class MacroHotKey;
class HHotKeyArray;
class HHandleMgr;

class CHotKey_ListBox : public CLDEF {
 public:
  static constexpr ClassIDT class_ID = FourCC("HOTL");

  explicit CHotKey_ListBox(LStream* stream);

  // Shows this list: one row per picture, one row selectable. False, nothing
  // changed, for a null list.
  bool set_hotkey(MacroHotKey* macros);
  bool set_hotkey(CHotKey* items);

  // Draws a shortcut as its text (ShortcutText), v the baseline; h
  // is the left edge, or with alignment 1 the centre, with 2 the right edge.
  // Its width in pixels; 0, nothing drawn, without a shortcut.
  static SInt16 draw_hotkey(GrafPtr port, SInt16 h, SInt16 v, SInt16 alignment, const HOTKEY* key);

  // The base takes no key and draws nothing.
  bool HandleKeyPress(const EventRecord& event) override { return false; }

 protected:
  // What a row shows, taken from the list only while its pictures and
  // shortcuts agree in number.
  struct Row {
    Handle picture = nullptr;
    HOTKEY* key = nullptr;
  };
  bool GetRow(SInt32 row, Row& out) const;

  // Draws a row (`pictureInset` from the cell's left); a selected row keeps
  // its picture on white when `pictureOnWhite`.
  void DrawRow(const Rect& cell, SInt32 row, bool selected, SInt16 pictureInset, bool pictureOnWhite);
  // The shortcut entry of both lists: navigation, Delete clears, a free key
  // combination becomes the selected row's shortcut, a taken one is refused
  // with an alert. Return, Enter and every key without a selected row go on.
  bool TakeShortcut(const EventRecord& event);

  // Binds the list and selects its first row, as the lists are made.
  void Start(SInt16 rowHeight);

 private:
  void BindRows(HHotKeyArray* keys, HHandleMgr* pictures);

  MacroHotKey* m_Macros = nullptr;
  CHotKey* m_Items = nullptr;
  HHotKeyArray* m_Keys = nullptr;      // of the list shown
  HHandleMgr* m_Pictures = nullptr;    // of the list shown
  bool m_Frame = false;                // a frame around each picture
};

// The user toolbar's items (CEqEdit::m_EqButtonHotKey); 35-pixel rows.
class CButtonHotKeyListBox : public CHotKey_ListBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("hotb");
  explicit CButtonHotKeyListBox(LStream* stream);
  ~CButtonHotKeyListBox() override;

  bool HandleKeyPress(const EventRecord& event) override { return TakeShortcut(event); }
  void ldef(short message, bool selected, Rect* cellRect, Point cell, short, short) override;
};

// The macros (CEqEdit::m_EqMacroHotKey); 49-pixel rows.
class CMacroHotKeyListBox : public CHotKey_ListBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("hotm");
  explicit CMacroHotKeyListBox(LStream* stream);
  ~CMacroHotKeyListBox() override;

  bool HandleKeyPress(const EventRecord& event) override { return TakeShortcut(event); }
  void ldef(short message, bool selected, Rect* cellRect, Point cell, short, short) override;
};
