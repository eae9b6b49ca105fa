// The names of style-set files. A set is shown by its file name without the
// ".KVS" ending; a typed name becomes a file name by getting that ending
// when it lacks it. A typed name is one plain file name of the folder:
// anything that could name another place, or no file at all, is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whether the name, upper-cased without diacritical marks, ends in ".KVS".
bool HasStyleSetEnding(std::string_view utf8Name);
// The file name without its ".KVS" ending (UTF-8).
std::string StyleSetShownName(const std::filesystem::path& file);
// One name of a folder: not empty, "." or "..", without a '/', a NUL or
// another control character, at most 255 bytes.
bool IsPlainFileName(std::string_view name);
// The file name for a typed name (UTF-8), or none when the name or the
// file name is no plain file name.
std::optional<std::string> StyleSetFileName(std::string_view typed);
// Whether two file names are the same to a person: case and diacritical
// marks aside.
bool IsSameStyleSetName(std::string_view a, std::string_view b);
