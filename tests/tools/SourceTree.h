// The library folders of the source tree in their order, and their source
// files, for the checks of the layering and the build rules. DZ_LIBRARY_ORDER
// is the order as CMake lists it: "platform,foundation,...".
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sourcetree {

inline std::vector<std::string> split_list(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) items.push_back(item);
  return items;
}

// The library folders, lowest first.
inline const std::vector<std::string>& library_order() {
  static const std::vector<std::string> order = split_list(DZ_LIBRARY_ORDER);
  return order;
}

// A folder's place in the order; -1 for anything else (tests, tools, system
// headers).
inline int rank_of(const std::vector<std::string>& order, const std::string& folder) {
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == folder) return int(i);
  return -1;
}

// Sources, headers and the grammars Bison makes sources of.
inline bool is_source(const std::filesystem::path& p) {
  static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".c", ".inc", ".y"};
  return extensions.count(p.extension().string()) != 0;
}

// Calls visit(rank, file) for every source file of the order's folders under
// root, folder by folder.
inline void for_each_library_source(const std::filesystem::path& root, const std::vector<std::string>& order,
                                    const std::function<void(int, const std::filesystem::path&)>& visit) {
  for (size_t rank = 0; rank < order.size(); ++rank) {
    const std::filesystem::path folder = root / order[rank];
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && is_source(entry.path())) visit(int(rank), entry.path());
  }
}

// Lines for a failure message, one an indented line.
inline std::string listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

}  // namespace sourcetree
