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

#include "FramePlay.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        return 2;
    }
    const long frames = std::atol(argv[1]);
    tovo::Game game;
    tovo::Platform platform;
    if (!start_game_at_16_bits(game, platform)) {
        return 1;
    }
    Sint32 direction = 1;
    for (long frame = 0; frame < frames; ++frame) {
        run_frame_with_bat_moving(game, platform, direction);
    }
    if (argc == 3) {
        std::ofstream(argv[2]) << std::ifstream("/proc/self/maps").rdbuf();
    }
    tovo::shut_down(game, platform);
    return 0;
}
