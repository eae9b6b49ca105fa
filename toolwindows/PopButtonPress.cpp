// One press on a top button: the grid opens over the window, follows the
// pointer (held) or stays open after a quick click (sticky) until a second
// press or a key, and closes with the window's pixels as they were. The loop
// polls the queue; nothing else runs during a press.
#include <algorithm>

#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/drag/OutlineDrag.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "preferences/PalettePictures.h"
#include "toolwindows/ButtonNumbers.h"
#include "toolwindows/CPopButtonList.h"
#include "toolwindows/PaletteServices.h"

namespace {

constexpr OSType kSoundMenuOpen = FourCC("mnuo");
constexpr OSType kSoundMenuItem = FourCC("mnui");
constexpr OSType kSoundMenuClose = FourCC("mnuc");
constexpr SInt16 kTearOffStripID = 130;
// Torn-off windows keep below the menu bar: at least this top when dragged,
// and a window made at once keeps this far below the grid's top.
constexpr SInt16 kDraggedWindowTop = 34;
constexpr SInt16 kAtOnceWindowTop = 42;
constexpr SInt16 kAtOnceWindowDrop = 16;
constexpr const char* kNoOutlineDrag = "Press the right button of your mouse on the Top button to detach the palette";

constexpr PaneIDT kStripIDs[] = {FourCC("EQPN"), FourCC("EQPs")};

constexpr EventModifiers kModifierKeys = cmdKey | shiftKey | optionKey | controlKey;

// Both strips of the window (panel 1 of each panel view), for the hints.
template <class Fn>
void ForEachStrip(LWindow* window, Fn fn) {
  for (PaneIDT id : kStripIDs) {
    auto* panels = dynamic_cast<LMultiPanelView*>(window->FindPaneByID(id));
    if (auto* strip = panels ? dynamic_cast<CPopButtonList*>(panels->GetPanel(1)) : nullptr) fn(*strip);
  }
}

SInt16 TearOffStripHeight() {
  Rect frame{};
  get_picture_rect(reinterpret_cast<PicHandle>(GetResource(FourCC("PICT"), kTearOffStripID)), &frame);
  return frame.bottom;
}

}  // namespace

class CPopButtonList::Press {
 public:
  Press(CPopButtonList& strip, SMouseDownEvent& event)
      : mStrip(strip), mEvent(event), mKeyboard(event.delaySelect), mWindow(UDesktop::FetchTopRegular()) {}

  bool Run(SInt16 top) {
    Open(top);
    bool sticky = WaitForStickyOrHeld();
    for (bool first = true;; first = false) {
      if (mKeyboard) ArrangeHints(first);
      EventRecord next;
      if (EventAvail(keyDownMask, &next)) {
        ChooseByKey(next);
        break;
      }
      if (EventAvail(mDownMask, &next)) {
        if (next.modifiers & controlKey) return PressAgain();
        if (sticky) {
          GetNextEvent(mDownMask, &next);
          sticky = false;
        }
      }
      if (!mStrip.mHintsShown && FollowPointer()) break;
      const bool held = StillDown();
      if (!held && !sticky) break;
      if (!held && !TakeRelease() && !EventsCanStillCome() && !EventAvail(keyDownMask | mDownMask, &next)) {
        // Headless, nobody is left to choose: the grid closes unchosen.
        MoveHighlight(kNoCell);
        break;
      }
    }
    return Close();
  }

 private:
  void FocusWindow() const { mWindow->FocusDraw(); }

  Point Pointer() const {
    FocusWindow();
    Point p;
    GetMouse(&p);
    return p;
  }

  // What the open grid covers: the black outline around its top button
  // and the grid itself; both are saved first so that closing leaves the
  // window's pixels as they were.
  void Open(SInt16 top) {
    mTop = top;
    mGrid = mStrip.GridRect(top);
    mTrack = Rect{mGrid.top, mGrid.left, SInt16(mGrid.bottom - 13), SInt16(mGrid.right - 2)};
    mHighlighted = kNoCell;
    FocusWindow();
    Rect outline = mStrip.PortRect(top);
    OffsetRect(&outline, 0, 1);
    InsetRect(&outline, -1, -1);
    outline.bottom = SInt16(outline.bottom + 1);
    mSavedButton.GetImage(outline);
    Rect under = mGrid;
    OffsetRect(&under, 0, kGridGap);
    mSavedGrid.GetImage(under);
    if (mStrip.FocusDraw()) mStrip.Pop_Draw_Top(true, top);
    FocusWindow();
    mStrip.Pop_Draw_Sub(top);
    mStrip.SetSubButtonCells(top);
    UThemes::PlayThemeSound(kSoundMenuOpen);
  }

  void Restore() {
    FocusWindow();
    for (HCOffScreen* saved : {&mSavedGrid, &mSavedButton})
      saved->PutImage(saved->GetSavedRect().left, saved->GetSavedRect().top);
  }

  // Until the button is released (sticky), the pointer enters the grid or
  // the double-click time passes (held).
  bool WaitForStickyOrHeld() {
    for (;;) {
      if (!StillDown()) {
        TakeRelease();
        return true;
      }
      const Point p = Pointer();
      if (PtInRect(p, &mTrack) || TickCount() - mEvent.macEvent.when > GetDblTime()) return false;
    }
  }

  // Takes the release that ends a press, unless a new press comes first.
  static bool TakeRelease() {
    EventRecord next;
    return EventAvail(mDownMask | mUpMask, &next) && next.what == mouseUp && GetNextEvent(mUpMask, &next);
  }

  // Keyboard mode: Control alone puts the numbers on the top buttons; no
  // modifier at all puts them on the cells.
  void ArrangeHints(bool first) {
    const UInt32 modifiers = GetCurrentKeyModifiers() & kModifierKeys;
    const bool control = modifiers & controlKey;
    if (!first && control == mControlHeld) return;
    mControlHeld = control;
    if (control && !(modifiers & (cmdKey | optionKey))) {
      ShowTopHints(true);
      RedrawGrid(false);
    } else if (modifiers == 0) {
      ShowTopHints(false);
      RedrawGrid(true);
    }
    mStrip.mHintsShown = true;
    mStrip.mPressedTop = mTop;
  }

  void ShowTopHints(bool show) {
    ForEachStrip(mWindow, [&](CPopButtonList& strip) {
      const SInt16 pressed = strip.mPressedTop;
      strip.mPressedTop = &strip == &mStrip ? mTop : SInt16(-1);
      if (strip.FocusDraw()) strip.PopUpdateForToolTips(show, false);
      strip.mPressedTop = pressed;
    });
  }

  void RedrawGrid(bool cellHints) {
    FocusWindow();
    mStrip.Pop_Draw_Sub(mTop);
    if (cellHints) mStrip.PopUpdateForToolTips(true, true);
    if (mHighlighted != kNoCell) Highlight(mHighlighted, true);
  }

  // A key's number n chooses cell n - 1; any other key, or one with
  // Control, closes the grid without a choice.
  void ChooseByKey(const EventRecord& key) {
    FlushEvents(keyDownMask | keyUpMask | autoKeyMask, 0);
    SInt16 cell = kNoCell;
    if (!(key.modifiers & controlKey)) {
      const SInt32 n = WhatIsTheButtonNumber(UInt16(key.message & 0xFFFF));
      if (n >= 1 && n <= SInt32(mStrip.mCells.size())) cell = SInt16(n - 1);
    }
    MoveHighlight(cell);
  }

  // A Control press while the grid is open: the grid closes and that press
  // runs as a press of its own.
  bool PressAgain() {
    Restore();
    EventRecord next;
    GetNextEvent(mDownMask, &next);
    SMouseDownEvent press{next, next.where, next.where, false};
    mStrip.GlobalToPortPoint(press.wherePort);
    press.whereLocal = press.wherePort;
    mStrip.PortToLocalPoint(press.whereLocal);
    mStrip.Pop_Click(press);
    FlushEvents(mDownMask | mUpMask, 0);
    return false;
  }

  SInt16 CellAt(Point p) const {
    for (size_t c = 0; c < mStrip.mCells.size(); ++c)
      if (PtInRect(p, &mStrip.mCells[c])) return SInt16(c);
    return kNoCell;
  }

  SInt16 TopButtonAt(Point port) const {
    mStrip.PortToLocalPoint(port);
    return mStrip.Pop_Select(port);
  }

  void Highlight(SInt16 cell, bool on) const {
    FocusWindow();
    const Rect& r = mStrip.mCells[size_t(cell)];
    if (on)
      mStrip.DrawBorder(r, kLightGray, kWhite);
    else
      mStrip.DrawBorder(r, kWhite, kWhite);
  }

  void MoveHighlight(SInt16 cell) {
    if (cell == mHighlighted) return;
    if (mHighlighted != kNoCell) Highlight(mHighlighted, false);
    mHighlighted = cell;
    mStrip.mChosenCell = cell;
    if (cell != kNoCell) {
      Highlight(cell, true);
      UThemes::PlayThemeSound(kSoundMenuItem);
    }
  }

  // One look at the pointer; true when the press is over (torn off).
  bool FollowPointer() {
    const Point p = Pointer();
    if (PtInRect(p, &mTrack)) {
      MoveHighlight(CellAt(p));
      return false;
    }
    if (const SInt16 other = TopButtonAt(p); other >= 0 && other != mTop) {
      Restore();
      Open(other);
      return false;
    }
    if (mHighlighted != kNoCell) {
      MoveHighlight(kNoCell);
      return false;
    }
    const bool throughStrip = p.v > mGrid.bottom - kTearOffStrip && p.h > mGrid.left && p.h < mGrid.right;
    return Button() && throughStrip && TearOffByDrag(p);
  }

  Rect GlobalGrid() const {
    Rect g = mGrid;
    Point topLeft{g.top, g.left};
    mStrip.PortToGlobalPoint(topLeft);
    OffsetRect(&g, SInt16(topLeft.h - g.left), SInt16(topLeft.v - g.top));
    return g;
  }

  // The grid's outline dragged away: its window opens where it is let go.
  bool TearOffByDrag(Point port) {
    if (!CanDragOutline()) {
      say_alert("%s", kNoOutlineDrag);
      return false;
    }
    Point from = port;
    mStrip.PortToGlobalPoint(from);
    Rect dropped;
    if (!DragOutline(GlobalGrid(), from, &dropped)) return false;
    Restore();
    InsetRect(&dropped, 1, 1);
    mStrip.TearOff(mTop, dropped, kDraggedWindowTop);
    return true;
  }

  bool Close() {
    Restore();
    mStrip.mPressedTop = kGridClosed;
    const bool controlAlone = (GetCurrentKeyModifiers() & kModifierKeys) == controlKey;
    if (mKeyboard && controlAlone) {
      if (mStrip.FocusDraw()) mStrip.DrawTopHint(mTop);
    } else if (mKeyboard) {
      ShowTopHints(false);
      ForEachStrip(mWindow, [](CPopButtonList& strip) { strip.mHintsShown = false; });
    }
    UThemes::PlayThemeSound(kSoundMenuClose);
    const SInt16 cell = mHighlighted;
    mStrip.mChosenCell = kNoCell;
    if (cell == kNoCell) return false;
    if (Is_Register_Key(EventModifiers(GetCurrentKeyModifiers())))
      Register(cell);
    else
      mStrip.Do(mTop, cell);
    return true;
  }

  void Register(SInt16 cell) {
    if (CEqEdit::m_EqButtonHotKey.searchWithTopAndSubIndex(mStrip.RowOf(mTop), cell)) {
      NoteAlertToUser(kMessageStrings, msg::kItemRegisteredAlready);
    } else if (mStrip.Do_Register(mTop, cell) && palette_services().user_toolbar_item_added) {
      palette_services().user_toolbar_item_added();
    }
  }

  CPopButtonList& mStrip;
  SMouseDownEvent& mEvent;
  const bool mKeyboard;
  LWindow* const mWindow;
  SInt16 mTop = -1;
  Rect mGrid{}, mTrack{};
  SInt16 mHighlighted = kNoCell;
  bool mControlHeld = false;
  HCOffScreen mSavedButton, mSavedGrid;
};

bool CPopButtonList::Pop_Click(SMouseDownEvent& event) {
  if (UDesktop::FetchTopRegular() == nullptr) LException::Throw(kNilPointerError);
  mChosenCell = kNoCell;
  if (mIcons == nullptr || mGrids == nullptr) return false;
  const SInt16 top = Pop_Select(event.whereLocal);
  if (top < 0 || GridPicture(top) == nullptr) return false;
  mPressedTop = -1;
  if (event.macEvent.modifiers & (cmdKey | controlKey)) {
    TearOffAtOnce(top);
    FlushEvents(mDownMask | mUpMask, 0);
    return false;
  }
  return Press(*this, event).Run(top);
}

void CPopButtonList::ClickSelf(const SMouseDownEvent& event) {
  if (mHintsShown) return;
  if ((event.macEvent.modifiers & controlKey) && FocusDraw()) PopUpdateForToolTips(false, false);
  SMouseDownEvent press = event;
  Pop_Click(press);
}

void CPopButtonList::TearOffAtOnce(SInt16 top) {
  if (FocusDraw()) Pop_Draw_Top(false, top);
  Rect grid = GridRect(top);
  Point topLeft{grid.top, grid.left};
  PortToGlobalPoint(topLeft);
  OffsetRect(&grid, SInt16(topLeft.h - grid.left), SInt16(topLeft.v - grid.top));
  InsetRect(&grid, 1, 1);
  OffsetRect(&grid, 0, SInt16(std::max(grid.top, kAtOnceWindowTop) + kAtOnceWindowDrop - grid.top));
  TearOff(top, grid, grid.top);
}

void CPopButtonList::TearOff(SInt16 top, Rect frame, SInt16 lowestTop) {
  const HHandleMgr& pictures = mTemplates ? templateSubPicts : symbolSubPicts;
  Handle picture = nullptr;
  if (!pictures.Get(UInt32(top), &picture) || picture == nullptr || !palette_services().tear_off) return;
  frame.bottom = SInt16(frame.bottom - TearOffStripHeight());
  if (frame.top < lowestTop) OffsetRect(&frame, 0, SInt16(lowestTop - frame.top));
  palette_services().tear_off(mTemplates, top, picture, frame);
}

PaletteServices& palette_services() {
  static PaletteServices services;
  return services;
}
