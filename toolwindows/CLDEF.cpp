/*
 * Turns key presses into scrolling or a new selection, and hands each cell to the subclass's
 * `ldef` to draw. HandleKeyPress filters the navigation keys; do_navigation_key then reads the
 * selected cell, moves it, selects it and scrolls. Cells count from 0 here but from 1 in the
 * framework's value and table cells, so each crossing between the two adds or takes 1.
 */
#include "toolwindows/CLDEF.h"

#include <algorithm>

#include "platform/events/Events.h"
#include "platform/framework/controls/UControlLook.h"
#include "platform/framework/core/UDrawingState.h"

namespace {

enum : UInt8 {
  kHomeChar = 0x01,
  kEndChar = 0x04,
  kPageUpChar = 0x0B,
  kPageDownChar = 0x0C,
  kLeftArrowChar = 0x1C,
  kRightArrowChar = 0x1D,
  kUpArrowChar = 0x1E,
  kDownArrowChar = 0x1F,
};

// Far enough to reach either end of any list.
constexpr SInt32 kToTheEnd = 16000;

// An arrow's move: along columns (h) or rows (v), towards the end or back.
struct ArrowMove {
  UInt8 character;
  bool alongRows;
  SInt16 step;
};
constexpr ArrowMove kArrowMoves[] = {
    {kLeftArrowChar, false, -1},
    {kRightArrowChar, false, +1},
    {kUpArrowChar, true, -1},
    {kDownArrowChar, true, +1},
};

const ArrowMove* FindArrowMove(UInt8 ch) {
  for (const ArrowMove& move : kArrowMoves)
    if (move.character == ch) return &move;
  return nullptr;
}

// Multiplying a byte by 0x101 spreads it over 16 bits, so 0xFF becomes 0xFFFF and 0x80 becomes
// 0x8080.
RGBColor ColourOf(UInt32 rgb) {
  auto channel = [rgb](int shift) { return UInt16(((rgb >> shift) & 0xFF) * 0x101); };
  return RGBColor{channel(16), channel(8), channel(0)};
}

}  // namespace

bool CLDEF::is_navigation_key(UInt16 ch) {
  return ch == kHomeChar || ch == kEndChar || ch == kPageUpChar || ch == kPageDownChar ||
         FindArrowMove(UInt8(ch)) != nullptr;
}

bool CLDEF::HandleKeyPress(const EventRecord& event) {
  if (!is_navigation_key(UInt16(event.message & charCodeMask))) return LCommander::HandleKeyPress(event);
  do_navigation_key(event);
  return true;
}

void CLDEF::do_navigation_key(const EventRecord& event) {
  const UInt8 ch = UInt8(event.message & charCodeMask);
  switch (ch) {
    case kHomeChar: ScrollCells(-kToTheEnd, -kToTheEnd); return;
    case kEndChar: ScrollCells(kToTheEnd, kToTheEnd); return;
    case kPageUpChar: ScrollPages(-1); return;
    case kPageDownChar: ScrollPages(1); return;
    default: break;
  }
  const ArrowMove* move = FindArrowMove(ch);
  Point cell;
  if (move == nullptr || !get_last_select_cell(cell)) return;
  const SInt16 last = SInt16((move->alongRows ? CountRows() : CountCols()) - 1);
  SInt16& along = move->alongRows ? cell.v : cell.h;
  const bool command = (event.modifiers & cmdKey) != 0;
  // With 5 rows `last` is 4: Command with the down arrow gives 4, and a plain down arrow on row 4
  // stays there.
  along = command ? (move->step < 0 ? 0 : last) : std::clamp<SInt16>(SInt16(along + move->step), 0, last);
  select_one_cell(cell);
  // The selection is already set, so this changes only what is scrolled to: moving from row 3 to 4
  // of 10 brings row 5 into view.
  if (ch == kDownArrowChar && cell.v < last) ++cell.v;
  make_cell_visible(cell);
}

void CLDEF::make_cell_visible(Point cell) {
  // The framework numbers cells from 1.
  const Rect seen = VisibleCells();
  // The right and bottom edges of `seen` lie one past the last cell seen. With rows 3 to 7 seen
  // (`pastLast` 8), row 9 gives 2, row 1 gives -2 and row 5 gives 0.
  auto distance = [](SInt32 at, SInt32 first, SInt32 pastLast) {
    return at >= pastLast ? at - pastLast + 1 : at < first ? at - first : 0;
  };
  const SInt32 dh = distance(cell.h + 1, seen.left, seen.right);
  const SInt32 dv = distance(cell.v + 1, seen.top, seen.bottom);
  if (dh != 0 || dv != 0) ScrollCells(dh, dv);
}

void CLDEF::select_one_cell(Point cell) {
  // A row outside the list leaves the selection as it was; the column plays no part in selecting.
  if (cell.v < 0 || cell.v >= CountRows()) return;
  FocusDraw();
  SetValue(cell.v + 1);
}

bool CLDEF::get_last_select_cell(Point& cell) const {
  if (GetValue() < 1) return false;
  cell = Point{SInt16(GetValue() - 1), 0};
  return true;
}

void CLDEF::set_row_count(UInt32 rows) {
  RemoveAllItems();
  for (UInt32 row = 0; row < rows; ++row) AddItem({});
}

void CLDEF::DrawCell(const STableCell& cell, const Rect& frame) {
  const bool selected = cell.row == GetValue();
  StColorState colours;
  const RGBColor back = ColourOf(selected ? UControlLook::kSelectionBack : UControlLook::kFace);
  RGBBackColor(&back);
  // `ldef` takes a pointer it may write through, so it gets a copy of the frame.
  Rect r = frame;
  ldef(kDrawCell, selected, &r, Point{SInt16(cell.row - 1), SInt16(cell.col - 1)}, 0, 0);
}
