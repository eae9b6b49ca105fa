// The panel view of the dialogs and the document window ('mpvw'): the
// framework's multi-panel view, which also tells its listeners of every
// panel switch, the user's (a tab chosen) and the program's alike.
#pragma once

#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/LBroadcaster.h"

class CMultiPanelView : public LMultiPanelView, public LBroadcaster {
 public:
  static constexpr ClassIDT class_ID = FourCC("mpvw");
  // Broadcast once the panel is shown; the parameter points to its index
  // (UInt16, from 1).
  static constexpr MessageT msg_PanelSwitched = 6502;

  using LMultiPanelView::LMultiPanelView;

  void SwitchToPanel(SInt16 panel, bool disposeOld = false) override;
};
