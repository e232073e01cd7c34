#!/bin/sh
# Starts the game from its own folder, where it finds its pictures, whatever
# folder the device's menu starts it from, and through a symbolic link too:
#   tovo.sh [difficulty]
# Plain POSIX sh, for the device's busybox: readlink -f where there is one,
# otherwise the links followed one by one as ls shows them.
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
# The game plays no sound. Left to choose, SDL tries each audio driver it was
# built with, which on a slow core can take seconds (a sound server's client
# library looking for its server); the dummy driver answers at once. Where it
# is missing, the game starts without audio all the same.
: "${SDL_AUDIODRIVER:=dummy}"
export SDL_AUDIODRIVER
exec ./tovo "$@"
