/*
 * Draws the rows of a colour list and reports clicks, keys and becoming the target as messages
 * chosen by the list's kind. The table belongs to someone else and may change at any time, so the
 * row count is a copy taken by refreshColorList, and lookups by row check against the table again.
 * Drawing goes from ldef to drawMsg, which asks the table for the row's colour. Clicks and
 * navigation keys run through the base list with the modifiers cleared, and then TellRowChosen
 * speaks for both.
 */
#include "toolwindows/CColorListBox.h"

#include <string>
#include <string_view>

#include "foundation/HString.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/framework/core/LWindow.h"
#include "platform/picture/Pictures.h"
#include "platform/resources/Resources.h"

namespace {

constexpr SInt16 kNameFont = 0, kNameSize = 10;
// The name starts 3 pixels in and gets the width less 27, so a fitted name ends at right - 24, two
// pixels before the swatch frame at right - 22.
constexpr SInt16 kSwatchSpace = 27;  // right of the name: swatch and marks
constexpr std::string_view kEllipsis = "...";
constexpr SInt16 kSpotMark = 20023;

// The picture of a colour's model: RGB and web, CMYK, gray; 0 for none.
SInt16 ModelMark(SInt16 model) {
  switch (model) {
    case kColorModelRGB:
    case kColorModelWeb: return 20020;
    case kColorModelCMYK: return 20021;
    case kColorModelGray: return 20022;
    default: return 0;
  }
}

// A missing picture draws nothing. The handle stays the Resource Manager's, so it is not disposed
// of here.
void DrawResourcePicture(SInt16 id, const Rect& r) {
  if (auto* picture = reinterpret_cast<PicHandle>(GetResource(FourCC("PICT"), ResID(id)))) DrawPicture(picture, &r);
}

SInt16 WidthOf(std::string_view text) { return TextWidth(text.data(), 0, SInt16(text.size())); }

// The name as it fits in `space` pixels: whole, or cut with "..." after it.
std::string FittedName(std::string_view name, SInt16 space) {
  // Widths are measured in the port's current font, so the caller sets font and size first. With
  // 50 pixels of space and a 9 pixel "...", the loop stops once the name takes 41 or less; if
  // nothing fits, "..." alone is left.
  if (WidthOf(name) <= space) return std::string(name);
  while (!name.empty() && WidthOf(name) + WidthOf(kEllipsis) > space) name.remove_suffix(1);
  return std::string(name) + std::string(kEllipsis);
}

bool CarriesColour(DragRef drag, DragItemRef item) {
  // Asking for the flags tells whether the item has the flavor without fetching its data.
  FlavorFlags flags = 0;
  return GetFlavorFlags(drag, item, CColorListBox::kColorFlavor, &flags) == noErr;
}

}  // namespace

CColorListBox::CColorListBox(LStream* stream) : CLDEF(stream), LDropArea(this) {
  SetDoubleClickMessage(msg_OtherDoubleClick);
}

SInt32 CColorListBox::setColorListSort(SInt32 kind) {
  // A kind outside 0 to 2, such as 3 or -1, becomes kListNone, and the double-click message is
  // then the general one.
  m_Kind = kind >= kListNone && kind <= kDocumentColors ? kind : kListNone;
  SetDoubleClickMessage(m_Kind == kApplicationColors ? msg_ApplicationDoubleClick : msg_OtherDoubleClick);
  return m_Kind;
}

void CColorListBox::refreshColorList() {
  // This count is a snapshot: the colour window compares it with the table's own count to see that
  // the list is out of date.
  m_RowsShown = m_Table ? m_Table->getUsedCount() : 0;
  set_row_count(UInt32(m_RowsShown));
}

void CColorListBox::getSelectedColor(COLOR_UNIT* colour) const {
  if (colour == nullptr) return;
  if (m_Table == nullptr) {
    colour->id = 0;
    return;
  }
  Point cell;
  const bool selected = get_last_select_cell(cell) && cell.v < m_Table->getUsedCount();
  m_Table->getByIndex(selected ? UInt32(cell.v) : 0, colour);
}

void CColorListBox::setCurrentColor(UInt32 uid) {
  if (m_Table == nullptr) return;
  const SInt32 index = m_Table->getIndexFromUID(uid);
  if (index >= 0) select_one_cell(Point{SInt16(index), 0});
}

void CColorListBox::autoScroll() {
  Point cell;
  if (get_last_select_cell(cell)) make_cell_visible(cell);
}

void CColorListBox::drawMsg(const Rect* cellRect, Point cell) {
  const Rect& r = *cellRect;
  EraseRect(&r);
  COLOR_UNIT colour{};
  // The row is erased before this test, so a row past the table's end, or one without a table, is
  // left blank. getByIndex answers 0 on success.
  if (m_Table == nullptr || m_Table->getByIndex(UInt32(cell.v), &colour) != 0) return;
  StColorState colours;
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  TextFont(kNameFont);
  TextSize(kNameSize);
  MoveTo(SInt16(r.left + 3), SInt16(r.top + 12));
  // Font and size must be set by now, because FittedName measures with them.
  const std::string name = FittedName(PStrView(colour.name), SInt16(r.right - r.left - kSwatchSpace));
  DrawText(name.data(), 0, SInt16(name.size()));

  const Rect frame{SInt16(r.top + 1), SInt16(r.right - 22), SInt16(r.bottom - 1), SInt16(r.right - 12)};
  FrameRect(&frame);
  // The fill is the frame less one pixel on each side: in a row from 0 to 18 the frame runs from 1
  // to 17 and the fill from 2 to 16.
  const Rect fill{SInt16(r.top + 2), SInt16(r.right - 21), SInt16(r.bottom - 2), SInt16(r.right - 13)};
  RGBForeColor(&colour.rgb);
  PaintRect(&fill);
  RGBForeColor(&black);
  // The spot mark lies inside the swatch, so it has to come after the fill.
  if (colour.kind == kColorKindCustom)
    DrawResourcePicture(kSpotMark, Rect{SInt16(r.top + 6), SInt16(r.right - 19), SInt16(r.bottom - 6),
                                        SInt16(r.right - 15)});
  if (const SInt16 mark = ModelMark(colour.model))
    DrawResourcePicture(mark, Rect{SInt16(r.top + 3), SInt16(r.right - 11), SInt16(r.bottom - 3), SInt16(r.right - 1)});
}

void CColorListBox::ldef(short message, bool, Rect* cellRect, Point cell, short, short) {
  // A selected row comes with the highlight as its background: drawing it
  // highlights it.
  if (message == kDrawCell || message == kHiliteCell) drawMsg(cellRect, cell);
}

void CColorListBox::ClickSelf(const SMouseDownEvent& event) {
  // A click that hits no row, or leaves none selected, puts this value back in the application and
  // document lists, so their selection survives a click below the last row.
  const SInt32 remembered = GetValue();
  const bool onARow = CellAt(event.whereLocal).row != 0;
  SMouseDownEvent plain = event;
  plain.macEvent.modifiers = 0;  // Shift and Command never extend
  CLDEF::ClickSelf(plain);
  if (onARow && GetValue() != 0) {
    TellRowChosen();
  } else if (m_Kind == kApplicationColors || m_Kind == kDocumentColors) {
    SetValue(remembered);
  }
  // The list keeps the keys the click gave it, so that its navigation keys
  // move through the colours; any other key goes back to the document.
}

void CColorListBox::TellRowChosen() {
  if (m_Kind == kApplicationColors) BroadcastMessage(msg_ApplicationRowChosen, this);
  if (m_Kind == kDocumentColors) BroadcastMessage(msg_DocumentRowChosen, this);
}

bool CColorListBox::HandleKeyPress(const EventRecord& event) {
  if (!is_navigation_key(UInt16(event.message & charCodeMask))) {
    // Typing goes on in the document, which takes the keys from then on.
    LWindow* front = UDesktop::FetchTopRegular();
    if (front == nullptr) return LCommander::HandleKeyPress(event);
    // The target changes first, so later keys go straight to the document; this key is then handed
    // on so that it is not lost.
    SwitchTarget(front);
    return front->ProcessKeyPress(event);
  }
  EventRecord plain = event;
  plain.modifiers = 0;
  do_navigation_key(plain);
  if (GetValue() != 0) TellRowChosen();  // a row reached by keys is chosen as a click chooses it
  return true;
}

void CColorListBox::BeTarget() {
  CLDEF::BeTarget();
  if (m_Kind == kApplicationColors) BroadcastMessage(msg_ApplicationListTarget, this);
  if (m_Kind == kDocumentColors) BroadcastMessage(msg_DocumentListTarget, this);
}

bool CColorListBox::ItemIsAcceptable(DragRef drag, DragItemRef item) { return CarriesColour(drag, item); }

bool CColorListBox::ReceiveDragItem(DragRef, DragAttributes, DragItemRef, Rect&) {
  Refresh();
  return true;
}

// ---- CColorPane ----

CColorPane::CColorPane(LStream* stream) : LPane(stream), LDropArea(this) {}

bool CColorPane::ItemIsAcceptable(DragRef drag, DragItemRef item) { return CarriesColour(drag, item); }
