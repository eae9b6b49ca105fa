/*
 * Loads menus from resources, keeps them editable, matches keys to commands and refreshes item
 * states from a commander. LMenuBar holds its menus in one vector, the first mBarCount of them in
 * the bar and the submenus after them. An edit to an installed menu reaches the presenter through
 * the menu's back pointer, and bar changes are passed on only by the current bar. Pop-up menus
 * take their choice from the presenter or, without one, from a scripted queue, and both answers go
 * through the same checks.
 */
#include "platform/framework/core/LMenuBar.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>

#include "platform/base/LException.h"
#include "platform/framework/core/LCommander.h"
#include "platform/resources/Resources.h"

namespace {

constexpr UInt8 kSubmenuKey = 0x1B;  // in the key byte: the mark byte holds a submenu id

// The bytes of a resource, or empty when it is missing.
std::string ResourceBytes(ResType type, ResIDT id) {
  Handle h = GetResource(type, id);
  if (!h) return {};
  return std::string(*h, size_t(GetHandleSize(h)));
}

// Reads big-endian values with a bounds check on every one.
class ByteReader {
 public:
  // Only a reference is kept, so the string must outlive the reader.
  explicit ByteReader(const std::string& bytes) : mBytes(bytes) {}
  UInt32 Get(int count) {
    Need(size_t(count));
    UInt32 v = 0;
    // Each byte moves the earlier ones up: 0x01 then 0x80 gives 0x0180, or 384.
    for (int i = 0; i < count; ++i) v = v << 8 | UInt8(mBytes[mAt++]);
    return v;
  }
  std::string PString() {
    const size_t length = Get(1);
    Need(length);
    std::string s = mBytes.substr(mAt, length);
    mAt += length;
    return s;
  }
  size_t Left() const { return mBytes.size() - mAt; }

 private:
  void Need(size_t count) const {
    // Checking before mAt advances keeps it within the string, so the unsigned subtraction in Left
    // cannot wrap.
    if (count > Left()) LException::Throw(mapReadErr);
  }
  const std::string& mBytes;
  size_t mAt = 0;
};

void AppendBE(std::string* out, UInt32 v, int bytes) {
  // Starts from the highest byte kept: 384 in two bytes becomes 0x01, 0x80. Bits above the
  // requested width are dropped.
  for (int i = bytes - 1; i >= 0; --i) *out += char((v >> (8 * i)) & 0xFF);
}

// Bytes from 0x80 up stay as they are; only ASCII letters are folded.
UInt8 UpperKey(UInt8 c) { return c < 0x80 ? UInt8(std::toupper(c)) : c; }

struct PopUpScript {
  struct Choice {
    std::optional<ResIDT> submenu;  // none: the menu popped up
    SInt16 item = 0;
  };
  std::deque<Choice> choices;
};

PopUpScript& Script() {
  // Made on first use and shared by all pop-up calls, so choices left unused stay queued for later
  // ones until they are reset.
  static PopUpScript script;
  return script;
}

}  // namespace

// ---- Menus -------------------------------------------------------------------------------------

LMenu::LMenu(ResIDT menuID, std::string title) : mMenuID(menuID), mTitle(std::move(title)) {}

LMenu::LMenu(ResIDT menuID) : mMenuID(menuID) {
  const std::string menu = ResourceBytes(FourCC("MENU"), menuID);
  if (menu.empty()) LException::Throw(resNotFound);
  ByteReader in(menu);
  in.Get(10);  // id, width, height, definition, filler: the id is the resource's
  const UInt32 enableFlags = in.Get(4);
  mTitle = in.PString();
  for (;;) {
    SMenuItem item;
    item.text = in.PString();
    // An empty text ends the item list; without that closing byte the next read throws mapReadErr.
    if (item.text.empty()) break;
    in.Get(1);  // icon
    const UInt8 key = UInt8(in.Get(1));
    const UInt8 mark = UInt8(in.Get(1));
    in.Get(1);  // style
    if (key == kSubmenuKey) {
      // For a submenu item the mark byte is the submenu's id, so the item gets neither key nor
      // mark.
      item.submenuID = mark;
    } else {
      item.key = UpperKey(key);
      item.mark = mark;
    }
    const size_t index = mItems.size() + 1;
    // Item n uses bit n, as bit 0 is not an item's: with flags 0b1011, items 1 and 3 are enabled
    // and item 2 is not. Items past 31 have no bit and count as enabled; the test comes first
    // because shifting a 32-bit value by 32 or more is undefined.
    item.enabled = index > 31 || (enableFlags >> index & 1);
    mItems.push_back(item);
  }
  const std::string commands = ResourceBytes(FourCC("Mcmd"), menuID);
  if (!commands.empty()) {
    ByteReader list(commands);
    const size_t count = list.Get(2);
    // A list shorter than the menu leaves the remaining items without a command, and surplus
    // entries are ignored.
    for (size_t i = 0; i < count && i < mItems.size(); ++i) mItems[i].command = CommandT(list.Get(4));
  }
  const std::string modifiers = ResourceBytes(FourCC("Mmod"), menuID);
  if (!modifiers.empty()) {
    ByteReader list(modifiers);
    const size_t count = list.Get(2);
    for (size_t i = 0; i < count && i < mItems.size(); ++i) mItems[i].modifiers = UInt8(list.Get(1));
  }
}

SMenuItem& LMenu::Item(SInt16 item) {
  if (item < 1 || item > CountItems()) LException::Throw(paramErr);
  return mItems[size_t(item - 1)];
}

// The cast only shares the range check of Item; nothing is changed through it.
const SMenuItem& LMenu::GetItem(SInt16 item) const { return const_cast<LMenu*>(this)->Item(item); }

CommandT LMenu::CommandFromIndex(SInt16 item) const {
  const CommandT command = GetItem(item).command;
  // Item 2 of menu 128 without a command gives -(128 * 65536 + 2) = -8388610. The position is part
  // of the number, so inserting or removing an item changes the synthetic commands of those after
  // it.
  return command != cmd_Nothing ? command : SyntheticCommand(mMenuID, item);
}

SInt16 LMenu::IndexFromCommand(CommandT command) const {
  for (SInt16 i = 1; i <= CountItems(); ++i)
    if (CommandFromIndex(i) == command) return i;
  return 0;
}

void LMenu::InsertItem(const SMenuItem& item, SInt16 afterItem) {
  // The clamped value is also the zero-based insertion index: after item 2 means index 2, which
  // becomes item 3.
  const size_t at = size_t(std::clamp<SInt16>(afterItem, 0, CountItems()));
  mItems.insert(mItems.begin() + long(at), item);
  if (mBar) mBar->Changed();
}

void LMenu::RemoveItem(SInt16 item) {
  // Called for its range check, which must pass before the erase.
  Item(item);
  mItems.erase(mItems.begin() + (item - 1));
  if (mBar) mBar->Changed();
}

void LMenu::SetItemText(SInt16 item, const std::string& text) {
  if (Item(item).text == text) return;
  Item(item).text = text;
  Changed(item);
}

void LMenu::SetItemMark(SInt16 item, UInt8 mark) {
  if (Item(item).mark == mark) return;
  Item(item).mark = mark;
  Changed(item);
}

void LMenu::EnableItem(SInt16 item, bool enabled) {
  // An unchanged state returns early, so a sweep that sets each item again sends the presenter
  // real changes only.
  if (Item(item).enabled == enabled) return;
  Item(item).enabled = enabled;
  Changed(item);
}

// The presenter is not told, unlike for text, mark and enabled state.
void LMenu::SetItemCommand(SInt16 item, CommandT command) { Item(item).command = command; }

void LMenu::Changed(SInt16 item) const {
  if (mBar && LMenuBar::sPresenter) LMenuBar::sPresenter->MenuItemChanged(*this, item);
}

void LMenu::SplitSyntheticCommand(CommandT command, ResIDT& outMenuID, SInt16& outItem) {
  // Reverses SyntheticCommand: -8388610 becomes 8388610, which splits into menu 128 and item 2.
  const SInt32 positive = -command;
  outMenuID = ResIDT(positive / 65536);
  outItem = SInt16(positive % 65536);
}

std::string LMenu::MenuResourceBytes() const {
  std::string bytes;
  AppendBE(&bytes, UInt16(mMenuID), 2);
  AppendBE(&bytes, 0, 4);  // width, height
  AppendBE(&bytes, 0, 4);  // definition, filler
  // Bit 0 is set from the start and belongs to no item; the loop gives items 1 to 31 their bits.
  UInt32 enableFlags = 1;
  for (size_t i = 0; i < mItems.size() && i < 31; ++i)
    if (mItems[i].enabled) enableFlags |= UInt32(1) << (i + 1);
  AppendBE(&bytes, enableFlags, 4);
  bytes += char(mTitle.size()) + mTitle;
  for (const SMenuItem& item : mItems) {
    bytes += char(item.text.size()) + item.text;
    const bool sub = item.submenuID != 0;
    // The four bytes are icon, key, mark and style, in the order the resource constructor reads
    // them; its submenu test depends on the key byte.
    bytes += std::string{'\0', char(sub ? kSubmenuKey : item.key), char(sub ? item.submenuID : item.mark), '\0'};
  }
  // The closing zero is read back as the empty text that ends the list.
  return bytes + '\0';
}

std::string LMenu::CommandListBytes() const {
  std::string bytes;
  AppendBE(&bytes, UInt32(mItems.size()), 2);
  for (const SMenuItem& item : mItems) AppendBE(&bytes, UInt32(item.command), 4);
  return bytes;
}

std::string LMenu::ModifierListBytes() const {
  if (std::none_of(mItems.begin(), mItems.end(), [](const SMenuItem& i) { return i.modifiers != 0; })) return {};
  std::string bytes;
  AppendBE(&bytes, UInt32(mItems.size()), 2);
  for (const SMenuItem& item : mItems) bytes += char(item.modifiers);
  return bytes;
}

// ---- The menu bar -----------------------------------------------------------------------------

LMenuBar::LMenuBar() { sCurrentBar = this; }

// The delegated constructor has already made this bar current; a failed load clears the pointer
// and does not bring back the previous bar. The submenu loop indexes mMenus while it grows, so
// submenus of submenus are reached too, and the FetchMenu test stops menus that name each other
// from loading forever.
LMenuBar::LMenuBar(ResIDT barID) : LMenuBar() {
  try {
    const std::string bar = ResourceBytes(FourCC("MBAR"), barID);
    if (bar.empty()) LException::Throw(resNotFound);
    ByteReader in(bar);
    const size_t count = in.Get(2);
    for (size_t i = 0; i < count; ++i) InstallMenu(std::make_unique<LMenu>(ResIDT(in.Get(2))), 0);
    // Submenus, and theirs, once each.
    for (size_t i = 0; i < mMenus.size(); ++i)
      for (const SMenuItem& item : mMenus[i]->mItems)
        if (item.submenuID != 0 && !FetchMenu(item.submenuID))
          InstallMenu(std::make_unique<LMenu>(item.submenuID), 0, true);
  } catch (...) {
    sCurrentBar = nullptr;
    throw;
  }
}

LMenuBar::~LMenuBar() {
  // A newer bar may have become current since, and its pointer must survive this one.
  if (sCurrentBar == this) sCurrentBar = nullptr;
}

LMenu* LMenuBar::FetchMenu(ResIDT menuID) const {
  for (const auto& menu : mMenus)
    if (menu->GetMenuID() == menuID) return menu.get();
  return nullptr;
}

void LMenuBar::InstallMenu(std::unique_ptr<LMenu> menu, ResIDT beforeID, bool submenu) {
  // Comes before the iterators are taken, since it can erase from mMenus and lower mBarCount. The
  // returned menu is dropped and so destroyed, which ends the life of pointers to it.
  RemoveMenu(menu->GetMenuID());
  menu->mBar = this;
  auto end = mMenus.begin() + long(submenu ? mMenus.size() : mBarCount);
  auto at = end;
  auto first = submenu ? mMenus.begin() + long(mBarCount) : mMenus.begin();
  // The search stays within the menu's own group and yields its end when beforeID is not there.
  // With three bar menus and two submenus, a bar menu then goes in at index 3, ahead of the
  // submenus.
  if (beforeID != 0)
    at = std::find_if(first, end, [beforeID](const auto& m) { return m->GetMenuID() == beforeID; });
  mMenus.insert(at, std::move(menu));
  if (!submenu) ++mBarCount;
  Changed();
}

std::unique_ptr<LMenu> LMenuBar::RemoveMenu(ResIDT menuID) {
  for (auto it = mMenus.begin(); it != mMenus.end(); ++it) {
    if ((*it)->GetMenuID() != menuID) continue;
    // Only a menu from the front group lowers the count; otherwise the border between bar menus
    // and submenus would shift.
    if (size_t(it - mMenus.begin()) < mBarCount) --mBarCount;
    std::unique_ptr<LMenu> menu = std::move(*it);
    mMenus.erase(it);
    // The caller owns the menu now, and later edits to it must not reach this bar.
    menu->mBar = nullptr;
    Changed();
    return menu;
  }
  return nullptr;
}

bool LMenuBar::IsSubmenu(const LMenu* menu) const {
  for (size_t i = mBarCount; i < mMenus.size(); ++i)
    if (mMenus[i].get() == menu) return true;
  return false;
}

CommandT LMenuBar::FindKeyCommand(const EventRecord& event) const {
  if (!(event.modifiers & cmdKey)) return cmd_Nothing;
  const UInt8 key = UpperKey(UInt8(event.message & charCodeMask));
  // The held modifiers are gathered in the 'Mmod' bits so that one comparison demands an exact
  // match: Shift-Command-S gives 1 and finds an S item with modifiers 1, not one with 0. Items
  // marked kMenuNoCommandModifier are passed over, as Command is down here.
  UInt8 held = 0;
  if (event.modifiers & shiftKey) held |= kMenuShiftModifier;
  if (event.modifiers & optionKey) held |= kMenuOptionModifier;
  if (event.modifiers & controlKey) held |= kMenuControlModifier;
  for (const auto& menu : mMenus)
    for (SInt16 i = 1; i <= menu->CountItems(); ++i) {
      const SMenuItem& item = menu->GetItem(i);
      if (item.key != 0 && item.key == key && (item.modifiers & ~kMenuNoCommandModifier) == held &&
          !(item.modifiers & kMenuNoCommandModifier))
        return menu->CommandFromIndex(i);
    }
  for (const KeyAlias& alias : mKeyAliases)
    if (alias.key == key && alias.modifiers == held) return alias.command;
  return cmd_Nothing;
}

void LMenuBar::AddKeyAlias(UInt8 key, UInt8 modifiers, CommandT command) {
  mKeyAliases.push_back(KeyAlias{UpperKey(key), modifiers, command});
}

bool LMenuBar::FindMenuItem(CommandT command, ResIDT& outMenuID, LMenu*& outMenu, SInt16& outItem) const {
  for (const auto& menu : mMenus)
    if (const SInt16 item = menu->IndexFromCommand(command); item != 0) {
      outMenuID = menu->GetMenuID();
      outMenu = menu.get();
      outItem = item;
      return true;
    }
  return false;
}

void LMenuBar::UpdateMenus(LCommander* commander, SMenuSweepReason reason) {
  if (!commander) return;
  // The outer reason is put back on both ways out, so a sweep started inside another, or one ended
  // by an exception, does not leave its reason behind.
  const SMenuSweepReason outer = sSweepReason;
  sSweepReason = reason;
  try {
    if (reason.kind == SMenuSweepReason::kMenuOpening) {
      if (LMenu* menu = FetchMenu(reason.menuID)) UpdateMenu(*menu, commander);
    } else {
      for (size_t i = 0; i < mMenus.size(); ++i) UpdateMenu(*mMenus[i], commander);
    }
  } catch (...) {
    sSweepReason = outer;
    throw;
  }
  sSweepReason = outer;
}

void LMenuBar::UpdateMenu(LMenu& menu, LCommander* commander) {
  for (SInt16 i = 1; i <= menu.CountItems(); ++i) {
    if (menu.GetItem(i).submenuID != 0) continue;  // a submenu's title item follows its menu
    bool enabled = false, usesMark = false;
    UInt16 mark = kNoMark;
    Str255 name = {0};
    // Synthetic commands are asked about too, so an item without a command that the commander does
    // not enable ends up disabled.
    commander->FindCommandStatus(menu.CommandFromIndex(i), enabled, usesMark, mark, name);
    menu.EnableItem(i, enabled);
    menu.SetItemMark(i, usesMark ? UInt8(mark) : kNoMark);
    // The name is a Pascal string with its length in the first byte; length 0 keeps the present
    // text.
    if (name[0] != 0) menu.SetItemText(i, std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  }
}

void LMenuBar::Changed() const {
  if (sPresenter && sCurrentBar == this) sPresenter->MenuBarChanged(*this);
}

// ---- Context menus ------------------------------------------------------------------------------

SInt32 PopUpMenuSelect(const LMenu& menu, Point where, SInt16 preselected, std::span<const LMenu* const> submenus) {
  // Top equals bottom and left equals right, which makes the empty rectangle the presenter takes
  // as a point.
  return PopUpMenuSelect(menu, Rect{where.v, where.h, where.v, where.h}, preselected, submenus);
}

SInt32 PopUpMenuSelect(const LMenu& menu, const Rect& anchor, SInt16 preselected,
                       std::span<const LMenu* const> submenus) {
  SInt32 choice = 0;
  if (MenuPresenter* presenter = LMenuBar::GetPresenter()) {
    choice = presenter->PopUpMenu(menu, submenus, anchor, preselected);
  } else if (!Script().choices.empty()) {
    const PopUpScript::Choice scripted = Script().choices.front();
    Script().choices.pop_front();
    // Packs the choice as a presenter does: menu 128, item 3 gives 0x00800003. The unsigned cast
    // keeps a negative item from filling the high word with ones.
    choice = SInt32(scripted.submenu.value_or(menu.GetMenuID())) << 16 | UInt16(scripted.item);
  }
  const ResIDT menuID = ResIDT(choice >> 16);
  const SInt16 item = SInt16(choice & 0xFFFF);
  // The id is looked up in the popped-up menu first, then in the given submenus, then in the
  // current bar, so a local menu wins over a bar menu of the same id.
  const LMenu* chosen = menuID == menu.GetMenuID() ? &menu : nullptr;
  for (const LMenu* sub : submenus)
    if (chosen == nullptr && sub != nullptr && sub->GetMenuID() == menuID) chosen = sub;
  if (chosen == nullptr && LMenuBar::GetCurrentMenuBar() != nullptr) chosen = LMenuBar::GetCurrentMenuBar()->FetchMenu(menuID);
  // Holds for presenter and script alike. A cancelled choice of 0 ends here as well, because item
  // 0 is below 1.
  if (chosen == nullptr || item < 1 || item > chosen->CountItems() || !chosen->GetItem(item).enabled) return 0;
  return choice;
}

// Choices are answered in the order they were queued, one for each pop-up, and only while no
// presenter is installed.
void ScriptPopUpChoice(SInt16 item) { Script().choices.push_back({std::nullopt, item}); }

void ScriptPopUpChoice(ResIDT submenuID, SInt16 item) { Script().choices.push_back({submenuID, item}); }

void ResetPopUpChoices() { Script().choices.clear(); }
