# Sourced by every script in scripts/: the project's folders and the steps
# that the scripts share. Bash only.
#   root       the project's root folder
#   jobs       how many compile jobs to run at once
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="$(nproc)"

# install_deps TASK: scripts/install-deps TASK, once in a run of the scripts;
# the packages of "test" hold those of "play", "arm" and "package".
install_deps() {
  local task="$1" done=" ${TOVO_DEPS_DONE:-} "
  [[ "$done" == *" $task "* ]] && return 0
  [[ "$task" != bench && "$done" == *" test "* ]] && return 0
  "$root/scripts/install-deps" "$task"
  export TOVO_DEPS_DONE="${TOVO_DEPS_DONE:-} $task"
}

# The choice of SDL 1.2 library that the installed launcher makes too:
# tovo_check_sdl_choice, tovo_use_sdl_choice and tovo_compat_folder.
source "$root/dist/sdl-choice.sh"

# compat_folder: the folder of sdl12-compat's libSDL-1.2.so.0, which the
# loader uses only when told (LD_LIBRARY_PATH), as the classic library has
# the usual place.
compat_folder() {
  tovo_compat_folder || { echo "tovo: sdl12-compat (libsdl1.2-compat) is not installed" >&2; return 1; }
}

# configure_and_build FOLDER [cmake options...] [-- cmake --build options...]:
# configures the tree into FOLDER and builds it, quietly unless it fails.
configure_and_build() {
  local folder="$1"; shift
  local configure=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift
  quietly cmake -S "$root" -B "$folder" "${configure[@]}"
  quietly cmake --build "$folder" -j"$jobs" "$@"
}

# quietly COMMAND...: runs it with its output kept back, shown only when it fails.
quietly() {
  local log status=0
  log="$(mktemp)"
  "$@" >"$log" 2>&1 || status=$?
  [ "$status" -ne 0 ] && cat "$log" >&2
  rm -f "$log"
  return "$status"
}
