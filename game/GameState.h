// The state of a run of the game.
//
// All state of a run lives in one Game object owned by the entry routine
// (run_game). Start-up fills it, each step of a frame works on it, and
// shutdown releases what it owns. The files of the game share it:
//   StartUp    the command line, loading the pictures, start-up failures;
//   Input      the one event of a frame, as presses and releases of the pad;
//   DesktopPad the keyboard, the window and a gamepad standing in for the pad;
//   Rules      the rules of play, each one step of the frame;
//   FrameLoop  the frame as the list of its steps, the loop and shutdown;
//   Run        the whole run, from start-up to shutdown;
//   Signals    the hang-up and quit signals, routed to SDL's quit request.
#ifndef TOVO_GAME_STATE_H
#define TOVO_GAME_STATE_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint32, Sint32

#include <memory>

#include "DesktopPad.h"
#include "KzFont.h"
#include "KzSprite.h"
#include "Signals.h"

namespace tovo {

struct Game {
    Uint32 screen_width = 320;
    Uint32 screen_height = 240;
    Sint32 player_score = 0;
    Sint32 computer_score = 0;
    Sint32 player_direction = 0;  // -1 up, 0 still, +1 down
    Sint32 player_bat_y = 110;
    Sint32 computer_bat_y = 110;
    float serve_x_speed = 4.3f;
    float serve_y_speed = 2.8f;
    Sint32 difficulty = 5;  // reach of the computer's bat, in eighths of the width

    SDL_Surface* screen = nullptr;  // the video surface, owned by SDL
    SDL_Surface* board = nullptr;   // owned
    std::unique_ptr<KzFont> font;   // the score font
    std::unique_ptr<KzSprite> ball;
    std::unique_ptr<KzSprite> player_bat;    // right-hand bat
    std::unique_ptr<KzSprite> computer_bat;  // left-hand bat
    Sint32 bat_half_height = 0;
    DesktopPad desktop_pad;  // the ways that a desktop gamepad's hat and stick point
    bool quit = false;
    RoutedSignals signals;  // routed by start-up after SDL_Init, restored by shutdown
};

}  // namespace tovo

#endif
