// The view's mouse: which editor operation a mouse-down is (from its
// modifiers, the time and place of the last click, and whether it falls in
// the shown selection), the context menu, and the pane's drawing hook.
#include <cstdlib>

#include "editor/caret/EqMouseSelection.h"
#include "platform/events/Events.h"
#include "platform/framework/core/LMenuBar.h"
#include "view/CEqView.h"

namespace {

// Two presses at most this far apart (in each direction) may make a double click.
constexpr SInt16 kDoubleClickSlop = 4;

// The context menu's items, each the menu bar's item of that command: its
// text, key and state as the menus show them. Taken by command, never by
// place, an item always does what it says.
constexpr ResIDT kEditMenuID = 130;
constexpr ResIDT kDocumentMenuID = 135;
constexpr ResIDT kMenu141ID = 141;
constexpr ResIDT kCopyAsMenuID = 1;
constexpr CommandT kSeparator = 0;
constexpr CommandT kEditingItems[] = {10212 /* undo */, 10213 /* redo */, kSeparator, 12 /* cut */,
                                      13 /* copy */,    14 /* paste */,   10131 /* paste as text */};
// Copy as LaTeX, AsciiMath and spoken text.
constexpr CommandT kCopyAsItems[] = {10137, 10132, 10133};
constexpr CommandT kSpeak = 10139, kSpacing = 10620;

bool near(Point a, Point b) {
  return std::abs(a.h - b.h) <= kDoubleClickSlop && std::abs(a.v - b.v) <= kDoubleClickSlop;
}

SMenuItem separator() {
  SMenuItem item;
  item.text = "-";
  item.enabled = false;
  return item;
}

// Appends the menu's item with that command; false when it has none.
bool copy_item_with_command(const LMenu* menu, CommandT command, LMenu& into) {
  const SInt16 index = menu != nullptr ? menu->IndexFromCommand(command) : 0;
  if (index == 0) return false;
  into.AppendItem(menu->GetItem(index));
  return true;
}

}  // namespace

CEqView::ClickRecord& CEqView::LastClick() {
  static ClickRecord record;
  return record;
}

// ---- The editor operations a click runs ----

bool CEqView::EditorClick(HPoint point) { return ed_do_click(*m_editor, point); }
void CEqView::EditorDoubleClick() { ed_do_dbl_click(*m_editor); }
void CEqView::EditorTripleClick() { ed_do_triple_click(*m_editor); }
void CEqView::EditorShiftClick() { ed_do_shift_click(*m_editor); }
void CEqView::EditorDrag() { ed_do_drag(*m_editor); }

// ---- Click ----

HPoint CEqView::ImagePoint(const SMouseDownEvent& event) const {
  Rect frame;
  CalcPortFrameRect(frame);
  return {event.wherePort.h - frame.left + m_drawer->m_scroll_x, event.wherePort.v - frame.top + m_drawer->m_scroll_y};
}

bool CEqView::SelectionShown() const {
  const RgnHandle region = m_drawer->SelectionRegion();
  return region != nullptr && EmptyRgn(region) == 0;
}

void CEqView::ForgetSelectionRegion() { m_drawer->ForgetSelectionRegion(); }

void CEqView::Click(SMouseDownEvent& event) {
  LCommander::SwitchTarget(this);
  if (m_editor == nullptr || m_editor->m_root == nullptr) return;
  const HPoint point = ImagePoint(event);
  const EventRecord& mac = event.macEvent;
  ClickRecord& last = LastClick();
  if ((mac.modifiers & shiftKey) != 0) {
    EditorShiftClick();
    last.doubleClick = 0;
  } else if (mac.modifiers == controlKey) {
    ContextMenuClick(point, mac.where);
  } else if (SelectionShown() && PtInRgn(mac.where, m_drawer->SelectionRegion())) {
    // A press in the selection: a triple click right after a double click,
    // a drag of the selection once the mouse moves, else a click.
    if (last.doubleClick == 1 && mac.when - last.when < GetDblTime()) {
      EditorTripleClick();
    } else if (ClickToDrag(mac)) {
      last.doubleClick = 0;
    } else {
      EditorClick(point);
      ForgetSelectionRegion();
      last.doubleClick = 0;
    }
  } else {
    const bool selectionShown = SelectionShown();
    if (!EditorClick(point)) {
      last.doubleClick = 0;
    } else {
      if (selectionShown) ForgetSelectionRegion();
      FollowClick(mac, point, !selectionShown);
      m_editor->m_ActionMgr.m_Merging = 0;  // a click ends the typing run
    }
  }
  FinishClick(mac);
}

// After a click that placed the caret: a double or triple click when the
// press came soon enough and near enough to the last one, else a drag.
// Without a selection shown the press must also fall inside the frame of
// the caret's box.
void CEqView::FollowClick(const EventRecord& mac, HPoint point, bool needsCaretFrame) {
  ClickRecord& last = LastClick();
  const bool inTime = mac.when - last.when < GetDblTime();
  if (!inTime || !near(mac.where, last.where)) {
    EditorDrag();
    last.doubleClick = 0;
    return;
  }
  if (needsCaretFrame) {
    const HRect& box = m_editor->m_Caret.bounds;
    const HRect& frame = m_editor->m_Caret.frame;
    const SInt32 left = box.left + frame.left, right = box.left + frame.right;
    const SInt32 top = box.top + frame.top, bottom = box.top + frame.bottom;
    if (!(left < point.h && point.h < right && top < point.v && point.v < bottom)) {
      last.doubleClick = 0;
      return;
    }
  }
  if (last.doubleClick == 1) {
    EditorTripleClick();
  } else {
    EditorDoubleClick();
    last.doubleClick = 1;
  }
}

void CEqView::ContextMenuClick(HPoint point, Point globalWhere) {
  if (!SelectionShown() || !PtInRgn(globalWhere, m_drawer->SelectionRegion())) {
    EditorClick(point);
    ForgetSelectionRegion();
  }
  ContextMenu menu = BuildContextMenu();
  if (menu.popUp == nullptr) return;
  const LMenu* const submenus[] = {menu.copyAs.get()};
  const SInt32 choice = PopUpMenuSelect(*menu.popUp, globalWhere, 0, submenus);
  const ResIDT menuID = ResIDT(choice >> 16);
  const SInt16 item = SInt16(choice & 0xFFFF);
  if (item == 0) return;
  const LMenu* chosen = menuID == kCopyAsMenuID ? menu.copyAs.get()
                        : menuID == 2           ? menu.menu141
                        : menuID == 3           ? nullptr
                                                : menu.popUp.get();
  if (chosen == nullptr || item > chosen->CountItems()) return;
  const CommandT command = chosen->GetItem(item).command;
  if (command != 0 && command != cmd_Nothing) ObeyCommand(command, nullptr);
}

void CEqView::FinishClick(const EventRecord& mac) {
  ClickRecord& last = LastClick();
  last.when = mac.when;
  last.where = mac.where;
  FinishCommand();
  // The caret or selection moved: the menus and the toolbar show its style,
  // size and font after the event, as they do after a key.
  LCommander::SetUpdateCommandStatus(true);
}

// ---- The context menu ----

CEqView::ContextMenu CEqView::BuildContextMenu() {
  ContextMenu menu;
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  if (bar == nullptr) return menu;
  bar->UpdateMenus(this, SMenuSweepReason());
  const LMenu* edit = bar->FetchMenu(kEditMenuID);
  const LMenu* document = bar->FetchMenu(kDocumentMenuID);
  menu.menu141 = bar->FetchMenu(kMenu141ID);
  if (edit == nullptr) return menu;
  menu.popUp = std::make_unique<LMenu>(ResIDT(0), std::string());
  menu.copyAs = std::make_unique<LMenu>(kCopyAsMenuID, "Copy As");
  LMenu& popUp = *menu.popUp;
  for (CommandT command : kEditingItems) {
    if (command == kSeparator)
      popUp.AppendItem(separator());
    else
      copy_item_with_command(edit, command, popUp);
  }
  popUp.AppendItem(separator());
  SMenuItem copyAs;
  copyAs.text = "Copy As";
  copyAs.submenuID = kCopyAsMenuID;
  popUp.AppendItem(copyAs);
  for (CommandT command : kCopyAsItems) copy_item_with_command(edit, command, *menu.copyAs);
  copy_item_with_command(edit, kSpeak, popUp);
  copy_item_with_command(document, kSpacing, popUp);
  return menu;
}

// ---- Drawing ----

void CEqView::DrawSelf() {
  if (m_editor == nullptr || m_editor->m_root == nullptr) return;
  const bool active = IsActive();
  if (active) m_editor->ed_hide_caret();
  try {
    m_drawer->eq_draw_equation(active ? 1 : 0);
  } catch (...) {
    // A drawing that failed leaves the old picture; the caret comes back.
  }
  if (active) m_editor->ed_show_caret();
}
