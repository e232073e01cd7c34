# Draws the libraries' guide's figure again and compares it with the
# committed one, byte for byte:
#
#   cmake -DFIGURE=<sheet_figure> -DDATA=<runnable folder> -DOUT=<new PNG>
#         -DEXPECTED=docs/sheet-frames.png -P tests/docs/SheetFigure.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${FIGURE} ${DATA} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "sheet_figure failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${EXPECTED} is not the figure that sheet_figure draws now (${OUT}); "
    "if the change is meant, copy ${OUT} over it")
endif()
