#!/bin/sh
# Starts the game from its own folder, where it finds its pictures, whatever
# folder the device's menu starts it from:  tovo.sh [difficulty]
# Plain POSIX sh, for the device's busybox.
cd "$(dirname "$0")" || exit 1
exec ./tovo "$@"
