# Run after a test executable is linked: lists its tests and writes the CTest
# file that runs them. A sanitized test process costs about a second to start
# and to check for leaks at exit, more than most suites take to run, so the
# suites go in batches of up to eight, each batch one test
# (<name>:<first suite>+<more>) that runs them in one process. The cases of a
# suite instantiated as "Shards" (the long picture comparisons, the round
# trip's forms) stay one test each (<name>:<suite>.<case>), so that they run
# side by side.
# A skipped test shows in its batch's output only: a skip pattern would hide
# the failures of the batch's other tests.
# -D TEST_EXECUTABLE=<file> -D TEST_NAME=<name> -D TEST_FILE=<ctest file>
# -D TEST_SERIAL=<TRUE|FALSE> -D TEST_ENVIRONMENT=<VAR=value> -D TEST_HOME=<the tests' home folder>
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

set(environment "${TEST_ENVIRONMENT}" "HOME=${TEST_HOME}" "XDG_CONFIG_HOME=${TEST_HOME}/.config"
                "XDG_DATA_HOME=${TEST_HOME}/.local/share")
set(script "")
# ctest's --timeout is meant for one case; a batch holds many.
set(suite_timeout 1800)

function(add_ctest test filter)
  string(APPEND script
    "add_test([=[${test}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${test}]=] PROPERTIES ENVIRONMENT [=[${environment}]=]"
    " RUN_SERIAL ${TEST_SERIAL} TIMEOUT ${suite_timeout})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

set(suites_per_batch 8)
set(batch "")

function(add_batch)
  list(LENGTH batch count)
  if(count EQUAL 0)
    return()
  endif()
  list(GET batch 0 first)
  set(test "${TEST_NAME}:${first}")
  if(count GREATER 1)
    math(EXPR more "${count} - 1")
    string(APPEND test "+${more}")
  endif()
  list(TRANSFORM batch APPEND ".*" OUTPUT_VARIABLE patterns)
  list(JOIN patterns ":" filter)
  add_ctest("${test}" "${filter}")
  set(script "${script}" PARENT_SCOPE)
  set(batch "" PARENT_SCOPE)
endfunction()

function(add_suite suite cases)
  if(suite STREQUAL "")
    return()
  endif()
  if(suite MATCHES "^Shards/")
    foreach(case IN LISTS cases)
      add_ctest("${TEST_NAME}:${suite}.${case}" "${suite}.${case}")
    endforeach()
  else()
    list(APPEND batch "${suite}")
    list(LENGTH batch count)
    if(count EQUAL suites_per_batch)
      add_batch()
    endif()
  endif()
  set(script "${script}" PARENT_SCOPE)
  set(batch "${batch}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(cases "")
foreach(line IN LISTS lines)
  # A suite's line is its name and a dot at the start of the line (a typed
  # suite adds a comment after it); its cases follow, indented, each perhaps
  # with a comment naming its parameter.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    add_suite("${suite}" "${cases}")
    set(suite "${CMAKE_MATCH_1}")
    set(cases "")
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)")
    list(APPEND cases "${CMAKE_MATCH_1}")
  endif()
endforeach()
add_suite("${suite}" "${cases}")
add_batch()

file(WRITE "${TEST_FILE}.new" "${script}")
file(COPY_FILE "${TEST_FILE}.new" "${TEST_FILE}" ONLY_IF_DIFFERENT)
file(REMOVE "${TEST_FILE}.new")
