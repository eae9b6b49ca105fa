/*
 * Shows the style sets in a list and keeps the buttons in step with its selection. After a click
 * or key the list broadcasts whether a row is selected; the dialog turns that into enabled or
 * disabled buttons and passes other messages to its base class. Names are UTF-8 outside and Mac
 * Roman in the controls, so they are converted on the way in and out. The classes must be
 * registered before a layout that uses their ids is read.
 */
#include "dialogs/StyleSetDialogs.h"

#include <algorithm>

#include "dialogs/StyleSetNames.h"
#include "platform/base/LException.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/text/TextEncoding.h"

namespace {

// kSaveNew is not here, so the selection never changes its button.
constexpr PaneIDT kSelectionButtons[] = {CStyleSetDlg::kSaveOver,    CStyleSetDlg::kRename,
                                         CStyleSetDlg::kDelete,      CStyleSetDlg::kMakeDefault,
                                         CStyleSetDlg::kApply,       CStyleSetDlg::kSelectionButton};

LEditText* NameField(LView& dialog) { return RequirePane<LEditText>(dialog, kStyleSetNameField); }

}  // namespace

// ---- The list ----

bool CStyleSetList::HandleKeyPress(const EventRecord& event) {
  // The base class moves the selection first, so the message tells the new state.
  const bool handled = LListBox::HandleKeyPress(event);
  TellSelection();
  return handled;
}

void CStyleSetList::ClickSelf(const SMouseDownEvent& event) {
  // One row at a time: the modifier keys would only extend a selection.
  SMouseDownEvent plain = event;
  plain.macEvent.modifiers = 0;
  LListBox::ClickSelf(plain);
  TellSelection();
}

void CStyleSetList::TellSelection() { BroadcastMessage(GetValue() > 0 ? kRowSelected : kNoRowSelected, this); }

// ---- The style-set dialog ----

void CStyleSetDlg::FinishCreateSelf() {
  // Relies on the ids 13020 to 13025 being consecutive; button 100 may be absent.
  for (PaneIDT button = kSaveNew; button <= kApply; ++button)
    if (FindPaneByID(button) == nullptr) LException::Throw(kNilPointerError);
  List();
  LDialogBox::FinishCreateSelf();
}

CStyleSetList* CStyleSetDlg::List() { return RequirePane<CStyleSetList>(*this, CStyleSetList::kPaneID); }

void CStyleSetDlg::setStyleSetList(const std::vector<FSSpec>& sets) {
  CStyleSetList* list = List();
  list->RemoveAllItems();
  // Rows keep the order of the given sets, so a selected row number indexes that same vector.
  const size_t shown = std::min(sets.size(), kMaxListed);
  for (size_t i = 0; i < shown; ++i) list->AddItem(Utf8ToMacRomanShown(StyleSetShownName(sets[i].path)));
}

// The list counts rows from 1 and gives 0 for none, which becomes -1 here.
SInt32 CStyleSetDlg::getSelectedFSSpec() { return List()->GetValue() - 1; }

void CStyleSetDlg::setEnabledButton(bool enable) {
  for (PaneIDT id : kSelectionButtons)
    if (LPane* button = FindPaneByID(id)) enable ? button->Enable() : button->Disable();
}

void CStyleSetDlg::ListenToMessage(MessageT message, void* ioParam) {
  switch (message) {
    case CStyleSetList::kRowSelected: setEnabledButton(true); break;
    case CStyleSetList::kNoRowSelected: setEnabledButton(false); break;
    // The buttons' messages go on to the dialog's handler, which acts on them.
    default: LDialogBox::ListenToMessage(message, ioParam);
  }
}

// ---- The name dialogs ----

std::string CStyleSetNameDialog::getStyleSetName() { return MacRomanToUtf8(NameField(*this)->GetText()); }

void CStyleSetNameDialog::FinishCreateSelf() {
  SwitchTarget(NameField(*this));
  LDialogBox::FinishCreateSelf();
}

void CStyleSetRenameDlg::setOldName(const std::string& name) {
  LEditText* field = NameField(*this);
  field->SetText(Utf8ToMacRomanShown(name));
  // Selected after the text is in, so that typing replaces the whole old name.
  field->SelectAll();
  SwitchTarget(field);
}

void RegisterStyleSetDialogClasses() {
  URegistrar::RegisterClass<CStyleSetDlg>(CStyleSetDlg::class_ID);
  URegistrar::RegisterClass<CStyleSetList>(CStyleSetList::class_ID);
  URegistrar::RegisterClass<CSaveCurrentStyleSetDialog>(CSaveCurrentStyleSetDialog::class_ID);
  URegistrar::RegisterClass<CStyleSetRenameDlg>(CStyleSetRenameDlg::class_ID);
  URegistrar::RegisterClass<CLoadStyleSetDialog>(CLoadStyleSetDialog::class_ID);
}
