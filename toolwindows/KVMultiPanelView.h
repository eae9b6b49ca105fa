// A panel view whose panels each hold a list box (pane 25000): switching
// panels moves activation and the keyboard target to the new panel's list,
// so the keys a person types go to the list they see. Layouts make it by the
// class ID 'kvpn', with the fields of the framework's panel view.
#pragma once

#include "platform/framework/controls/LTabs.h"

class KVMultiPanelView : public LMultiPanelView {
 public:
  static constexpr ClassIDT class_ID = FourCC("kvpn");
  static constexpr PaneIDT kPanelListBox = 25000;

  using LMultiPanelView::LMultiPanelView;

  // Leaves the panel shown (its list deactivated, the panel hidden, with
  // `dispose` deleted to be made again when next shown) and shows that one,
  // its list active and the target. Panel 0 only leaves the one shown. An
  // index past the panels, or the panel shown, changes nothing.
  void SwitchToPanel(SInt16 index, bool dispose = false) override;
};
