# Run as a script after a test executable is linked (see jx_add_test_suites in JxTestSuites.cmake):
# lists the executable's GoogleTest suites and writes SUITES_FILE, which adds one CTest test per
# suite. Inputs: TEST_TARGET, TEST_EXECUTABLE, TEST_WORKING_DIR, TEST_ENVIRONMENT, SUITES_FILE, and
# TEST_COSTS (a list of suite, seconds, suite, seconds...: the COST of those suites' tests).

execute_process(
  COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${TEST_WORKING_DIR}
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}\n${listing_errors}")
endif()

# A suite's line starts in the first column and ends with a dot, followed for typed suites by a
# comment ("Suite/0.  # TypeParam = int"); its cases follow, indented.
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite:\n${listing}")
endif()

# Every case of a suite skipped (a window test without a display): gtest reports no test passed,
# lists the skipped ones and nothing after them, no failed case in particular.
set(skipped_regex "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)*$")

set(costs ${TEST_COSTS})
set(content "")
foreach(suite IN LISTS suites)
  set(name "${TEST_TARGET}:${suite}")
  set(cost_property "")
  list(FIND costs "${suite}" cost_index)
  if(cost_index GREATER_EQUAL 0)
    math(EXPR cost_index "${cost_index} + 1")
    list(GET costs ${cost_index} cost)
    set(cost_property " COST ${cost}")
  endif()
  string(APPEND content
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES"
    " WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]"
    " SKIP_REGULAR_EXPRESSION [==[${skipped_regex}]==]${cost_property})\n")
endforeach()
file(WRITE ${SUITES_FILE} "${content}")
