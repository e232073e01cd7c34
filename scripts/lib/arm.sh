# Sourced by the ARM scripts after prelude.sh: the names of the ARM targets and
# their folders. Each target is a Debian architecture:
#   armel  32-bit ARMv5TE, soft float: the handheld's build (docs/arm.md)
#   armhf  32-bit ARMv7, hard float
#   arm64  64-bit ARMv8
# Bash only.
arm_targets=(armel armhf arm64)

# arm_check_target NAME: fails, saying so, unless NAME is an ARM target.
arm_check_target() {
  case "$1" in
    armel | armhf | arm64) ;;
    *) echo "tovo: $1 is no ARM target: armel, armhf or arm64" >&2; return 1 ;;
  esac
}

# arm_handheld NAME: whether the target is the handheld's (armel), built for
# its old C library with the C++ runtime inside each executable. The others
# are ordinary Debian builds: the shared C++ runtime, kzfont-make built for
# the target, and the libraries' packages beside the game's.
arm_handheld() {
  [ "$1" = armel ]
}

# arm_triplet NAME: the GNU triplet of the target's compilers and library folders.
arm_triplet() {
  case "$1" in
    armel) echo arm-linux-gnueabi ;;
    armhf) echo arm-linux-gnueabihf ;;
    arm64) echo aarch64-linux-gnu ;;
  esac
}

# arm_emulator NAME: user-mode qemu for the target's executables.
arm_emulator() {
  case "$1" in
    armel) echo "qemu-arm -cpu arm926" ;;
    armhf) echo qemu-arm ;;
    arm64) echo qemu-aarch64 ;;
  esac
}

# arm_build NAME: the target's build folder (armel's is build/arm, the handheld's).
arm_build() {
  if [ "$1" = armel ]; then echo "$root/build/arm"; else echo "$root/build/$1"; fi
}

# arm_sysroot NAME: the target's sysroot, a link from the build folder's side
# to the cache outside the tree that scripts/build-arm fills.
arm_sysroot() {
  echo "$(arm_build "$1")-sysroot/root"
}

# The native build of the asset generators that every target's build runs.
arm_host_build="$root/build/arm-host"

# The cache of heavy things made once per machine, outside the tree; the
# kernel of the device box (scripts/box/build-kernel) shares it.
tovo_cache="${TOVO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tovo}"

# arm_instructions_run PROGRAM ARGUMENTS...: the number of instructions that
# the armel PROGRAM executes, on an ARMv5TE processor as qemu-arm models it
# (with the armel sysroot as its root folder), where time means nothing.
# qemu logs every block of code it translates, with its instructions
# (in_asm), and every run of a block (exec; nochain, so that no run goes
# unlogged); the count is the sum of the blocks' sizes over the runs logged.
# The program's own output is dropped.
arm_instructions_run() {
  qemu-arm -cpu arm926 -L "$(arm_sysroot armel)" -d in_asm,exec,nochain -D /dev/fd/3 "$@" 3>&1 >/dev/null |
    awk '
      /^IN:/ { block = 1; start = ""; size = 0; next }
      block && /^0x[0-9a-f]+:/ { if (start == "") { start = $1; sub(":", "", start) } size++; next }
      block && /^$/ { if (start != "") sizes[start] = size; block = 0; next }
      /^Trace/ { split($0, field, "/"); total += sizes["0x" field[2]] }
      END { printf "%d\n", total }'
}
