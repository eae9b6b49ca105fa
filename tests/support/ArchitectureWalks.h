// The two walks ARCHITECTURE.md follows through the program (a key typed in
// a window, an export from the command line), each with the hops it lists
// ("Its hops, as the program logs them: `A` → `B` → ..."), and the hops a
// log of the program holds (its lines "hop NAME": platform/base/WalkHops.h),
// for the tests that hold the notes to what runs.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

namespace dztest {

struct DocumentedWalk {
  std::string steps;              // the walk's text before its hops
  std::vector<std::string> hops;  // in the order they run
};

// The walks in the order of the notes: the key's first, the export's second.
inline std::vector<DocumentedWalk> DocumentedWalks() {
  std::ifstream in(std::string(DZ_SOURCE_DIR) + "/ARCHITECTURE.md");
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  const std::string marker = "Its hops, as the program logs them";
  std::vector<DocumentedWalk> walks;
  for (size_t from = text.find("## Two walks"), at; (at = text.find(marker, from)) != std::string::npos;) {
    DocumentedWalk walk;
    walk.steps = text.substr(from, at - from);
    const size_t end = std::min(text.find("\n\n", at), text.size());
    const std::string list = text.substr(at, end - at);
    // The names are the quoted texts after the colon.
    for (size_t open = list.find('`', list.find(':')); open != std::string::npos; open = list.find('`', open)) {
      const size_t close = list.find('`', open + 1);
      if (close == std::string::npos) break;
      walk.hops.push_back(list.substr(open + 1, close - open - 1));
      open = close + 1;
    }
    walks.push_back(walk);
    from = end;
  }
  return walks;
}

// The whole text of a log, or "" when there is none.
inline std::string LogText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Hops one a line, for a failure's message.
inline std::string HopLines(const std::vector<std::string>& hops) {
  std::string lines;
  for (const std::string& hop : hops) lines += "  " + hop + "\n";
  return lines;
}

// The hops of a log's text, in order, a hop repeated at once (a call that
// recurses or runs for each row) taken once.
inline std::vector<std::string> LoggedHops(const std::string& log) {
  std::vector<std::string> hops;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("hop ", 0) != 0) continue;
    const std::string hop = line.substr(4);
    if (hops.empty() || hops.back() != hop) hops.push_back(hop);
  }
  return hops;
}

// The first hop of the walk the log does not run in the walk's order after
// the hops before it, or "" when it runs them all so; other hops between
// them (the program's other work) are passed by.
inline std::string FirstHopNotRun(const std::vector<std::string>& documented, const std::vector<std::string>& logged) {
  size_t at = 0;
  for (const std::string& hop : documented) {
    while (at < logged.size() && logged[at] != hop) ++at;
    if (at == logged.size()) return hop;
    ++at;
  }
  return "";
}

// The documented hops the walk's own steps do not name in quotes.
inline std::vector<std::string> HopsTheStepsLeaveOut(const DocumentedWalk& walk) {
  std::vector<std::string> missing;
  for (const std::string& hop : walk.hops)
    if (walk.steps.find("`" + hop + "`") == std::string::npos) missing.push_back(hop);
  return missing;
}

}  // namespace dztest
