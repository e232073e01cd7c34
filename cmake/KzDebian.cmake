# The libraries' Debian packages, in Debian's usual split, made by cpack
# from the configuration that kz_debian_packages() writes
# (scripts/package-deb libraries):
#
#   libkzsprite<major>  the shared sprite library, with its symbols file
#   libkzfont<major>    the shared font library, with its symbols file
#   libkz-dev           the headers, the .so links, the static libraries,
#                       the CMake package, the pkg-config files, the API
#                       reference, kzfont-make, and the examples with the
#                       data files they load
#
# With KZ_DEBIAN_LAYOUT each package's documentation goes to its own folder,
# /usr/share/doc/<package>, with its copyright and changelog.

# kz_debian_docs(COMPONENT PACKAGE VERSION): the copyright file and the
# changelog of PACKAGE, in the install component COMPONENT.
function(kz_debian_docs component package version)
  set(folder ${CMAKE_BINARY_DIR}/debian/${package})
  set(KZ_DEB_PACKAGE ${package})
  set(KZ_DEB_VERSION ${version})
  configure_file(${PROJECT_SOURCE_DIR}/dist/kz/changelog.in ${folder}/changelog @ONLY)
  # Debian wants it compressed to the full, without a name or a time inside.
  execute_process(COMMAND gzip -9 -n -c ${folder}/changelog
    OUTPUT_FILE ${folder}/changelog.gz RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${folder}/changelog failed")
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/dist/kz/copyright ${folder}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()

# kz_debian_symbols(NAME PACKAGE VERSION): debian/PACKAGE/symbols, the symbols
# file of libkz<NAME>. Each symbol of the class comes with the first version,
# within this major version, whose ABI baseline (tests/abi) holds it, so that
# a program needs no newer library than the symbols it uses.
function(kz_debian_symbols name package version)
  string(REGEX MATCH "^[0-9]+" major "${version}")
  file(GLOB baselines ${PROJECT_SOURCE_DIR}/tests/abi/libkz${name}-${major}.*.abi)
  list(SORT baselines COMPARE NATURAL)
  set(current ${PROJECT_SOURCE_DIR}/tests/abi/libkz${name}-${version}.abi)
  if(NOT EXISTS ${current})
    message(FATAL_ERROR "libkz${name} ${version} has no ABI baseline in tests/abi")
  endif()
  if(name STREQUAL "sprite")
    set(class 8KzSprite)
  else()
    set(class 6KzFont)
  endif()
  file(READ ${current} text)
  string(REGEX MATCHALL "elf-symbol name='[^']*${class}[^']*'" symbols "${text}")
  list(TRANSFORM symbols REPLACE "elf-symbol name='([^']*)'" "\\1")
  list(SORT symbols)
  set(lines "libkz${name}.so.${major} ${package} #MINVER#\n")
  foreach(symbol ${symbols})
    foreach(baseline ${baselines})
      file(READ ${baseline} older)
      string(FIND "${older}" "elf-symbol name='${symbol}'" at)
      if(NOT at EQUAL -1)
        string(REGEX REPLACE ".*-([0-9.]+)\\.abi$" "\\1" since "${baseline}")
        break()
      endif()
    endforeach()
    string(APPEND lines " ${symbol}@Base ${since}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/debian/${package}/symbols CONTENT "${lines}")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${baselines})
endfunction()

function(kz_debian_packages)
  set(sprite_package libkzsprite${KZ_SPRITE_SOVERSION})
  set(font_package libkzfont${KZ_FONT_SOVERSION})
  kz_debian_docs(sprite-library ${sprite_package} ${KZ_SPRITE_VERSION})
  kz_debian_docs(font-library ${font_package} ${KZ_FONT_VERSION})
  kz_debian_docs(development libkz-dev ${KZ_VERSION})
  kz_debian_symbols(sprite ${sprite_package} ${KZ_SPRITE_VERSION})
  kz_debian_symbols(font ${font_package} ${KZ_FONT_VERSION})
  # The runtime packages tell dpkg to run ldconfig after they change.
  foreach(package ${sprite_package} ${font_package})
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/debian/${package}/triggers
      CONTENT "activate-noawait ldconfig\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/debian/${sprite_package}/shlibs
    CONTENT "libkzsprite ${KZ_SPRITE_SOVERSION} ${sprite_package} (>= ${KZ_SPRITE_VERSION})\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/debian/${font_package}/shlibs
    CONTENT "libkzfont ${KZ_FONT_SOVERSION} ${font_package} (>= ${KZ_FONT_VERSION})\n")
  # The Debian architecture of the compiler's multiarch folder (a cross
  # build's too); dpkg-shlibdeps finds a cross build's libraries in the
  # folders of the target's unpacked packages, its find root.
  if(CMAKE_LIBRARY_ARCHITECTURE)
    execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
      OUTPUT_VARIABLE KZ_DEB_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  else()
    execute_process(COMMAND dpkg --print-architecture
      OUTPUT_VARIABLE KZ_DEB_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  set(KZ_DEB_ROOTS)
  if(CMAKE_CROSSCOMPILING)
    set(KZ_DEB_ROOTS ${CMAKE_FIND_ROOT_PATH})
  endif()
  set(KZ_SPRITE_PACKAGE ${sprite_package})
  set(KZ_FONT_PACKAGE ${font_package})
  configure_file(${KZ_TEMPLATE_DIR}/KzCPackConfig.cmake.in
    ${CMAKE_BINARY_DIR}/KzCPackConfig.cmake.in @ONLY)
  # The files of the targets are known at generation time only.
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/KzCPackConfig.cmake
    INPUT ${CMAKE_BINARY_DIR}/KzCPackConfig.cmake.in)
endfunction()
