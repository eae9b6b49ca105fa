// The library order holds at two levels: the program's library folders in
// the order of the top-level CMakeLists.txt, and the platform's libraries in
// the order of platform/CMakeLists.txt. At each, no library includes a header
// of a later one, links a later one, or needs a symbol that only a later one
// defines.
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
#include "tests/tools/SourceTree.h"

namespace fs = std::filesystem;

namespace {

using sourcetree::library_order;
using sourcetree::listed;
using sourcetree::rank_of;

// The libraries of one level, lowest first, each named by the folder it is
// built from (below `within`, '/'-separated): a source belongs to the
// deepest of them that holds it.
struct Layers {
  std::vector<std::string> order;
  std::string within;  // "" for the top of the tree, "platform/" for the platform's

  // The place of the library a path of the tree belongs to; -1 for none.
  int rank(const std::string& path) const {
    if (path.compare(0, within.size(), within) != 0) return -1;
    const std::string inside = path.substr(within.size());
    int best = -1;
    size_t longest = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      const std::string& unit = order[i];
      const bool holds = inside.compare(0, unit.size(), unit) == 0 &&
                         (inside.size() == unit.size() || inside[unit.size()] == '/');
      if (holds && unit.size() > longest) {
        best = int(i);
        longest = unit.size();
      }
    }
    return best;
  }
  std::string name(int rank) const { return order[size_t(rank)]; }
};

const Layers& TheFolders() {
  static const Layers folders{library_order(), ""};
  return folders;
}

const Layers& ThePlatform() {
  static const Layers platform{sourcetree::split_list(DZ_PLATFORM_ORDER), "platform/"};
  return platform;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Every include of a later library's header by a source under root, in
// quotes or angle brackets: "file: include".
std::vector<std::string> upward_includes(const fs::path& root, const Layers& layers) {
  static const std::regex include(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
  std::set<std::string> tops;  // the folders that hold the libraries, each walked once
  for (const std::string& unit : layers.order) tops.insert(layers.within + unit.substr(0, unit.find('/')));
  std::vector<std::string> found;
  for (const std::string& top : tops) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file() || !sourcetree::is_source(entry.path())) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const int rank = layers.rank(FolderOf(file));
      if (rank < 0) continue;
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
        const std::string included = m[1].matched ? m[1].str() : m[2].str();
        if (layers.rank(FolderOf(included)) > rank) found.push_back(file + ": " + line);
      }
    }
  }
  return found;
}

// Every link of a library to a later one, from the lines "<folder> <folder
// linked> <library> <library linked> <its folder> <the linked one's>" CMake
// writes.
std::vector<std::string> upward_links(std::istream& links, const Layers& layers) {
  std::vector<std::string> found;
  for (std::string line; std::getline(links, line);) {
    std::stringstream fields(line);
    std::string folder, linkedFolder, library, linked, from, to;
    fields >> folder >> linkedFolder >> library >> linked >> from >> to;
    const int rank = layers.rank(from);
    if (rank >= 0 && layers.rank(to) > rank) found.push_back(line);
  }
  return found;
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

// The symbols of the built library archives, by the library of the layers
// each belongs to, from the lines "<folder> <archive> <its folder>" CMake
// writes.
std::map<std::string, Symbols> archive_symbols(std::istream& archives, const Layers& layers) {
  std::map<std::string, Symbols> libraries;
  for (std::string line; std::getline(archives, line);) {
    std::stringstream fields(line);
    std::string folder, archive, from, listing;
    fields >> folder >> archive >> from;
    const int rank = layers.rank(from);
    if (rank < 0) continue;
    EXPECT_EQ(dztest::RunProgramWithOutput({DZ_NM, "-g", "-P", archive}, &listing), 0) << archive << "\n" << listing;
    std::stringstream in(listing);
    read_symbols(in, libraries[layers.name(rank)]);
  }
  return libraries;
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

// Each level: the program's library folders, and the platform's libraries.
class LayeringAt : public ::testing::TestWithParam<const Layers* (*)()> {
 protected:
  const Layers& layers() const { return *GetParam()(); }
};

INSTANTIATE_TEST_SUITE_P(Levels, LayeringAt,
                         ::testing::Values(+[] { return &TheFolders(); }, +[] { return &ThePlatform(); }),
                         [](const auto& info) { return std::string(info.index == 0 ? "Folders" : "Platform"); });

TEST_P(LayeringAt, NoLibraryIncludesAHeaderOfALaterOne) {
  const auto found = upward_includes(DZ_SOURCE_DIR, layers());
  EXPECT_TRUE(found.empty()) << "includes against the library order:\n" << listed(found);
}

TEST_P(LayeringAt, NoLibraryLinksALaterOne) {
  std::ifstream links(DZ_LIBRARY_LINKS);
  ASSERT_TRUE(links) << DZ_LIBRARY_LINKS;
  const auto found = upward_links(links, layers());
  EXPECT_TRUE(found.empty()) << "links against the library order:\n" << listed(found);
}

// Includes and links can be in order while a call is not: a function
// declared low and defined high links only where the higher library comes
// along. Every symbol a library needs is defined below it or beside it.
TEST_P(LayeringAt, NoLibraryNeedsASymbolOnlyALaterOneDefines) {
  std::ifstream archives(DZ_LIBRARY_ARCHIVES);
  ASSERT_TRUE(archives) << DZ_LIBRARY_ARCHIVES;
  const auto libraries = archive_symbols(archives, layers());
  const auto found = upward_symbols(libraries, layers().order);
  EXPECT_TRUE(found.empty()) << "symbols against the library order:\n" << listed(found);
  // The listings are there to be checked: the editor calls the model, the
  // drawing the memory blocks.
  const auto [caller, callee] = &layers() == &TheFolders() ? std::pair("editor", "model") : std::pair("draw", "memory");
  ASSERT_TRUE(libraries.count(caller) && libraries.count(callee));
  const Symbols& needs = libraries.at(caller);
  const Symbols& gives = libraries.at(callee);
  EXPECT_TRUE(std::any_of(needs.needed.begin(), needs.needed.end(),
                          [&](const std::string& name) { return gives.defined.count(name) != 0; }));
}

// The platform's order names every folder of it that builds a library.
TEST(Layering, ThePlatformOrderNamesEveryLibraryOfIt) {
  std::ifstream archives(DZ_LIBRARY_ARCHIVES);
  ASSERT_TRUE(archives) << DZ_LIBRARY_ARCHIVES;
  std::vector<std::string> unplaced;
  for (std::string line; std::getline(archives, line);) {
    std::stringstream fields(line);
    std::string folder, archive, from;
    fields >> folder >> archive >> from;
    if (folder == "platform" && ThePlatform().rank(from) < 0) unplaced.push_back(from);
  }
  EXPECT_TRUE(unplaced.empty()) << "not in DZ_PLATFORM_LIBRARIES:\n" << listed(unplaced);
  EXPECT_EQ(ThePlatform().order.front(), "base");
  EXPECT_EQ(ThePlatform().rank("platform/display/gtk/GtkInput.cpp"), ThePlatform().rank("platform/display/gtk"));
  EXPECT_GT(ThePlatform().rank("platform/display/gtk"), ThePlatform().rank("platform/framework/core"));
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
// call into a later library; downward ones and includes of folders outside
// the order pass. At the platform's level, a cycle among its libraries
// (memory, draw, resources) is found where it goes against the order, in
// includes, links and calls. The trees are planted in the build folder.
TEST(Layering, PlantedUpwardIncludesLinksAndCallsAreFound) {
  const Layers folders{{"foundation", "model", "editor", "view"}, ""};
  const Layers platform{{"base", "memory", "resources", "draw", "framework/core", "display/gtk"}, "platform/"};
  const fs::path root = dztest::TestOutputPath("planted-layering/tree");
  fs::remove_all(root);
  // Each file upward or not at its level: the folders' or the platform's.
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
      {"platform/draw/Port.h", "#include \"platform/memory/MacMemory.h\"\n#include \"platform/resources/R.h\"\n", false},
      {"platform/resources/R.cpp", "#include \"platform/memory/MacMemory.h\"\n#include \"foundation/HString.h\"\n", false},
      {"platform/memory/MacMemory.cpp", "#include \"platform/draw/Port.h\"  // the cycle\n", true},
      {"platform/framework/core/LPane.h", "#include \"platform/display/gtk/GtkWindows.h\"\n", true},
      {"platform/display/gtk/GtkWindows.cpp", "#include \"platform/framework/core/LPane.h\"\n", false},
  };
  std::set<std::string> expected, expectedPlatform;
  for (const auto& p : planted) {
    fs::create_directories((root / p.file).parent_path());
    std::ofstream(root / p.file) << p.text;
    if (p.upward) (std::string(p.file).rfind("platform/", 0) == 0 ? expectedPlatform : expected).insert(p.file);
  }
  const auto files = [](const std::vector<std::string>& includes) {
    std::set<std::string> found;
    for (const std::string& include : includes) found.insert(include.substr(0, include.find(':')));
    return found;
  };
  std::set<std::string> notPlatform;
  for (const std::string& file : files(upward_includes(root, folders)))
    if (file.rfind("platform/", 0) != 0) notPlatform.insert(file);
  EXPECT_EQ(notPlatform, expected);
  EXPECT_EQ(files(upward_includes(root, platform)), expectedPlatform);

  std::stringstream links(
      "view editor dz_view dz_editor view editor\nmodel view dz_model dz_view model view\n"
      "model model dz_model dz_x model model\n"
      "platform platform dz_platform_draw dz_platform_resources platform/draw platform/resources\n"
      "platform platform dz_platform_memory dz_platform_draw platform/memory platform/draw\n");
  const auto upward = upward_links(links, folders);
  ASSERT_EQ(upward.size(), 1u) << listed(upward);
  EXPECT_EQ(upward[0], "model view dz_model dz_view model view");
  links.clear();
  links.seekg(0);
  const auto upwardPlatform = upward_links(links, platform);
  ASSERT_EQ(upwardPlatform.size(), 1u) << listed(upwardPlatform);
  EXPECT_EQ(upwardPlatform[0], "platform platform dz_platform_memory dz_platform_draw platform/memory platform/draw");

  // nm listings: the model calls the view's draw(), which is planted; the
  // rest is in order (a weak copy in a later library, a symbol both a lower
  // and a later one define, one of the system's).
  std::stringstream model("unity_0_cxx.cxx.o:\n_Z4drawv U 0 0\n_Z6inlinev U 0 0\n_Z4bothv U 0 0\nmalloc U 0 0\n"
                          "_Z4ownv T 10 20\n_Z3useiv U 0 0\n");
  std::stringstream view("_Z4drawv T 0 10\n_Z6inlinev W 0 8\n_Z4bothv T 8 8\n_Z3useiv U 0 0\n");
  std::stringstream foundation("_Z4bothv T 0 8\n_Z3useiv D 0 4\n");
  std::map<std::string, Symbols> libraries;
  read_symbols(model, libraries["model"]);
  read_symbols(view, libraries["view"]);
  read_symbols(foundation, libraries["foundation"]);
  const auto symbols = upward_symbols(libraries, folders.order);
  ASSERT_EQ(symbols.size(), 1u) << listed(symbols);
  EXPECT_EQ(symbols[0], "model needs draw() of view");
  // The memory blocks call back into the drawing: the cycle's last link.
  std::stringstream memory("_Z9PurgePortv U 0 0\n_Z9NewHandlev T 0 10\n");
  std::stringstream draw("_Z9PurgePortv T 0 10\n_Z9NewHandlev U 0 0\n");
  std::map<std::string, Symbols> services;
  read_symbols(memory, services["memory"]);
  read_symbols(draw, services["draw"]);
  const auto calls = upward_symbols(services, platform.order);
  ASSERT_EQ(calls.size(), 1u) << listed(calls);
  EXPECT_EQ(calls[0], "memory needs PurgePort() of draw");
}

}  // namespace
