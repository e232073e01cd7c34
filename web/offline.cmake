# The page's web app manifest and service worker, written into the page's
# folder once its files are built:
#
#   cmake -DFOLDER=<folder> -DPAGE=<page's file name> -P offline.cmake
#
# FOLDER holds the page (PAGE: tovo.html in the build, index.html in the
# host package), tovo.js, tovo.wasm, tovo.data and the icons. It gets
# tovo.webmanifest (from tovo.webmanifest.in), whose start is PAGE, and
# sw.js, the service worker (from sw.js.in) with the list of those files and
# a version made from their contents: a new build is a new worker, which
# replaces the cache of the one before.
cmake_minimum_required(VERSION 3.16)
if(NOT FOLDER OR NOT PAGE)
  message(FATAL_ERROR "usage: cmake -DFOLDER=<folder> -DPAGE=<page> -P offline.cmake")
endif()

set(icons icon-48.png icon-192.png icon-512.png)
set(files ${PAGE} tovo.js tovo.wasm tovo.data tovo.webmanifest ${icons})

configure_file(${CMAKE_CURRENT_LIST_DIR}/tovo.webmanifest.in ${FOLDER}/tovo.webmanifest @ONLY)

set(contents "")
set(list "")
foreach(file IN LISTS files)
  if(NOT EXISTS ${FOLDER}/${file})
    message(FATAL_ERROR "offline.cmake: ${FOLDER}/${file}: no such file")
  endif()
  file(SHA256 ${FOLDER}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  string(APPEND list "  '${file}',\n")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 version)
set(TOVO_OFFLINE_VERSION ${version})
set(TOVO_OFFLINE_PAGE ${PAGE})
set(TOVO_OFFLINE_FILES "${list}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/sw.js.in ${FOLDER}/sw.js @ONLY)
