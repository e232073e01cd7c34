# Included when cpack runs, by the configurations of the game's Debian package
# (dist/PackageDepends.cmake.in) and of the libraries' (KzCPackConfig.cmake.in):
#
#   debian_shlibdeps(OUT FOLDER folder ARCHITECTURE arch [ROOTS root...] FILES file...)
#
# sets OUT to the Depends that dpkg-shlibdeps finds for the ELF files, SDL 1.2
# left out: the packages name either of its libraries themselves. ARCHITECTURE
# is the packages' Debian architecture. A native build's libraries are this
# machine's installed packages; a cross build names in ROOTS the folders of
# the target's unpacked packages, whose DEBIAN folder holds those packages'
# symbols and shlibs files (scripts/build-arm makes it so). FOLDER is a
# scratch folder for the debian/control that dpkg-shlibdeps reads.
function(debian_shlibdeps out)
  cmake_parse_arguments(ARG "" "FOLDER;ARCHITECTURE" "ROOTS;FILES" ${ARGN})
  file(WRITE ${ARG_FOLDER}/debian/control "Source: shlibdeps\n\nPackage: shlibdeps\nArchitecture: any\n")
  set(command dpkg-shlibdeps -O -xlibsdl1.2debian)
  foreach(root IN LISTS ARG_ROOTS)
    if(NOT EXISTS ${root}/DEBIAN)
      message(FATAL_ERROR "${root} has no DEBIAN folder of its packages' symbols and shlibs files")
    endif()
    list(APPEND command -S${root})
  endforeach()
  foreach(file IN LISTS ARG_FILES)
    list(APPEND command -e${file})
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${ARG_ARCHITECTURE} ${command}
    WORKING_DIRECTORY ${ARG_FOLDER}
    OUTPUT_VARIABLE found ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps ${ARG_FILES}: ${errors}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
