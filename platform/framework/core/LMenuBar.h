// Menus and the menu bar.
//
// A menu is read from its 'MENU' resource (the classic layout: id, title,
// per item text, key, mark and the enable flags), the 'Mcmd' list of the same
// id (a command per item; 0 for none) and, when present, the 'Mmod' list (a
// modifier byte per item besides Command: 1 Shift, 2 Option, 4 Control, 8 no
// Command). resources/README.md gives the text form that makes all three.
//
// An item without a command number answers to the synthetic command
// -(menuID * 65536 + item), so every item has a command to ask the status of.
//
// The menu bar is what the desktop shows. It keeps no state of its own that
// the desktop would have to ask for: after each change it tells the
// presenter the desktop backend installed (headless there is none).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/framework/core/FrameworkTypes.h"

class LCommander;
class LMenu;
class LMenuBar;

inline constexpr UInt8 kNoMark = 0;
inline constexpr UInt8 kCheckMark = 18;

// Modifiers an item's key needs besides Command (the 'Mmod' bits).
enum : UInt8 {
  kMenuShiftModifier = 1,
  kMenuOptionModifier = 2,
  kMenuControlModifier = 4,
  kMenuNoCommandModifier = 8,
};

struct SMenuItem {
  std::string text;  // Mac OS Roman
  UInt8 key = 0;     // the Command key's character, upper case; 0 for none
  UInt8 modifiers = 0;
  UInt8 mark = kNoMark;
  bool enabled = true;
  ResIDT submenuID = 0;
  CommandT command = cmd_Nothing;
};

// Why menus are being brought up to date: status code with side effects
// reads it, so that they happen only when the user is about to see a menu.
struct SMenuSweepReason {
  enum Kind { kAfterEvent, kMenuOpening } kind = kAfterEvent;
  ResIDT menuID = 0;  // the menu opening
};

// What the desktop backend shows: told of every change, asked to pop up
// context menus.
class MenuPresenter {
 public:
  virtual ~MenuPresenter() = default;
  // Menus were added or removed, or a menu's items were.
  virtual void MenuBarChanged(const LMenuBar& bar) = 0;
  // An item's text, mark or enabled state changed.
  virtual void MenuItemChanged(const LMenu& menu, SInt16 item) = 0;
  // Shows the menu next to `anchor` (global; an empty rectangle at a point
  // for a context menu, a control's frame for a pop-up, the menu then under
  // it and at least as wide), whole on a screen, the preselected item
  // highlighted, its items' submenus taken from `submenus` before the menu
  // bar; the chosen item's menu id in the high word and its item in the low
  // word, or 0.
  virtual SInt32 PopUpMenu(const LMenu& menu, std::span<const LMenu* const> submenus, const Rect& anchor,
                           SInt16 preselected) = 0;
};

class LMenu {
 public:
  LMenu(ResIDT menuID, std::string title);
  // From the 'MENU', 'Mcmd' and 'Mmod' resources of that id; throws
  // resNotFound without the 'MENU' resource, and mapReadErr for a damaged one.
  explicit LMenu(ResIDT menuID);

  ResIDT GetMenuID() const { return mMenuID; }
  const std::string& GetTitle() const { return mTitle; }
  SInt16 CountItems() const { return SInt16(mItems.size()); }
  // Items count from 1; an index outside the menu throws paramErr.
  const SMenuItem& GetItem(SInt16 item) const;

  // The item's command, or its synthetic command when it has none.
  CommandT CommandFromIndex(SInt16 item) const;
  // The first item with that command (synthetic ones included), or 0.
  SInt16 IndexFromCommand(CommandT command) const;

  // Inserts after `afterItem` (0: at the top; past the end: at the end).
  void InsertItem(const SMenuItem& item, SInt16 afterItem);
  void AppendItem(const SMenuItem& item) { InsertItem(item, CountItems()); }
  void RemoveItem(SInt16 item);
  void SetItemText(SInt16 item, const std::string& text);
  void SetItemMark(SInt16 item, UInt8 mark);
  void EnableItem(SInt16 item, bool enabled);
  void SetItemCommand(SInt16 item, CommandT command);

  // The classic bytes of the three resources, as the text form makes them.
  std::string MenuResourceBytes() const;
  std::string CommandListBytes() const;
  std::string ModifierListBytes() const;  // empty when no item has modifiers

  static CommandT SyntheticCommand(ResIDT menuID, SInt16 item) { return -(SInt32(menuID) * 65536 + item); }
  static bool IsSyntheticCommand(CommandT command) { return command < 0; }
  // The menu and item of a synthetic command.
  static void SplitSyntheticCommand(CommandT command, ResIDT& outMenuID, SInt16& outItem);

 private:
  friend class LMenuBar;
  SMenuItem& Item(SInt16 item);
  void Changed(SInt16 item) const;

  ResIDT mMenuID;
  std::string mTitle;
  std::vector<SMenuItem> mItems;
  LMenuBar* mBar = nullptr;
};

class LMenuBar {
 public:
  // The bar of 'MBAR' resource barID: a count (16-bit) and that many menu
  // ids; the menus are read from their resources, submenus too. The newest
  // bar is the current one, until it goes.
  explicit LMenuBar(ResIDT barID);
  // An empty bar; the current menu bar.
  LMenuBar();
  ~LMenuBar();
  LMenuBar(const LMenuBar&) = delete;
  LMenuBar& operator=(const LMenuBar&) = delete;

  static LMenuBar* GetCurrentMenuBar() { return sCurrentBar; }

  // Menus in the bar, left to right, then submenus (not in the bar).
  const std::vector<std::unique_ptr<LMenu>>& GetMenus() const { return mMenus; }
  LMenu* FetchMenu(ResIDT menuID) const;
  // Puts a menu into the bar before the menu `beforeID` (0: at the end), or
  // among the submenus; the bar owns it. A menu of an id already there
  // replaces that one.
  void InstallMenu(std::unique_ptr<LMenu> menu, ResIDT beforeID, bool submenu = false);
  // Takes the menu out and gives it back.
  std::unique_ptr<LMenu> RemoveMenu(ResIDT menuID);
  bool IsSubmenu(const LMenu* menu) const;

  // The command of a key press with Command held: the item whose key is the
  // character (case is ignored) and whose extra modifiers are exactly those
  // held, in the bar's menus first; cmd_Nothing when none.
  CommandT FindKeyCommand(const EventRecord& event) const;
  // A second key for a command, found after the menus' own keys (the key
  // another desktop's users expect besides the one the menu shows): the
  // character and the modifiers besides Command, as an item's.
  void AddKeyAlias(UInt8 key, UInt8 modifiers, CommandT command);
  // Where the command's item is; false when no menu has it.
  bool FindMenuItem(CommandT command, ResIDT& outMenuID, LMenu*& outMenu, SInt16& outItem) const;

  // Asks the commander (the target's chain) the status of every item, or of
  // the items of the menu named by a kMenuOpening reason, each query starting
  // disabled, unmarked and with no name; a name given replaces the item's
  // text. The reason can be read during the sweep.
  void UpdateMenus(LCommander* commander, SMenuSweepReason reason);
  static const SMenuSweepReason& GetSweepReason() { return sSweepReason; }

  // The presenter the desktop backend installs; null headless.
  static void SetPresenter(MenuPresenter* presenter) { sPresenter = presenter; }
  static MenuPresenter* GetPresenter() { return sPresenter; }

 private:
  friend class LMenu;
  void UpdateMenu(LMenu& menu, LCommander* commander);
  void Changed() const;

  std::vector<std::unique_ptr<LMenu>> mMenus;  // bar menus first
  size_t mBarCount = 0;
  struct KeyAlias {
    UInt8 key;
    UInt8 modifiers;
    CommandT command;
  };
  std::vector<KeyAlias> mKeyAliases;

  static inline LMenuBar* sCurrentBar = nullptr;
  static inline MenuPresenter* sPresenter = nullptr;
  static inline SMenuSweepReason sSweepReason;
};

// A context menu at a global point, with the submenus its items name that
// are not the menu bar's (as a hierarchical menu hangs on its item): the
// chosen item as menu id in the high word and item in the low word, 0 when
// none or a disabled item. The presenter shows it; headless, the next
// scripted choice answers (none scripted: nothing chosen).
SInt32 PopUpMenuSelect(const LMenu& menu, Point where, SInt16 preselected,
                       std::span<const LMenu* const> submenus = {});
// The same next to a rectangle (a pop-up control's frame): the menu opens
// under it.
SInt32 PopUpMenuSelect(const LMenu& menu, const Rect& anchor, SInt16 preselected,
                       std::span<const LMenu* const> submenus = {});
// The next headless choice: an item of the menu popped up, or of the
// submenu with that id.
void ScriptPopUpChoice(SInt16 item);
void ScriptPopUpChoice(ResIDT submenuID, SInt16 item);
void ResetPopUpChoices();
