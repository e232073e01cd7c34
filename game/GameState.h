// The state of play: the scores, the bats, the ball, the pictures and the
// screen they are drawn on.
//
// One Game object is owned by the entry routine (run_game) beside the run's
// platform (Platform.h). Start-up fills it, each step of a frame works on it,
// and shutdown releases what it owns.
#ifndef TOVO_GAME_STATE_H
#define TOVO_GAME_STATE_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint32, Sint32

#include <memory>

#include "KzFont.h"
#include "KzSprite.h"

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
    bool quit = false;
};

}  // namespace tovo

#endif
