// The library order of the top-level CMakeLists.txt holds: no source folder
// includes a header of a folder later in the order, no library links a
// library of a later folder, and none needs a symbol that only a later
// folder's library defines.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/OutsideReaders.h"
#include "tests/support/TestOutput.h"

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

// Sources, headers and the grammars Bison makes sources of.
bool is_source(const fs::path& p) {
  static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".c", ".inc", ".y"};
  return extensions.count(p.extension().string()) != 0;
}

// Every include of a later folder's header under root, in quotes or angle
// brackets: "file: header".
std::vector<std::string> upward_includes(const fs::path& root, const std::vector<std::string>& order) {
  static const std::regex include(R"(^\s*#\s*include\s*(?:"([^"/]+)/[^"]*"|<([^>/]+)/[^>]*>))");
  std::vector<std::string> found;
  for (size_t rank = 0; rank < order.size(); ++rank) {
    const fs::path folder = root / order[rank];
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || !is_source(entry.path())) continue;
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
        const std::string included = m[1].matched ? m[1].str() : m[2].str();
        if (rank_of(order, included) > int(rank))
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

// What the libraries of a folder need from elsewhere and what they define for
// good, by mangled name, from `nm -g -P` listings. Weak definitions (the
// inline functions, templates and vtables every user makes its own copy of)
// satisfy no one: only the strong kinds count.
struct Symbols {
  std::set<std::string> needed, defined;
};

void read_symbols(std::istream& listing, Symbols& symbols) {
  static const std::string strong = "ABCDGRST";
  for (std::string line; std::getline(listing, line);) {
    std::stringstream fields(line);
    std::string name, kind;
    if (!(fields >> name >> kind) || kind.size() != 1) continue;  // an archive member's name
    if (kind == "U")
      symbols.needed.insert(name);
    else if (strong.find(kind[0]) != std::string::npos)
      symbols.defined.insert(name);
  }
}

std::string demangled(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                  &std::free);
  return status == 0 ? text.get() : name;
}

// Every symbol a folder's libraries need that only libraries of later
// folders define: "<folder> needs <symbol> of <later folder>". What no
// library of the order defines comes from the system or a third party.
std::vector<std::string> upward_symbols(const std::map<std::string, Symbols>& folders,
                                        const std::vector<std::string>& order) {
  std::map<std::string, int> lowest_definer;
  for (const auto& [folder, symbols] : folders)
    for (const std::string& name : symbols.defined) {
      const auto [at, added] = lowest_definer.emplace(name, rank_of(order, folder));
      if (!added) at->second = std::min(at->second, rank_of(order, folder));
    }
  std::vector<std::string> found;
  for (const auto& [folder, symbols] : folders)
    for (const std::string& name : symbols.needed) {
      const auto definer = lowest_definer.find(name);
      if (definer != lowest_definer.end() && definer->second > rank_of(order, folder))
        found.push_back(folder + " needs " + demangled(name) + " of " + order[definer->second]);
    }
  return found;
}

// The symbols of the built library archives, by folder, from the lines
// "<folder> <archive>" CMake writes.
std::map<std::string, Symbols> archive_symbols(std::istream& archives) {
  std::map<std::string, Symbols> folders;
  for (std::string line; std::getline(archives, line);) {
    std::stringstream fields(line);
    std::string folder, archive, listing;
    fields >> folder >> archive;
    EXPECT_EQ(dztest::RunProgramWithOutput({DZ_NM, "-g", "-P", archive}, &listing), 0) << archive << "\n" << listing;
    std::stringstream in(listing);
    read_symbols(in, folders[folder]);
  }
  return folders;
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

// Includes and links can be in order while a call is not: a function
// declared low and defined high links only where the higher library comes
// along. Every symbol a library needs is defined below it or beside it.
TEST(Layering, NoLibraryNeedsASymbolOnlyALaterOneDefines) {
  std::ifstream archives(DZ_LIBRARY_ARCHIVES);
  ASSERT_TRUE(archives) << DZ_LIBRARY_ARCHIVES;
  const auto folders = archive_symbols(archives);
  const auto found = upward_symbols(folders, library_order());
  EXPECT_TRUE(found.empty()) << "symbols against the library order:\n" << listed(found);
  // The listings are there to be checked: the editor calls the model.
  ASSERT_TRUE(folders.count("editor") && folders.count("model"));
  const Symbols& editor = folders.at("editor");
  const Symbols& model = folders.at("model");
  EXPECT_TRUE(std::any_of(editor.needed.begin(), editor.needed.end(),
                          [&](const std::string& name) { return model.defined.count(name) != 0; }));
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

// The checks find what is planted: upward includes in quotes and in angle
// brackets, in a header, a nested source and a grammar, an upward link and a
// call into a later library; downward ones and includes of folders outside the order pass. The tree is
// planted in the build folder.
TEST(Layering, PlantedUpwardIncludesLinksAndCallsAreFound) {
  const std::vector<std::string> order{"foundation", "model", "editor", "view"};
  const fs::path root = dztest::TestOutputPath("planted-layering/tree");
  fs::remove_all(root);
  const struct {
    const char* file;
    const char* text;
    bool upward;
  } planted[] = {
      {"model/CEqn.h", "#include \"foundation/HString.h\"\n#include <vector>\n#include <sys/types.h>\n", false},
      {"model/kvf/Reader.cpp", "  # include \"view/CEqView.h\"  // planted\n", true},
      {"model/Grammar.y", "%code {\n#include <editor/core/CEqEdit.h>\n}\n", true},
      {"editor/core/CEqEdit.h", "#include \"model/CEqDraw.h\"\n#include <editor/Other.h>\n#include \"tests/x.h\"\n", false},
      {"editor/Notes.txt", "#include <view/CEqView.h>\n", false},
      {"foundation/HString.h", "#include <model/CEqn.h>\n", true},
  };
  std::set<std::string> expected;
  for (const auto& p : planted) {
    fs::create_directories((root / p.file).parent_path());
    std::ofstream(root / p.file) << p.text;
    if (p.upward) expected.insert(p.file);
  }
  std::set<std::string> found;
  for (const std::string& include : upward_includes(root, order)) found.insert(include.substr(0, include.find(':')));
  EXPECT_EQ(found, expected);

  std::stringstream links("view editor dz_view dz_editor\nmodel view dz_model dz_view\nmodel model dz_model dz_x\n");
  const auto upward = upward_links(links, order);
  ASSERT_EQ(upward.size(), 1u) << listed(upward);
  EXPECT_EQ(upward[0], "model view dz_model dz_view");

  // nm listings: the model calls the view's draw(), which is planted; the
  // rest is in order (a weak copy in a later library, a symbol both a lower
  // and a later one define, one of the system's).
  std::stringstream model("unity_0_cxx.cxx.o:\n_Z4drawv U 0 0\n_Z6inlinev U 0 0\n_Z4bothv U 0 0\nmalloc U 0 0\n"
                          "_Z4ownv T 10 20\n_Z3useiv U 0 0\n");
  std::stringstream view("_Z4drawv T 0 10\n_Z6inlinev W 0 8\n_Z4bothv T 8 8\n_Z3useiv U 0 0\n");
  std::stringstream foundation("_Z4bothv T 0 8\n_Z3useiv D 0 4\n");
  std::map<std::string, Symbols> folders;
  read_symbols(model, folders["model"]);
  read_symbols(view, folders["view"]);
  read_symbols(foundation, folders["foundation"]);
  const auto symbols = upward_symbols(folders, order);
  ASSERT_EQ(symbols.size(), 1u) << listed(symbols);
  EXPECT_EQ(symbols[0], "model needs draw() of view");
}

}  // namespace
