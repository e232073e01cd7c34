# Included at the end of project(tovo) by the ARM toolchain file: the test of
# the device's start file, which CTest runs under the emulator with the rest.
include(${CMAKE_CURRENT_LIST_DIR}/../TovoTests.cmake)
add_executable(device_start_test ${CMAKE_CURRENT_LIST_DIR}/start_test.cpp)
tovo_add_command_test(device_start_test LABEL unit TIMEOUT 60 COMMAND device_start_test)
# The end of the output: main's last line, then the static destructor's, once.
set_tests_properties(device_start_test PROPERTIES
  PASS_REGULAR_EXPRESSION "main ran\ndestructor ran\n$")
