# The web build with emscripten (Debian's emcc): the game as a web page
# (web/), the sprite and font libraries, and the unit tests under node.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=web/toolchain.cmake -DTOVO_WEB_SDL=<folder> \
#         -DTOVO_HOST_TOOLS=<native build>/host-tools.cmake ...
#
# TOVO_WEB_SDL is SDL 1.2 built with emcc, with the canvas drivers
# (include/SDL and lib/libSDL.a): scripts/build-web makes it. The asset
# generators run from a native build of the tree (TOVO_HOST_TOOLS), as in
# the ARM builds. The build writes JavaScript and WebAssembly; CTest runs its
# test programs under node.

# The toolchain file is read again for every try_compile; keep the choices there.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVO_WEB_SDL)
if(NOT TOVO_WEB_SDL)
  message(FATAL_ERROR "Set TOVO_WEB_SDL to the folder of SDL 1.2 built with emcc (scripts/build-web makes it)")
endif()

# emscripten's own toolchain file, from where emcc lies.
find_program(TOVO_EMCC emcc REQUIRED)
get_filename_component(tovo_emscripten_root "${TOVO_EMCC}" REALPATH)
get_filename_component(tovo_emscripten_root "${tovo_emscripten_root}" DIRECTORY)
if(NOT EXISTS "${tovo_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
  set(tovo_emscripten_root /usr/share/emscripten)
endif()

# node 20 fetches with its own fetch(), which emscripten's loader mistakes
# for a browser's: it is turned off.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch CACHE STRING
  "How the build's test programs run")
include(${tovo_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

# Bulk memory (every browser since 2021, node since 12): memcpy and memset
# as single WebAssembly instructions, where emscripten's memcpy calls out to
# JavaScript for each copy of 512 bytes or more, a blit's rows among them.
set(CMAKE_C_FLAGS_INIT -mbulk-memory)
set(CMAKE_CXX_FLAGS_INIT -mbulk-memory)
set(CMAKE_EXE_LINKER_FLAGS_INIT -mbulk-memory)

# SDL 1.2's headers and library: emscripten brings SDL headers of its own on
# the system path, which these come before.
set(SDL12_INCLUDE_DIR ${TOVO_WEB_SDL}/include CACHE PATH "SDL 1.2's headers, built for the web" FORCE)
set(SDL12_LIBRARY ${TOVO_WEB_SDL}/lib/libSDL.a CACHE FILEPATH "SDL 1.2 built for the web" FORCE)

# emcc's JavaScript optimizer needs node's acorn, which Debian installs
# under /usr/share/nodejs: a node of another origin looks there too.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The packages built for the web beside SDL (GoogleTest) are found there.
list(APPEND CMAKE_FIND_ROOT_PATH ${TOVO_WEB_SDL})
