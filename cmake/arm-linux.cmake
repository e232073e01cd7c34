# Cross build for ARM Linux with Debian's cross compilers, for one of the
# Debian architectures named by TOVO_ARM_TARGET:
#   armel  32-bit ARMv5TE, soft float (g++-arm-linux-gnueabi): the handheld,
#          linked for its old C library and kernel (arm-device/link.cmake)
#   armhf  32-bit ARMv7, hard float (g++-arm-linux-gnueabihf)
#   arm64  64-bit ARMv8 (g++-aarch64-linux-gnu)
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux.cmake -DTOVO_ARM_TARGET=armhf -DTOVO_ARM_SYSROOT=<folder> ...
#
# TOVO_ARM_SYSROOT is a folder of the target's unpacked Debian packages: its
# SDL 1.2 with the runtime libraries (and for armhf and arm64 the C++ runtime
# and FreeType), and GoogleTest built for the target.
# scripts/build-arm makes it. The compiler keeps its own C and C++ libraries;
# the sysroot serves the finds, the link of SDL and the emulator.

# The toolchain file is read again for every try_compile; keep the choices there.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVO_ARM_TARGET TOVO_ARM_SYSROOT TOVO_OLD_GLIBC)
if(NOT TOVO_ARM_TARGET)
  set(TOVO_ARM_TARGET armel)
endif()
if(TOVO_ARM_TARGET STREQUAL "armel")
  set(arm_triplet arm-linux-gnueabi)
  set(CMAKE_SYSTEM_PROCESSOR arm)
  # An ARMv5TE processor, as the handheld's.
  set(arm_emulator qemu-arm -cpu arm926)
elseif(TOVO_ARM_TARGET STREQUAL "armhf")
  set(arm_triplet arm-linux-gnueabihf)
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(arm_emulator qemu-arm)
elseif(TOVO_ARM_TARGET STREQUAL "arm64")
  set(arm_triplet aarch64-linux-gnu)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(arm_emulator qemu-aarch64)
else()
  message(FATAL_ERROR "TOVO_ARM_TARGET is ${TOVO_ARM_TARGET}: armel, armhf or arm64")
endif()
if(NOT TOVO_ARM_SYSROOT)
  message(FATAL_ERROR "Set TOVO_ARM_SYSROOT to the folder of the target's unpacked packages (scripts/build-arm makes it)")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${arm_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${arm_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${arm_triplet})

set(CMAKE_FIND_ROOT_PATH ${TOVO_ARM_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SDL and the C++ runtime stay shared libraries, as each system brings its
# own; the linker finds the libraries that SDL needs in the sysroot
# (PulseAudio keeps a private one in a folder of its own). Only the handheld's
# executables carry their C++ runtime, as its own may be far older; the rest
# of its link rules are in arm-device/link.cmake. TOVO_OLD_GLIBC gives armhf
# and arm64 the same rules, for the handheld port (docs/handhelds.md): the
# firmwares of today's handhelds have glibc 2.30 and later, and a C++
# runtime of their own age.
set(arm_library_folders
  ${TOVO_ARM_SYSROOT}/lib/${arm_triplet}
  ${TOVO_ARM_SYSROOT}/usr/lib/${arm_triplet}
  ${TOVO_ARM_SYSROOT}/usr/lib/${arm_triplet}/pulseaudio)
string(REPLACE ";" ":" arm_library_folders "${arm_library_folders}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${arm_library_folders}")
if(TOVO_ARM_TARGET STREQUAL "armel" OR TOVO_OLD_GLIBC)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -static-libstdc++ -static-libgcc")
  include(${CMAKE_CURRENT_LIST_DIR}/arm-device/link.cmake)
endif()

# CTest runs the target's executables under user-mode emulation, with the
# sysroot as the target's root folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${arm_emulator} -L ${TOVO_ARM_SYSROOT})
