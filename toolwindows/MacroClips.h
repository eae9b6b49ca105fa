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
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "editor/typing/EqHotKeys.h"

inline constexpr char kClipFolderPath[] = "Clips/Default";
// A clip file larger than this is not read (no equation picture is that big).
inline constexpr size_t kMaxClipFileBytes = size_t(32) << 20;

std::filesystem::path MacroClipFolder(const std::filesystem::path& userData);

// Appends a macro for every clip file of the folder (made when missing), in
// the order of their stored places (files of one place in the order of their
// names; plain KVF clips after the clips of lower places). A file that cannot
// be read, or holds no clip, gives no macro and does not stop the others.
// False when there is no folder to read.
bool ReadMacroClips(MacroHotKey& macros, const std::filesystem::path& userData);

// Stores every macro that has a picture as a clip file, under a file name
// made safe from its name (made unique in the folder), then removes the
// clip files of earlier writes that are no longer among them. Each file is
// written whole or not at all; when one cannot be written, false, and no old
// clip file is removed. With nothing to store and none stored before, no
// folder is made.
bool WriteMacroClips(const MacroHotKey& macros, const std::filesystem::path& userData);

// The file name of a macro's name (Mac OS Roman): UTF-8, a separator,
// NUL or control character replaced by '_', a leading '.' too, never empty.
std::string ClipFileName(ConstStr255Param name);

// The version of a clip's data: 30 or 35 by the tag that ends with the first
// run of ten '#' (searched up to the next zero byte), else 0.
int ClipVersion(std::string_view data);

// Moves the plain KVF clip file that macro index came from to the Trash, so
// that a deleted macro does not come back at the next start; fnfErr for a
// macro that has a picture or whose file is gone.
OSErr TrashPlainClipFile(const MacroHotKey& macros, UInt32 index, const std::filesystem::path& userData);
