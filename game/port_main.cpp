// Tovo as a handheld port of today (the port zip's tovo.aarch64 and
// tovo.armhf): the same game as tovo, with the handheld port's platform,
// the pad read through the firmware's SDL game controller mapping
// (SDL_GAMECONTROLLERCONFIG) and the board shown on the whole panel.
//   tovo_port [difficulty]   difficulty 0 to 8, default 5
//   tovo_port --help | --version
#include "Run.h"  // Required for: run_game

int main(int argc, char** argv)
{
    return tovo::run_game(argc, argv, tovo::PlatformChoice::handheld_port);
}
