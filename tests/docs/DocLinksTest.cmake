# The link check (DocLinks.cmake) on a small tree of its own, links/: it must
# fail, and report exactly the links of that tree that do not resolve, none
# of those that do or that are code.
#
#   cmake -DROOT=<tree> -P tests/docs/DocLinksTest.cmake
cmake_minimum_required(VERSION 3.20)
set(here ${CMAKE_CURRENT_LIST_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${here}/links -P ${here}/DocLinks.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "The link check passed a tree with broken links:\n${output}")
endif()
string(REGEX MATCHALL "[^\n]*: broken link [^\n]*" reported "${output}")
list(TRANSFORM reported REPLACE ": broken link ([^:]*):.*$" ": \\1")
set(expected
  "README.md:14: docs/missing.md"
  "README.md:15: docs/guide.md#nowhere"
  "README.md:15: #not-here"
  "README.md:16: ../CMakeLists.txt"
  "README.md:16: docs/notes.txt#section"
  "README.md:17: docs/guide.md#Kept"
  "README.md:20: docs/gone.txt"
  "docs/guide.md:12: ../README.md#what-is-new")
if(NOT reported STREQUAL expected)
  string(JOIN "\n  " reported ${reported})
  string(JOIN "\n  " expected ${expected})
  message(FATAL_ERROR "The link check reported\n  ${reported}\nnot\n  ${expected}\n${output}")
endif()
