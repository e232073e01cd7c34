# Sourced by the scripts of scripts/, all but install-deps: the project's
# folders and the steps that the scripts share. Bash only.
#   root       the project's root folder
#   jobs       how many compile jobs to run at once: TOVO_JOBS, or one a core
#   quick_labels  the ctest labels of the quick loop (scripts/test quick),
#              which the mutation run tests each mutant with too
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${TOVO_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "tovo: TOVO_JOBS must be a whole number of jobs, 1 or more, not '$jobs'" >&2
  exit 2
fi
quick_labels='^(unit|process|tools|examples|docs)$'

# install_deps TASK: scripts/install-deps TASK, once in a run of the scripts;
# the packages of "test" hold those of "play", "arm", "package", "fuzz", "box" and "web".
install_deps() {
  local task="$1" done=" ${TOVO_DEPS_DONE:-} "
  [[ "$done" == *" $task "* ]] && return 0
  [[ "$task" != bench && "$task" != device && "$done" == *" test "* ]] && return 0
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

# take_folder_option DEFAULT USAGE ARGUMENTS...: the build folder of a script
# whose arguments may begin with --folder FOLDER: FOLDER made absolute, or
# else DEFAULT, in build; folder_arguments says how many of ARGUMENTS that
# took (0 or 2), for the caller to shift. --folder without a FOLDER prints
# USAGE and exits with status 2.
take_folder_option() {
  local default="$1" usage="$2"; shift 2
  build="$default"
  folder_arguments=0
  if [ "${1:-}" = --folder ]; then
    [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
    build="$(realpath -m "$2")"
    folder_arguments=2
  fi
}

# reset_for_toolchain FOLDER TOOLCHAIN: a build folder configured with another
# toolchain file, or with none, loses its CMake cache, so that the next
# configure starts afresh with TOOLCHAIN (CMake reads the toolchain file on
# a build folder's first configure only).
reset_for_toolchain() {
  local cache="$1/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -qx "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$2" "$cache"; then
    rm -f "$cache"
  fi
}

# runs_until_sigterm NAME LOG SECONDS COMMAND...: starts the game by
# COMMAND (which must exec it, so that its process is the game's) with its
# output in LOG, and checks that it is still running SECONDS later, then that
# it quits with status 0 on SIGTERM. The game takes SIGTERM as its quit
# button, which only the frame loop reads: a game that got through start-up
# into its frame loop passes, one that failed or hangs does not. Says why on
# stderr.
# COMMAND runs in a process group of its own, ended at the close, so that
# nothing it started outlives the check.
runs_until_sigterm() {
  local name="$1" log="$2" seconds="$3"; shift 3
  local game status=0
  setsid "$@" >"$log" 2>&1 &
  game=$!
  sleep "$seconds"
  if ! kill -0 "$game" 2>/dev/null; then
    wait "$game" || status=$?
    kill -KILL -- -"$game" 2>/dev/null || true
    echo "$name ended by itself with status $status:" >&2
    cat "$log" >&2
    return 1
  fi
  kill -TERM "$game"
  for _ in $(seq 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$game" 2>/dev/null; then
    kill -KILL -- -"$game"
    wait "$game" 2>/dev/null || true
    echo "$name did not quit within 10 s of SIGTERM" >&2
    return 1
  fi
  wait "$game" || status=$?
  kill -KILL -- -"$game" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "$name quit with status $status:" >&2
    cat "$log" >&2
    return 1
  fi
  echo "$name ran its frame loop for $seconds s and quit with status 0 on SIGTERM"
}

# lint_packages SCRATCH DEB...: lintian on the Debian packages; an error or a
# warning fails, the informational tags show (those kept are listed in
# docs/testing.md). lintian leaves a cache file in its temporary folder, so
# it gets SCRATCH/lintian, which the caller removes with SCRATCH.
lint_packages() {
  local scratch="$1"; shift
  mkdir -p "$scratch/lintian"
  TMPDIR="$scratch/lintian" lintian --fail-on error,warning "$@" \
    2> >(grep -v 'running with root privileges' >&2)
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
