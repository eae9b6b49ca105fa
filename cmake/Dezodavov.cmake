# Helpers shared by every folder of the source tree.

# A library's files are compiled DZ_UNITY_BATCH_SIZE to a unit: most of a
# file's compile time goes to the headers it shares with its neighbours.
# 0 puts a whole library in one unit, which shows every helper name two of
# its files share (each library compiles so); 1 compiles every file alone.
set(DZ_UNITY_BATCH_SIZE 8 CACHE STRING "Library source files compiled together in one unit")

set(DZ_WARNINGS -Wall -Wextra -Wformat=2 -Wformat-security -Wno-unused-parameter)
# The tests' build turns warnings into errors, so that the program's build
# stays free of them.
option(DZ_WARNINGS_AS_ERRORS "Compile warnings fail the build" OFF)
if(DZ_WARNINGS_AS_ERRORS)
  list(APPEND DZ_WARNINGS -Werror)
endif()

if(DZ_BUILD_FUZZ)
  # The libraries a fuzz target links need coverage and the sanitizers too,
  # or the fuzzer is blind inside them.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(DZ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Position-dependent executables: a sanitizer build's position-independent
  # one has some 1.5 million relocations to apply at every start, and the
  # tests start thousands of processes.
  add_link_options(-fsanitize=address,undefined $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# dz_library(<name> [SOURCES ...] [DEPENDS ...] [PRIVATE_DEPENDS ...])
# Builds the static library dz_<name> from the .cpp files of the calling
# folder (recursively) unless SOURCES lists them; an interface library while
# the folder has none. The include root is the source tree, so headers are
# included as "foundation/HArray.h".
# dz_source_definitions(<source>... DEFINITIONS <definition>...)
# Definitions that name a path of this checkout go on the sources that read
# them: on a whole target they would change every file's compile line, and
# no other checkout of the tree could take those objects from the compiler
# cache.
function(dz_source_definitions)
  cmake_parse_arguments(ARG "" "" "DEFINITIONS" ${ARGN})
  set_property(SOURCE ${ARG_UNPARSED_ARGUMENTS} APPEND PROPERTY COMPILE_DEFINITIONS ${ARG_DEFINITIONS})
  set_property(SOURCE ${ARG_UNPARSED_ARGUMENTS} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

function(dz_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  if(NOT ARG_SOURCES)
    # A folder with no sources yet: its place in the library order, nothing more.
    add_library(dz_${name} INTERFACE)
    target_link_libraries(dz_${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(dz_${name} STATIC ${ARG_SOURCES})
  set_target_properties(dz_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DZ_UNITY_BATCH_SIZE})
  target_include_directories(dz_${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(dz_${name} PRIVATE ${DZ_WARNINGS})
  target_link_libraries(dz_${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# dz_module_part(<name> <part> <entry> <library> <source>...)
# The part of dz_<name> that needs a large library of its own (<library>, an
# imported target), behind the C entry `entry`: objects of their own
# (dz_<name>_<part>_objects) that go into a module the program loads when it
# first needs them (app/, platform/base/ProgramModule.h), and a library
# (dz_<name>_<part>) that every other executable linking dz_<name> links
# whole, so that it uses its own copy. The program marks itself with
# DZ_LOADS_MODULES and links neither.
function(dz_module_part name part entry library)
  set(objects dz_${name}_${part}_objects)
  add_library(${objects} OBJECT ${ARGN})
  set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${objects} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${objects} PRIVATE ${DZ_WARNINGS})
  target_link_libraries(${objects} PUBLIC ${library})
  add_library(dz_${name}_${part} STATIC $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(dz_${name}_${part} PUBLIC dz_${name} ${library})
  set(linked "$<NOT:$<BOOL:$<TARGET_PROPERTY:DZ_LOADS_MODULES>>>")
  target_link_libraries(dz_${name} INTERFACE "$<${linked}:dz_${name}_${part}>")
  # Nothing refers to the entry but by a weak reference: the linker is told
  # to take it, so that the library's member is linked in.
  target_link_options(dz_${name} INTERFACE "$<${linked}:LINKER:--undefined=${entry}>")
endfunction()

# The headers every test file parses, precompiled once for all the test
# executables: one precompiled header per layer (common, model, view), each
# some 120 MB and a compile of its own, not one per executable. Headers are
# named through the include path, never by absolute path, so the compiler
# cache serves every checkout alike.
set(DZ_TEST_PRECOMPILED <gtest/gtest.h> <gmock/gmock.h> <algorithm> <filesystem> <functional> <map> <memory>
    <string> <vector> <tests/support/TestPaths.h>)

# dz_test_precompiled(<layer> DEPENDS ... [HEADERS <header>...])
# The target dz_test_pch_<layer> that holds the precompiled header of a layer:
# the common headers and HEADERS, with the include paths of what DEPENDS
# names. Its compile options are the test executables' own, which a
# precompiled header must share with every file that uses it.
function(dz_test_precompiled layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS;HEADERS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/test_pch_${layer}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Holds the precompiled header of the ${layer} tests.\n")
  add_library(dz_test_pch_${layer} OBJECT ${source})
  dz_test_compile_options(dz_test_pch_${layer})
  set(precompiled ${DZ_TEST_PRECOMPILED})
  foreach(header IN LISTS ARG_HEADERS)
    list(APPEND precompiled "<${header}>")
  endforeach()
  target_precompile_headers(dz_test_pch_${layer} PRIVATE ${precompiled})
  target_link_libraries(dz_test_pch_${layer} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock)
endfunction()

function(dz_test_compile_options target)
  target_compile_options(${target} PRIVATE ${DZ_WARNINGS} -Winvalid-pch)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a unity build every test file is an included file, where GCC takes
    # a test deriving from a fixture of the file's anonymous namespace for a
    # header's mistake.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(DZ_SANITIZE)
    # Test files are compiled without optimisation: a third of the compile
    # time, while the code under test keeps its own level. The precompiled
    # header shares the level (it is part of what makes it usable).
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(CCACHE_PROGRAM)
    # ccache caches what uses a precompiled header only when told so.
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# dz_test(<name> [SERIAL] DEPENDS ... [PRECOMPILED <layer>])
# One GoogleTest executable from every .cpp of the calling tests/ folder. It
# links what DEPENDS names, the test helpers of its layer
# (dz_test_support_platform, _model or _layout) among them, and no more.
# It uses the precompiled header of the layer PRECOMPILED names (common when
# none is named; tests/CMakeLists.txt makes them). SERIAL tests run with no
# other test beside them.
function(dz_test name)
  cmake_parse_arguments(ARG "SERIAL" "PRECOMPILED" "DEPENDS" ${ARGN})
  if(NOT ARG_PRECOMPILED)
    set(ARG_PRECOMPILED common)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(paths_source ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_paths.cpp)
  file(CONFIGURE OUTPUT ${paths_source} @ONLY CONTENT [[
#include "tests/support/TestPaths.h"
namespace dztest {
const char kSourceDir[] = "@CMAKE_SOURCE_DIR@";
const char kFixturesDir[] = "@CMAKE_SOURCE_DIR@/tests/fixtures";
const char kTestOutputDir[] = "@CMAKE_CURRENT_BINARY_DIR@";
}  // namespace dztest
]])
  add_executable(test_${name} ${sources} ${paths_source})
  dz_test_compile_options(test_${name})
  # Test files are small beside the headers they parse: compiled eight to a
  # unit, the precompiled header is loaded once for eight files, not eight
  # times. A file with options of its own is compiled on its own. The units
  # include their files by absolute path, so the compiler cache keeps them
  # per checkout.
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_precompile_headers(test_${name} REUSE_FROM dz_test_pch_${ARG_PRECOMPILED})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} GTest::gtest_main GTest::gmock)
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  # One CTest test per suite, not per test: under the sanitizers a test
  # process takes longer to start than most tests take to run.
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_suites.cmake)
  # The program keeps its preferences, colours and user files in the home
  # folder: the tests get one of their own in the build, never the user's.
  set(home ${CMAKE_BINARY_DIR}/test-home)
  file(MAKE_DIRECTORY ${home})
  add_custom_command(TARGET test_${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:test_${name}> -D TEST_NAME=${name}
            -D TEST_FILE=${ctest_file} -D TEST_SERIAL=${serial} -D TEST_ENVIRONMENT=DZ_SOURCE_DIR=${CMAKE_SOURCE_DIR}
            -D TEST_HOME=${home} -P ${CMAKE_SOURCE_DIR}/cmake/DzTestSuites.cmake
    BYPRODUCTS ${ctest_file} VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_include.cmake)
  file(CONFIGURE OUTPUT ${include_file} @ONLY CONTENT [[
if(EXISTS "@ctest_file@")
  include("@ctest_file@")
else()
  add_test(test_@name@_NOT_BUILT test_@name@_NOT_BUILT)
endif()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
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

# Every target defined in dir and below it.
function(dz_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    dz_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# dz_write_library_links(<file> <folders>)
# Writes the link graph of the libraries of the given source folders, one
# line per link: "<folder of the library> <folder of what it links> <library>
# <library linked> <folder of the library's sources> <folder of the linked
# one's>" (the last two from the top of the tree), for the layering test.
# Links to targets outside the source tree's folders (system libraries) are
# left out.
function(dz_write_library_links file folders)
  set(lines "")
  foreach(folder IN LISTS folders)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    dz_targets_below(${CMAKE_SOURCE_DIR}/${folder} targets)
    foreach(target IN LISTS targets)
      get_target_property(direct ${target} LINK_LIBRARIES)
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      set(deps ${direct} ${interface})
      list(REMOVE_DUPLICATES deps)
      foreach(dep IN LISTS deps)
        if(NOT TARGET ${dep})
          continue()
        endif()
        get_target_property(imported ${dep} IMPORTED)
        if(imported)
          continue()
        endif()
        get_target_property(dep_dir ${dep} SOURCE_DIR)
        file(RELATIVE_PATH dep_path ${CMAKE_SOURCE_DIR} ${dep_dir})
        string(REGEX REPLACE "/.*" "" dep_folder "${dep_path}")
        get_target_property(target_dir ${target} SOURCE_DIR)
        file(RELATIVE_PATH target_path ${CMAKE_SOURCE_DIR} ${target_dir})
        string(APPEND lines "${folder} ${dep_folder} ${target} ${dep} ${target_path} ${dep_path}\n")
      endforeach()
    endforeach()
  endforeach()
  file(WRITE ${file}.new "${lines}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

# dz_write_library_archives(<file> <folders>)
# Writes the static libraries of the given source folders, one line each:
# "<folder> <archive path> <folder of its sources, from the top of the
# tree>", lowest folder first, for the layering test's
# look at the symbols; DZ_LIBRARY_ARCHIVE_TARGETS names them for the test to
# be built after them.
function(dz_write_library_archives file folders)
  set(lines "")
  set(archives "")
  foreach(folder IN LISTS folders)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    dz_targets_below(${CMAKE_SOURCE_DIR}/${folder} targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        get_target_property(target_dir ${target} SOURCE_DIR)
        file(RELATIVE_PATH target_path ${CMAKE_SOURCE_DIR} ${target_dir})
        string(APPEND lines "${folder} $<TARGET_FILE:${target}> ${target_path}\n")
        list(APPEND archives ${target})
      endif()
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${lines}")
  set(DZ_LIBRARY_ARCHIVE_TARGETS ${archives} PARENT_SCOPE)
endfunction()
