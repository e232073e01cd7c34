# The README shows each program of examples/ whole: after a line
# "<!-- examples/NAME -->" comes a ```cpp block that holds the file's text,
# byte for byte. Checks that every such block matches its file and that every
# example is shown; with -DUPDATE=ON, writes the files' text into the README
# instead.
#
#   cmake -DROOT=<tree> -P tests/examples/ReadmeExamples.cmake            # check
#   cmake -DROOT=<tree> -DUPDATE=ON -P tests/examples/ReadmeExamples.cmake  # update
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "Set ROOT to the tree's folder")
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(readme_path ${ROOT}/README.md)
file(READ ${readme_path} readme)
file(GLOB examples RELATIVE ${ROOT} ${ROOT}/examples/*.cpp)
set(fence_open "```cpp\n")
set(fence_close "```\n")
set(stale)

foreach(example IN LISTS examples)
  set(marker "<!-- ${example} -->\n")
  string(FIND "${readme}" "${marker}" marker_at)
  if(marker_at EQUAL -1)
    message(SEND_ERROR "README.md does not show ${example}: no line \"<!-- ${example} -->\"")
    continue()
  endif()
  string(LENGTH "${marker}" marker_length)
  math(EXPR block_at "${marker_at} + ${marker_length}")
  string(SUBSTRING "${readme}" ${block_at} -1 after_marker)
  string(FIND "${after_marker}" "${fence_open}" open_at)
  if(NOT open_at EQUAL 0)
    message(SEND_ERROR "README.md: \"<!-- ${example} -->\" is not followed by a ```cpp block")
    continue()
  endif()
  string(LENGTH "${fence_open}" open_length)
  string(SUBSTRING "${after_marker}" ${open_length} -1 body_and_rest)
  # The block ends at the first fence at the start of a line.
  string(FIND "\n${body_and_rest}" "\n${fence_close}" close_at)
  if(close_at EQUAL -1)
    message(SEND_ERROR "README.md: the block of ${example} has no closing fence")
    continue()
  endif()
  string(SUBSTRING "${body_and_rest}" 0 ${close_at} shown)
  file(READ ${ROOT}/${example} text)
  if(NOT shown STREQUAL text)
    list(APPEND stale ${example})
    if(UPDATE)
      string(SUBSTRING "${readme}" 0 ${block_at} before)
      string(SUBSTRING "${body_and_rest}" ${close_at} -1 rest)
      set(readme "${before}${fence_open}${text}${rest}")
    endif()
  endif()
endforeach()

if(stale AND UPDATE)
  file(WRITE ${readme_path} "${readme}")
  string(JOIN ", " stale ${stale})
  message(STATUS "README.md now shows ${stale} as they stand")
elseif(stale)
  string(JOIN ", " stale ${stale})
  message(FATAL_ERROR "README.md shows ${stale} otherwise than the files hold; to copy them in: "
    "cmake -DROOT=. -DUPDATE=ON -P tests/examples/ReadmeExamples.cmake")
endif()
