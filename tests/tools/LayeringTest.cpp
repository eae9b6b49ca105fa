// The library order of the top-level CMakeLists.txt holds: no source folder
// includes a header of a folder later in the order, and no library links a
// library of a later folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> split_list(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) items.push_back(item);
  return items;
}

// The library folders, lowest first, as CMake lists them.
const std::vector<std::string>& library_order() {
  static const std::vector<std::string> order = split_list(DZ_LIBRARY_ORDER);
  return order;
}

// A folder's place in the order; -1 for anything else (tests, tools, system
// headers).
int rank_of(const std::vector<std::string>& order, const std::string& folder) {
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == folder) return int(i);
  return -1;
}

bool is_source(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c" || ext == ".inc";
}

// Every include of a later folder's header under root: "file: header".
std::vector<std::string> upward_includes(const fs::path& root, const std::vector<std::string>& order) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  std::vector<std::string> found;
  for (size_t rank = 0; rank < order.size(); ++rank) {
    const fs::path folder = root / order[rank];
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || !is_source(entry.path())) continue;
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, m, include)) continue;
        if (rank_of(order, m[1].str()) > int(rank))
          found.push_back(fs::relative(entry.path(), root).string() + ": " + line);
      }
    }
  }
  return found;
}

// Every link of a library to one of a later folder, from the lines
// "<folder> <folder linked> <library> <library linked>" CMake writes.
std::vector<std::string> upward_links(std::istream& links, const std::vector<std::string>& order) {
  std::vector<std::string> found;
  for (std::string line; std::getline(links, line);) {
    std::stringstream fields(line);
    std::string from, to;
    fields >> from >> to;
    if (rank_of(order, to) > rank_of(order, from)) found.push_back(line);
  }
  return found;
}

std::string listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

TEST(Layering, TheOrderNamesTheLibraryFolders) {
  const auto& order = library_order();
  for (const char* folder : {"platform", "foundation", "model", "preferences", "layout", "editor", "view",
                             "MathMLConvert", "texdialect", "export", "exchange", "app"})
    EXPECT_GE(rank_of(order, folder), 0) << folder;
  EXPECT_LT(rank_of(order, "model"), rank_of(order, "preferences"));
  EXPECT_LT(rank_of(order, "editor"), rank_of(order, "view"));
  // The editor reaches the text formats only through its seam.
  EXPECT_LT(rank_of(order, "view"), rank_of(order, "MathMLConvert"));
  EXPECT_LT(rank_of(order, "export"), rank_of(order, "exchange"));
  EXPECT_EQ(order.back(), "app");
}

TEST(Layering, NoFolderIncludesAHeaderOfALaterOne) {
  const auto found = upward_includes(DZ_SOURCE_DIR, library_order());
  EXPECT_TRUE(found.empty()) << "includes against the library order:\n" << listed(found);
}

TEST(Layering, NoLibraryLinksALaterOne) {
  std::ifstream links(DZ_LIBRARY_LINKS);
  ASSERT_TRUE(links) << DZ_LIBRARY_LINKS;
  const auto found = upward_links(links, library_order());
  EXPECT_TRUE(found.empty()) << "links against the library order:\n" << listed(found);
}

// The editor sits on the layout and the preferences and reaches everything
// above it through its seam (editor/core/EqEditorServices.h): its links are
// checked above like every library's, and they are there to be checked.
TEST(Layering, TheEditorLinksOnlyLibrariesBelowIt) {
  std::ifstream links(DZ_LIBRARY_LINKS);
  ASSERT_TRUE(links) << DZ_LIBRARY_LINKS;
  const auto& order = library_order();
  std::vector<std::string> linked;
  for (std::string line; std::getline(links, line);) {
    std::stringstream fields(line);
    std::string from, to;
    fields >> from >> to;
    if (from != "editor") continue;
    linked.push_back(to);
    EXPECT_LE(rank_of(order, to), rank_of(order, "editor")) << line;
  }
  for (const char* below : {"model", "layout", "preferences"})
    EXPECT_NE(std::find(linked.begin(), linked.end(), below), linked.end()) << below;
}

// The checks find what is planted: an upward include in a header and in a
// nested source, and an upward link; a downward one and an include of a
// folder outside the order pass.
TEST(Layering, PlantedUpwardIncludesAndLinksAreFound) {
  const std::vector<std::string> order{"foundation", "model", "editor", "view"};
  const fs::path root = fs::temp_directory_path() / ("dz-layering-" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto plant = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  plant("model/CEqn.h", "#include \"foundation/HString.h\"\n#include <vector>\n");
  plant("model/kvf/Reader.cpp", "  # include \"view/CEqView.h\"  // planted\n");
  plant("editor/core/CEqEdit.h", "#include \"model/CEqDraw.h\"\n#include \"editor/Other.h\"\n#include \"tests/x.h\"\n");
  plant("foundation/HString.h", "#include \"editor/core/CEqEdit.h\"\n");
  const auto includes = upward_includes(root, order);
  fs::remove_all(root);
  ASSERT_EQ(includes.size(), 2u) << listed(includes);
  EXPECT_NE(includes[0].find("foundation/HString.h"), std::string::npos);
  EXPECT_NE(includes[1].find("model/kvf/Reader.cpp"), std::string::npos);

  std::stringstream links("view editor dz_view dz_editor\nmodel view dz_model dz_view\nmodel model dz_model dz_x\n");
  const auto upward = upward_links(links, order);
  ASSERT_EQ(upward.size(), 1u) << listed(upward);
  EXPECT_EQ(upward[0], "model view dz_model dz_view");
}

}  // namespace
