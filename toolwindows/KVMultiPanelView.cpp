/*
 * Moves activation and the keyboard target from the list of the panel being left to the list of
 * the panel shown.
 */
#include "toolwindows/KVMultiPanelView.h"

#include "platform/framework/core/LCommander.h"

namespace {

LPane* ListBoxOf(LView* panel) { return panel ? panel->FindPaneByID(KVMultiPanelView::kPanelListBox) : nullptr; }

}  // namespace

void KVMultiPanelView::SwitchToPanel(SInt16 index, bool dispose) {
  const SInt16 current = GetCurrentIndex();
  if (index < 0 || index > CountPanels() || index == current) return;
  // Has to precede HidePanel, which may delete the panel and its list when dispose is set.
  if (LPane* list = ListBoxOf(GetPanel(current))) list->Deactivate();
  HidePanel(current, dispose);
  SetCurrentIndex(index);
  if (index == 0) return;
  ShowPanel(index);
  if (LPane* list = ListBoxOf(GetPanel(index))) {
    list->Activate();
    if (auto* commander = dynamic_cast<LCommander*>(list)) LCommander::SwitchTarget(commander);
  }
}
