#include "Run.h"

#include "FrameLoop.h"  // Required for: play, shut_down
#include "GameState.h"
#include "StartUp.h"    // Required for: start_up

namespace tovo {

int run_game(int argc, char** argv)
{
    Game game;
    if (!start_up(game, argc, argv)) {
        return 1;
    }
    play(game);
    shut_down(game);
    return 0;
}

}  // namespace tovo
