/*
 * Shows the shared macros as a grid of cells, lets the user select one or drag it out, and makes a
 * new macro from a document selection dropped in. The table counts cells from 1 in `mValue`, with
 * 0 for none, while the macro lists count from 0, so code crossing between them adds or subtracts
 * one. A click goes through `ClickSelf`, which selects, reports a double click or starts a drag; a
 * changed selection fills the name and shortcut fields before listeners hear of it. Table cells
 * and the drag image share one drawing routine.
 */
#include "toolwindows/CClipWindowList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/core/CEqEdit.h"
#include "editor/palette/EqMacroItems.h"
#include "foundation/alerts.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/UTextTraits.h"
#include "platform/framework/core/LDragTask.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/resources/Resources.h"
#include "platform/text/KeyScript.h"
#include "toolwindows/ControlDrawing.h"
#include "toolwindows/FrontDocument.h"
#include "toolwindows/ToolWindowControls.h"
#include "view/CEqView.h"
#include "view/EqDragAndDrop.h"

namespace {

constexpr ResIDT kTableTraits = 133;
constexpr ResIDT kNoShortcutTraits = 130;
constexpr SInt16 kShortcutStrings = 300, kNoShortcutText = 1;
// Measured from the edge of the picture area: the macro's picture starts 8 pixels further in than
// the cell picture behind it.
constexpr SInt16 kBackgroundInset = 4, kPictureInset = 12;
constexpr SInt16 kNameBaselineBelow = 10, kShortcutLeft = 10, kShortcutBaselineAbove = 7;
constexpr SInt16 kSelectionBand = 4;
constexpr SInt16 kDoubleClickSlop = 3;
// Macros are drawn at 400 %: a quarter of the picture is their natural size.
constexpr SInt16 kMacroRate = 400, kDragScale = 4;
// The first type marks a document's selection and is the one type accepted in a drop; the second
// is only given out with a dragged macro.
constexpr ScrapFlavorType kFlavorEquationDrag = FourCC("kvap");
constexpr ScrapFlavorType kFlavorPicture = FourCC("PICT");

// A reference to the one store the editors use, so a picture put in a slot here stays there for
// later draws.
MacroHotKey& Macros() { return CEqEdit::m_EqMacroHotKey; }

PicHandle CellPicture() { return reinterpret_cast<PicHandle>(GetResource(FourCC("PICT"), 23100)); }

// The cell's picture area: its top-left corner, the cell picture's size
// (the cell less a band for the name without one).
Rect PictureArea(const Rect& cell) {
  // The fallback when the cell picture is missing or has an empty frame: the full cell width, with
  // 22 pixels left below for the name.
  Rect size{0, 0, SInt16(CClipWindowList::kCellHeight - 22), CClipWindowList::kCellWidth};
  if (PicHandle picture = CellPicture()) {
    Rect frame;
    // Bottom and right are taken as height and width, which holds for a frame that starts at 0, 0.
    if (get_picture_rect(picture, &frame) && frame.bottom > 0 && frame.right > 0) size = frame;
  }
  return Rect{cell.top, cell.left, SInt16(cell.top + size.bottom), SInt16(cell.left + size.right)};
}

Rect Inset(Rect r, SInt16 by) {
  InsetRect(&r, by, by);
  return r;
}

// The stored name is a Pascal string: byte 0 is the length and the text follows it.
std::string NameOf(UInt32 macro) {
  const Str255& name = Macros().m_names.Element(macro)->text;
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// Null for an empty handle as well as a missing one, so callers need a single test. The handle
// still belongs to the macro store.
PicHandle PictureOf(UInt32 macro) {
  Handle picture = *Macros().m_pictures.Element(macro);
  return picture != nullptr && GetHandleSize(picture) > 0 ? reinterpret_cast<PicHandle>(picture) : nullptr;
}

// A macro read from a plain KVF clip has no picture: made once with the
// front document's editor, at the rate every macro picture has.
PicHandle MakeMissingPicture(UInt32 macro) {
  // Without an equation view in front there is no editor to draw with; the slot stays as it was
  // and a later draw tries again.
  CEqView* view = FrontEquationView();
  if (view == nullptr) return nullptr;
  PicHandle picture = ed_macro_picture(*view->GetEditor(), Macros().GetText(macro), nullptr, kMacroRate);
  if (picture == nullptr) return nullptr;
  Handle& slot = *Macros().m_pictures.Element(macro);
  // The slot may hold a handle of length zero, which `PictureOf` also reports as no picture; it is
  // released before the new one takes its place.
  if (slot != nullptr) DisposeHandle(slot);
  slot = reinterpret_cast<Handle>(picture);
  return picture;
}

// Text drawn with its baseline at v, centred on h, in the port's font.
void DrawCentred(const std::string& text, SInt16 h, SInt16 v) {
  const SInt16 width = TextWidth(text.data(), 0, SInt16(text.size()));
  MoveTo(SInt16(h - width / 2), v);
  DrawText(text.data(), 0, SInt16(text.size()));
}

// The bytes of a copy of the picture whose frame is a quarter of its own,
// so that it arrives at the size the equation has at 100 %; the stored
// picture stays as it is.
std::string QuarterSizePicture(PicHandle picture) {
  const Size size = GetHandleSize(reinterpret_cast<Handle>(picture));
  std::string bytes(reinterpret_cast<const char*>(*picture), size_t(size));
  constexpr size_t kFrameAt = 2, kFrameEnd = 10;
  // The frame is four big-endian 16-bit numbers in bytes 2 to 9. A right edge of 400 is stored as
  // 01 90 and becomes 100, stored as 00 64. Only the frame changes: the drawing commands keep
  // their coordinates, and drawing the picture scales them to fit. The second test stops the loop
  // in data too short to hold a frame.
  for (size_t at = kFrameAt; at + 1 < kFrameEnd && at + 1 < bytes.size(); at += 2) {
    const SInt16 v = SInt16(UInt8(bytes[at]) << 8 | UInt8(bytes[at + 1]));
    const SInt16 quarter = SInt16(v / kDragScale);
    bytes[at] = char(UInt16(quarter) >> 8);
    bytes[at + 1] = char(quarter);
  }
  return bytes;
}

// A macro dragged out: its index and its picture, the cell as the image.
class MacroDragTask : public LDragTask {
 public:
  // The task keeps its own copy of the picture bytes but only a pointer to the image, which the
  // caller must keep until the drag ends and then dispose of.
  MacroDragTask(const EventRecord& mouseDown, UInt32 macro, std::string picture, GWorldPtr image, Point offset)
      : LDragTask(mouseDown), mMacro(macro), mPicture(std::move(picture)), mImage(image), mOffset(offset) {}

 protected:
  void AddFlavors(DragRef drag) override {
    const std::string index = MacroClipFlavor(mMacro);
    AddDragItemFlavor(drag, 1, kFlavorMacroClip, index.data(), Size(index.size()), 0);
    AddDragItemFlavor(drag, 1, kFlavorPicture, mPicture.data(), Size(mPicture.size()), 0);
    if (mImage != nullptr) SetDragImage(drag, mImage, mOffset);
  }

 private:
  UInt32 mMacro;
  std::string mPicture;
  GWorldPtr mImage;
  Point mOffset;
};

}  // namespace

CClipWindowList::CClipWindowList(LStream* stream) : LTableView(stream, kCellHeight), LDropArea(this) {
  // The base class gets only the cell height here, so the width and the double-click message,
  // which the other constructor passes on, are set by hand.
  mCellWidth = kCellWidth;
  mDoubleClickMessage = msg_DoubleClicked;
}

CClipWindowList::CClipWindowList(const SPaneInfo& paneInfo)
    : LTableView(paneInfo, paneInfo.paneID, msg_DoubleClicked, 0, 1, kCellWidth, kCellHeight), LDropArea(this) {}

void CClipWindowList::SetNameAndShortcutField(LEditText* name, CCaption* shortcut) {
  mNameField = name;
  mShortcutField = shortcut;
}

// The last row can have cells past the last macro: 7 macros in 3 columns make 9 cells, and cells 8
// and 9 hold none.
bool CClipWindowList::HoldsMacro(const STableCell& cell) const {
  const SInt32 index = CellToIndex(cell);
  return index != 0 && UInt32(index) <= Macros().GetCount();
}

SInt32 CClipWindowList::SelectedMacro() const { return mValue != 0 ? mValue - 1 : -1; }

// Choosing a blank cell clears the selection, so `mValue` does not come to name a macro that does
// not exist.
void CClipWindowList::SelectCell(const STableCell& cell) {
  if (HoldsMacro(cell))
    LTableView::SelectCell(cell);
  else
    UnselectAllCells();
}

void CClipWindowList::Rebuild() {
  // Read before the rows go, since removing them can change the selection.
  const SInt32 selected = mValue;
  RemoveRows(mRows, 1);
  RemoveCols(mCols, 1);
  // At least one column, even in a pane narrower than a cell, because the row count divides by it.
  const SInt32 columns = std::max<SInt32>(1, mFrameSize.width / kCellWidth);
  const SInt32 macros = SInt32(Macros().GetCount());
  InsertCols(columns, 0);
  // Rounds up: 7 macros in 3 columns give (7 + 2) / 3 = 3 rows, and no macros give 0.
  InsertRows((macros + columns - 1) / columns, 0);
  // The selection is kept by number, not by macro, so after a deletion the same number can mean
  // the next macro. With nothing selected before, the first macro is chosen.
  SelectCell(IndexToCell(selected != 0 ? selected : 1));
  Refresh();
}

void CClipWindowList::BroadcastValueMessage() {
  SetHotKeyInfo(GetFirstSelectedCell());
  BroadcastMessage(mValue == 0 ? msg_SelectionEmptied : msg_CellSelected, this);
}

void CClipWindowList::SetHotKeyInfo(const STableCell& cell) {
  if (mNameField == nullptr || mShortcutField == nullptr) return;
  // A blank cell empties both fields, and so do macro lists that are out of step, as they must not
  // be indexed then.
  if (!HoldsMacro(cell) || !Macros().InStep()) {
    mNameField->SetText("");
    mShortcutField->SetText("");
    return;
  }
  const UInt32 macro = UInt32(CellToIndex(cell) - 1);
  const std::string shortcut = ShortcutText(*Macros().m_keys.Element(macro));
  if (shortcut.empty()) {
    Str255 none;
    GetIndString(none, kShortcutStrings, kNoShortcutText);
    mShortcutField->SetTextTraitsID(kNoShortcutTraits);
    mShortcutField->SetText(std::string(reinterpret_cast<const char*>(none + 1), none[0]));
  } else {
    mShortcutField->SetTextTraitsID(kShortcutTextTraits);
    mShortcutField->SetText(shortcut);
  }
  mNameField->SetText(NameOf(macro));
}

// Measures in the current port's font, so the text traits must be set first. The result has to be
// narrower than `width`, not equal to it: if letters and dots were 6 pixels wide, a 12-letter name
// in a width of 60 would keep 6 letters, since 6 + 3 characters take 54 and one more makes 60.
// When not even one character fits, the dots are returned alone.
std::string CClipWindowList::CalcEnvNameWidthAndCut(const std::string& name, SInt16 width) {
  const auto widthOf = [](const std::string& text) { return TextWidth(text.data(), 0, SInt16(text.size())); };
  if (widthOf(name) < width) return name;
  const bool twoByte = IsTwoByteScript(GetScriptManagerVariable(smKeyScript));
  const std::string ellipsis = "...";
  std::string cut;
  for (size_t at = 0; at < name.size();) {
    // In a two-byte script a byte with the high bit set takes the next one with it, so the cut
    // does not split a character; such a byte at the very end counts alone.
    const size_t length = twoByte && (UInt8(name[at]) & 0x80) && at + 1 < name.size() ? 2 : 1;
    const std::string longer = cut + name.substr(at, length);
    if (widthOf(longer + ellipsis) >= width) break;
    cut = longer;
    at += length;
  }
  return cut + ellipsis;
}

// ---- Clicks ----

bool CClipWindowList::IsDoubleClick(const EventRecord& click) const {
  // A cleared record is not a `mouseDown`, so it pairs with nothing. Otherwise the clicks must
  // fall within the system's double-click time and at most 3 pixels apart on each axis.
  return mLastClick.what == mouseDown && click.when - mLastClick.when <= GetDblTime() &&
         std::abs(click.where.h - mLastClick.where.h) <= kDoubleClickSlop &&
         std::abs(click.where.v - mLastClick.where.v) <= kDoubleClickSlop;
}

void CClipWindowList::ClickSelf(const SMouseDownEvent& event) {
  const STableCell cell = CellAt(event.whereLocal);
  SetHotKeyInfo(cell);
  if (HoldsMacro(cell) && IsDoubleClick(event.macEvent)) {
    // Forgetting the click makes a third quick one start a new pair instead of reporting a second
    // double click.
    mLastClick = EventRecord{};
    BroadcastMessage(msg_DoubleClicked, this);
  } else {
    mLastClick = event.macEvent;
    // Selection comes before the drag, because `CreateDragEvent` takes its macro from the
    // selection.
    SelectCell(cell);
    if (HoldsMacro(cell) && WaitMouseMoved(event.macEvent.where)) CreateDragEvent(event.macEvent);
  }
  GiveKeysToFrontDocument();
}

void CClipWindowList::CreateDragEvent(const EventRecord& mouseDown) {
  const SInt32 macro = SelectedMacro();
  if (macro < 0 || !Macros().InStep()) return;
  PicHandle picture = PictureOf(UInt32(macro));
  if (picture == nullptr) return;
  BroadcastMessage(msg_CellSelected, this);
  const Rect bounds{0, 0, kCellHeight, kCellWidth};
  GWorldPtr image = nullptr;
  if (NewGWorld(&image, 32, &bounds, nullptr, nullptr, 0) == noErr) {
    // The saver puts the former port back at the end of this block; drawing has to leave the image
    // before the pane is focused below.
    StGrafPortSaver saved(image);
    DrawDragCell(GetFirstSelectedCell(), bounds);
  }
  // The conversions below work from the pane's own port and origin.
  FocusDraw();
  const Rect cell = CellRect(GetFirstSelectedCell());
  Point topLeft{cell.top, cell.left};
  LocalToPortPoint(topLeft);
  PortToGlobalPoint(topLeft);
  // From the pointer to the cell's corner, in global coordinates, so the image starts exactly over
  // the cell. A corner at v 100, h 200 with the mouse at v 130, h 240 gives -30, -40.
  const Point offset{SInt16(topLeft.v - mouseDown.where.v), SInt16(topLeft.h - mouseDown.where.h)};
  MacroDragTask(mouseDown, UInt32(macro), QuarterSizePicture(picture), image, offset).DoDrag();
  if (image != nullptr) DisposeGWorld(image);
}

// ---- Drops ----

bool CClipWindowList::ItemIsAcceptable(DragRef drag, DragItemRef item) {
  // Only the type is tested here; whether the drag's editor can still be found is settled at the
  // drop.
  const DragItem* flavors = DragItemOf(drag, item);
  return flavors != nullptr && flavors->Has(kFlavorEquationDrag);
}

// Only this process's drag of a document's selection: its editor makes the macro.
bool CClipWindowList::ReceiveDragItem(DragRef drag, DragAttributes, DragItemRef item, Rect&) {
  const DragItem* flavors = DragItemOf(drag, item);
  const std::string* token = flavors != nullptr ? flavors->Find(kFlavorEquationDrag) : nullptr;
  CEqEdit* source = token != nullptr ? CEqView::LiveDragEditor(*token) : nullptr;
  if (source == nullptr || !do_add_macro(*source, kMacroRate)) return false;
  // The new macro is the last one. Row 0 means the grid has no cell for it yet, as when 6 macros
  // fill 2 rows of 3 and a seventh comes, so a row is added and the cell is looked up again.
  const STableCell added = CellOfMacro(Macros().GetCount() - 1);
  if (added.row == 0) InsertRows(1, mRows);
  SelectCell(CellOfMacro(Macros().GetCount() - 1));
  ScrollRowIntoView(GetFirstSelectedCell().row);
  Refresh();
  BroadcastMessage(msg_MacroAdded, this);
  return true;
}

// ---- Drawing ----

void CClipWindowList::DrawCell(const STableCell& cell, const Rect& frame) { DrawMacroCell(cell, frame, true, 7); }

// Leaves a missing picture missing, as `CreateDragEvent` has already turned back without one.
void CClipWindowList::DrawDragCell(const STableCell& cell, const Rect& frame) {
  DrawMacroCell(cell, frame, false, 6);
}

void CClipWindowList::DrawSelectedCell(const STableCell& cell, const Rect& frame) {
  DrawCell(cell, frame);
  Rect outer = frame;
  const Rect inner = Inset(frame, kSelectionBand);
  // The band between the two, inverted in four strips.
  const Rect strips[] = {{outer.top, outer.left, inner.top, outer.right},
                         {inner.bottom, outer.left, outer.bottom, outer.right},
                         {inner.top, outer.left, inner.bottom, inner.left},
                         {inner.top, inner.right, inner.bottom, outer.right}};
  // The strips must not overlap: a pixel inverted twice would look unselected. The side strips
  // therefore run only between the top and bottom ones.
  for (const Rect& strip : strips) InvertRect(&strip);
}

void CClipWindowList::DrawMacroCell(const STableCell& cell, const Rect& frame, bool makeMissingPicture,
                                    SInt16 nameInset) {
  MacroHotKey& macros = Macros();
  if (!macros.InStep() || macros.GetCount() == 0 || !HoldsMacro(cell)) return;
  const UInt32 macro = UInt32(CellToIndex(cell) - 1);
  StColorPenState savedPen;
  StColorPenState::Normalize();
  EraseRect(&frame);
  const Rect area = PictureArea(frame);
  const Rect background = Inset(area, kBackgroundInset);
  draw_picture_center(CellPicture(), &background, 1, false);
  PicHandle picture = PictureOf(macro);
  // Drawing can thus write to the macro store: the picture made here is kept and found by the next
  // draw.
  if (picture == nullptr && makeMissingPicture) picture = MakeMissingPicture(macro);
  const Rect inside = Inset(area, kPictureInset);
  if (picture != nullptr) draw_picture_center(picture, &inside, 1, false);
  // Set before the name is cut, since cutting and centring both measure in this font.
  UTextTraits::SetPortTextTraits(kTableTraits);
  const std::string name = CalcEnvNameWidthAndCut(NameOf(macro), SInt16(area.right - area.left - nameInset));
  DrawCentred(name, SInt16((area.left + area.right) / 2), SInt16(area.bottom + kNameBaselineBelow));
  const std::string shortcut = ShortcutText(*macros.m_keys.Element(macro));
  if (!shortcut.empty()) {
    // Drawn last, so the shortcut lies on top of the picture in its lower left corner.
    UTextTraits::SetPortTextTraits(kShortcutTextTraits);
    MoveTo(SInt16(area.left + kShortcutLeft), SInt16(area.bottom - kShortcutBaselineAbove));
    DrawText(shortcut.data(), 0, SInt16(shortcut.size()));
  }
}
