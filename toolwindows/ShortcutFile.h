// The shortcut file: the user toolbar's items (each its shortcut, button
// picture and palette entry) kept across sessions in the classic resource
// file "UserItem Toolbar2.pref" of the user data folder (type 'pref',
// creator 'BWKV'). Each list is one resource of the list's id with an empty
// name: 'hkys' the shortcuts (a stored array), 'hkpt' the pictures (a handle
// list, uncompressed) and 'kdta' the palette entries (a handle list,
// compressed).
//
// A damaged file is never written over: its map does not read, a list in it
// does not read whole, or its lists differ in length. Such a file is kept
// aside (KeepFileAside, "….unreadable") for its user, and a new one is made
// in its place by the next write.
#pragma once

#include <filesystem>

#include "editor/typing/EqHotKeys.h"

inline constexpr char kShortcutFileName[] = "UserItem Toolbar2.pref";
inline constexpr ResID kUserItemListID = 20000;

// Replaces the items by list `id` of the file in folder, keeping every item
// whose picture and palette entry read (one whose shortcut did not read has
// none). A damaged file is kept aside once what reads of it is taken; its
// new name goes to keptAside when given. False, items unchanged, when there
// is no file or its map does not read. The file is closed again and the
// current resource file restored.
bool ReadShortcutFile(CHotKey& items, const std::filesystem::path& folder, ResID id,
                      std::filesystem::path* keptAside = nullptr);

// Stores the items as list `id` of the file in folder (made, with the folder,
// when missing) and closes it, so that they are on the disk. A list with
// no item and no file to clear makes no file. A damaged file is kept aside
// first and a new one made. False when the file could not be made, opened,
// kept aside or written; a file that cannot be written keeps what it held.
bool WriteShortcutFile(CHotKey& items, const std::filesystem::path& folder, ResID id);
