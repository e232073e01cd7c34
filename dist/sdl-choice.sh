# The SDL 1.2 library that the game plays on, for the installed launcher
# (games/tovo) and for scripts/play alike. POSIX sh, to be sourced: it
# defines functions and runs nothing.
#
# By default the game plays on sdl12-compat (SDL 1.2 rebuilt on SDL 2), with
# the window scaled 3 times and each pixel a sharp square, where that library
# is installed, and otherwise on the classic SDL 1.2, unscaled. The player
# chooses otherwise with:
#   TOVO_SDL=compat|classic   the library
#   TOVO_SCALE=N              the window's scale, from 1 to 8, such as 2 or 2.5
#                             (sdl12-compat only)
#   SDL12COMPAT_SCALE_METHOD  sdl12-compat's own choice: nearest (the default
#                             here) or linear, which blurs
#
#   tovo_check_sdl_choice || exit      # a bad value: one line on stderr, status 2
#   tovo_use_sdl_choice || exit        # exports what the chosen library needs
#   tovo_check_display || exit         # no display: one line on stderr, status 1

# tovo_check_sdl_choice: fails with status 2 and one line on stderr when
# TOVO_SDL or TOVO_SCALE holds a value that means nothing; an empty one counts
# as unset.
tovo_check_sdl_choice() {
  case "${TOVO_SDL:-}" in
    '' | compat | classic) ;;
    *)
      echo "tovo: TOVO_SDL is compat or classic, not '$TOVO_SDL'" >&2
      return 2 ;;
  esac
  if [ -n "${TOVO_SCALE:-}" ] && ! tovo_is_scale "$TOVO_SCALE"; then
    echo "tovo: TOVO_SCALE is a number from 1 to 8, such as 2 or 2.5, not '$TOVO_SCALE'" >&2
    return 2
  fi
  if [ "${TOVO_SDL:-}" = classic ] && [ -n "${TOVO_SCALE:-}" ]; then
    echo "tovo: the classic SDL 1.2 cannot scale the window; TOVO_SCALE needs sdl12-compat" >&2
    return 2
  fi
}

# tovo_is_scale TEXT: a decimal number from 1 to 8, with or without a
# fraction (1, 2.5, 8.0): a window from the game's own size up to 2560 x 1920,
# which SDL 2 can still make. No leading zeros, signs or exponents.
tovo_is_scale() {
  case "$1" in
    [1-8]) return 0 ;;
    [1-7].*) tovo_fraction=${1#?.} ;;
    8.*)
      tovo_fraction=${1#8.}
      case "$tovo_fraction" in *[!0]*) return 1 ;; esac ;;
    *) return 1 ;;
  esac
  case "$tovo_fraction" in
    '' | *[!0-9]*) return 1 ;;
  esac
}

# tovo_compat_folder: prints the folder of sdl12-compat's libSDL-1.2.so.0,
# which the loader uses only when told (LD_LIBRARY_PATH), as the classic
# library has the usual place; fails where sdl12-compat is not installed.
# On Debian dpkg knows the folder; elsewhere the usual multiarch places are
# searched.
tovo_compat_folder() {
  tovo_library=
  if command -v dpkg-query >/dev/null 2>&1; then
    tovo_library=$(dpkg-query -L "libsdl1.2-compat:$(dpkg --print-architecture)" 2>/dev/null |
      grep '/libSDL-1\.2\.so\.0$' | head -n 1)
  else
    for tovo_candidate in /usr/lib/*/sdl12-compat/libSDL-1.2.so.0 /usr/lib/sdl12-compat/libSDL-1.2.so.0; do
      if [ -e "$tovo_candidate" ]; then
        tovo_library=$tovo_candidate
        break
      fi
    done
  fi
  [ -n "$tovo_library" ] || return 1
  dirname "$tovo_library"
}

# tovo_use_sdl_choice: after tovo_check_sdl_choice, sets up the chosen
# library: for sdl12-compat the loader's path and the window's scaling, for
# the classic library nothing. Fails with status 2 and one line on stderr
# when the player asked for sdl12-compat (TOVO_SDL=compat, or a TOVO_SCALE)
# and it is not installed.
tovo_use_sdl_choice() {
  tovo_compat=
  if [ "${TOVO_SDL:-}" != classic ]; then
    tovo_compat=$(tovo_compat_folder) || tovo_compat=
  fi
  if [ -z "$tovo_compat" ]; then
    if [ "${TOVO_SDL:-}" = compat ] || [ -n "${TOVO_SCALE:-}" ]; then
      echo "tovo: TOVO_SDL=compat and TOVO_SCALE need sdl12-compat (libsdl1.2-compat), which is not installed" >&2
      return 2
    fi
    return 0
  fi
  LD_LIBRARY_PATH=$tovo_compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
  SDL12COMPAT_WINDOW_SCALING=${TOVO_SCALE:-3}
  SDL12COMPAT_SCALE_METHOD=${SDL12COMPAT_SCALE_METHOD:-nearest}
  export LD_LIBRARY_PATH SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
}

# tovo_check_display: fails with status 1 and one line on stderr when the game
# has no display to open: DISPLAY is not set (sdl12-compat can use a Wayland
# display as well) and SDL_VIDEODRIVER names no driver. Without this check
# sdl12-compat runs with no window at all and the classic library draws in
# the terminal. Call it after tovo_use_sdl_choice, which sets tovo_compat.
tovo_check_display() {
  [ -n "${SDL_VIDEODRIVER:-}" ] && return 0
  [ -n "${DISPLAY:-}" ] && return 0
  [ -n "${tovo_compat:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
  echo "tovo: no display (DISPLAY is not set): play on a desktop, or choose an SDL video driver with SDL_VIDEODRIVER" >&2
  return 1
}
