# Finds the SDL 1.2 development files and defines the imported target SDL12::SDL.
# The headers are included as <SDL/SDL.h>. Honours CMAKE_FIND_ROOT_PATH, so a
# cross build finds the target's copy in its sysroot.
find_path(SDL12_INCLUDE_DIR SDL/SDL.h)
find_library(SDL12_LIBRARY NAMES SDL SDL-1.2)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(SDL12 REQUIRED_VARS SDL12_LIBRARY SDL12_INCLUDE_DIR)

if(SDL12_FOUND AND NOT TARGET SDL12::SDL)
  add_library(SDL12::SDL UNKNOWN IMPORTED)
  set_target_properties(SDL12::SDL PROPERTIES
    IMPORTED_LOCATION "${SDL12_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${SDL12_INCLUDE_DIR}")
endif()
mark_as_advanced(SDL12_INCLUDE_DIR SDL12_LIBRARY)
