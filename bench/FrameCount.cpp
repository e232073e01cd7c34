// Runs a number of whole frames of the game, as frame_bench does, with no
// benchmark library, for counting and profiling instructions under an
// emulator:   frame_count FRAMES [MAPS]
// It starts the game at 16 bits per pixel on the dummy video driver in the
// folder it is started from (the runnable folder, with the game's pictures);
// the test clock makes the frame's sleep free. With MAPS, copies its memory
// map (/proc/self/maps) there at the end, to tell where each library lay.
// Exits 0 when the game started.
#include <cstdlib>
#include <fstream>

#include "FrameLoop.h"
#include "GameState.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        return 2;
    }
    const long frames = std::atol(argv[1]);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || SDL_SetVideoMode(320, 240, 16, 0) == nullptr) {
        return 1;
    }
    tovo::Game game;
    tovo::Platform platform;
    char name[] = "tovo";
    char* game_argv[] = {name, nullptr};
    if (!tovo::start_up(game, platform, 1, game_argv)) {
        return 1;
    }
    // A held button keeps the player's bat moving up and down its range.
    Sint32 direction = 1;
    for (long frame = 0; frame < frames; ++frame) {
        if (game.player_bat->get_y() <= 1 || game.player_bat->get_y() >= 207) {
            direction = -direction;
        }
        game.player_direction = direction;
        tovo::run_frame(game, platform);
    }
    if (argc == 3) {
        std::ofstream(argv[2]) << std::ifstream("/proc/self/maps").rdbuf();
    }
    tovo::shut_down(game, platform);
    return 0;
}
