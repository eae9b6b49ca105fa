/*
 * Draws a row of tabs and keeps a view of numbered panels in step with a control's value. The
 * control's message reaches ListenToMessage, which passes the value to SwitchToPanel; that hides
 * the current panel and shows the new one, building it again from its layout if it was disposed
 * of. The tab number and the panel number both count from 1, so the value needs no translation.
 * InstallLayoutPanels has to run before a view with panels from layouts finishes its creation,
 * because panels are skipped while no builder is set.
 */
#include "platform/framework/controls/LTabs.h"

#include <algorithm>

#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/controls/LButtons.h"

namespace look = UControlLook;

namespace {

constexpr SInt16 kTabHeight = 24;
constexpr SInt16 kTabPadding = 12;

LView* TopView(LPane* pane) {
  LView* top = pane->GetSuperView();
  while (top && top->GetSuperView()) top = top->GetSuperView();
  return top;
}

// The panel's commander is the topmost view, or `into` itself when it has no superview; the cast
// gives null when that view is not a commander.
LView* PanelFromLayout(ResIDT layout, LView* into) {
  LView* top = TopView(into);
  return UReanimator::CreateObject<LView>(layout, dynamic_cast<LCommander*>(top ? top : into), into);
}

}  // namespace

void InstallLayoutPanels() { LMultiPanelView::SetPanelBuilder(PanelFromLayout); }

// ---- LTabsControl ----------------------------------------------------------------------

LTabsControl::LTabsControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo,
                           const std::vector<std::string>& titles)
    : LControl(paneInfo, controlInfo), mTitles(titles) {
  // Tabs count from 1, so three titles give the range 1 to 3; with no titles 0 is the sole value.
  SetRangeQuietly(mTitles.empty() ? 0 : 1, SInt32(mTitles.size()));
}

LTabsControl::LTabsControl(LStream* stream) : LControl(stream) {
  SInt16 count = 0;
  *stream >> count;
  for (SInt16 i = 0; i < count; ++i) {
    mTitles.push_back(ReadPStringText(stream));
  }
  SetRangeQuietly(mTitles.empty() ? 0 : 1, SInt32(mTitles.size()));
}

// A static empty string stands in for a missing tab, so the returned reference stays valid after
// the call.
const std::string& LTabsControl::GetTabTitle(SInt16 tab) const {
  static const std::string kNone;
  return tab >= 1 && tab <= CountTabs() ? mTitles[size_t(tab - 1)] : kNone;
}

Rect LTabsControl::TabRect(SInt16 tab) const {
  if (tab < 1 || tab > CountTabs()) return Rect{};
  Rect frame;
  CalcLocalFrameRect(frame);
  // Tabs start 8 in from the left and lie edge to edge. With the frame's left at 0 and titles 30
  // and 40 wide, the first spans 8 to 62 (30 + 2 * 12) and the second 62 to 126.
  SInt16 left = SInt16(frame.left + 8);
  for (SInt16 i = 1; i < tab; ++i) left = SInt16(left + look::TextWidthOf(mTitles[size_t(i - 1)]) + 2 * kTabPadding);
  const SInt16 width = SInt16(look::TextWidthOf(mTitles[size_t(tab - 1)]) + 2 * kTabPadding);
  return Rect{frame.top, left, SInt16(frame.top + kTabHeight), SInt16(left + width)};
}

// The hot spot is the tab's own number, which lets HotSpotResult use it as the value and DrawSelf
// compare it with mHilitePart. PtInRect leaves out the right edge, so a point on a shared edge
// belongs to the later tab.
SInt16 LTabsControl::FindHotSpot(Point local) const {
  for (SInt16 tab = 1; tab <= CountTabs(); ++tab) {
    const Rect r = TabRect(tab);
    if (PtInRect(local, &r)) return tab;
  }
  return kControlNoPart;
}

void LTabsControl::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  const bool enabled = IsEnabled();
  look::EraseBackground(frame);
  // The panel's box starts one pixel above the tabs' bottom, so its top border and their bottom
  // borders share a row.
  const Rect panel{SInt16(frame.top + kTabHeight - 1), frame.left, frame.bottom, frame.right};
  look::DrawBox(panel, look::State{enabled, false, false});
  for (SInt16 tab = 1; tab <= CountTabs(); ++tab) {
    const Rect r = TabRect(tab);
    const bool chosen = tab == mValue;
    look::Colour(chosen ? look::kFace : (mHilitePart == tab ? look::kFacePressed : look::kWindowBack));
    PaintRect(&r);
    look::Colour(enabled ? look::kBorder : look::kBorderDisabled);
    FrameRect(&r);
    if (chosen) {  // the chosen tab opens onto the panel; a bar of the accent marks it
      look::Colour(look::kFace);
      // Repaints the shared border row in the face colour, stopping short of both side borders;
      // this must follow FrameRect, which would draw the border again.
      MoveTo(SInt16(r.left + 1), SInt16(r.bottom - 1));
      LineTo(SInt16(r.right - 2), SInt16(r.bottom - 1));
      const Rect bar{r.top, r.left, SInt16(r.top + 3), r.right};
      look::Colour(enabled ? look::kAccent : look::kBorderDisabled);
      PaintRect(&bar);
    }
    look::DrawLine(mTitles[size_t(tab - 1)], r, look::teJustCenter, enabled);
  }
}

// ---- LMultiPanelView ------------------------------------------------------------------------

LMultiPanelView::LMultiPanelView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LView(paneInfo, viewInfo) {}

LMultiPanelView::LMultiPanelView(LStream* stream) : LView(stream) {
  SInt16 count = 0;
  *stream >> mSwitchID >> count;
  for (SInt16 i = 0; i < count; ++i) {
    ResIDT layout = 0;
    *stream >> layout;
    mPanelLayouts.push_back(layout);
  }
}

// The switch is looked for from the topmost view, since it usually lies outside this one. Panels
// are adopted first, because ListenToSwitch at once shows the panel of the control's value.
void LMultiPanelView::FinishCreateSelf() {
  for (ResIDT layout : mPanelLayouts)
    if (LView* panel = sPanelBuilder ? sPanelBuilder(layout, this) : nullptr) Adopt(panel, layout, true);
  if (mSwitchID != PaneIDT_Undefined)
    if (LView* top = TopView(this))
      if (auto* control = dynamic_cast<LControl*>(top->FindPaneByID(mSwitchID))) ListenToSwitch(control);
}

void LMultiPanelView::AddPanel(LView* panel) {
  if (panel) Adopt(panel, 0, false);
}

void LMultiPanelView::Adopt(LView* panel, ResIDT layout, bool fromLayout) {
  if (panel->GetSuperView() != this) panel->PutInside(this);
  // Stored before ShowPanel, which looks the view up by its number.
  mPanels.push_back(Panel{panel, layout, fromLayout});
  if (mCurrent != 0) {
    panel->Hide();
    return;
  }
  mCurrent = CountPanels();  // the first panel is shown until another is chosen
  ShowPanel(mCurrent);
}

LView* LMultiPanelView::GetPanel(SInt16 panel) const {
  return panel >= 1 && panel <= CountPanels() ? mPanels[size_t(panel - 1)].view : nullptr;
}

// A null view can belong only to a panel from a layout, as HidePanel clears no other, so the
// layout id 0 given to panels added by code never reaches the builder.
LView* LMultiPanelView::FetchPanel(SInt16 panel) {
  if (panel < 1 || panel > CountPanels()) return nullptr;
  Panel& entry = mPanels[size_t(panel - 1)];
  if (!entry.view && sPanelBuilder) {
    entry.view = sPanelBuilder(entry.layout, this);
    if (entry.view) {
      if (entry.view->GetSuperView() != this) entry.view->PutInside(this);
      entry.view->Hide();  // shown by whoever fetched it
    }
  }
  return entry.view;
}

void LMultiPanelView::ShowPanel(SInt16 panel) {
  if (LView* view = FetchPanel(panel)) view->Show();
  Refresh();
}

void LMultiPanelView::HidePanel(SInt16 panel, bool dispose) {
  LView* view = GetPanel(panel);
  if (!view) return;
  view->Hide();
  Panel& entry = mPanels[size_t(panel - 1)];
  if (dispose && entry.fromLayout) {
    // The entry is cleared before the delete so that GetPanel cannot return the dying view;
    // FetchPanel takes the null as the sign to build again.
    entry.view = nullptr;
    delete view;
  }
}

// A number out of range, such as a control's value of 0, leaves the present panel showing.
// Choosing the current panel again just shows it and disposes of nothing, even with `disposeOld`.
void LMultiPanelView::SwitchToPanel(SInt16 panel, bool disposeOld) {
  if (panel < 1 || panel > CountPanels()) return;
  if (panel != mCurrent) {
    HidePanel(mCurrent, disposeOld);
    mCurrent = panel;
  }
  ShowPanel(panel);
}

// The message is noted here once, so the control should have its value message before this call.
// The switch at the end catches up with a value set earlier.
void LMultiPanelView::ListenToSwitch(LControl* control) {
  mSwitchMessage = control->GetValueMessage();
  control->AddListener(this);
  SwitchToPanel(SInt16(control->GetValue()));
}

// The parameter is read as a pointer to a 32-bit value, so a sender using the switch message must
// pass one.
void LMultiPanelView::ListenToMessage(MessageT message, void* ioParam) {
  if (message == mSwitchMessage && ioParam) SwitchToPanel(SInt16(*static_cast<SInt32*>(ioParam)));
}

// ---- LControlView ---------------------------------------------------------------------------

void LControlView::SetControl(LControl* control) {
  mControl = control;
  // Null just drops the control, after which GetValue gives 0 and SetValue does nothing.
  if (!control) return;
  if (control->GetSuperView() != this) control->PutInside(this);
  control->AddListener(this);
}
