#include "dialogs/CMultiPanelView.h"

// A panel that is not there switches nothing and is not announced.
void CMultiPanelView::SwitchToPanel(SInt16 panel, bool disposeOld) {
  LMultiPanelView::SwitchToPanel(panel, disposeOld);
  if (GetCurrentIndex() != panel) return;
  UInt16 index = UInt16(panel);
  BroadcastMessage(msg_PanelSwitched, &index);
}
