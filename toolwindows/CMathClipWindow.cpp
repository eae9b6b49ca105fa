/*
 * Runs the macro clip window over the macro list that CEqEdit holds as a static, so the window and
 * the editor work on the same data. The controls and the table broadcast to ListenToMessage, which
 * starts the insert, rename, move or delete; a deletion ends in MakeTable, which lays the table
 * out afresh and sets the buttons to fit the selection. FinishCreateSelf has to find the panes
 * before any of this can run. Changes of size pass through DoSetBounds, which snaps the width
 * unless SetOwnResize was called just before, and stores the result in the preferences.
 */
#include "toolwindows/CMathClipWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/core/LActiveScroller.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "toolwindows/CClipWindowList.h"
#include "toolwindows/FrontDocument.h"
#include "toolwindows/ToolWindowControls.h"
#include "toolwindows/ToolWindowStates.h"
#include "view/CEqView.h"

namespace {

constexpr SInt16 kColumn = CClipWindowList::kCellWidth;
constexpr SInt16 kRoundsUpFrom = 51;
constexpr UInt16 kCountStrings = 200, kOneMacro = 5, kMacros = 6;
constexpr UInt16 kDeleteAlert = 128;
constexpr DialogItemIndex kCancelItem = 2;
constexpr size_t kLongestName = 31;  // what a clip file keeps

SInt16 WindowWidth(const Rect& r) { return SInt16(r.right - r.left); }

// A Str255 holds its length in byte 0 and the text from byte 1.
std::string IndexedString(SInt16 list, SInt16 index) {
  Str255 text;
  GetIndString(text, list, index);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The front document's view: none without a document window; 'nilP' for a
// document window without one.
CEqView* DocumentView() {
  LWindow* front = UDesktop::FetchTopRegular();
  return front != nullptr ? RequirePane<CEqView>(*front, CEqView::class_ID) : nullptr;
}

}  // namespace

CMathClipWindow::CMathClipWindow(LStream* stream) : LWindow(stream) {}

// With columns of 110, a change of 160 leaves 50 and gives 110, while 161 leaves 51 and gives 220.
// A change of -170 leaves -60 and gives -110.
SInt16 CMathClipWindow::SnappedWidthChange(SInt16 change) {
  const SInt16 remainder = SInt16(change % kColumn);  // with the sign of the change
  const SInt16 whole = SInt16(change - remainder);
  // A shrink's remainder is always dropped: narrowing goes toward zero.
  return remainder >= kRoundsUpFrom ? SInt16(whole + kColumn) : whole;
}

void CMathClipWindow::FinishCreateSelf() {
  mTable = RequirePane<CClipWindowList>(*this, kTableID);
  mScroller = RequirePane<LActiveScroller>(*this, kScrollerID);
  mTableImage = RequirePane<LView>(*this, kTableImageID);
  // The header is only required to exist; no pointer to it is kept.
  RequirePane<LPane>(*this, kHeaderID);
  mNameField = RequirePane<CEditText>(*this, kNameFieldID);
  mShortcutField = RequirePane<CCaption>(*this, kShortcutFieldID);
  mCountLine = RequirePane<LStaticText>(*this, kCountLineID);
  mButtonBar = RequirePane<LView>(*this, kButtonBarID);
  mInfoPanel = RequirePane<LView>(*this, kInfoPanelID);
  mLeft = RequirePane<LControl>(*this, kLeftID);
  mRight = RequirePane<LControl>(*this, kRightID);
  mDelete = RequirePane<LControl>(*this, kDeleteID);
  mTriangle = RequirePane<LControl>(*this, kTriangleID);
  mTable->SetNameAndShortcutField(mNameField, mShortcutField);
  for (LBroadcaster* b : std::initializer_list<LBroadcaster*>{mTable, mNameField, mLeft, mRight, mDelete, mTriangle})
    b->AddListener(this);
}

// ---- The table ----

void CMathClipWindow::MakeTable() {
  ThrowIfNil(mTable);
  SDimension16 seen;
  mScroller->GetFrameSize(seen);
  SDimension16 table;
  mTable->GetFrameSize(table);
  // The table is sized in two steps: the width first, with the old height, then the height, which
  // comes from the row count and so can only be worked out after Rebuild.
  mTable->ResizeFrameTo(seen.width, table.height, false);
  mTable->Rebuild();
  // The table is at least as high as the area seen, so a short list still fills it.
  const SInt32 height = std::max<SInt32>(mTable->CountRows() * CClipWindowList::kCellHeight, seen.height);
  // Frame sizes are 16 bits wide, so the frame stops at 32000; the image below takes the full
  // 32-bit height.
  mTable->ResizeFrameTo(seen.width, SInt16(std::min<SInt32>(height, 32000)), false);
  mTableImage->ResizeFrameTo(seen.width, seen.height, false);
  mTableImage->ResizeImageTo(seen.width, height, true);
  mScroller->AdjustScrollBars();
  mTable->SelectedMacro() < 0 ? SelectionEmptied() : CellSelected();
  RefreshClipCount();
}

void CMathClipWindow::UpdateRSAdd() {
  ThrowIfNil(mTable);
  // With no macros there is nothing to select, and the count less one below would wrap round,
  // being unsigned.
  if (CEqEdit::m_EqMacroHotKey.GetCount() == 0) return;
  MakeTable();
  // The added macro is taken to be the last in the list, and its cell exists only once MakeTable
  // has run.
  mTable->SelectCell(mTable->CellOfMacro(CEqEdit::m_EqMacroHotKey.GetCount() - 1));
  ScrollSelectionIntoView();
  Refresh();
}

void CMathClipWindow::ScrollSelectionIntoView() {
  const STableCell cell = mTable->GetFirstSelectedCell();
  // Table rows count from 1, so row 0 means that no cell is selected.
  if (cell.row == 0) return;
  SPoint32 at;
  mTableImage->GetScrollPosition(at);
  SDimension16 seen;
  mTableImage->GetFrameSize(seen);
  // If cells were 20 high with 100 seen and the image at 0, row 8 would span 140 to 160, and the
  // image would scroll to 60 to show its bottom edge.
  const SInt32 top = (cell.row - 1) * CClipWindowList::kCellHeight;
  const SInt32 bottom = top + CClipWindowList::kCellHeight;
  if (top < at.v) mTableImage->ScrollImageTo(0, top, true);
  if (bottom > at.v + seen.height) mTableImage->ScrollImageTo(0, bottom - seen.height, true);
  mScroller->AdjustScrollBars();
}

void CMathClipWindow::RefreshClipCount() {
  const UInt32 count = CEqEdit::m_EqMacroHotKey.GetCount();
  mCountLine->SetText(std::to_string(count) + " " + IndexedString(kCountStrings, count <= 1 ? kOneMacro : kMacros));
}

// ---- Macros ----

bool CMathClipWindow::InsertMacro(UInt32 index) {
  // Finding the view can throw as well as running the command, so both stand inside the try and a
  // failure comes back as false.
  try {
    CEqView* view = DocumentView();
    if (view == nullptr || view->GetEditor() == nullptr) return false;
    return view->RunCommand([index](CEqEdit& e) { return e.EMacro(index); }) != 0;
  } catch (const LException&) {
    return false;
  }
}

// Needs a front document with an editor, although the list belongs to no single document. The
// index is tested after the alert, against the list as it stands once the user has answered.
bool CMathClipWindow::DeleteMacro(UInt32 index) {
  CEqView* view = DocumentView();
  if (view == nullptr || view->GetEditor() == nullptr) return false;
  if (CautionAlertToUser(kMessageStrings, msg::kDeleteItem, kDeleteAlert) == kCancelItem) return false;
  MacroHotKey& macros = CEqEdit::m_EqMacroHotKey;
  if (macros.GetCount() == 0 || index >= macros.GetCount()) return false;
  if (!macros.InStep()) {
    NoteAlertToUser(kMessageStrings, msg::kUserListsDisagree);
    return false;
  }
  return macros.Delete(index);
}

// Runs after a refused deletion too, and then only rebuilds the table. After deleting macro 3,
// macro 2 is selected; after deleting macro 0, nothing is selected here.
void CMathClipWindow::AfterDelete(bool deleted, UInt32 index) {
  MakeTable();
  Refresh();
  if (deleted && index != 0) mTable->SelectCell(mTable->CellOfMacro(index - 1));
  RefreshClipCount();
}

void CMathClipWindow::Rename() {
  const SInt32 selected = mTable->SelectedMacro();
  if (selected < 0 || !CEqEdit::m_EqMacroHotKey.InStep()) return;
  const std::string& name = mNameField->GetText();
  Str255 pascal;
  // The length byte holds at most 255, so a longer name is cut for the search; the length test
  // below still uses the whole text.
  pascal[0] = UInt8(std::min<size_t>(name.size(), 255));
  name.copy(reinterpret_cast<char*>(pascal + 1), pascal[0]);
  const SInt32 same = CEqEdit::m_EqMacroHotKey.GetSameNameIndex(pascal);
  if (same >= 0 && same != selected) {
    NoteAlertToUser(kMessageStrings, msg::kMacroNameTaken);
    return;
  }
  // A negative result means that no macro has this name yet. When the name found is the selected
  // macro's own, nothing is written.
  if (same < 0) {
    const SInt16 refusal =
        name.empty() ? msg::kMacroNameEmpty : name.size() > kLongestName ? msg::kMacroNameTooLong : SInt16(0);
    if (refusal != 0) {
      NoteAlertToUser(kMessageStrings, refusal);
      return;
    }
    std::copy(pascal, pascal + 256, CEqEdit::m_EqMacroHotKey.m_names.Element(UInt32(selected))->text);
    mTable->Refresh();
  }
  // Reached when the name was stored or was already this macro's; each refusal returns earlier.
  GiveKeysToFrontDocument();
}

void CMathClipWindow::Move(SInt32 by) {
  const SInt32 from = mTable->SelectedMacro();
  const SInt32 to = from + by;
  // Without a selection `from` is -1 and nothing moves. Of 5 macros, the last (4) cannot go right,
  // as 5 is past the end.
  if (from < 0 || to < 0 || to >= SInt32(CEqEdit::m_EqMacroHotKey.GetCount())) return;
  if (!CEqEdit::m_EqMacroHotKey.Swap(UInt32(from), UInt32(to))) return;
  mTable->Refresh();
  // The selection follows the macro to its new place, so repeated clicks on an arrow keep moving
  // the same one.
  mTable->SelectCell(mTable->CellOfMacro(UInt32(to)));
  mTable->SetHotKeyInfo(mTable->GetFirstSelectedCell());
}

// ---- Messages ----

void CMathClipWindow::SelectionEmptied() {
  for (LPane* pane : std::initializer_list<LPane*>{mDelete, mLeft, mRight, mNameField, mShortcutField})
    pane->Disable();
  mNameField->SetText("");
  mShortcutField->SetText("");
}

void CMathClipWindow::CellSelected() {
  const SInt32 selected = mTable->SelectedMacro();
  // With 3 macros, selecting 0 leaves only the right button enabled, 2 only the left, and 1 both.
  selected > 0 ? mLeft->Enable() : mLeft->Disable();
  selected + 1 < SInt32(CEqEdit::m_EqMacroHotKey.GetCount()) ? mRight->Enable() : mRight->Disable();
  for (LPane* pane : std::initializer_list<LPane*>{mDelete, mNameField, mShortcutField}) {
    pane->Enable();
    pane->Refresh();
  }
  RefreshClipCount();
}

void CMathClipWindow::ShowInfoPanel(bool show) {
  const SInt16 delta = show ? kInfoPanelHeight : SInt16(-kInfoPanelHeight);
  Rect bounds;
  GetGlobalBounds(bounds);
  bounds.bottom = SInt16(bounds.bottom + delta);
  // Must come directly before DoSetBounds, which clears the flag as it reads it.
  SetOwnResize();
  DoSetBounds(bounds);
  // The button bar gets the opposite change: as the window grows by 54 for the panel, the bar
  // gives up 54.
  mButtonBar->ResizeFrameBy(0, SInt16(-delta), true);
  show ? mInfoPanel->Show() : mInfoPanel->Hide();
  CEqPref::sMathClipWinShowMoreInfo = show ? 1 : 0;
  MakeTable();
}

// Sets only the triangle; the panel follows when the triangle's message reaches ListenToMessage.
void CMathClipWindow::showMoreInfo(bool show) { mTriangle->SetValue(show ? 1 : 0); }

void CMathClipWindow::ListenToMessage(MessageT message, void* ioParam) {
  switch (message) {
    case msg_NameFieldClicked: HideFrontDocumentCaret(); break;
    case msg_NameFieldConfirmed: Rename(); break;
    case CClipWindowList::msg_SelectionEmptied: SelectionEmptied(); break;
    case CClipWindowList::msg_CellSelected: CellSelected(); break;
    case CClipWindowList::msg_MacroAdded: RefreshClipCount(); break;
    case CClipWindowList::msg_DoubleClicked:
      if (mTable->SelectedMacro() >= 0) InsertMacro(UInt32(mTable->SelectedMacro()));
      break;
    // A dropped macro is the one the drag carries, not the selected one.
    case msg_MacroDropped: {
      // The message's parameter points to the index of the dropped macro.
      const UInt32 index = *static_cast<const UInt32*>(ioParam);
      AfterDelete(DeleteMacro(index), index);
      break;
    }
    case kDeleteID:
      if (const SInt32 selected = mTable->SelectedMacro(); selected >= 0)
        AfterDelete(DeleteMacro(UInt32(selected)), UInt32(selected));
      break;
    case kLeftID: Move(-1); break;
    case kRightID: Move(+1); break;
    case kTriangleID: ShowInfoPanel(*static_cast<const SInt32*>(ioParam) != 0); break;
    default: break;
  }
}

// ---- The window ----

void CMathClipWindow::DoSetBounds(const Rect& globalBounds) {
  Rect bounds = globalBounds;
  // Reading the flag also resets it, so it covers one call. A user's resize from 440 to 610 is a
  // change of 170, which snaps to 220 and makes the window 660 wide; the height is not snapped.
  if (!std::exchange(mOwnResize, false)) {
    Rect now;
    GetGlobalBounds(now);
    bounds.right = SInt16(bounds.left + WindowWidth(now) + SnappedWidthChange(SInt16(WindowWidth(bounds) - WindowWidth(now))));
  }
  LWindow::DoSetBounds(bounds);
  // The table is null until FinishCreateSelf has run, and bounds set before then must not lay it
  // out.
  if (mTable != nullptr) MakeTable();
  GetGlobalBounds(CEqPref::sMathClipWinLocation.frame);
}

void CMathClipWindow::WindowDragged() { GetGlobalBounds(CEqPref::sMathClipWinLocation.bounds); }

void CMathClipWindow::ClickInGoAway(const EventRecord& event) { HideByCloseBox(*this, event, kClipWindowShown); }

// Close means the front document's window.
bool CMathClipWindow::ObeyCommand(CommandT command, void* ioParam) {
  // Handled even when there is no front document, so the command never falls through to LWindow
  // and closes this window.
  if (command == cmd_Close) {
    if (LWindow* front = UDesktop::FetchTopRegular()) front->ProcessCommand(cmd_Close, ioParam);
    return true;
  }
  return LWindow::ObeyCommand(command, ioParam);
}
