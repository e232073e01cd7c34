# The sprite engine and the font as libraries that other games install and
# use. Each class is built twice from the same sources:
#
#   kz<name>         static, libkz<name>.a        Kz::<name>_static
#   kz<name>_shared  shared, libkz<name>.so.1     Kz::<name>
#
# The game and the tests link the static one; another game takes either, by
# find_package(Kz), by pkg-config (kz<name>.pc) or by add_subdirectory of
# this tree, under the same Kz:: names. Both are compiled with hidden
# visibility: only what the class's header marks KZ_API (common/KzExport.h)
# leaves the shared library. The code that the classes share (common/, the
# object library kzcommon) is compiled into each of them and exported by
# neither, so that the two libraries depend on SDL 1.2 and the C++ standard
# library only, and not on each other.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The versions, here only, each MAJOR.MINOR.PATCH by semantic versioning:
# MAJOR goes up exactly when the library's ABI breaks (it is the SONAME's
# number), MINOR when the ABI only grows, PATCH when nothing of the ABI
# changes. Each library has its own: its shared library's file name and
# SONAME, its pkg-config file and its Debian package take it from here. The
# CMake package Kz, which holds both, has one of its own by the same rule
# for the two together: its major goes up when either library's does, its
# minor when either grows. tests/abi holds each version's ABI baseline
# (docs/libraries-changelog.md tells what changed).
set(KZ_SPRITE_VERSION 2.1.0)
set(KZ_FONT_VERSION 1.2.0)
set(KZ_VERSION 2.1.0)
foreach(kz_name SPRITE FONT)
  string(REGEX MATCH "^[0-9]+" KZ_${kz_name}_SOVERSION "${KZ_${kz_name}_VERSION}")
endforeach()

# Installing the libraries is the business of the tree built on its own; a
# game that vendors it with add_subdirectory installs what it chooses.
option(KZ_INSTALL "Install the sprite and font libraries, their headers and package files" ${PROJECT_IS_TOP_LEVEL})

# Where the installed files go, under the prefix. Debian's layout gives each
# package a documentation folder of its own (cmake/KzDebian.cmake).
option(KZ_DEBIAN_LAYOUT "Install the documentation as the Debian packages hold it" OFF)
if(KZ_DEBIAN_LAYOUT)
  set(KZ_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/libkz-dev)
else()
  set(KZ_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/kz)
endif()
set(KZ_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kz)
set(KZ_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kz)
set(KZ_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The pkg-config files find the prefix from their own folder, so that an
# installed tree can move: the way up from KZ_INSTALL_PKGCONFIGDIR.
file(RELATIVE_PATH kz_pkgconfig_to_prefix
  "/prefix/${KZ_INSTALL_PKGCONFIGDIR}" "/prefix")
string(REGEX REPLACE "/$" "" kz_pkgconfig_to_prefix "${kz_pkgconfig_to_prefix}")

set(KZ_TEMPLATE_DIR ${CMAKE_CURRENT_LIST_DIR})
# KzExport.h, which both public headers include, lives with the shared code.
set(KZ_COMMON_INCLUDE_DIR ${PROJECT_SOURCE_DIR}/common)

# kz_add_library(NAME CLASS class HEADER header SOURCES sources... DESCRIPTION text):
# kz<NAME> and kz<NAME>_shared from the sources and common/'s objects, with
# their Kz:: names, HEADER as the public header declaring CLASS, and their
# install rules. Runs in the folder of the library, after common/.
function(kz_add_library name)
  cmake_parse_arguments(ARG "" "CLASS;HEADER;DESCRIPTION" "SOURCES" ${ARGN})
  set(static kz${name})
  set(shared kz${name}_shared)
  string(TOUPPER ${name} upper)
  set(version ${KZ_${upper}_VERSION})
  set(soversion ${KZ_${upper}_SOVERSION})

  add_library(${static} STATIC ${ARG_SOURCES})
  add_library(${shared} SHARED ${ARG_SOURCES})
  add_library(Kz::${name}_static ALIAS ${static})
  add_library(Kz::${name} ALIAS ${shared})
  set_target_properties(${static} PROPERTIES
    EXPORT_NAME ${name}_static)
  # Where the platform has no shared libraries (the web build), CMake makes
  # the second one static too: it keeps a file name of its own.
  get_property(shared_libraries GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS)
  set(shared_output kz${name})
  if(NOT shared_libraries)
    set(shared_output ${shared})
  endif()
  set_target_properties(${shared} PROPERTIES
    EXPORT_NAME ${name}
    OUTPUT_NAME ${shared_output}
    VERSION ${version}
    SOVERSION ${soversion})
  foreach(library ${static} ${shared})
    set_target_properties(${library} PROPERTIES
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${library} PUBLIC
      $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
      $<BUILD_INTERFACE:${KZ_COMMON_INCLUDE_DIR}>
      $<INSTALL_INTERFACE:${KZ_INSTALL_INCLUDEDIR}>)
    # Linked directly, the object library gives its objects to this library;
    # it is part of the build only, never of what a user links.
    target_link_libraries(${library} PUBLIC SDL12::SDL PRIVATE $<BUILD_INTERFACE:kzcommon>)
  endforeach()

  # The shared library exports the class and nothing else. Hidden visibility
  # is not enough: the standard library's templates that the sources
  # instantiate (a std::vector member function the compiler did not inline,
  # say) keep the default visibility of namespace std, and would leave the
  # library on some targets and builds. The version script keeps them in.
  set(version_script ${CMAKE_CURRENT_BINARY_DIR}/libkz${name}.map)
  file(CONFIGURE OUTPUT ${version_script} CONTENT [[{
  global:
    extern "C++" {
      @ARG_CLASS@::*;
      "typeinfo for @ARG_CLASS@";
      "typeinfo name for @ARG_CLASS@";
      "vtable for @ARG_CLASS@";
    };
  local: *;
};
]] @ONLY)
  target_link_options(${shared} PRIVATE "LINKER:--version-script=${version_script}")
  set_property(TARGET ${shared} APPEND PROPERTY LINK_DEPENDS ${version_script})

  if(KZ_INSTALL)
    install(TARGETS ${static} ${shared} EXPORT KzTargets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT ${name}-library NAMELINK_COMPONENT development
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
    install(FILES ${ARG_HEADER} DESTINATION ${KZ_INSTALL_INCLUDEDIR} COMPONENT development)
    set(KZ_PC_NAME kz${name})
    set(KZ_PC_VERSION ${version})
    set(KZ_PC_DESCRIPTION "${ARG_DESCRIPTION}")
    configure_file(${KZ_TEMPLATE_DIR}/kz.pc.in ${CMAKE_CURRENT_BINARY_DIR}/kz${name}.pc @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kz${name}.pc
      DESTINATION ${KZ_INSTALL_PKGCONFIGDIR} COMPONENT development)
  endif()
endfunction()

# The API reference, HTML made by Doxygen from the libraries' guide (its first
# page, with its figure), the public headers and the changelog. Any warning
# fails the build, so an undocumented public or protected member cannot slip
# in.
option(KZ_BUILD_REFERENCE "Build the libraries' API reference with Doxygen (and install it)" OFF)

function(kz_add_reference)
  if(NOT KZ_BUILD_REFERENCE)
    return()
  endif()
  find_package(Doxygen REQUIRED)
  set(KZ_REFERENCE_INPUTS
    ${PROJECT_SOURCE_DIR}/docs/libraries.md
    ${PROJECT_SOURCE_DIR}/sprite/KzSprite.h
    ${PROJECT_SOURCE_DIR}/font/KzFont.h
    ${KZ_COMMON_INCLUDE_DIR}/KzExport.h
    ${PROJECT_SOURCE_DIR}/docs/libraries-changelog.md)
  list(JOIN KZ_REFERENCE_INPUTS " " KZ_REFERENCE_INPUT)
  file(GLOB gallery_screenshots ${PROJECT_SOURCE_DIR}/docs/gallery/*.png)
  set(KZ_REFERENCE_OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/reference)
  configure_file(${KZ_TEMPLATE_DIR}/Doxyfile.in ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile @ONLY)
  add_custom_command(OUTPUT ${KZ_REFERENCE_OUTPUT}/html/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${KZ_REFERENCE_OUTPUT}
    COMMAND Doxygen::doxygen ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile
    DEPENDS ${KZ_REFERENCE_INPUTS} ${PROJECT_SOURCE_DIR}/docs/sheet-frames.png ${gallery_screenshots}
      ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile
    # From the tree's root, so that the pages' names (md_docs_...) do not
    # depend on where the tree lies.
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Making the libraries' API reference"
    VERBATIM)
  add_custom_target(kz_reference ALL DEPENDS ${KZ_REFERENCE_OUTPUT}/html/index.html)
  if(KZ_INSTALL)
    install(DIRECTORY ${KZ_REFERENCE_OUTPUT}/html/
      DESTINATION ${KZ_INSTALL_DOCDIR}/reference COMPONENT development)
  endif()
endfunction()

# kz_install_examples(): the example programs (examples/) as a folder that
# builds on its own against the installed libraries, its CMakeLists.txt
# finding the package Kz, with the data files that they load as the build
# draws them in the runnable folder, under the documentation folder:
# share/doc/kz/examples, or /usr/share/doc/libkz-dev/examples in the Debian
# package, whose copyright file covers the score font's licence; elsewhere
# the licence goes beside the font's files.
function(kz_install_examples)
  set(folder ${KZ_INSTALL_DOCDIR}/examples)
  # The gallery: its programs, what they share, and their screenshots.
  file(GLOB gallery ${PROJECT_SOURCE_DIR}/examples/gallery/*.cpp
    ${PROJECT_SOURCE_DIR}/examples/gallery/*.h ${PROJECT_SOURCE_DIR}/docs/gallery/*.png)
  install(FILES ${gallery} DESTINATION ${folder}/gallery COMPONENT development)
  install(FILES
      ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt
      ${PROJECT_SOURCE_DIR}/examples/sprites.cpp
      ${PROJECT_SOURCE_DIR}/examples/font.cpp
      ${TOVO_RUN_DIR}/board.bmp
      ${TOVO_RUN_DIR}/ball_sheet.bmp
      ${TOVO_RUN_DIR}/bat.bmp
      ${TOVO_RUN_DIR}/vera.bmp
      ${TOVO_RUN_DIR}/vera.dat
    DESTINATION ${folder} COMPONENT development)
  if(NOT KZ_DEBIAN_LAYOUT)
    install(FILES ${PROJECT_SOURCE_DIR}/dist/FONT-LICENSE DESTINATION ${folder}
      COMPONENT development)
  endif()
endfunction()

# kz_install_package(): the headers that both classes include, the licence,
# the examples, and the CMake package Kz: its targets, its version file, and
# the module that finds SDL 1.2 for it. Runs once, after every kz_add_library.
function(kz_install_package)
  kz_add_reference()
  if(NOT KZ_INSTALL)
    return()
  endif()
  # The changelog's links to the guide lead, once installed, to the guide's
  # installed form, the reference, or without one to nothing.
  set(changelog ${PROJECT_SOURCE_DIR}/docs/libraries-changelog.md)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  file(READ ${changelog} text)
  if(KZ_BUILD_REFERENCE)
    string(REPLACE "](libraries.md)" "](reference/index.html)" text "${text}")
  else()
    string(REGEX REPLACE "\\[([^]]*)\\]\\(libraries\\.md\\)" "\\1" text "${text}")
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/libraries-changelog.md CONTENT "${text}" @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/libraries-changelog.md
    DESTINATION ${KZ_INSTALL_DOCDIR} COMPONENT development)
  install(FILES ${KZ_COMMON_INCLUDE_DIR}/KzExport.h
    DESTINATION ${KZ_INSTALL_INCLUDEDIR} COMPONENT development)
  # The examples' data files are drawn by the game's tools (tools/): a build
  # of the libraries alone has none, and installs no examples.
  if(TOVO_BUILD_GAME)
    kz_install_examples()
  endif()
  # The licence goes with each shared library, which every user installs;
  # in Debian's layout each package has its copyright file instead.
  if(KZ_DEBIAN_LAYOUT)
    include(${KZ_TEMPLATE_DIR}/KzDebian.cmake)
    kz_debian_packages()
  else()
    foreach(component sprite-library font-library)
      install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${KZ_INSTALL_DOCDIR} COMPONENT ${component})
    endforeach()
  endif()
  install(EXPORT KzTargets NAMESPACE Kz:: DESTINATION ${KZ_INSTALL_CMAKEDIR}
    COMPONENT development)
  configure_package_config_file(${KZ_TEMPLATE_DIR}/KzConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/KzConfig.cmake
    INSTALL_DESTINATION ${KZ_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KzConfigVersion.cmake
    VERSION ${KZ_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES
      ${CMAKE_CURRENT_BINARY_DIR}/KzConfig.cmake
      ${CMAKE_CURRENT_BINARY_DIR}/KzConfigVersion.cmake
      ${KZ_TEMPLATE_DIR}/FindSDL12.cmake
    DESTINATION ${KZ_INSTALL_CMAKEDIR} COMPONENT development)
endfunction()
