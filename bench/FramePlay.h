// The game as the frame benchmarks play it (frame_bench, and frame_count,
// which `scripts/count-arm frame` runs under an emulator): started at 16
// bits per pixel, the device's depth, on SDL's dummy video driver, and
// played with the player's bat going up and down its whole range, as a held
// button moves it.
#ifndef TOVO_BENCH_FRAME_PLAY_H
#define TOVO_BENCH_FRAME_PLAY_H

#include <SDL/SDL.h>  // Required for: SDL_Init, SDL_SetVideoMode

#include <cstdlib>  // Required for: setenv

#include "FrameLoop.h"  // Required for: run_frame
#include "GameState.h"
#include "StartUp.h"  // Required for: start_up

// Starts the game from the current folder, which holds its files. The game
// asks for the display's current depth, so the 16-bit mode is set first.
inline bool start_game_at_16_bits(tovo::Game& game, tovo::Platform& platform)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || SDL_SetVideoMode(320, 240, 16, 0) == nullptr) {
        return false;
    }
    char name[] = "tovo";
    char* argv[] = {name, nullptr};
    return tovo::start_up(game, platform, 1, argv);
}

// One frame, the player's bat turned round at either end of its range;
// direction is the way it goes (1 or -1), kept from frame to frame.
inline void run_frame_with_bat_moving(tovo::Game& game, tovo::Platform& platform, Sint32& direction)
{
    if (game.player_bat->get_y() <= 1 || game.player_bat->get_y() >= 207) {
        direction = -direction;
    }
    game.player_direction = direction;
    tovo::run_frame(game, platform);
}

#endif
