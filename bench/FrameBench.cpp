// The cost of one whole frame of the game, beside the floor of any frame:
// one full-screen blit of the board and one flip. Both at 16 bits per pixel,
// the device's depth, on the dummy video driver. The test clock makes the
// frame's 5 ms sleep (and the 2 s pause of a serve) free, so only the work
// of the frame is measured.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "FramePlay.h"
#include "TestClock.h"

namespace {

// The folder of the game's files: TOVO_BENCH_DATA where it is set (a copy of
// the benchmark on another machine, such as the emulated handheld), and
// otherwise the build's runnable folder.
const char* data_folder()
{
    const char* folder = std::getenv("TOVO_BENCH_DATA");
    return folder != nullptr && folder[0] != '\0' ? folder : TOVO_RUN_DIR;
}

bool start_game_in_data_folder(tovo::Game& game, tovo::Platform& platform)
{
    return chdir(data_folder()) == 0 && start_game_at_16_bits(game, platform);
}

void whole_frame(benchmark::State& state)
{
    tovo::Game game;
    tovo::Platform platform;
    if (!start_game_in_data_folder(game, platform)) {
        state.SkipWithError("the game did not start");
        return;
    }
    Sint32 direction = 1;
    for (auto _ : state) {
        run_frame_with_bat_moving(game, platform, direction);
    }
    state.counters["bpp"] = game.screen->format->BitsPerPixel;
    tovo::shut_down(game, platform);
}

void board_and_flip(benchmark::State& state)
{
    tovo::Game game;
    tovo::Platform platform;
    if (!start_game_in_data_folder(game, platform)) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        tovo::draw_board(game);
        SDL_Flip(game.screen);
    }
    state.counters["bpp"] = game.screen->format->BitsPerPixel;
    tovo::shut_down(game, platform);
}

BENCHMARK(board_and_flip);
BENCHMARK(whole_frame);

}  // namespace

BENCHMARK_MAIN();
