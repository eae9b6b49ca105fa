#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/resources/ResourceFork.h"
#include "tests/support/TestPaths.h"

namespace dztest {

TestResources::TestResources(std::string_view text) {
  std::vector<ForkResource> resources;
  std::string error;
  EXPECT_TRUE(ParseResourceText(text, DZ_FIXTURES_DIR, &resources, &error)) << error;
  // ctest runs each test in its own process, several at once: the name carries the process id so that
  // two tests never share a fork.
  static int serial = 0;
  const std::filesystem::path path =
      std::filesystem::path(DZ_TEST_OUTPUT_DIR) /
      ("test-resources-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".rsrc-fork");
  std::filesystem::remove(path);
  CreateResFile(path);
  mFile = OpenResFile(path, fsRdWrPerm);
  EXPECT_NE(mFile, -1) << "cannot open " << path;
  for (const ForkResource& r : resources) {
    Handle data = nullptr;
    PtrToHand(r.data.data(), &data, Size(r.data.size()));
    Str255 name = {0};
    AddResource(data, r.type, r.id, name);
  }
}

TestResources::~TestResources() {
  if (mFile != -1) CloseResFile(mFile);
}

}  // namespace dztest
