// A whole run of the game: start-up, the frame loop until the quit button,
// shutdown. What the entry routine calls.
#ifndef TOVO_RUN_H
#define TOVO_RUN_H

namespace tovo {

// The exit status: 0, or 1 when start-up fails.
int run_game(int argc, char** argv);

}  // namespace tovo

#endif
