// The game: its state, start-up, the frame loop and shutdown.
//
// All state of a run lives in one Game object owned by the entry routine.
// Each step of a frame is a function of its own on that object, so that the
// frame reads as the list of its steps and tests can run start-up and single
// frames.
#ifndef TOVO_GAME_H
#define TOVO_GAME_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, SDL_Event, Uint32, Sint32

#include <memory>

#include "KzFont.h"
#include "KzSprite.h"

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

// The difficulty from the command line: 5 without an argument, otherwise the
// leading decimal number of the first argument (0 when there is none), with a
// value below 0 taken as 1 and one above 8 as 8.
Sint32 difficulty_from_command_line(int argc, char** argv);

// Start-up in its fixed order, ending with the first serve. On failure prints
// one line on stderr naming the call or file and the reason, shuts SDL down
// and returns false.
bool start_up(Game& game, int argc, char** argv);

// One frame, in its fixed order.
void run_frame(Game& game);

// Frames until the quit button has been pressed.
void play(Game& game);

// Frees the board, the font and the sprites, then shuts SDL down.
void shut_down(Game& game);

// The whole run; the exit status.
int run_game(int argc, char** argv);

// --- Steps of a frame ------------------------------------------------------------

// Polls at most one event and acts on it (after the desktop translation).
void take_input(Game& game);
// A button event of the pad: presses and releases of the bat and quit buttons.
void apply_pad_event(Game& game, const SDL_Event& event);
// Moves the player's bat one pixel the held way, between y = 1 and
// screen_height - bat height - 1.
void move_player_bat(Game& game);
// The lowest top y of a sprite that keeps one pixel row free below it:
// screen_height - height - 1, in unsigned arithmetic.
Uint32 lowest_top(const Game& game, const KzSprite& sprite);
// Blits the whole board over the screen.
void draw_board(Game& game);
// Timed steps and drawing of the ball, then the player's bat, then the
// computer's bat.
void update_sprites(Game& game);
// Flips the display and sleeps 5 ms.
void show_frame(Game& game);

#endif
