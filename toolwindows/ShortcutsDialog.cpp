/*
 * Runs the shortcuts dialog over the editor's two shared hot key lists, which change while it is
 * up. RunShortcutsDialog therefore copies the keys of both lists before it makes the dialog;
 * Cancel writes the copies back, and OK leaves the lists as they stand.
 */
#include "toolwindows/ShortcutsDialog.h"

#include <vector>

#include "editor/core/CEqEdit.h"
#include "editor/typing/EqHotKeys.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/framework/dialogs/StModalDrawingState.h"
#include "toolwindows/KVMultiPanelView.h"

namespace {

constexpr PaneIDT kPanels = 25001;  // the panel view

// The shortcuts of a list, the one thing the dialog changes in it.
std::vector<HOTKEY> KeysOf(const HHotKeyArray& keys) {
  std::vector<HOTKEY> kept(keys.GetCount());
  for (UInt32 i = 0; i < kept.size(); ++i) keys.Get(SInt32(i), &kept[i]);
  return kept;
}

void PutKeysBack(HHotKeyArray& keys, const std::vector<HOTKEY>& kept) {
  // Keys belong to their rows by position alone, so they go back only while the list is as long as
  // the copy; an empty copy has nothing to write.
  if (keys.GetCount() == kept.size() && !kept.empty()) keys.Set(0, kept.data(), UInt32(kept.size()));
}

// Both panels' lists are made at once; the keys go to the one shown.
void TargetShownList(LDialogBox& dialog) {
  auto* panels = RequirePane<KVMultiPanelView>(dialog, kPanels);
  // With no panel, or no list in it that is a commander, the target stays as it was.
  if (LView* shown = panels->GetPanel(panels->GetCurrentIndex()))
    if (auto* list = dynamic_cast<LCommander*>(shown->FindPaneByID(KVMultiPanelView::kPanelListBox)))
      LCommander::SwitchTarget(list);
}

}  // namespace

bool RunShortcutsDialog() {
  const std::vector<HOTKEY> items = KeysOf(CEqEdit::m_EqButtonHotKey.m_keys);
  const std::vector<HOTKEY> macros = KeysOf(CEqEdit::m_EqMacroHotKey.m_keys);
  StModalDrawingState drawing;
  StDialogHandler handler(kShortcutsLayout, nullptr);
  TargetShownList(*handler.GetDialog());
  MessageT message = msg_Nothing;
  while (message != msg_OK && message != msg_Cancel) message = handler.DoDialog();
  if (message == msg_OK) return true;
  PutKeysBack(CEqEdit::m_EqButtonHotKey.m_keys, items);
  PutKeysBack(CEqEdit::m_EqMacroHotKey.m_keys, macros);
  return false;
}
