# Checks that every relative link of the HTML and Markdown files under a
# folder names a file or folder that is there: the documentation as an
# installation holds it, where nothing of the source tree lies beside it.
# Web addresses, mail addresses and links within a page (#anchor) are not
# followed.
#
#   cmake -DROOT=<installed documentation folder> -P tests/install/InstalledLinks.cmake
#
# Each dead link is reported on a line of its own,
#   FILE: dead link TARGET
# and the check fails when there is one, or when there is no document.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "Set ROOT to a folder (not \"${ROOT}\")")
endif()
file(GLOB_RECURSE documents "${ROOT}/*.html" "${ROOT}/*.md")
list(LENGTH documents count)
if(count EQUAL 0)
  message(FATAL_ERROR "${ROOT} holds no HTML or Markdown file")
endif()

set(dead 0)
set(checked 0)
foreach(document ${documents})
  file(READ "${document}" text)
  # A ';' would split CMake's lists; links never hold one.
  string(REPLACE ";" " " text "${text}")
  get_filename_component(folder "${document}" DIRECTORY)
  if(document MATCHES "\\.html$")
    string(REGEX MATCHALL "(href|src)=\"[^\"]*\"" links "${text}")
    list(TRANSFORM links REPLACE "^(href|src)=\"([^\"]*)\"$" "\\2")
  else()
    string(REGEX MATCHALL "\\]\\([^) \t\n]*\\)" links "${text}")
    list(TRANSFORM links REPLACE "^\\]\\(([^)]*)\\)$" "\\1")
  endif()
  list(REMOVE_DUPLICATES links)
  foreach(link ${links})
    if(link STREQUAL "" OR link MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:" OR link MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[#?].*$" "" target "${link}")
    if(target STREQUAL "")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    if(NOT EXISTS "${folder}/${target}")
      file(RELATIVE_PATH shown "${ROOT}" "${document}")
      message("${shown}: dead link ${link}")
      math(EXPR dead "${dead} + 1")
    endif()
  endforeach()
endforeach()
if(dead GREATER 0)
  message(FATAL_ERROR "${dead} of the ${checked} relative links of ${count} documents under ${ROOT} are dead")
endif()
message(STATUS "${checked} relative links of ${count} documents under ${ROOT}: none dead")
