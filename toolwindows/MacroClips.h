// The macros kept across sessions: one clip file per macro in the folder
// "Clips/Default" of the user data folder, type 'PICT', creator 'BWKV'.
//
//   0    256 zero bytes
//   256  the macro's place in the list when written (int16, little-endian)
//   258  the name: up to 31 characters and a zero byte, in a 32-byte field
//   290  the shortcut: modifiers (uint32, little-endian), key code, character
//   296  216 zero bytes
//   512  the macro's picture, whose equation comment carries its KVF text
//
// So a clip file is a PICT file that other programs open. The folder may
// also hold plain KVF clip files (text with "\INFORMATION" that the file
// inspector takes for a clip); they are read as macros without a picture
// and never written.
//
// Nothing the user keeps there is lost. A macro goes back into the clip file
// it was read from (so file names stay as they were, whatever the macro is
// called now), and only a clip file this process read or wrote, and found as
// it left it, is ever removed: a crash between the writes and the removals
// leaves every macro in one file. A clip file that cannot be read is kept
// aside ("….unreadable"), never written over; a symbolic link is never
// written through (its macro goes into a file of its own, and the link is
// removed once it is stored).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editor/typing/EqHotKeys.h"

inline constexpr char kClipFolderPath[] = "Clips/Default";
// A clip file larger than this is not read (no equation picture is that big).
inline constexpr size_t kMaxClipFileBytes = size_t(32) << 20;

std::filesystem::path MacroClipFolder(const std::filesystem::path& userData);

// Appends a macro for every clip file of the folder (made when missing), in
// the order of their stored places (files of one place in the order of their
// names; plain KVF clips after the clips of lower places). A file that cannot
// be read, or holds no clip, gives no macro and does not stop the others; a
// clip file that cannot be read is kept aside, its new path added to
// keptAside when given. Files kept aside before are passed over. False when
// there is no folder to read.
bool ReadMacroClips(MacroHotKey& macros, const std::filesystem::path& userData,
                    std::vector<std::filesystem::path>* keptAside = nullptr);

// Stores every macro that has a picture as a clip file: the file it was read
// from (or last written to) while that is as it was left, else a new file
// named after it (made unique in the folder); then removes the clip files
// that were read or written and hold no macro now (a plain clip whose macro
// was given a picture among them). Each file is written whole or not at
// all; when one cannot be written, false, and no file is removed. With
// nothing to store and nothing to remove, no folder is made.
bool WriteMacroClips(const MacroHotKey& macros, const std::filesystem::path& userData);

// The file name of a macro's name (Mac OS Roman): UTF-8, a separator,
// NUL or control character replaced by '_', a leading '.' too, never empty,
// never a name a file kept aside has ('_' added).
std::string ClipFileName(ConstStr255Param name);

// The version of a clip's data: 30 or 35 by the tag that ends with the first
// run of ten '#' (searched up to the next zero byte), else 0.
int ClipVersion(std::string_view data);

// Moves the plain KVF clip file that macro index came from to the Trash, so
// that a deleted macro does not come back at the next start; fnfErr for a
// macro that has a picture or whose file is gone.
OSErr TrashPlainClipFile(const MacroHotKey& macros, UInt32 index, const std::filesystem::path& userData);
