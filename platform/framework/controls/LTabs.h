// Tabs and panels: a row of tabs whose value is the tab chosen, and a view
// that shows one panel at a time, switched by such a control.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LView.h"
#include "platform/framework/controls/LControl.h"

// A row of titled tabs along the top of its frame over a bordered panel
// area; a click on a tab makes it the value (1 to the number of tabs).
// Layout: the control's description (the maximum is set from the tabs), the
// number of tabs (16-bit) and their titles (length-prefixed each).
class LTabsControl : public LControl {
 public:
  LTabsControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, const std::vector<std::string>& titles);
  explicit LTabsControl(LStream* stream);

  SInt16 CountTabs() const { return SInt16(mTitles.size()); }
  const std::string& GetTabTitle(SInt16 tab) const;
  // The tab's place in local coordinates (empty for no such tab).
  Rect TabRect(SInt16 tab) const;

  void DrawSelf() override;

 protected:
  SInt16 FindHotSpot(Point local) const override;
  void HotSpotResult(SInt16 hotSpot) override { SetValue(hotSpot); }

 private:
  std::vector<std::string> mTitles;
};

// Shows one of its panels (views, numbered from 1) and hides the others.
// Every panel is made at once, so panes of hidden panels are found by ID.
// It listens to a control (tabs, a pop-up) and shows the panel of that
// control's value. Panels come from layouts, through the panel builder the
// layout reader installs, or are added by code. A panel from a layout may be
// disposed of when it is left and is made again when next shown.
class LMultiPanelView : public LView, public LListener {
 public:
  // Makes the panel of layout `layout` inside `into`; null when it cannot.
  using PanelBuilder = LView* (*)(ResIDT layout, LView* into);
  static void SetPanelBuilder(PanelBuilder builder) { sPanelBuilder = builder; }

  LMultiPanelView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  // From a layout: the view's description, the pane ID of the control that
  // switches panels (32-bit; 0 none), the number of panels (16-bit) and
  // their layout ids (16-bit each). The panels are made when the layout is
  // finished.
  explicit LMultiPanelView(LStream* stream);

  // Puts a view in as the next panel, hidden unless it is the first.
  void AddPanel(LView* panel);
  SInt16 CountPanels() const { return SInt16(mPanels.size()); }
  // The panel as it is now: null for no such panel or one disposed of.
  LView* GetPanel(SInt16 panel) const;
  // The panel shown (0: none).
  SInt16 GetCurrentIndex() const { return mCurrent; }
  // Shows that panel (1 to the number of panels) and hides the one shown,
  // deleting it with `disposeOld` when its layout can make it again.
  virtual void SwitchToPanel(SInt16 panel, bool disposeOld = false);
  // Switches by the control's value from now on.
  void ListenToSwitch(LControl* control);

  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  void FinishCreateSelf() override;
  // The panel, made again from its layout (hidden) when it was disposed of;
  // null when there is no such panel or it cannot be made.
  LView* FetchPanel(SInt16 panel);
  // Fetches the panel and shows it.
  void ShowPanel(SInt16 panel);
  // Hides the panel, deleting it with `dispose` when its layout can make it
  // again; nothing for no such panel.
  void HidePanel(SInt16 panel, bool dispose);
  void SetCurrentIndex(SInt16 panel) { mCurrent = panel; }

 private:
  struct Panel {
    LView* view;      // null: disposed of
    ResIDT layout;
    bool fromLayout;  // else added by code, never disposed of
  };
  // Puts a made panel in as the next one.
  void Adopt(LView* panel, ResIDT layout, bool fromLayout);

  static inline PanelBuilder sPanelBuilder = nullptr;
  std::vector<Panel> mPanels;
  std::vector<ResIDT> mPanelLayouts;
  PaneIDT mSwitchID = PaneIDT_Undefined;
  MessageT mSwitchMessage = msg_Nothing;
  SInt16 mCurrent = 0;
};

// Makes multi-panel views build their panels from layouts through the class
// registry; a panel's fields take keys from the window the panel is in.
void InstallLayoutPanels();

// A view that is also a control's stand-in: it holds one control as its
// pane and broadcasts what that control broadcasts, so listeners attach to
// the view (the program's panels and swatches build on it).
class LControlView : public LView, public LListener, public LBroadcaster, public LControlHolder {
 public:
  using LView::LView;

  // Takes the control in as its pane and passes its messages on.
  void SetControl(LControl* control);
  LControl* GetControl() const override { return mControl; }
  SInt32 GetValue() const { return mControl ? mControl->GetValue() : 0; }
  void SetValue(SInt32 value) {
    if (mControl) mControl->SetValue(value);
  }

  void ListenToMessage(MessageT message, void* ioParam) override { BroadcastMessage(message, ioParam); }

 private:
  LControl* mControl = nullptr;
};
