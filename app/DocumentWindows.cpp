/*
 * Keeps the list of document windows and the tail of the Window menu in step. A window's place in
 * the list fixes both its menu item and its command number, so Append and Remove change list and
 * menu together, and a command leads back to its window by subtraction.
 */
#include "app/DocumentWindows.h"

#include <algorithm>

#include "platform/base/LException.h"
#include "platform/framework/core/LMenuBar.h"

namespace {

std::vector<LWindow*>& Windows() {
  static std::vector<LWindow*> windows;
  return windows;
}

LMenu* FindWindowMenu() {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  return bar ? bar->FetchMenu(DocumentWindows::kWindowMenuID) : nullptr;
}

SInt16 ItemOf(size_t place) { return SInt16(DocumentWindows::kFirstWindowItem + SInt16(place)); }

}  // namespace

const std::vector<LWindow*>& DocumentWindows::List() { return Windows(); }

LMenu& DocumentWindows::WindowMenu() {
  LMenu* menu = FindWindowMenu();
  if (!menu) LException::Throw(kNilPointerError);
  return *menu;
}

void DocumentWindows::Append(LWindow* window, const std::string& title) {
  // Fetched before the list grows, because this is the call that throws when the menu is missing.
  LMenu& menu = WindowMenu();
  Windows().push_back(window);
  SMenuItem item;
  item.text = title.empty() ? std::string(" ") : title;
  item.command = kFirstWindowCommand + CommandT(Windows().size() - 1);
  // The position given is that of the item to insert after. A third window has place 2, so it goes
  // in after item 10, becomes item 11 and carries command 40003.
  menu.InsertItem(item, SInt16(ItemOf(Windows().size() - 1) - 1));
}

bool DocumentWindows::Remove(LWindow* window) noexcept {
  auto& windows = Windows();
  const auto at = std::find(windows.begin(), windows.end(), window);
  if (at == windows.end()) return false;
  const size_t place = size_t(at - windows.begin());
  // The window leaves the list whether or not a menu is found, so a window being destroyed does
  // not stay in it.
  windows.erase(at);
  LMenu* menu = FindWindowMenu();
  if (!menu) return false;
  try {
    if (ItemOf(place) <= menu->CountItems()) menu->RemoveItem(ItemOf(place));
    // With three windows and place 1 removed, the old third window is now item 10 and its command
    // goes from 40003 to 40002.
    for (size_t k = place; k < windows.size() && ItemOf(k) <= menu->CountItems(); ++k)
      menu->SetItemCommand(ItemOf(k), kFirstWindowCommand + CommandT(k));
  } catch (...) {
    return false;
  }
  return true;
}

void DocumentWindows::Rename(LWindow* window, const std::string& title) {
  const auto& windows = Windows();
  const auto at = std::find(windows.begin(), windows.end(), window);
  if (at == windows.end()) return;
  LMenu& menu = WindowMenu();
  const SInt16 item = ItemOf(size_t(at - windows.begin()));
  if (item <= menu.CountItems()) menu.SetItemText(item, title.empty() ? std::string(" ") : title);
}

bool DocumentWindows::IsWindowCommand(CommandT command) {
  // Three windows give 40001 to 40003; an empty list makes the range empty.
  return command >= kFirstWindowCommand && command < kFirstWindowCommand + CommandT(Windows().size());
}

LWindow* DocumentWindows::WindowOfCommand(CommandT command) {
  return IsWindowCommand(command) ? Windows()[size_t(command - kFirstWindowCommand)] : nullptr;
}

void DocumentWindows::Reset() { Windows().clear(); }
