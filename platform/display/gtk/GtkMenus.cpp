// The menus on the desktop. Each document window shows the current menu bar
// as a GtkMenuBar, rebuilt when menus come or go and brought up to date item
// by item. Accelerator labels are shown, not bound: a Command key arrives as
// a key event and the framework finds its command. A menu about to open has
// its items' status swept first; a chosen item's command is queued for the
// next pass of the loop, never run inside the toolkit's callback. Context
// menus pop up at the pointer, a pop-up control's menu under the control;
// both answer the item chosen, by the mouse or the keys.
#include <algorithm>
#include <cctype>
#include <span>
#include <string>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/framework/core/LApplication.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/text/TextEncoding.h"

namespace dzgtk {
namespace {

constexpr const char* kMenuIDKey = "dz-menu-id";
constexpr const char* kItemKey = "dz-menu-item";

std::string LabelOf(const SMenuItem& item) {
  const std::string text = MacRomanToUtf8(item.text);
  if (item.mark == kNoMark) return text;
  return (item.mark == kCheckMark ? "\u2713 " : "\u2022 ") + text;
}

GdkModifierType AcceleratorModifiers(UInt8 modifiers) {
  int mask = (modifiers & kMenuNoCommandModifier) ? 0 : GDK_CONTROL_MASK;  // Command is Ctrl
  if (modifiers & kMenuShiftModifier) mask |= GDK_SHIFT_MASK;
  if (modifiers & kMenuOptionModifier) mask |= GDK_MOD1_MASK;
  if (modifiers & kMenuControlModifier) mask |= GDK_SUPER_MASK;
  return GdkModifierType(mask);
}

// The item's text, mark, state and shown key onto its widget.
void Apply(GtkWidget* widget, const SMenuItem& item) {
  gtk_menu_item_set_label(GTK_MENU_ITEM(widget), LabelOf(item).c_str());
  gtk_widget_set_sensitive(widget, item.enabled);
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
  if (item.key != 0 && GTK_IS_ACCEL_LABEL(label))
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), gdk_unicode_to_keyval(std::tolower(item.key)),
                              AcceleratorModifiers(item.modifiers));
}

void SetItemData(GtkWidget* widget, ResIDT menuID, SInt16 item) {
  g_object_set_data(G_OBJECT(widget), kMenuIDKey, GINT_TO_POINTER(menuID));
  g_object_set_data(G_OBJECT(widget), kItemKey, GINT_TO_POINTER(item));
}

// The command of the item a widget stands for, asked when it is chosen: the
// item may have changed since the menu was built.
CommandT CommandOfWidget(GtkWidget* widget) {
  const LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  const ResIDT menuID = ResIDT(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kMenuIDKey)));
  const SInt16 item = SInt16(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kItemKey)));
  const LMenu* menu = bar ? bar->FetchMenu(menuID) : nullptr;
  return menu && item >= 1 && item <= menu->CountItems() ? menu->CommandFromIndex(item) : cmd_Nothing;
}

void Chosen(GtkMenuItem* widget, gpointer) {
  const CommandT command = CommandOfWidget(GTK_WIDGET(widget));
  LApplication* app = LApplication::GetApplication();
  if (command == cmd_Nothing || !app) return;
  app->PostMenuChoice(command);
  gProgramHasWork = true;
}

void Opening(GtkWidget* menu, gpointer) {
  const ResIDT menuID = ResIDT(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(menu), kMenuIDKey)));
  if (LApplication* app = LApplication::GetApplication()) app->MenuOpening(menuID);
}

using ItemAction = void (*)(GtkMenuItem*, gpointer);

// A submenu by its id: one of `own` (a context menu's), else the bar's.
const LMenu* SubmenuOf(const LMenuBar* bar, std::span<const LMenu* const> own, ResIDT id) {
  for (const LMenu* menu : own)
    if (menu != nullptr && menu->GetMenuID() == id) return menu;
  return bar ? bar->FetchMenu(id) : nullptr;
}

// A GtkMenu of the menu's items (submenus from `own` or the bar), each item
// kept in `items` and calling `action` when chosen.
GtkWidget* BuildMenu(const LMenuBar* bar, const LMenu& menu, MenuWidgets& items, ItemAction action, gpointer data,
                     std::span<const LMenu* const> own = {}, int depth = 0) {
  GtkWidget* shell = gtk_menu_new();
  g_object_set_data(G_OBJECT(shell), kMenuIDKey, GINT_TO_POINTER(menu.GetMenuID()));
  for (SInt16 i = 1; i <= menu.CountItems(); ++i) {
    const SMenuItem& item = menu.GetItem(i);
    GtkWidget* widget = item.text == "-" ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label("");
    if (!GTK_IS_SEPARATOR_MENU_ITEM(widget)) {
      Apply(widget, item);
      SetItemData(widget, menu.GetMenuID(), i);
      const LMenu* sub = item.submenuID != 0 && depth < 4 ? SubmenuOf(bar, own, item.submenuID) : nullptr;
      if (sub)
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), BuildMenu(bar, *sub, items, action, data, own, depth + 1));
      else
        g_signal_connect(widget, "activate", G_CALLBACK(action), data);
      items[{menu.GetMenuID(), i}] = widget;
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
  }
  return shell;
}

GtkWidget* BuildMenuBar(const LMenuBar& bar, MenuWidgets& items) {
  GtkWidget* menuBar = gtk_menu_bar_new();
  for (const auto& menu : bar.GetMenus()) {
    if (bar.IsSubmenu(menu.get())) continue;
    GtkWidget* title = gtk_menu_item_new_with_label(MacRomanToUtf8(menu->GetTitle()).c_str());
    GtkWidget* shell = BuildMenu(&bar, *menu, items, Chosen, nullptr);
    g_signal_connect(shell, "show", G_CALLBACK(Opening), nullptr);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), shell);
    gtk_menu_shell_append(GTK_MENU_SHELL(menuBar), title);
  }
  return menuBar;
}

// ---- Context menus -------------------------------------------------------------------------

struct PopUp {
  SInt32 chosen = 0;  // menu id in the high word, item in the low
  GMainLoop* loop = nullptr;
};

void PopUpChosen(GtkMenuItem* widget, gpointer data) {
  const int menuID = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kMenuIDKey));
  const int item = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kItemKey));
  static_cast<PopUp*>(data)->chosen = SInt32(menuID) << 16 | UInt16(item);
}

void PopUpDone(GtkMenuShell*, gpointer data) { g_main_loop_quit(static_cast<PopUp*>(data)->loop); }

class GtkMenuPresenter : public MenuPresenter {
 public:
  void MenuBarChanged(const LMenuBar&) override {
    for (ShownWindow* shown : AllShown()) AttachMenuBar(*shown);
  }

  void MenuItemChanged(const LMenu& menu, SInt16 item) override {
    if (item < 1 || item > menu.CountItems()) return;
    for (ShownWindow* shown : AllShown()) {
      const auto it = shown->menuItems.find({menu.GetMenuID(), item});
      if (it != shown->menuItems.end()) Apply(it->second, menu.GetItem(item));
    }
  }

  SInt32 PopUpMenu(const LMenu& menu, std::span<const LMenu* const> submenus, const Rect& anchor,
                   SInt16 preselected) override {
    PopUp popUp;
    MenuWidgets items;
    GtkWidget* shell = BuildMenu(LMenuBar::GetCurrentMenuBar(), menu, items, PopUpChosen, &popUp, submenus);
    g_object_ref_sink(shell);
    gtk_widget_show_all(shell);
    popUp.loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(shell, "selection-done", G_CALLBACK(PopUpDone), &popUp);
    // A control's menu opens under it, as wide as it at least; a context
    // menu at the point. The toolkit flips or slides it onto the screen.
    const bool control = !EmptyRect(&anchor);
    const GdkRectangle at{anchor.left, anchor.top, std::max(anchor.right - anchor.left, 1),
                          std::max(anchor.bottom - anchor.top, 1)};
    if (control) gtk_widget_set_size_request(shell, at.width, -1);
    // The press that opened it is its trigger: the release of that click
    // chooses nothing, even when the program opened the menu before the
    // release came and the menu lies under the pointer (a menu taller than
    // the screen); a release after a held press chooses, as on any menu.
    gtk_menu_popup_at_rect(GTK_MENU(shell), gdk_get_default_root_window(), &at,
                           control ? GDK_GRAVITY_SOUTH_WEST : GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                           LastButtonPress());
    // The current item highlighted once the menu shows: the keys start there.
    if (const auto it = items.find({menu.GetMenuID(), preselected}); it != items.end())
      gtk_menu_shell_select_item(GTK_MENU_SHELL(shell), it->second);
    if (gtk_widget_get_visible(shell)) g_main_loop_run(popUp.loop);
    g_main_loop_unref(popUp.loop);
    gtk_widget_destroy(shell);
    g_object_unref(shell);
    return popUp.chosen;
  }
};

}  // namespace

void AttachMenuBar(ShownWindow& shown) {
  if (!shown.hasMenuBar) return;
  if (shown.menuBar) gtk_widget_destroy(shown.menuBar);
  shown.menuBar = nullptr;
  shown.menuItems.clear();
  const LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  if (!bar) return;
  shown.menuBar = BuildMenuBar(*bar, shown.menuItems);
  gtk_box_pack_start(GTK_BOX(gtk_bin_get_child(GTK_BIN(shown.window))), shown.menuBar, FALSE, FALSE, 0);
  gtk_widget_show_all(shown.menuBar);
}

MenuPresenter& MenuPresenterOfDesktop() {
  static GtkMenuPresenter presenter;
  return presenter;
}

}  // namespace dzgtk
