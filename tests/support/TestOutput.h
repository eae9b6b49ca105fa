// Where tests leave files for a person to look at (pictures, contact sheets,
// pdflatex folders): the test executable's build folder, DZ_TEST_OUTPUT_DIR,
// whatever the working folder. Every test that writes a file names it here.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/TestPaths.h"

namespace dztest {

// The path of relative inside the output folder, its folders made.
inline std::string TestOutputPath(const std::string& relative) {
  const std::filesystem::path path = std::filesystem::path(DZ_TEST_OUTPUT_DIR) / relative;
  std::filesystem::create_directories(path.parent_path());
  return path.string();
}

}  // namespace dztest
