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
