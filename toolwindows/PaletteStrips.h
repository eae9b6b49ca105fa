// The two palette strips of the document window: the template strip
// ('temp', rows 0-17) and the symbol strip ('symb', rows 18-35). A chosen
// item goes into the window's equation, or onto the user toolbar's list.
#pragma once

#include "toolwindows/CPopButtonList.h"

class CEqView;
class LPane;

// Items the user toolbar refuses: an empty item, one that does nothing, and
// those that only make sense in place (the palette's own refusals).
bool IsRefusedOnUserToolbar(SInt32 row, SInt32 item);
// The user toolbar holds at most this many items.
inline constexpr UInt32 kMaxUserToolbarItems = 100;
class CEqEdit;
// A selection whose current node stands directly in a template or a
// character run cannot take an item.
bool SelectionRefusesItems(const CEqEdit& edit);

class CEqPaletteStrip : public CPopButtonList {
 public:
  // The equation view the items go into; the tabs are kept, not used.
  void SetEqView(CEqView* view, LPane* tabs) {
    mEqView = view;
    mTabs = tabs;
  }
  CEqView* GetEqView() const { return mEqView; }

  // Inserts the item at the caret; false (with a beep) when a selection
  // stands where nothing can be inserted, or when the editor fails.
  bool Do(short top, short item) override;
  // Appends the item to the user toolbar's list with no shortcut; false
  // (with a beep for a full list or a refused item) when it is not added.
  bool Do_Register(short top, short item) override;
  // The same, inserted before `position` (past the end: appended).
  bool Register(short top, short item, UInt32 position);
  bool DoPopButtonKey(const SMouseDownEvent& press) override;

 protected:
  CEqPaletteStrip(LStream* stream, bool templates);

 private:
  CEqView* mEqView = nullptr;
  LPane* mTabs = nullptr;
};

class CEqTemplate : public CEqPaletteStrip {
 public:
  static constexpr ClassIDT class_ID = FourCC("temp");
  explicit CEqTemplate(LStream* stream) : CEqPaletteStrip(stream, true) {}
};

class CEqSymbol : public CEqPaletteStrip {
 public:
  static constexpr ClassIDT class_ID = FourCC("symb");
  explicit CEqSymbol(LStream* stream) : CEqPaletteStrip(stream, false) {}
};

// The template or symbol strip of the front document window: panel 1 of its
// 'EQPN' or 'EQPs'; 'nilP' without one.
CEqPaletteStrip& FrontPaletteStrip(bool templates);
