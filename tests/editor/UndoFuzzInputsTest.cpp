// The undo fuzz target over its committed inputs (fuzz/corpus/editor_undo):
// the seeds that steer it, and, shortened, the inputs with which it found
// faults. Every input passes the target's checks: the tree's links, a caret
// and selection of the tree, and each Undo and Redo giving back its text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/editor_undo.cpp"
#include "tests/support/TestPaths.h"

namespace {

std::vector<std::filesystem::path> CommittedInputs() {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dztest::kSourceDir) / "fuzz" /
                                                               "corpus" / "editor_undo"))
    inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// The target installs a macro and the document state for good and aborts
// on a failed check: it runs in a child, which names each input on the
// error stream before it runs it, so that a fault's message follows the
// input's name.
TEST(UndoFuzzInputs, EveryCommittedInputPassesTheTargetsChecks) {
  const std::vector<std::filesystem::path> inputs = CommittedInputs();
  ASSERT_FALSE(inputs.empty());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (const std::filesystem::path& input : inputs) {
      std::fprintf(stderr, "input %s\n", input.filename().c_str());
      std::ifstream in(input, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an input failed: the last one named above";
}

}  // namespace
