// A list of the colours of one colour table ('OCLB'): a row per colour, in
// table order, with its name (cut with "..." when it does not fit), its
// swatch, a mark for a spot colour and a mark of its model. It reports to
// the colour window by messages: becoming the target (1020 application
// list, 1021 document list), a row chosen by a click or a navigation key
// (1022, 1023) and a double-click (1026 application list, 1027 any other).
// Clicks and keys never extend the selection. After a click the list takes
// the navigation keys; the first other key goes to the front document,
// which takes the keys again. It accepts drags of colour items ('clri'),
// which change nothing.
#pragma once

#include "model/ColorTable.h"
#include "platform/framework/core/LDropArea.h"
#include "toolwindows/CLDEF.h"

class CColorListBox : public CLDEF, public LDropArea {
 public:
  static constexpr ClassIDT class_ID = FourCC("OCLB");
  static constexpr FlavorType kColorFlavor = FourCC("clri");
  enum : SInt32 { kListNone = 0, kApplicationColors = 1, kDocumentColors = 2 };
  enum : MessageT {
    msg_ApplicationListTarget = 1020,
    msg_DocumentListTarget = 1021,
    msg_ApplicationRowChosen = 1022,
    msg_DocumentRowChosen = 1023,
    msg_ApplicationDoubleClick = 1026,
    msg_OtherDoubleClick = 1027,
  };

  explicit CColorListBox(LStream* stream);

  // The kind (kList*), 0 for a kind past 2; returns it.
  SInt32 setColorListSort(SInt32 kind);
  SInt32 getColorListSort() const { return m_Kind; }
  void setColorTable(CColorTable* table) { m_Table = table; }
  CColorTable* getColorTable() const { return m_Table; }
  // Makes one row per colour of the table (none without a table).
  void refreshColorList();
  SInt32 getRowsShown() const { return m_RowsShown; }
  // The selected row's colour, or row 0's when none is selected or the
  // selection is past the table's end; without a table only the id is set (0).
  void getSelectedColor(COLOR_UNIT* colour) const;
  // Selects the row of the colour with that id, when the table has one.
  void setCurrentColor(UInt32 uid);
  void autoScroll();
  // Draws the row of `cell` in its rectangle.
  void drawMsg(const Rect* cellRect, Point cell);

  void ldef(short message, bool selected, Rect* cellRect, Point cell, short, short) override;
  void ClickSelf(const SMouseDownEvent& event) override;
  bool HandleKeyPress(const EventRecord& event) override;

  bool ItemIsAcceptable(DragRef drag, DragItemRef item) override;
  bool ReceiveDragItem(DragRef drag, DragAttributes attributes, DragItemRef item, Rect& itemBounds) override;

 protected:
  void BeTarget() override;

 private:
  // The colour window hears of the row chosen (1022, 1023).
  void TellRowChosen();

  CColorTable* m_Table = nullptr;
  SInt32 m_Kind = kListNone;
  SInt32 m_RowsShown = 0;
};

// A pane that accepts drags of colour items ('cpan'), which change nothing.
class CColorPane : public LPane, public LDropArea {
 public:
  static constexpr ClassIDT class_ID = FourCC("cpan");
  explicit CColorPane(LStream* stream);

  bool ItemIsAcceptable(DragRef drag, DragItemRef item) override;
  bool ReceiveDragItem(DragRef, DragAttributes, DragItemRef, Rect&) override { return true; }
};
