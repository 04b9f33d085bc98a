# jx_add_test_suites(<target> [ENVIRONMENT <var=value>...]): one CTest test per GoogleTest suite
# of the test executable <target>, named "<target>:<suite>" (for example
# "test_model_store:PasswordSlot"), which runs "<target> --gtest_filter=<suite>.*".
#
# A test process per suite rather than per test case: under the sanitizers starting a process
# and checking it for leaks at its exit cost more than most of the cases themselves. The leak
# check at exit still covers every case of the suite, and gtest's output names a failing case.
#
# The suites are listed after each link (the executable's --gtest_list_tests) into a file CTest
# reads; until the executable is built, a single test "<target>_NOT_BUILT" stands in and fails.
#
# COSTS <suite> <seconds>...: the suites that run long, with about how long. CTest starts the
# costliest tests first (the COST property) until it has timed them itself, so that on a machine
# with few cores a long suite runs beside the short ones instead of alone at the end of the run.
set(JX_LIST_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/JxListTestSuites.cmake)

function(jx_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT;COSTS")
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  string(REPLACE ";" "\\;" environment "${arg_ENVIRONMENT}")
  string(REPLACE ";" "\\;" costs "${arg_COSTS}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D TEST_TARGET=${target}
      -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
      -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
      -D "TEST_ENVIRONMENT=${environment}"
      -D "TEST_COSTS=${costs}"
      -D SUITES_FILE=${suites_file}
      -P ${JX_LIST_TEST_SUITES_SCRIPT}
    BYPRODUCTS ${suites_file}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
