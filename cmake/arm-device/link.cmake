# Included by arm-linux.cmake for armel, the handheld's build, and with
# TOVO_OLD_GLIBC for the handheld port's armhf and arm64 builds: the same
# rules, with start-aarch64.c for arm64 (glibc 2.17, its first release, and
# Linux 3.7), and start.c for armhf as for armel.
#
# The device's C library: the handhelds run Linux 2.6 kernels and glibc
# releases from 2.4, the first of the ARM EABI, on; this toolchain brings
# glibc 2.36. glibc keeps every old version of its symbols, so each
# executable is linked to ask only for what glibc 2.4 and Linux 2.6.16 have,
# and runs on Debian 12's C library through the same old versions:
#  - start.c takes the place of the toolchain's crt1.o (gcc finds
#    it first through -B): it starts the program through
#    __libc_start_main@GLIBC_2.4, carries a Linux 2.6.16 ABI note, and binds
#    the three symbols that the static libstdc++ wants from newer releases
#    (pthread_once, fstat64, __libc_single_threaded) and the two of the
#    game's start-up watch (pthread_create, pthread_join);
#  - -no-pie: a fixed-address executable, as the loaders of the device's era
#    expect, and the start file's _start can use plain addresses;
#  - --hash-style=both: glibc 2.4's loader reads only the classic symbol hash
#    table (DT_HASH); the GNU one came with 2.5;
#  - --gc-sections: drops the parts of the static libstdc++ that are never
#    called but would import getentropy and arc4random (random_device);
#  - libpthread.so.0 as needed, whatever --as-needed says: glibc 2.4 exports
#    pthread_once, pthread_create and pthread_join from there, not from libc.
# scripts/check-device-abi checks the packaged executable; tests.cmake
# adds the test of the start file to the build.
#
# The start file is compiled here, at configure time, into a folder named by
# its hash, so that a change to it reconfigures the build and relinks every
# executable. The link rules are set here (not in the cached linker flags)
# so that they follow this file in an existing build folder too.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(device_start_source ${CMAKE_CURRENT_LIST_DIR}/start-aarch64.c)
else()
  set(device_start_source ${CMAKE_CURRENT_LIST_DIR}/start.c)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${device_start_source})
file(MD5 ${device_start_source} device_start_hash)
string(SUBSTRING ${device_start_hash} 0 12 device_start_hash)
if(NOT TOVO_DEVICE_START_DIR)
  set(TOVO_DEVICE_START_DIR ${CMAKE_BINARY_DIR}/device-start-${device_start_hash})
endif()
# try_compile reads this file again in a folder of its own; it links with
# the start file of the build that runs it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVO_DEVICE_START_DIR)
if(NOT EXISTS ${TOVO_DEVICE_START_DIR}/crt1.o)
  file(MAKE_DIRECTORY ${TOVO_DEVICE_START_DIR})
  execute_process(
    COMMAND ${CMAKE_C_COMPILER} -O2 -fno-pie -Wall -Wextra -Werror
            -c ${device_start_source} -o ${TOVO_DEVICE_START_DIR}/crt1.o
    RESULT_VARIABLE device_start_status)
  if(NOT device_start_status EQUAL 0)
    message(FATAL_ERROR "Compiling ${device_start_source} failed")
  endif()
endif()
set(device_link_flags "-B${TOVO_DEVICE_START_DIR}/ -no-pie -Wl,--hash-style=both -Wl,--gc-sections")
set(device_link_libraries "-Wl,--push-state,--no-as-needed -l:libpthread.so.0 -Wl,--pop-state")
foreach(language C CXX)
  set(CMAKE_${language}_LINK_EXECUTABLE
    "<CMAKE_${language}_COMPILER> <FLAGS> <CMAKE_${language}_LINK_FLAGS> <LINK_FLAGS> ${device_link_flags} <OBJECTS> -o <TARGET> <LINK_LIBRARIES> ${device_link_libraries}")
endforeach()
set(CMAKE_PROJECT_tovo_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/tests.cmake)
