# Cross build for 32-bit ARM Linux with Debian's g++-arm-linux-gnueabi (armel:
# ARMv5TE, soft float), the device's class of machine.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake -DTOVO_ARM_SYSROOT=<folder> ...
#
# TOVO_ARM_SYSROOT is a folder of unpacked Debian armel packages: the target's
# SDL 1.2 with its runtime libraries, and GoogleTest built for the target.
# scripts/build-arm makes it. The compiler keeps its own C and C++ libraries;
# the sysroot serves the finds, the link of SDL and the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

# The toolchain file is read again for every try_compile; keep the sysroot there.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVO_ARM_SYSROOT)
if(NOT TOVO_ARM_SYSROOT)
  message(FATAL_ERROR "Set TOVO_ARM_SYSROOT to the folder of the target's unpacked packages (scripts/build-arm makes it)")
endif()

set(CMAKE_FIND_ROOT_PATH ${TOVO_ARM_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime goes into the executable: the device's own may be far older.
# SDL stays a shared library, as the device brings its own port of it; the
# linker finds the libraries that SDL needs in the sysroot (PulseAudio keeps
# a private one in a folder of its own).
set(arm_library_folders
  ${TOVO_ARM_SYSROOT}/lib/arm-linux-gnueabi
  ${TOVO_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi
  ${TOVO_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/pulseaudio)
string(REPLACE ";" ":" arm_library_folders "${arm_library_folders}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc -Wl,-rpath-link,${arm_library_folders}")

# CTest runs the target's executables under user-mode emulation, as an
# ARMv5TE processor (arm926), with the sysroot as the target's root folder.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm926 -L ${TOVO_ARM_SYSROOT})
