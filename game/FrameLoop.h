// The frame loop: the frame as the list of its steps, the loop, and shutdown.
//
// A frame takes at most one input event (Input.h), moves the bats and applies
// the rules of play (Rules.h), redraws the whole screen, shows it and sleeps
// 5 ms. Setting quit does not cut a frame short: the loop ends at its next
// test.
#ifndef TOVO_FRAME_LOOP_H
#define TOVO_FRAME_LOOP_H

#include "GameState.h"

namespace tovo {

// Frames until the quit button has been pressed.
void play(Game& game);

// One frame, in its fixed order.
void run_frame(Game& game);

// Frees the board, the font and the sprites, gives the hang-up and quit
// signals back their actions, then shuts SDL down.
void shut_down(Game& game);

// --- Steps of a frame that draw and show it ------------------------------------------

// Blits the whole board over the screen.
void draw_board(Game& game);
// Timed steps and drawing of the ball, then the player's bat, then the
// computer's bat.
void update_sprites(Game& game);
// Flips the display and sleeps 5 ms.
void show_frame(Game& game);

}  // namespace tovo

#endif
