// The program's list box: its cells are drawn by the list box itself, through
// `ldef`, and the arrow, Home, End and page keys move the selection and
// scroll in one fixed way. It never selects by typing. Cells are numbered
// from 0 as (h column, v row). The framework's lists select one row at a
// time, so Shift never extends a selection here.
#pragma once

#include "platform/framework/controls/LTableView.h"

class CLDEF : public LListBox {
 public:
  // The messages `ldef` hears.
  enum : short { kDrawCell = 1, kHiliteCell = 2 };

  using LListBox::LListBox;

  // Draws or highlights one cell, with the port focused on the list. A
  // selected cell comes with the highlight colour as the background, so
  // erasing it highlights it. The base draws nothing.
  virtual void ldef(short message, bool selected, Rect* cellRect, Point cell, short dataOffset, short dataLength) {}

  // A navigation key moves or scrolls; any other key goes to the next
  // commander.
  bool HandleKeyPress(const EventRecord& event) override;

  static bool is_navigation_key(UInt16 ch);
  // Home and End scroll to the top or the bottom, the page keys by the rows
  // seen less one, keeping the selection. An arrow moves the selection one
  // cell (to the first or last with Command) and scrolls it into view; the
  // down arrow keeps the row below it in view as well.
  void do_navigation_key(const EventRecord& event);
  // Scrolls the least that brings the cell into view.
  void make_cell_visible(Point cell);
  void select_one_cell(Point cell);
  // False when no cell is selected.
  bool get_last_select_cell(Point& cell) const;

 protected:
  // Makes every row hold no text: the subclass draws from the row number.
  void set_row_count(UInt32 rows);
  void DrawCell(const STableCell& cell, const Rect& frame) override;
};
