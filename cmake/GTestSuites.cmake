# Registers a GoogleTest program with CTest as one test per suite instead of one per test. Every test still
# runs and reports its own result in the suite's output, but a program starts once per suite: starting a
# sanitized program costs more than most of its tests.
#
# The suites are listed after each build (the program's --gtest_list_tests) into a file that CTest
# includes, as GoogleTest's own discovery does for single tests.
set(ARENHOLD_GTEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/gtest_list_suites.cmake")

function(arenhold_gtest_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "TEST_PROGRAM=$<TARGET_FILE:${target}>" -D "SUITES_FILE=${suites_file}"
            -D "TEST_ENVIRONMENT=${ARG_ENVIRONMENT}" -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -P "${ARENHOLD_GTEST_SUITES_SCRIPT}"
    BYPRODUCTS "${suites_file}"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
