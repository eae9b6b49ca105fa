/*
 * Converts between file names and the names people see, and decides which typed names are
 * acceptable. Endings and names are compared after folding, so "a.kvs" has the ending too.
 */
#include "dialogs/StyleSetNames.h"

#include <algorithm>

#include "platform/text/TextFolding.h"

namespace {

constexpr std::string_view kNameEnding = ".KVS";
// What a file system takes as one name.
constexpr size_t kMaxFileNameBytes = 255;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

bool HasStyleSetEnding(std::string_view utf8Name) {
  return UpperStringUtf8(utf8Name, false).ends_with(kNameEnding);
}

std::string StyleSetShownName(const std::filesystem::path& file) {
  std::string name = file.filename().string();
  if (HasStyleSetEnding(name)) name.resize(name.size() - kNameEnding.size());
  return name;
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.size() <= kMaxFileNameBytes &&
         name.find('/') == std::string_view::npos &&
         std::none_of(name.begin(), name.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

std::optional<std::string> StyleSetFileName(std::string_view typed) {
  // Checked before the ending is added, since ".." would otherwise pass as "...KVS".
  if (!IsPlainFileName(typed)) return std::nullopt;
  std::string name(typed);
  if (!HasStyleSetEnding(name)) name += kNameEnding;
  // The ending adds four bytes: a 253-byte name passes the first check but becomes 257 bytes and
  // is refused.
  if (!IsPlainFileName(name)) return std::nullopt;
  return name;
}

bool IsSameStyleSetName(std::string_view a, std::string_view b) {
  return UpperStringUtf8(a, false) == UpperStringUtf8(b, false);
}
