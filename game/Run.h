// A whole run of the game: start-up, the frame loop until the quit button,
// shutdown; or, for --help and --version, the usage or the version printed
// on stdout, without SDL. What the entry routine calls.
#ifndef TOVO_RUN_H
#define TOVO_RUN_H

#include "Platform.h"  // Required for: PlatformChoice

namespace tovo {

// The exit status: 0, or 1 when start-up fails (or the usage or the version
// cannot be written). The entry routine chooses the platform: the desktop's
// (main.cpp) or a handheld port's (port_main.cpp).
int run_game(int argc, char** argv, PlatformChoice choice = PlatformChoice::desktop);

}  // namespace tovo

#endif
