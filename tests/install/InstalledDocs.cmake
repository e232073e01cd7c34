# Installs a build's development files into a scratch prefix, checks the
# links of the documentation there, and removes the prefix:
#
#   cmake -DBUILD=<build folder> -DPREFIX=<scratch prefix> -DDOCDIR=<share/doc/...>
#         -DCHECK=tests/install/InstalledLinks.cmake -P tests/install/InstalledDocs.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
    --component development
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE "${PREFIX}")
  message(FATAL_ERROR "cmake --install ${BUILD} --component development failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${PREFIX}/${DOCDIR} -P ${CHECK} RESULT_VARIABLE status)
file(REMOVE_RECURSE "${PREFIX}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed documentation has dead links (above)")
endif()
