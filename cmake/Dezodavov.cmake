# Helpers shared by every folder of the source tree.

set(DZ_WARNINGS -Wall -Wextra -Wformat=2 -Wformat-security -Wno-unused-parameter)

if(DZ_BUILD_FUZZ)
  # The libraries a fuzz target links need coverage and the sanitizers too,
  # or the fuzzer is blind inside them.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(DZ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# dz_library(<name> [SOURCES ...] [DEPENDS ...] [PRIVATE_DEPENDS ...])
# Builds the static library dz_<name> from the .cpp files of the calling
# folder (recursively) unless SOURCES lists them. The include root is the
# source tree, so headers are included as "foundation/HArray.h".
function(dz_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  add_library(dz_${name} STATIC ${ARG_SOURCES})
  target_include_directories(dz_${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(dz_${name} PRIVATE ${DZ_WARNINGS})
  target_link_libraries(dz_${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# dz_test(<name> DEPENDS ...)
# One GoogleTest executable from every .cpp of the calling tests/ folder.
function(dz_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  target_compile_options(test_${name} PRIVATE ${DZ_WARNINGS})
  target_compile_definitions(test_${name} PRIVATE
    DZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    DZ_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    DZ_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} dz_test_support GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "DZ_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# dz_bench(<name> <source> DEPENDS ...)
function(dz_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  add_executable(bench_${name} ${source})
  target_compile_options(bench_${name} PRIVATE ${DZ_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
endfunction()

# dz_fuzz(<name> <source> DEPENDS ...): a libFuzzer target (clang only).
function(dz_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  add_executable(fuzz_${name} ${source})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPENDS})
endfunction()
