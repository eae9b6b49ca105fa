// The shortcut file: the user toolbar's items (each its shortcut, button
// picture and palette entry) kept across sessions in the classic resource
// file "UserItem Toolbar2.pref" of the user data folder (type 'pref',
// creator 'BWKV'). Each list is one resource of the list's id with an empty
// name: 'hkys' the shortcuts (a stored array), 'hkpt' the pictures (a handle
// list, uncompressed) and 'kdta' the palette entries (a handle list,
// compressed).
#pragma once

#include <filesystem>

#include "editor/typing/EqHotKeys.h"

inline constexpr char kShortcutFileName[] = "UserItem Toolbar2.pref";
inline constexpr ResID kUserItemListID = 20000;

// Replaces the items by list `id` of the file in folder. Only the entries
// all three lists have are kept: a file whose lists differ in length (one
// missing among them) gives no item that cannot be reached. False, items
// unchanged, when there is no file or it cannot be opened. The file is
// closed again and the current resource file restored.
bool ReadShortcutFile(CHotKey& items, const std::filesystem::path& folder, ResID id);

// Stores the items as list `id` of the file in folder (made, with the folder,
// when missing) and closes it, so that they are on the disk. A list with
// no item and no file to clear makes no file. False when the file could not
// be made, opened or written; a file that cannot be written keeps what it
// held.
bool WriteShortcutFile(CHotKey& items, const std::filesystem::path& folder, ResID id);
