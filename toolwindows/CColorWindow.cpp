/*
 * Runs the colour window: an application list, a document list, and buttons that edit colours,
 * copy them between the two tables and apply them to the front document. Messages arrive in
 * ListenToMessage, which first calls FrontDocument so that m_Document and the document list match
 * the front window. Commands work on the list named by m_ActiveList; applying an application
 * colour copies it into the document's table first, because the document refers to its own colours
 * by id. Changes to that table go through DocumentTableChanged, which marks the document modified
 * and updates the Colour menu. Drawing also follows the front document and then sets button titles
 * and states.
 */
#include "toolwindows/CColorWindow.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqColorUse.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/draw/Quickdraw.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/controls/LControl.h"
#include "platform/framework/controls/UControlLook.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/resources/Resources.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "toolwindows/CColorListBox.h"
#include "toolwindows/CColorNameDlg.h"
#include "toolwindows/FrontDocument.h"
#include "toolwindows/ToolWindowStates.h"
#include "view/CEqView.h"

namespace {

constexpr SInt16 kColourTexts = 223;
enum : SInt16 {
  kColorLabel = 4,
  kProcessLabel = 5,
  kSpotLabel = 6,
  kSetBoxBackground = 16,
  kRemoveBoxBackground = 17,
  kSetBackground = 18,
  kRemoveBackground = 19,
  kNormalTextIsNoBackground = 20,
  kOverprintAlwaysLabel = 21,
  kOverprintNeverLabel = 22,
  kSetFrameFill = 23,
  kRemoveFrameFill = 24,
};
constexpr UInt16 kDeleteColourAlert = 128;
constexpr SInt16 kCancelDelete = 2;
constexpr UInt32 kNormalText = 0, kWhite = 1;
// The menu's first five items are its own; the document's colours follow from item 6.
constexpr SInt16 kColorMenuOwnItems = 5;
// BOX_STYLE values from here on draw a frame that has no fill to set.
constexpr SInt32 kFirstUnfilledFrameStyle = 39;
constexpr size_t kSwatchNameLength = 22;

// The window's geometry (window-local, top, left, bottom, right).
constexpr Rect kApplicationListFrame{17, 3, 169, 142};
constexpr Rect kDocumentListFrame{17, 165, 169, 304};
constexpr Rect kSelectedSwatch{175, 6, 196, 27};
constexpr Rect kBoxBackgroundSwatch{243, 6, 259, 27};
constexpr Rect kFullBackgroundSwatch{265, 6, 281, 27};
constexpr Point kNameLine{183, 32}, kValuesLine{195, 32};
constexpr Point kBoxBackgroundName{256, 33}, kFullBackgroundName{278, 33};
constexpr SInt16 kApplicationFont = 1, kInfoTextSize = 9;
constexpr RGBColor kBlack{0, 0, 0}, kWhiteRGB{0xFFFF, 0xFFFF, 0xFFFF};

// An item of the colour texts.
std::string ColourText(SInt16 index) {
  Str255 text;
  GetIndString(text, kColourTexts, index);
  return std::string(PStrView(text));
}

// The window draws its state afresh each time: a control changes only when
// it must, so that drawing asks for no further drawing.
void SetTitle(LControl* button, SInt16 item) {
  Str255 title, shown;
  GetIndString(title, kColourTexts, item);
  button->GetDescriptor(shown);
  // An equal title is not set again. updateButtons runs inside DrawSelf, and setting it there
  // would ask for another drawing each time.
  if (PStrView(title) != PStrView(shown)) button->SetDescriptor(title);
}

void EnableIf(LControl* control, bool enabled) {
  if (enabled == control->IsEnabled()) return;
  enabled ? control->Enable() : control->Disable();
}

std::string Percent(double value) {
  char text[64];
  float2str(float(value), 2, text, false);
  return text;
}

void DrawString(Point at, const std::string& text) {
  MoveTo(at.h, at.v);
  DrawText(text.data(), 0, SInt16(text.size()));
}

// The selected row of a list, or -1.
SInt32 SelectedRow(const CColorListBox& list) {
  Point cell;
  return list.get_last_select_cell(cell) ? cell.v : -1;
}

CEqView* ViewOf(const CEqEdit* editor) {
  // The view is found through the front window, so an editor that is not in front gets null.
  // Callers then leave out the redraw or the command.
  CEqView* view = FrontEquationView();
  return view != nullptr && view->GetEditor() == editor ? view : nullptr;
}

}  // namespace

CColorWindow::CColorWindow(LStream* stream) : LWindow(stream) {}

CColorWindow::~CColorWindow() {
  // Another window may have taken the place since, so the pointer is cleared just when it is this
  // one's.
  if (sInstance == this) sInstance = nullptr;
}

void CColorWindow::FinishCreateSelf() {
  m_New = RequirePane<LControl>(*this, kNewButton);
  m_Edit = RequirePane<LControl>(*this, kEditButton);
  m_Delete = RequirePane<LControl>(*this, kDeleteButton);
  m_Apply = RequirePane<LControl>(*this, kApplyButton);
  m_BoxBack = RequirePane<LControl>(*this, kBoxBackButton);
  m_FullBack = RequirePane<LControl>(*this, kFullBackButton);
  m_CopyToDocument = RequirePane<LControl>(*this, kCopyToDocument);
  m_CopyToApplication = RequirePane<LControl>(*this, kCopyToApplication);
  m_ApplicationList = RequirePane<CColorListBox>(*this, kApplicationList);
  m_DocumentList = RequirePane<CColorListBox>(*this, kDocumentList);
  m_ApplicationList->AttachScrollBar(RequirePane<LScrollBar>(*this, kApplicationScrollBar));
  m_DocumentList->AttachScrollBar(RequirePane<LScrollBar>(*this, kDocumentScrollBar));
  for (LBroadcaster* b : std::initializer_list<LBroadcaster*>{m_New, m_Edit, m_Delete, m_Apply, m_BoxBack, m_FullBack,
                                                              m_CopyToDocument, m_CopyToApplication, m_ApplicationList,
                                                              m_DocumentList})
    b->AddListener(this);
  // Copying needs a chosen row, so both buttons start disabled; the row-chosen messages enable
  // them when the other table lacks the colour.
  m_CopyToDocument->Disable();
  m_CopyToApplication->Disable();
  m_ApplicationList->setColorListSort(CColorListBox::kApplicationColors);
  // The table must be set before refreshColorList, which takes the row count from it. The document
  // list gets its table later, in FollowDocument.
  m_ApplicationList->setColorTable(&CEqn::m_UserDefinedColorTable);
  m_ApplicationList->refreshColorList();
  m_ApplicationList->select_one_cell(Point{0, 0});
  m_DocumentList->setColorListSort(CColorListBox::kDocumentColors);
  // Set last, when the panes are found and the application list is filled.
  sInstance = this;
}

// ---- The front document ----

void CColorWindow::FollowDocument(CEqEdit* editor) {
  // Binding to a document ends the wait for a closing one. Following null keeps m_Closing, which
  // ForgetDocument has just set when it calls here.
  if (editor != nullptr) m_Closing = nullptr;
  m_Document = editor;
  CColorTable* table = editor != nullptr ? editor->m_colors.get() : nullptr;
  // The list is rebuilt just when the table is another one or its count differs, since rebuilding
  // moves the selection to row 0. A list showing 4 rows of a table that now has 5 is rebuilt; an
  // unchanged one keeps its selection.
  if (table != m_DocumentList->getColorTable() || m_DocumentList->getRowsShown() != (table ? table->getUsedCount() : 0)) {
    m_DocumentList->setColorTable(table);
    m_DocumentList->refreshColorList();
    if (table != nullptr) m_DocumentList->select_one_cell(Point{0, 0});
  }
  if (editor == nullptr) {
    // With no document the document list has no table, so the commands must work on the
    // application list.
    m_ActiveList = kApplicationColors;
    m_CopyToDocument->Disable();
    m_CopyToApplication->Disable();
  }
  updateColorMenu();
  Refresh();
}

void CColorWindow::ForgetDocument(const CEqEdit* editor) {
  if (editor == nullptr) return;
  // Its window may still be the front one while it goes, and a drawing
  // meanwhile must not bind the list to it again.
  m_Closing = editor;
  if (editor == m_Document) FollowDocument(nullptr);
}

CEqEdit* CColorWindow::FrontDocument() {
  CEqView* view = FrontEquationView();
  // The editor that is closing counts as no document, even while its window is still in front.
  CEqEdit* front = view != nullptr && view->GetEditor() != m_Closing ? view->GetEditor() : nullptr;
  // Calling this is what moves the window to another document. The test keeps repeated calls cheap
  // and stops drawing from asking for a new drawing when nothing changed.
  if (front != m_Document) FollowDocument(front);
  return front;
}

CColorListBox* CColorWindow::ActiveListBox() const {
  switch (m_ActiveList) {
    case kApplicationColors: return m_ApplicationList;
    case kDocumentColors: return m_DocumentList;
    default: return nullptr;
  }
}

void CColorWindow::DocumentTableChanged() {
  if (m_Document == nullptr) return;
  // The flags are set on the editor itself, so the change is recorded even if no view is found
  // below.
  m_Document->m_Status |= CEqEdit::kStatusModified | CEqEdit::kStatusRecoveryDue;
  if (CEqView* view = ViewOf(m_Document)) view->SetDirty(1);
  updateColorMenu();
}

void CColorWindow::ShowRow(CColorListBox& list, SInt32 row) {
  list.refreshColorList();
  const SInt32 last = list.getRowsShown() - 1;
  if (last < 0) return;
  // The row is held inside the list: after deleting row 4 of 5 the last row is 3, so 3 is
  // selected. With an empty table this is not reached and nothing is selected.
  list.select_one_cell(Point{SInt16(std::clamp<SInt32>(row, 0, last)), 0});
  list.autoScroll();
  list.Refresh();
}

void CColorWindow::RedrawDocument() {
  if (CEqView* view = ViewOf(m_Document)) view->Refresh();
}

// ---- Messages ----

void CColorWindow::ListenToMessage(MessageT message, void* ioParam) {
  // This comes before the switch because the handlers use m_Document and the document list's
  // table, which it brings up to date.
  const bool document = FrontDocument() != nullptr;
  if (!document) m_CopyToDocument->Disable();
  const auto long_message = static_cast<long>(message);
  switch (message) {
    case kNewButton: newButtonPushed(long_message, ioParam); break;
    case kEditButton: reassignButtonPushed(long_message, ioParam); break;
    case kDeleteButton: deleteButtonPushed(long_message, ioParam); break;
    case kApplyButton:
      if (document) colorApplyButtonPushed(long_message, ioParam);
      break;
    case kBoxBackButton:
      if (document) boxBackColorApplyButtonPushed(long_message, ioParam);
      break;
    case kFullBackButton:
      if (document) fullBackColorApplyButtonPushed(long_message, ioParam);
      break;
    case kCopyToDocument:
      if (!document) break;
      copyAppColorToDocColorButtonPushed(long_message, ioParam);
      // The document has the colour now, so there is nothing left to copy until another row is
      // chosen.
      m_CopyToDocument->Disable();
      updateColorMenu();
      break;
    case kCopyToApplication:
      if (!document) break;
      copyDocColorToAppColorButtonPushed(long_message, ioParam);
      m_CopyToApplication->Disable();
      break;
    case CColorListBox::msg_ApplicationListTarget:
      m_ActiveList = kApplicationColors;
      Refresh();
      break;
    case CColorListBox::msg_DocumentListTarget:
      if (!document) break;
      m_ActiveList = kDocumentColors;
      // Makes the next drawing describe the row selected in the list instead of the document's
      // current colour. updateSelectedColor clears it again, so it lasts for one drawing.
      m_ShowDocumentSelection = true;
      Refresh();
      break;
    case CColorListBox::msg_ApplicationRowChosen: {
      m_Edit->Enable();
      m_Delete->Enable();
      if (const CColorTable* table = m_DocumentList->getColorTable()) {
        COLOR_UNIT chosen{};
        m_ApplicationList->getSelectedColor(&chosen);
        // A negative answer from hasSameColor means that the document lacks this colour; copying
        // is offered in that case alone.
        EnableIf(m_CopyToDocument, document && table->hasSameColor(chosen) < 0);
      }
      break;
    }
    case CColorListBox::msg_DocumentRowChosen: {
      if (!document) break;
      m_Edit->Enable();
      m_Delete->Enable();
      if (const CColorTable* table = m_ApplicationList->getColorTable()) {
        COLOR_UNIT chosen{};
        m_DocumentList->getSelectedColor(&chosen);
        EnableIf(m_CopyToApplication, table->hasSameColor(chosen) < 0);
      }
      break;
    }
    case msg_ApplicationNothingChosen:
      for (LControl* c : {m_Edit, m_Delete, m_CopyToDocument}) c->Disable();
      Refresh();
      break;
    case msg_DocumentNothingChosen:
      for (LControl* c : {m_Edit, m_Delete, m_CopyToApplication}) c->Disable();
      break;
    case CColorListBox::msg_ApplicationDoubleClick:
      applyAppColor();
      m_CopyToDocument->Disable();
      break;
    // No test for a document is needed here, because colorApplyButtonPushed returns by itself when
    // there is none.
    case CColorListBox::msg_OtherDoubleClick: colorApplyButtonPushed(long_message, ioParam); break;
    default: break;
  }
}

// ---- New, Edit, Delete ----

void CColorWindow::newButtonPushed(long, void*) {
  COLOR_UNIT colour{};
  colour.model = kColorModelRGB;
  colour.kind = kColorKindProcess;
  colour.weight = 1.0f;
  colour.overprint = kOverprintAuto;
  // On OK the dialog writes its result into colour, so after a refused name the next turn opens
  // with the user's entries instead of the defaults above.
  for (;;) {
    if (!processNewColorNameDlg(colour)) return;
    CColorListBox* list = ActiveListBox();
    CColorTable* table = list != nullptr ? list->getColorTable() : nullptr;
    // With no active list there is nothing to add to, and the window is just drawn again.
    if (list == nullptr) break;
    if (table == nullptr) return;
    if (table->hasSameName(colour) >= 0) {
      NoteAlertToUser(kMessageStrings, msg::kColourNameTaken);
      continue;  // the dialog again, with what was entered
    }
    if (table->append(colour) != 0) return;
    // append puts the colour at the end, so the new row is the count less one.
    ShowRow(*list, table->getUsedCount() - 1);
    if (list == m_DocumentList) DocumentTableChanged();
    break;
  }
  Refresh();
}

void CColorWindow::reassignButtonPushed(long, void*) {
  CColorListBox* list = ActiveListBox();
  CColorTable* table = list != nullptr ? list->getColorTable() : nullptr;
  if (table == nullptr) return;
  COLOR_UNIT colour{};
  list->getSelectedColor(&colour);
  if (processNewColorNameDlg(colour)) {
    // An edit that equals a colour of the table changes nothing.
    if (table->hasSameColor(colour) < 0 && table->update(colour) == 0) {
      list->Refresh();
      if (list == m_DocumentList) DocumentTableChanged();
    }
    Refresh();
  }
  // The colour may have changed under nodes that use it: draw them all.
  if (CEqEdit* editor = FrontDocument()) {
    editor->ed_hide_caret();
    // Clearing the drawn flag from the root makes the nodes draw again with the table's present
    // colours. The caret is hidden first, so that it is not on screen during the redraw.
    editor->eq_set_all_flag(editor->m_root, EQFLAG_DRAWN, 0);
    RedrawDocument();
  }
}

void CColorWindow::deleteButtonPushed(long, void*) {
  CColorListBox* list = ActiveListBox();
  if (list == nullptr) return;
  const SInt32 row = SelectedRow(*list);
  if (row < 0) return;
  // Only a document's table is named by nodes: the application's colours
  // are the user's own and no document refers to them.
  if (list == m_DocumentList && isColorUsedInDocument(unsigned(row))) {
    NoteAlertToUser(kMessageStrings, msg::kColourInUse);
    return;
  }
  CColorTable* table = list->getColorTable();
  if (table == nullptr) return;
  // Rows shift when a colour is removed but ids stay, so the protected colours are recognised by
  // id.
  const SInt32 uid = table->getUIDFromIndex(UInt32(row));
  if (uid < 0) return;
  // Normal text, id 0, cannot be deleted from either table. White, id 1, is protected in the
  // application's table; a document may drop it once the test above finds it unused.
  if (UInt32(uid) == kNormalText || (UInt32(uid) == kWhite && list == m_ApplicationList)) {
    NoteAlertToUser(kMessageStrings, msg::kColourInUse);
    return;
  }
  if (CautionAlertToUser(kMessageStrings, msg::kDeleteColour, kDeleteColourAlert) == kCancelDelete) return;
  if (table->remove(UInt32(row)) != 0) return;
  if (list == m_DocumentList) DocumentTableChanged();
  // Passing the old row number selects the colour that moved up into its place, or the new last
  // row if the last was deleted.
  ShowRow(*list, row);
  // Covers the application list, for which DocumentTableChanged is not called. After a document
  // deletion this finds the menu right and leaves it.
  updateColorMenu();
  Refresh();
}

// ---- Apply and copy ----

void CColorWindow::colorApplyButtonPushed(long, void*) {
  // The copy ends with the colour's row selected in the document list, whether it was added or
  // already there. The rest can therefore read the document list's selection in both cases.
  if (m_ActiveList == kApplicationColors) copyAppColorToDocColorButtonPushed(0, nullptr);
  CEqEdit* editor = FrontDocument();
  const CColorTable* table = m_DocumentList->getColorTable();
  const SInt32 row = SelectedRow(*m_DocumentList);
  if (editor == nullptr || table == nullptr || row < 0) return;
  const SInt32 uid = table->getUIDFromIndex(UInt32(row));
  if (uid < 0) return;
  CEqView* view = ViewOf(editor);
  // A selection is recoloured through the view's command; the lambda takes the id by value. With
  // no selection the text stays as it is and just the current colour below changes.
  if (editor->m_Selection.active != 0 && view != nullptr)
    view->RunCommand([uid](CEqEdit& e) { return e.EEq_Color(unsigned(uid)); });
  // The check mark in the Colour menu and the large swatch follow this id.
  editor->m_current_color = UInt32(uid);
  RedrawDocument();
  Refresh();
}

void CColorWindow::copyAppColorToDocColorButtonPushed(long, void*) {
  CColorTable* table = m_DocumentList->getColorTable();
  if (table == nullptr || m_ApplicationList->getColorTable() == nullptr || SelectedRow(*m_ApplicationList) < 0) return;
  COLOR_UNIT colour{};
  m_ApplicationList->getSelectedColor(&colour);
  if (const SInt32 same = table->hasSameColor(colour); same >= 0) {
    // A colour the document already has is not added twice: its row is selected, and callers rely
    // on that selection.
    m_DocumentList->setCurrentColor(UInt32(same));
    m_DocumentList->autoScroll();
    Refresh();
    return;
  }
  // White keeps its id, at row 1, as in every new document.
  if (colour.id == kWhite && table->appendWithFixedUID(colour) == 0) {
    // The id is fixed but the row is not assumed, so it is looked up by id.
    DocumentTableChanged();
    ShowRow(*m_DocumentList, table->getIndexFromUID(kWhite));
    Refresh();
    return;
  }
  // White also gets here when its fixed id could not be added; it is then appended like any other
  // colour.
  if (table->append(colour) != 0) return;
  DocumentTableChanged();
  ShowRow(*m_DocumentList, table->getUsedCount() - 1);
  Refresh();
}

void CColorWindow::copyDocColorToAppColorButtonPushed(long, void*) {
  CColorTable* table = m_ApplicationList->getColorTable();
  if (table == nullptr || m_DocumentList->getColorTable() == nullptr || SelectedRow(*m_DocumentList) < 0) return;
  COLOR_UNIT colour{};
  m_DocumentList->getSelectedColor(&colour);
  // A colour the application already has is left alone, with no message and no change of
  // selection.
  if (table->hasSameColor(colour) >= 0 || table->append(colour) != 0) return;
  // The preferences write the table to the user colours file.
  ShowRow(*m_ApplicationList, table->getUsedCount() - 1);
  Refresh();
}

void CColorWindow::applyAppColor() {
  // The copy is made whichever list is active. If the application list is active,
  // colorApplyButtonPushed copies again, finds the colour present and just selects it, so it is
  // not added twice.
  copyAppColorToDocColorButtonPushed(0, nullptr);
  colorApplyButtonPushed(0, nullptr);
  updateColorMenu();
}

// ---- Backgrounds ----

UInt32 CColorWindow::ChosenBackgroundColor() {
  // The colour may thus enter the document's table before the caller sets the background.
  if (m_ActiveList == kApplicationColors) copyAppColorToDocColorButtonPushed(0, nullptr);
  const CColorTable* table = m_DocumentList->getColorTable();
  const SInt32 row = SelectedRow(*m_DocumentList);
  const SInt32 uid = table != nullptr && row >= 0 ? table->getUIDFromIndex(UInt32(row)) : -1;
  if (uid < 0) {
    SysBeep(1);
    // 0 can mean "no colour" because it is the id of normal text, which is refused as a
    // background. Callers stop on it, and the user has already had a beep or an alert.
    return 0;
  }
  if (UInt32(uid) == kNormalText) {
    NoteAlertToUser(kColourTexts, kNormalTextIsNoBackground);
    return 0;
  }
  return UInt32(uid);
}

CEq* CColorWindow::EnclosingFrame() const {
  if (m_Document == nullptr || m_Document->m_Caret.box == nullptr) return nullptr;
  const CEq* framed = CEqn::eq_find_template(m_Document->m_Caret.box, EQTEMP_TEMP_BOX);
  // The frame is the node after the template's first child. A missing child or a node of another
  // type gives null, which callers take as "the caret is in no frame".
  CEq* frame = framed != nullptr && framed->m_child != nullptr ? framed->m_child->m_next : nullptr;
  return frame != nullptr && frame->m_type == EQTYPE_VARIABLE ? frame : nullptr;
}

void CColorWindow::boxBackColorApplyButtonPushed(long, void*) {
  CEqEdit* editor = FrontDocument();
  CEqView* view = ViewOf(editor);
  if (editor == nullptr || view == nullptr || m_DocumentList->getColorTable() == nullptr) return;
  if (CEq* box = editor->m_Caret.box) {
    SInt16 title = kSetBoxBackground;
    // The button is a toggle: a box that has a background loses it, since id 0 clears it, and
    // needs no chosen colour for that.
    if (box->m_back_color != 0) {
      view->RunCommand([box](CEqEdit& e) { return e.EEq_BackColor(0, box); });
    } else {
      const UInt32 uid = ChosenBackgroundColor();
      if (uid == 0) return;
      view->RunCommand([box, uid](CEqEdit& e) { return e.EEq_BackColor(uid, box); });
      // The title names what the next press will do, so after setting a background it offers
      // removal, and after removal it keeps the "set" text from above.
      title = kRemoveBoxBackground;
      m_CopyToDocument->Disable();
    }
    SetTitle(m_BoxBack, title);
  }
  RedrawDocument();
  Refresh();
}

void CColorWindow::fullBackColorApplyButtonPushed(long, void*) {
  CEqEdit* editor = FrontDocument();
  CEqView* view = ViewOf(editor);
  if (editor == nullptr || view == nullptr || m_DocumentList->getColorTable() == nullptr) return;
  CEq* frame = EnclosingFrame();
  // The button works on the frame around the caret if there is one, else on the whole document.
  // The null frame is passed on to the command, so the value tested here must come from the same
  // place.
  const UInt32 current = frame != nullptr ? frame->m_back_color : editor->m_back_color;
  SInt16 title = frame != nullptr ? kSetFrameFill : kSetBackground;
  if (current != 0) {
    view->RunCommand([frame](CEqEdit& e) { return e.EEq_BackColor(0, frame); });
  } else {
    const UInt32 uid = ChosenBackgroundColor();
    if (uid == 0) return;
    // Frame and id are captured by value, so the command does not depend on this function's
    // variables.
    view->RunCommand([frame, uid](CEqEdit& e) { return e.EEq_BackColor(uid, frame); });
    title = frame != nullptr ? kRemoveFrameFill : kRemoveBackground;
    m_CopyToDocument->Disable();
  }
  SetTitle(m_FullBack, title);
  RedrawDocument();
  Refresh();
}

// ---- The Colour menu ----

void CColorWindow::updateColorMenu(bool) {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  LMenu* menu = bar != nullptr ? bar->FetchMenu(kColorMenuID) : nullptr;
  // Without a menu bar or a Colour menu there is nothing to update, and the list is left alone
  // too.
  if (menu == nullptr) return;
  const CColorTable* table = m_DocumentList->getColorTable();
  std::vector<SMenuItem> items;
  if (m_Document != nullptr && table != nullptr) {
    // The list's count is a copy, so it can lag behind a table that was changed elsewhere.
    if (table->getUsedCount() != m_DocumentList->getRowsShown()) m_DocumentList->refreshColorList();
    for (SInt32 i = 0; i < table->getUsedCount(); ++i) {
      COLOR_UNIT colour{};
      if (table->getByIndex(UInt32(i), &colour) != 0) break;
      SMenuItem item;
      item.text = std::string(PStrView(colour.name));
      // The command number carries the row: row 3 gets kFirstColorCommand + 3. The items must
      // therefore stay in table order.
      item.command = kFirstColorCommand + i;
      item.mark = colour.id == m_Document->m_current_color ? kCheckMark : kNoMark;
      items.push_back(item);
    }
  }
  // The desktop rebuilds a changed menu: leave one that already says this.
  const auto same = [&](size_t i) {
    // Menu items count from 1 and the menu's own five come first, so i = 0 is item 6.
    const SMenuItem& shown = menu->GetItem(SInt16(i + 1 + kColorMenuOwnItems));
    return shown.text == items[i].text && shown.command == items[i].command && shown.mark == items[i].mark;
  };
  // The counts are compared first. If they differ, the loop does not run, so GetItem is not asked
  // for an item past the menu's end.
  bool unchanged = size_t(menu->CountItems()) == items.size() + kColorMenuOwnItems;
  for (size_t i = 0; unchanged && i < items.size(); ++i) unchanged = same(i);
  if (unchanged) return;
  // Going from the end keeps the numbers of the items still to be removed valid.
  for (SInt16 item = menu->CountItems(); item > kColorMenuOwnItems; --item) menu->RemoveItem(item);
  // The second argument is the item to insert after: the first colour goes after item 5 and
  // becomes item 6.
  for (size_t i = 0; i < items.size(); ++i) menu->InsertItem(items[i], SInt16(i + kColorMenuOwnItems));
}

// ---- In use ----

bool CColorWindow::isColorUsedInDocument(unsigned row) {
  CEqEdit* editor = FrontDocument();
  const CColorTable* table = m_DocumentList->getColorTable();
  if (editor == nullptr || table == nullptr) return false;
  // Nodes name a colour by id and not by row, so the row is translated before the search.
  const SInt32 uid = table->getUIDFromIndex(row);
  return uid >= 0 && ed_is_color_in_use(*editor, UInt32(uid));
}

bool CColorWindow::isColorUsedInEq(unsigned uid, CEq* node, CEq* stop) { return ed_color_used_in(uid, node, stop); }

// ---- What the window shows ----

std::string CColorWindow::ValuesLine(const COLOR_UNIT& colour) {
  const auto c = [&](int i) { return unsigned(colour.components[i]); };
  const std::string kind = colour.kind == kColorKindCustom    ? ColourText(kSpotLabel)
                           : colour.kind == kColorKindProcess ? ColourText(kProcessLabel)
                                                              : std::string();
  char line[160];
  switch (colour.model) {
    case kColorModelGray:
      // Ink coverage: white is 0 %.
      std::snprintf(line, sizeof line, "Gray: %s%%", Percent(100.0 - c(0) * 100.0 / 65535).c_str());
      // A stored 65535 gives 100 - 100 = 0 % and a stored 0 gives 100 %.
      break;
    case kColorModelCMYK:
      // Here the components are ink already, so 65535 is 100 % and nothing is reversed.
      std::snprintf(line, sizeof line, "CMYK: %s%%, %s%%, %s%%, %s%%   %s", Percent(c(0) * 100.0 / 65535).c_str(),
                    Percent(c(1) * 100.0 / 65535).c_str(), Percent(c(2) * 100.0 / 65535).c_str(),
                    Percent(c(3) * 100.0 / 65535).c_str(), kind.c_str());
      break;
    case kColorModelRGB:
      // Dividing by 256 brings 16-bit channels down to bytes: 65535 gives 255 and 32896 gives 128.
      std::snprintf(line, sizeof line, "RGB: %u, %u, %u   %s", c(0) / 256, c(1) / 256, c(2) / 256, kind.c_str());
      break;
    case kColorModelWeb:
      std::snprintf(line, sizeof line, "Web RGB: #%02X %02X %02X   %s", c(0) / 256, c(1) / 256, c(2) / 256, kind.c_str());
      break;
    default:
      std::snprintf(line, sizeof line, "Unknown Color format: %u, %u, %u   %s", c(0), c(1), c(2), kind.c_str());
      break;
  }
  std::string text = line;
  // Automatic overprint, or a setting not known here, adds no words to the line.
  const SInt16 overprint = colour.overprint == kOverprintNever    ? kOverprintNeverLabel
                           : colour.overprint == kOverprintAlways ? kOverprintAlwaysLabel
                                                                  : 0;
  if (overprint != 0) text += " " + ColourText(overprint);
  return text;
}

std::string CColorWindow::SwatchName(const COLOR_UNIT& colour) {
  return std::string(PStrView(colour.name).substr(0, kSwatchNameLength));
}

void CColorWindow::DrawSelf() {
  // The base draws the window first; the swatches, texts and list frames then go on top.
  LWindow::DrawSelf();
  updateSelectedColor();
  updateSelectedListBox();
}

void CColorWindow::updateSelectedColor() {
  StColorPenState saved;
  // This may bind the document list to another table, so it must come before the table is read
  // below.
  CEqEdit* editor = FrontDocument();
  const UInt32 current = editor != nullptr ? editor->m_current_color : kNormalText;
  const CColorTable* table = m_DocumentList->getColorTable();
  // The first factory colour is shown when there is no document or its current id is not in the
  // table.
  COLOR_UNIT colour = gFactoryDefineColorTbl[0];
  if (m_ShowDocumentSelection && table != nullptr) {
    m_DocumentList->getSelectedColor(&colour);
  } else if (const SInt32 row = table != nullptr ? table->getByUID(current, &colour) : -1; row >= 0) {
    // The list follows the current colour, but is touched just when its selection differs, so a
    // drawing does not normally change it.
    if (SelectedRow(*m_DocumentList) != row) m_DocumentList->setCurrentColor(current);
  }
  m_ShowDocumentSelection = false;

  RGBForeColor(&kBlack);
  FrameRect(&kSelectedSwatch);
  TextFont(kApplicationFont);
  TextSize(kInfoTextSize);
  DrawString(kNameLine, ColourText(kColorLabel) + std::string(PStrView(colour.name)));
  DrawString(kValuesLine, ValuesLine(colour));
  Rect fill = kSelectedSwatch;
  InsetRect(&fill, 1, 1);
  RGBForeColor(&colour.rgb);
  PaintRect(&fill);

  const CEq* box = editor != nullptr ? editor->m_Caret.box : nullptr;
  DrawBackgroundSwatch(kBoxBackgroundSwatch, kBoxBackgroundName, box != nullptr ? box->m_back_color : 0);
  const CEq* frame = EnclosingFrame();
  // The same choice as in fullBackColorApplyButtonPushed: the frame's fill if the caret is in a
  // frame, else the document's background, else none.
  DrawBackgroundSwatch(kFullBackgroundSwatch, kFullBackgroundName,
                       frame != nullptr ? frame->m_back_color : editor != nullptr ? editor->m_back_color : 0);
  RGBForeColor(&kBlack);
  updateButtons();
}

void CColorWindow::DrawBackgroundSwatch(const Rect& swatch, Point namePlace, UInt32 uid) {
  RGBForeColor(&kBlack);
  FrameRect(&swatch);
  const CColorTable* table = m_DocumentList->getColorTable();
  COLOR_UNIT colour{};
  // With no background, or an id the table lacks, the swatch stays an empty frame without a name.
  if (m_Document == nullptr || uid == 0 || table == nullptr || table->getByUID(uid, &colour) < 0) return;
  Rect fill = swatch;
  InsetRect(&fill, 1, 1);
  RGBForeColor(&colour.rgb);
  PaintRect(&fill);
  RGBForeColor(&kBlack);
  DrawString(namePlace, SwatchName(colour));
}

void CColorWindow::updateSelectedListBox() {
  if (m_ActiveList == kNoList) return;
  StColorPenState saved;
  const bool application = m_ActiveList == kApplicationColors;
  const Rect& active = application ? kApplicationListFrame : kDocumentListFrame;
  const Rect& other = application ? kDocumentListFrame : kApplicationListFrame;
  PenSize(3, 3);
  // White over the other list's frame wipes the accent left from when that list was active. Both
  // use the same 3 pixel pen, so the old frame is covered in full.
  RGBForeColor(&kWhiteRGB);
  FrameRect(&other);
  UControlLook::Colour(UControlLook::kAccent);
  FrameRect(&active);
}

void CColorWindow::updateButtons() {
  // m_Document is up to date here because updateSelectedColor has called FrontDocument before it
  // gets to the buttons.
  CEqEdit* editor = m_Document;
  if (editor == nullptr) {
    m_ActiveList = kApplicationColors;
    for (LControl* c : {m_Apply, m_BoxBack, m_FullBack, m_CopyToDocument, m_CopyToApplication}) EnableIf(c, false);
    return;
  }
  // The two copy buttons are left out on purpose of this list: they depend on the chosen row and
  // are set when a row-chosen message arrives.
  for (LControl* c : {m_New, m_Edit, m_Delete, m_Apply, m_BoxBack, m_FullBack}) EnableIf(c, true);
  if (const CEq* frame = EnclosingFrame()) {
    SetTitle(m_FullBack, frame->m_back_color != 0 ? kRemoveFrameFill : kSetFrameFill);
    // Takes back the enabling above for a frame that cannot be filled: style 38 keeps the button
    // enabled, 39 disables it.
    EnableIf(m_FullBack, frame->GetParamLong(0) < kFirstUnfilledFrameStyle);
  } else {
    SetTitle(m_FullBack, editor->m_back_color != 0 ? kRemoveBackground : kSetBackground);
  }
  const CEq* box = editor->m_Caret.box;
  SetTitle(m_BoxBack, box != nullptr && box->m_back_color != 0 ? kRemoveBoxBackground : kSetBoxBackground);
}

// ---- Closing and moving ----

void CColorWindow::WindowDragged() { GetGlobalBounds(CEqPref::sColorWindowLocation.bounds); }

void CColorWindow::ClickInGoAway(const EventRecord& event) { HideByCloseBox(*this, event, kColorWindowShown); }
