// The architecture and design notes name what the tree holds: every path written in
// backticks is a file or folder of the tree (written from the root, or from
// a folder the text just named, as `caret/` inside `editor/`), and every
// name in backticks is an identifier of the sources, so that a file or a
// function renamed or removed takes its description with it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ArchitectureWalks.h"
#include "tests/tools/SourceTree.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the notes may name: the tree's files and folders (from the root,
// '/'-separated), and the identifiers of its sources and build files.
// Build folders, installed packages and the repository's own files are
// no part of it.
struct Tree {
  std::vector<std::string> paths;
  std::set<std::string> identifiers;
  std::string text;  // every source, for names that are no identifiers (--export)
};

bool Skipped(const fs::path& p) {
  const std::string name = p.filename().string();
  return name == "node_modules" || name == ".git" || name.rfind("build", 0) == 0;
}

// This file is left out: the names its own check makes up must stay missing.
bool ReadsAsSource(const fs::path& p) {
  const std::string name = p.filename().string();
  if (name == fs::path(__FILE__).filename()) return false;
  return sourcetree::is_source(p) || name == "CMakeLists.txt" || p.extension() == ".cmake" || p.extension() == ".py";
}

void AddIdentifiers(const std::string& text, std::set<std::string>& out) {
  const auto starts = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  const auto continues = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = 0; at < text.size();) {
    if (!starts(text[at]) || (at > 0 && continues(text[at - 1]))) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && continues(text[end])) ++end;
    out.insert(text.substr(at, end - at));
    at = end;
  }
}

const Tree& TheTree() {
  static const Tree tree = [] {
    Tree t;
    const fs::path root = DZ_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      if (Skipped(it->path())) {
        if (it->is_directory()) it.disable_recursion_pending();
        continue;
      }
      t.paths.push_back(fs::relative(it->path(), root).generic_string());
      if (it->is_regular_file() && ReadsAsSource(it->path())) {
        const std::string text = ReadText(it->path());
        AddIdentifiers(text, t.identifiers);
        t.text += text;
      }
    }
    return t;
  }();
  return tree;
}

// The texts in backticks, in order (a code block's lines are no names).
std::vector<std::string> Quoted(const std::string& notes) {
  std::vector<std::string> quoted;
  std::istringstream lines(notes);
  bool inBlock = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("```", 0) == 0) inBlock = !inBlock;
    if (inBlock) continue;
    for (size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open)) {
      const size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      quoted.push_back(line.substr(open + 1, close - open - 1));
      open = close + 1;
    }
  }
  return quoted;
}

// Whether text matches a pattern whose '*' stands for any characters but '/'.
bool GlobMatches(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0;; ++skip) {
      if (GlobMatches(pattern.substr(1), text.substr(skip))) return true;
      if (skip == text.size() || text[skip] == '/') return false;
    }
  }
  return !text.empty() && pattern[0] == text[0] && GlobMatches(pattern.substr(1), text.substr(1));
}

// A path of the tree: the whole of one, or its end after a folder; a
// program's name stands for its source.
bool NamesAPath(const std::string& written) {
  std::string path = written;
  while (!path.empty() && path.back() == '/') path.pop_back();
  const std::string source = path + ".cpp";
  for (const std::string& p : TheTree().paths) {
    for (size_t start = 0;;) {
      const std::string_view tail = std::string_view(p).substr(start);
      if (GlobMatches(path, tail) || GlobMatches(source, tail)) return true;
      const size_t slash = p.find('/', start);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  return false;
}

bool IsIdentifier(const std::string& word) {
  if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_')) return false;
  for (const char c : word)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Why a quoted text names nothing of the tree; empty when it does.
std::string Missing(const std::string& quoted) {
  const Tree& tree = TheTree();
  if (quoted.find(' ') != std::string::npos) return {};  // a command line or a phrase, no name
  if (quoted.find('/') != std::string::npos) return NamesAPath(quoted) ? "" : "no such file or folder";
  // A family of names: what comes before the ellipsis begins one.
  for (const std::string open : {"\u2026", "<"}) {
    if (const size_t at = quoted.find(open); at != std::string::npos) {
      const std::string prefix = quoted.substr(0, at);
      const auto it = tree.identifiers.lower_bound(prefix);
      return it != tree.identifiers.end() && it->rfind(prefix, 0) == 0 ? "" : "no name begins so";
    }
  }
  // A file named alone: one of the tree, or something the build makes of a name.
  const size_t dot = quoted.rfind('.');
  if (dot != std::string::npos && dot > 0 && quoted.find("::") == std::string::npos) {
    if (NamesAPath(quoted)) return {};
    const std::string stem = quoted.substr(0, dot);
    return tree.text.find(stem) != std::string::npos ? "" : "no such file, nor a name the build gives one";
  }
  // An option or an extension: its text.
  if (!IsIdentifier(quoted.substr(0, quoted.find_first_of(":("))))
    return tree.text.find(quoted) != std::string::npos ? "" : "not in the sources";
  // A name, qualified or called: each of its parts.
  std::string name = quoted;
  if (const size_t call = name.find('('); call != std::string::npos) name.erase(call);
  for (size_t start = 0; start <= name.size();) {
    const size_t end = std::min(name.find("::", start), name.size());
    const std::string part = name.substr(start, end - start);
    if (!tree.identifiers.count(part)) return "no identifier " + part;
    start = end + 2;
  }
  return {};
}

// The map of the libraries and the design notes beside it, both in the
// repository: an engineer given only the repository can follow each name.
TEST(Documentation, TheNotesNameOnlyWhatTheTreeHolds) {
  for (const char* file : {"ARCHITECTURE.md", "DESIGN.md"}) {
    const std::string notes = ReadText(fs::path(DZ_SOURCE_DIR) / file);
    const std::vector<std::string> quoted = Quoted(notes);
    ASSERT_GT(quoted.size(), 50u) << file << " was read";
    std::vector<std::string> missing;
    for (const std::string& q : std::set<std::string>(quoted.begin(), quoted.end()))
      if (const std::string why = Missing(q); !why.empty()) missing.push_back("`" + q + "`: " + why);
    EXPECT_TRUE(missing.empty()) << file << " names what the tree lacks:\n" << sourcetree::listed(missing);
  }
}

// The walks list their hops, and each step of a walk names the hops it
// takes, so that the prose keeps to what the walk tests see run.
TEST(Documentation, EachWalkNamesTheHopsItLists) {
  const std::vector<dztest::DocumentedWalk> walks = dztest::DocumentedWalks();
  ASSERT_EQ(walks.size(), 2u) << "the key's walk and the export's";
  for (const dztest::DocumentedWalk& walk : walks) {
    EXPECT_GE(walk.hops.size(), 10u);
    EXPECT_EQ(dztest::HopsTheStepsLeaveOut(walk), std::vector<std::string>{});
  }
}

// The walk check: a hop renamed, left out of a run or run out of order is
// found; hops of other work between them pass.
TEST(Documentation, TheWalkCheckFindsAHopRenamedOrOutOfOrder) {
  const std::vector<std::string> logged =
      dztest::LoggedHops("hop main\nkeyDown message=0x1\nhop ed_do_key\nhop fix_row\nhop fix_row\nhop other\nhop Draw\n");
  EXPECT_EQ(logged, (std::vector<std::string>{"main", "ed_do_key", "fix_row", "other", "Draw"}));
  EXPECT_EQ(dztest::FirstHopNotRun({"ed_do_key", "fix_row", "Draw"}, logged), "");
  EXPECT_EQ(dztest::FirstHopNotRun({"ed_do_key", "fix_rows", "Draw"}, logged), "fix_rows");
  EXPECT_EQ(dztest::FirstHopNotRun({"fix_row", "ed_do_key"}, logged), "ed_do_key");
}

// The check itself: a removed file, a renamed function and a family of
// names that no longer exists are caught; what exists passes.
TEST(Documentation, TheCheckCatchesWhatIsGone) {
  struct Case {
    const char* quoted;
    bool found;
  };
  const Case cases[] = {
      {"view/CEqView.cpp", true},         {"caret/", true},        {"exchange/*Services.h", true},
      {"view/CEqViewGone.cpp", false},    {"CEqn::eq_calc_all", true}, {"CEqn::eq_calc_everything", false},
      {"InstallProgramServices()", true}, {"ExportTo\u2026", true},  {"NoSuchPrefix\u2026", false},
      {"--export", true},                 {"--no-such-option", false}, {"dezodavov-gtk.so", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Missing(c.quoted).empty(), c.found) << c.quoted << ": " << Missing(c.quoted);
}

}  // namespace
