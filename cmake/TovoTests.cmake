# How the tests of the tree are registered with CTest: one function gives
# each test its label, its timeout and SDL's dummy drivers, and a test of its
# own (test_properties_test) fails when any test has no timeout or no label.
# Included by tests/CMakeLists.txt, and for the handheld's build by
# cmake/arm-device/tests.cmake, which runs before it.
include_guard(GLOBAL)

# The labels, one a test (ctest -L LABEL runs a set; docs/testing.md):
#   unit      GoogleTest executables on the dummy drivers, in one process
#   process   the built game started as a child process
#   tools     the asset generator's and kzfont-make's output, and the check
#             of the tests' own properties
#   examples  the libraries' example programs, compiled and run
#   docs      checks of the documentation against the tree
#   soak      a long run of the frame loop
#   window    the real game in a window on a virtual X server (Xvfb)
#   abi       the libraries' ABI against its baselines (abidw)
set_property(GLOBAL PROPERTY TOVO_TEST_LABELS unit process tools examples docs soak window abi)

# With TOVO_REQUIRE_TEST_TOOLS (scripts/test sets it), a test that would be
# skipped for a missing tool fails the configure instead, so that the whole
# suite never passes with a part of it left out.
option(TOVO_REQUIRE_TEST_TOOLS "Fail the configure when a test's tool is missing, instead of skipping the test" OFF)

# tovo_add_command_test(NAME LABEL label [TIMEOUT seconds]
#                       [WORKING_DIRECTORY folder] COMMAND command...):
# the test NAME, which runs COMMAND (a target's name stands for its
# executable, run under the emulator in a cross build) on SDL's dummy
# drivers. It fails when it runs longer than its timeout, 120 seconds unless
# told, so that a hang fails the suite instead of stopping it. In a sanitized
# build the system libraries' leaks are left out of the leak checker's
# report.
function(tovo_add_command_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LABEL;TIMEOUT;WORKING_DIRECTORY" "COMMAND")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tovo_add_command_test(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_COMMAND)
    message(FATAL_ERROR "tovo_add_command_test(${name}): no COMMAND")
  endif()
  get_property(labels GLOBAL PROPERTY TOVO_TEST_LABELS)
  if(NOT ARG_LABEL IN_LIST labels)
    message(FATAL_ERROR "tovo_add_command_test(${name}): LABEL is one of ${labels}, not \"${ARG_LABEL}\"")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  set_tests_properties(${name} PROPERTIES
    LABELS ${ARG_LABEL}
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  if(TOVO_SANITIZE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-system-libraries.supp:print_suppressions=0")
  endif()
endfunction()

# tovo_add_skipped_test(NAME LABEL label REASON text): in place of the test
# NAME, which this build cannot run for the REASON given, one that CTest
# counts as skipped; the configure's output and the test's own (ctest -V)
# say why.
function(tovo_add_skipped_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LABEL;REASON" "")
  if(TOVO_REQUIRE_TEST_TOOLS)
    message(FATAL_ERROR "${name}: ${ARG_REASON}")
  endif()
  message(STATUS "${name} skipped: ${ARG_REASON}")
  tovo_add_command_test(${name} LABEL ${ARG_LABEL} TIMEOUT 10
    COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${ARG_REASON}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
endfunction()

# test_properties_test: every test of the build, as CTest lists it, has a
# timeout and one of the labels above (TestProperties.cmake).
get_property(tovo_labels GLOBAL PROPERTY TOVO_TEST_LABELS)
string(REPLACE ";" "," tovo_labels "${tovo_labels}")
tovo_add_command_test(test_properties_test LABEL tools TIMEOUT 60
  COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
    -DLABELS=${tovo_labels} -P ${CMAKE_CURRENT_LIST_DIR}/TestProperties.cmake)
unset(tovo_labels)
