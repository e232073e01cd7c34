# Runs a gallery program for its screenshot and compares the screenshot, as
# a PNG, with the one the libraries' guide shows, byte for byte:
#
#   cmake -DPROGRAM=<program> -DPNG=<gallery_png> -DDATA=<runnable folder>
#         -DOUT=<path without extension> -DEXPECTED=docs/gallery/NAME.png
#         -P tests/gallery/GalleryShot.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${PROGRAM} ${DATA} ${OUT}.bmp RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${DATA} ${OUT}.bmp failed with status ${status}")
endif()
execute_process(COMMAND ${PNG} ${OUT}.bmp ${OUT}.png RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PNG} ${OUT}.bmp ${OUT}.png failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.png ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${EXPECTED} is not the screenshot that ${PROGRAM} draws now (${OUT}.png); "
    "if the change is meant, copy ${OUT}.png over it")
endif()
