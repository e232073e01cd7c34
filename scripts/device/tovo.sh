#!/bin/sh
# Starts the game from its own folder, where it finds its pictures, whatever
# folder the device's menu starts it from, and through a symbolic link too:
#   tovo.sh [difficulty]
# Plain POSIX sh, for the device's busybox: readlink -f where there is one,
# otherwise the links followed one by one as ls shows them.
#
# Before it starts the game it checks that this machine can run it, and where
# it cannot, says in one line what is missing and what the game needs, with
# status 1 (a shell asked to run an executable of another machine says
# "syntax error", "Exec format error" or "not found", none of which tells
# why): the processor, from uname, against the one that ./tovo is built for,
# from its ELF header; the loader that ./tovo names; libSDL-1.2.so.0 where
# the loader looks (LD_LIBRARY_PATH, the folders of /etc/ld.so.conf, /lib,
# /usr/lib, or its cache), built for the same processor. What it cannot read
# (no od on the device, say) it leaves to the loader.
self=$(readlink -f -- "$0" 2>/dev/null) || self=
if [ -z "$self" ]; then
  self=$0
  links=0
  while [ -h "$self" ] && [ "$links" -lt 40 ]; do
    target=$(ls -ld -- "$self") || exit 1
    target=${target#* -> }
    case "$target" in
      /*) self=$target ;;
      *) self=$(dirname -- "$self")/$target ;;
    esac
    links=$((links + 1))
  done
fi
cd "$(dirname -- "$self")" || exit 1

# elf_read FILE COUNT: the first COUNT bytes of FILE as decimal numbers, for
# the caller's "set --"; nothing without od. An executable's first 1024 bytes
# hold its header, its program headers and the loader's name.
elf_read() {
  od -An -v -tu1 -N "$2" -- "$1" 2>/dev/null
}

# elf_number FIRST COUNT BYTES...: the little-endian number of COUNT bytes
# from byte FIRST (0-based) of BYTES.
elf_number() {
  elf_at=$(($1 + 3))
  elf_count=$2
  elf_value=0
  elf_byte=0
  while [ "$elf_count" -gt 0 ]; do
    elf_count=$((elf_count - 1))
    eval "elf_byte=\${$((elf_at + elf_count))}"
    elf_value=$((elf_value * 256 + elf_byte))
  done
  echo "$elf_value"
}

# elf_machine BYTES...: "CLASS-MACHINE" of an ELF header (class 1 or 2, for
# 32 or 64 bits; the machine's number, 40 for ARM), or nothing.
elf_machine() {
  [ $# -ge 20 ] && [ "$1" = 127 ] && [ "$2" = 69 ] && [ "$3" = 76 ] && [ "$4" = 70 ] || return 0
  echo "$5-$(elf_number 18 2 "$@")"
}

# elf_interpreter BYTES...: the loader that an ELF executable names (its
# PT_INTERP), when the header and the name lie in BYTES.
elf_interpreter() {
  if [ "$5" = 1 ]; then
    elf_table=$(elf_number 28 4 "$@") elf_size=$(elf_number 42 2 "$@") elf_entries=$(elf_number 44 2 "$@")
    elf_offset_at=4 elf_length_at=16 elf_width=4
  else
    elf_table=$(elf_number 32 8 "$@") elf_size=$(elf_number 54 2 "$@") elf_entries=$(elf_number 56 2 "$@")
    elf_offset_at=8 elf_length_at=32 elf_width=8
  fi
  elf_entry=0
  while [ "$elf_entry" -lt "$elf_entries" ]; do
    elf_header=$((elf_table + elf_entry * elf_size))
    [ $((elf_header + elf_size)) -le $# ] || return 0
    if [ "$(elf_number "$elf_header" 4 "$@")" = 3 ]; then
      elf_start=$(elf_number $((elf_header + elf_offset_at)) "$elf_width" "$@")
      elf_end=$((elf_start + $(elf_number $((elf_header + elf_length_at)) "$elf_width" "$@") - 1))
      [ "$elf_end" -le $# ] || return 0
      # The name's bytes as printf's octal escapes, printed at once.
      elf_name=
      while [ "$elf_start" -lt "$elf_end" ]; do
        eval "elf_byte=\${$((elf_start + 1))}"
        elf_name="$elf_name\\$((elf_byte / 64))$((elf_byte / 8 % 8))$((elf_byte % 8))"
        elf_start=$((elf_start + 1))
      done
      # shellcheck disable=SC2059
      printf "$elf_name\\n"
      return 0
    fi
    elf_entry=$((elf_entry + 1))
  done
}

# machine_name CLASS-MACHINE: the processor in words.
machine_name() {
  case "$1" in
    1-40) echo "32-bit ARM" ;;
    2-183) echo "64-bit ARM" ;;
    1-3) echo "32-bit x86" ;;
    2-62) echo "64-bit x86" ;;
    *) echo "another processor (ELF $1)" ;;
  esac
}

# machines_of_this_processor: the CLASS-MACHINE values that this machine
# runs, from uname -m; nothing when it is not known here.
machines_of_this_processor() {
  case "$(uname -m 2>/dev/null)" in
    aarch64 | arm64) echo "2-183 1-40" ;;
    arm*) echo "1-40" ;;
    x86_64 | amd64) echo "2-62 1-3" ;;
    i[3-6]86) echo "1-3" ;;
  esac
}

# sdl_is FILE MACHINE: whether FILE is there and built for MACHINE.
sdl_is() {
  [ -e "$1" ] || return 1
  # shellcheck disable=SC2046
  [ "$(elf_machine $(elf_read "$1" 20))" = "$2" ]
}

# sdl_found MACHINE: whether the loader finds libSDL-1.2.so.0 of MACHINE: in
# LD_LIBRARY_PATH, the folders of /etc/ld.so.conf, /lib and /usr/lib, or a
# folder of a Debian-style system's under them (/usr/lib/arm-linux-gnueabi,
# which its loader searches too); failing those, named in the loader's cache.
sdl_found() {
  sdl_folders=$(printf '%s' "${LD_LIBRARY_PATH:-}" | tr ':' ' ')
  for sdl_conf in /etc/ld.so.conf /etc/ld.so.conf.d/*.conf; do
    [ -r "$sdl_conf" ] || continue
    sdl_folders="$sdl_folders $(sed -e 's/#.*//' -e '/^ *include /d' -e 's/[:,]/ /g' "$sdl_conf")"
  done
  for sdl_folder in $sdl_folders /lib /usr/lib /lib/* /usr/lib/*; do
    sdl_is "$sdl_folder/libSDL-1.2.so.0" "$1" && return 0
  done
  # The cache names every library that the loader knows, but not which
  # processor each is built for.
  [ -r /etc/ld.so.cache ] && grep -q 'libSDL-1\.2\.so\.0' /etc/ld.so.cache
}

# check_machine: says what this machine lacks to run ./tovo, status 1; 0
# when it lacks nothing that can be seen from here.
check_machine() {
  # shellcheck disable=SC2046
  set -- $(elf_read ./tovo 1024)
  built_for=$(elf_machine "$@")
  [ -n "$built_for" ] || return 0
  needs="the game needs a Linux machine with a $(machine_name "$built_for") processor"
  runs=$(machines_of_this_processor)
  if [ -n "$runs" ]; then
    case " $runs " in
      *" $built_for "*) ;;
      *)
        echo "tovo.sh: ./tovo is built for $(machine_name "$built_for"), and this machine is $(uname -m): $needs, such as the handheld, with SDL 1.2" >&2
        return 1 ;;
    esac
  fi
  loader=$(elf_interpreter "$@")
  if [ -n "$loader" ] && [ ! -e "$loader" ]; then
    echo "tovo.sh: $loader is missing: $needs and the GNU C library's loader $loader" >&2
    return 1
  fi
  if ! sdl_found "$built_for"; then
    echo "tovo.sh: libSDL-1.2.so.0 for $(machine_name "$built_for") is missing from /lib, /usr/lib, LD_LIBRARY_PATH and the loader's folders: the game needs SDL 1.2 installed" >&2
    return 1
  fi
}

check_machine || exit 1
# The game plays no sound. Left to choose, SDL tries each audio driver it was
# built with, which on a slow core can take seconds (a sound server's client
# library looking for its server); the dummy driver answers at once. Where it
# is missing, the game starts without audio all the same.
: "${SDL_AUDIODRIVER:=dummy}"
export SDL_AUDIODRIVER
exec ./tovo "$@"
