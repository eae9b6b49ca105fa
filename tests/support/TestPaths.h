// Where a test finds the source tree, its fixtures and its own output folder.
// The paths live in one small file each test executable compiles (dz_test in
// cmake/Dezodavov.cmake writes it), not on every test's compile line, so the
// compiler cache serves the tests of every checkout of the tree alike.
#pragma once

namespace dztest {

extern const char kSourceDir[];
extern const char kFixturesDir[];
extern const char kTestOutputDir[];

}  // namespace dztest

#define DZ_SOURCE_DIR ::dztest::kSourceDir
#define DZ_FIXTURES_DIR ::dztest::kFixturesDir
#define DZ_TEST_OUTPUT_DIR ::dztest::kTestOutputDir
