/*
 * Keeps one document window in step with its editor. Activation and deactivation come in pairs:
 * each swaps the look of the selection and starts or stops idling, and activation also brings the
 * information band, size menu, colour window and toolbar in line with the document. While idling,
 * the window watches the keys and mouse button to show or hide the palette hints. The view and its
 * editor are looked up by pane ID at each use, so each user decides whether their absence is an
 * error or a reason to do nothing.
 */
#include "app/window/CEqFrameWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/window/CurrentCharacterInfo.h"
#include "app/DocumentWindows.h"
#include "app/window/WindowToolServices.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "toolwindows/ButtonNumbers.h"
#include "toolwindows/CColorWindow.h"
#include "view/CEqView.h"
#include "view/ViewGeometry.h"

namespace {

// Order matters: ShowInfoPanes shows and hides all ten, while updateCurrentCharacterInfo writes
// text only to the last five, at index 5 + i.
constexpr PaneIDT kInfoPaneIDs[10] = {FourCC("inf1"), FourCC("inf2"), FourCC("inf3"), FourCC("inf4"), FourCC("inf5"),
                                      FourCC("ins1"), FourCC("ins2"), FourCC("ins3"), FourCC("ins4"), FourCC("ins5")};
// The five information lines of 14 pixels each, under the scroller.
constexpr SInt16 kInfoBandHeight = 70;
constexpr SInt16 kSelectionPattern = 20001;
constexpr UInt8 kOptionKeyCode = 58;
constexpr ResIDT kSizeMenusBefore = 139;
constexpr ResIDT kSizeMenus[] = {134, 150, 151, 152, 153};
// The main toolbar's size menu of a unit is the window's plus this.
constexpr ResIDT kToolbarSizeMenuOffset = 167;

// The key map is read as bytes, eight keys to each with the lowest code in the lowest bit. Code 58
// is therefore byte 7, bit 2 (58 / 8 = 7, 58 % 8 = 2).
bool IsKeyDown(const KeyMap keys, UInt8 code) {
  const auto* bytes = reinterpret_cast<const UInt8*>(keys);
  return (bytes[code / 8] >> (code % 8)) & 1;
}

}  // namespace

// Clearing the drawn flag from the root down comes before the draw call, so that nodes marked by
// an earlier drawing are painted again.
void DocumentEqView::DrawSelf() {
  CEqEdit& editor = *GetEditor();
  editor.m_offscreen_valid = 1;  // straight into the window, every node
  editor.eq_set_all_flag(editor.m_root, EQFLAG_DRAWN, 0);
  Drawer().eq_draw_equation(IsActive() ? 1 : 0);
}

// The 0 for an unknown unit makes SetCurrentSizeMenu leave the menu bar as it is.
ResIDT SizeMenuOfUnit(SInt32 unit) {
  switch (unit) {
    case HUnit::kPoint: return 134;
    case HUnit::kQ: return 150;
    case HUnit::kMillimetre: return 151;
    case HUnit::kInch: return 152;
    case HUnit::kPica: return 153;
    default: return 0;
  }
}

CEqFrameWnd::CEqFrameWnd(LStream* stream) : LWindow(stream), mToolTipTick(TickCount()) {}

// The panes still exist in this body, since the base class is torn down after it; that is why
// GetEditor can still be used to tell the colour window which document goes.
CEqFrameWnd::~CEqFrameWnd() {
  *mAlive = false;
  StopIdling();
  // The colour window must not keep showing the table this window's editor owns.
  if (CColorWindow* colours = CColorWindow::Instance()) colours->ForgetDocument(GetEditor());
  // A window whose document could not be made (its file threw) was never
  // listed; a listed one whose item cannot go is a fault worth a line.
  const std::vector<LWindow*>& listed = DocumentWindows::List();
  // The search comes first so that Remove is called just for a listed window, and its failure is
  // then a real fault.
  if (std::find(listed.begin(), listed.end(), this) != listed.end() && !DocumentWindows::Remove(this)) {
    // Static, so the message appears once for the whole run and not once for each window.
    static bool logged = false;
    if (!logged) std::fputs("dezodavov: a closing window was not in the Window menu\n", stderr);
    logged = true;
  }
}

// Null when the pane is missing or is of another class; callers must test for it.
CEqView* CEqFrameWnd::GetEqView() const {
  return dynamic_cast<CEqView*>(const_cast<CEqFrameWnd*>(this)->FindPaneByID(CEqView::class_ID));
}

CEqEdit* CEqFrameWnd::GetEditor() const {
  CEqView* view = GetEqView();
  return view ? view->GetEditor() : nullptr;
}

// A layout without the pop-up is refused here with an exception, because its scale changes could
// never reach ListenToMessage.
void CEqFrameWnd::FinishCreateSelf() {
  auto* popup = dynamic_cast<LStdPopupMenu*>(FindPaneByID(kViewScalePopup));
  if (!popup) LException::Throw(kNilPointerError);
  popup->AddListener(this);
}

// The commands do not run in the order of the items, hence the table: item 5 gives 10203, item 6
// gives 10240 and item 7 gives 10204.
CommandT CEqFrameWnd::ViewScaleCommand(SInt32 value) {
  static constexpr CommandT kCommands[] = {10200, 10239, 10201, 10202, 10203, 10240, 10204, 10205, 10206, 10207};
  return value >= 1 && value <= 10 ? kCommands[value - 1] : 0;
}

void CEqFrameWnd::ListenToMessage(MessageT message, void* ioParam) {
  if (message != msg_ViewScaleChanged) return;
  auto* popup = dynamic_cast<LStdPopupMenu*>(FindPaneByID(kViewScalePopup));
  if (!popup) return;
  if (const CommandT command = ViewScaleCommand(popup->GetValue())) ProcessCommand(command, ioParam);
}

// ---- Activation ----------------------------------------------------------------------------

void CEqFrameWnd::ActivateSelf() {
  LWindow::ActivateSelf();
  // The pane pointers must be filled before ShowInfoPanes below, which works from this array and
  // skips null entries.
  for (size_t i = 0; i < mInfoPanes.size(); ++i) mInfoPanes[i] = dynamic_cast<LStaticText*>(FindPaneByID(kInfoPaneIDs[i]));
  CEqView* view = GetEqView();
  CEqEdit* editor = view ? view->GetEditor() : nullptr;
  if (!editor) LException::Throw(kNilPointerError);
  ShowInfoPanes(CEqPref::sShowCurrentCharInfo != 0);
  editor->m_current_color = 0;
  SetCurrentSizeMenu(editor);
  if (CColorWindow* colours = CColorWindow::Instance()) colours->FollowDocument(editor);
  // Undoes the outline left by DeactivateSelf and puts the highlight back.
  FrameSelection(*view, *editor);
  if (MainToolbarFace* toolbar = MainToolbar()) {
    toolbar->UpdateAll();
    toolbar->updateStyleSetPopup();
  }
  StartIdling();
}

void CEqFrameWnd::DeactivateSelf() {
  CEqView* view = GetEqView();
  CEqEdit* editor = view ? view->GetEditor() : nullptr;
  if (!editor) LException::Throw(kNilPointerError);
  FrameSelection(*view, *editor);
  StopIdling();
  LWindow::DeactivateSelf();
}

void CEqFrameWnd::ShowInfoPanes(bool show) {
  for (LStaticText* pane : mInfoPanes)
    if (pane != nullptr) show ? pane->Show() : pane->Hide();
  // The scroller is resized only on a change. Without this test each activation with the lines on
  // would take another 70 pixels from it.
  if (show == mInfoBandShown) return;
  // The lines take the bottom of the equation's scroller while they show.
  mInfoBandShown = show;
  if (LPane* scroller = FindPaneByID(kEquationScroller))
    scroller->ResizeFrameBy(0, SInt16(show ? -kInfoBandHeight : kInfoBandHeight), true);
}

// Inverting and framing with the xor pattern undo each other: the same call
// turns the active highlight into the inactive outline and back.
void CEqFrameWnd::FrameSelection(CEqView& view, CEqEdit& editor) {
  // With no selection region nothing was drawn, so there is nothing to swap.
  if (!editor.m_OnScreen.blockRgn || EmptyRgn(editor.m_OnScreen.blockRgn)) return;
  if (!view.FocusDraw()) return;
  PenState saved;
  GetPenState(&saved);
  view.FrameRgn(editor.m_OnScreen.blockRgn, GetPattern(kSelectionPattern), patXor);
  SetPenState(&saved);
  view.InvertRgn(editor.m_OnScreen.blockRgn);
}

// Does nothing when the unit's menu is already in the bar. For the unit kQ the window's menu is
// 150 and the toolbar's is 150 + 167 = 317.
void CEqFrameWnd::SetCurrentSizeMenu(CEqEdit* editor) {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  const ResIDT wanted = editor ? SizeMenuOfUnit(editor->m_SizeUnit) : 0;
  if (!bar || wanted == 0 || bar->FetchMenu(wanted)) return;
  std::unique_ptr<LMenu> menu;
  // The new menu is made before the old one is removed, so a failure leaves the bar with a working
  // size menu.
  try {
    menu = std::make_unique<LMenu>(wanted);
  } catch (const LException&) {
    return;  // resources without that menu keep the one shown
  }
  for (ResIDT id : kSizeMenus)
    if (bar->FetchMenu(id)) bar->RemoveMenu(id);
  bar->InstallMenu(std::move(menu), bar->FetchMenu(kSizeMenusBefore) ? kSizeMenusBefore : 0);
  if (MainToolbarFace* toolbar = MainToolbar()) toolbar->SetSizeMenuID(ResIDT(wanted + kToolbarSizeMenuOffset));
}

// ---- Idle time: the palettes' shortcut numbers while Control alone is held ----

void CEqFrameWnd::SpendTime(const EventRecord& event) {
  // The toolbar made before any document shows the first one once.
  static bool toolbarShownDocument = false;
  // The flag is shared by all document windows and set before the toolbar is looked for, so this
  // is tried on the first idle call only.
  if (!toolbarShownDocument) {
    toolbarShownDocument = true;
    if (auto* toolbar = dynamic_cast<LWindow*>(MainToolbar())) {
      toolbar->Deactivate();
      toolbar->Activate();
    }
  }
  if (!CEqPref::sMagicShortcutKeyON) return;
  const auto hide = [this] {
    DrawToolTips(false, false);
    mToolTipsShown = false;
    mToolTipTick = TickCount();
  };
  // A mouse press with Control hides the hints on every idle call and keeps moving the tick
  // forward. The other two branches act just on a change, so holding the keys does not redraw the
  // numbers again and again.
  if (Button() && (event.modifiers & controlKey)) {
    hide();
  } else if (PaletteHintKeysHeld(event.modifiers)) {
    if (!mToolTipsShown) {
      DrawToolTips(true, false);
      mToolTipTick = TickCount();
      mToolTipsShown = true;
    }
  } else if (mToolTipsShown) {
    hide();
  }
}

// A missing template strip throws even when hints are off. A missing symbol strip throws only when
// they are on, and by then the template strip has been drawn.
void CEqFrameWnd::DrawToolTips(bool show, bool second) {
  auto* templates = dynamic_cast<LMultiPanelView*>(FindPaneByID(kTemplateStrip));
  auto* symbols = dynamic_cast<LMultiPanelView*>(FindPaneByID(kSymbolStrip));
  if (!templates) LException::Throw(kNilPointerError);
  if (!CEqPref::sMagicShortcutKeyON || !sPaletteHints) return;
  for (LMultiPanelView* strip : {templates, symbols}) {
    LView* row = strip ? strip->GetPanel(1) : nullptr;
    if (!row) LException::Throw(kNilPointerError);
    if (row->FocusDraw()) sPaletteHints(*row, show, second);
  }
}

// ---- Closing -------------------------------------------------------------------------------

bool CEqFrameWnd::IsOptionAloneDown() {
  KeyMap keys;
  GetKeys(keys);
  // Option must be down and the other 31 keys of the range up; keys with codes below 32 are not
  // looked at.
  for (UInt8 code = 32; code < 64; ++code)
    if (IsKeyDown(keys, code) != (code == kOptionKeyCode)) return false;
  return true;
}

void CEqFrameWnd::ClickInGoAway(const EventRecord& event) {
  if (!TrackGoAway(GetMacWindow(), event.where)) return;
  if (IsOptionAloneDown()) {
    // A copy, because each window that closes takes itself out of the live list, which would upset
    // the iteration.
    const std::vector<LWindow*> others = DocumentWindows::List();
    for (auto w = others.rbegin(); w != others.rend(); ++w)
      if (*w != this) (*w)->ProcessCommand(cmd_Close, nullptr);
  }
  // This window goes last, and nothing after the call may touch a member, since the window may be
  // gone.
  ProcessCommand(cmd_Close, nullptr);
}

// ---- Drawing -------------------------------------------------------------------------------

void CEqFrameWnd::RedrawEquation(bool recalc) {
  CEqView* view = GetEqView();
  CEqEdit* editor = view ? view->GetEditor() : nullptr;
  if (!editor) return;
  // Without a root there is nothing to lay out, and the view is just refreshed.
  if (recalc && editor->m_root) {
    view->RunCommand([](CEqEdit& edit) {
      edit.eq_set_all_flag(edit.m_root, EQFLAG_DRAWN, 0);
      return UInt8(1);
    });
  }
  view->Refresh();  // the view draws the whole equation at the update
}

// ---- The information lines -------------------------------------------------------------

void CEqFrameWnd::updateCurrentCharacterInfo() {
  if (!CEqPref::sShowCurrentCharInfo) return;
  CEqEdit* editor = GetEditor();
  if (editor == nullptr) return;
  std::array<LStaticText*, 5> lines{};
  // The panes are found anew here, not taken from mInfoPanes, which is empty until the first
  // activation. One missing pane leaves all the lines as they were.
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i] = dynamic_cast<LStaticText*>(FindPaneByID(kInfoPaneIDs[5 + i]));
    if (lines[i] == nullptr) return;
  }
  const charinfo::Lines texts = charinfo::describe(*editor);
  for (size_t i = 0; i < lines.size(); ++i) {
    // A Pascal string: the length byte comes first and can count to 255. describe cuts each line
    // to kMaxLine, which must stay within that for the copy to fit.
    Str255 text;
    text[0] = UInt8(texts[i].size());
    std::memcpy(text + 1, texts[i].data(), texts[i].size());
    lines[i]->SetDescriptor(text);
  }
}

// ---- The ruler -----------------------------------------------------------------------------

CEqRuler::CEqRuler(LStream* stream) : LView(stream), LCommander() {}

void CEqRuler::DrawSelf() {
  SDimension16 size;
  GetFrameSize(size);
  const SInt16 w = size.width, h = size.height;
  MoveTo(0, 0);
  LineTo(w, 0);
  MoveTo(0, h);
  LineTo(w, h);
  // A pane 250 wide gets ticks from 0 to 240, with the long ones at 0, 100 and 200.
  for (SInt16 x = 0; x < w; x += 10) {
    MoveTo(x, 0);
    LineTo(x, x % 100 == 0 ? 8 : 4);
  }
}
