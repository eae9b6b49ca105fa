// Resources for a test, written in the text form of resources/README.md: they
// go into a resource file of the build folder that is opened on top of the
// resource chain for the fixture's lifetime.
#pragma once

#include <string_view>

#include "platform/resources/Resources.h"

namespace dztest {

class TestResources {
 public:
  // Fails the test on a text error.
  explicit TestResources(std::string_view text);
  ~TestResources();
  TestResources(const TestResources&) = delete;
  TestResources& operator=(const TestResources&) = delete;

 private:
  ResFileRefNum mFile = -1;
};

}  // namespace dztest
