#!/bin/bash
# Tovo's launch script on a handheld of today, as PortMaster's ports are
# started: by the firmware's menu, from its ports folder, beside the folder
# tovo/. It reads the firmware's description of the device (PortMaster's
# control.txt and the firmware's mod file): the folder's architecture and the
# SDL game controller mapping of the device's pad; then it starts the game
# for that architecture from tovo/, with sdl12-compat from tovo/libs.ARCH/
# over the firmware's SDL 2, and logs its output to tovo/log.txt.
#
# The port's game reads its pad through the mapping (SDL_GAMECONTROLLERCONFIG:
# the D-pad and the left stick steer, Select and Start together quit) and
# shows its 320 x 240 board on the whole panel at the largest whole-number
# scale, with black borders. The game reads the pad itself, so no gptokeyb
# runs: it would turn the pad into keys, and the game would see the pad's
# own buttons as well.

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi

source "$controlfolder/control.txt"
[ -f "$controlfolder/mod_${CFW_NAME}.txt" ] && source "$controlfolder/mod_${CFW_NAME}.txt"
get_controls

# The port's folder, beside this script wherever the firmware keeps its ports.
GAMEDIR="$(cd "$(dirname "$0")/tovo" && pwd)"
cd "$GAMEDIR" || exit 1
> "$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1

# The firmware names its architecture; uname answers where it does not.
if [ -z "$DEVICE_ARCH" ]; then
  case "$(uname -m)" in
    aarch64 | arm64) DEVICE_ARCH=aarch64 ;;
    arm*) DEVICE_ARCH=armhf ;;
  esac
fi
if [ ! -x "$GAMEDIR/tovo.$DEVICE_ARCH" ]; then
  echo "tovo: no game for this device's architecture (${DEVICE_ARCH:-unknown}): the port holds aarch64 and armhf"
  exit 1
fi

export LD_LIBRARY_PATH="$GAMEDIR/libs.$DEVICE_ARCH${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
# SDL 2's renderer that draws on KMSDRM (its default drew black frames);
# sdl12-compat without a desktop's window scaling, which would ask for a
# larger mode than the panel's; no sound device to wait for.
export SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-opengles2}"
unset SDL12COMPAT_WINDOW_SCALING
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

if type pm_platform_helper >/dev/null 2>&1; then
  pm_platform_helper "$GAMEDIR/tovo.$DEVICE_ARCH"
fi
"$GAMEDIR/tovo.$DEVICE_ARCH" "$@"
status=$?

pm_finish
exit $status
