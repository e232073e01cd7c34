// The frame loop: the frame as the list of its steps, and the loop.
//
// A frame takes at most one input event (Input.h), moves the bats and applies
// the rules of play (Rules.h), redraws the whole screen, shows it and sleeps
// 5 ms. Setting quit does not cut a frame short: the loop ends at its next
// test.
#ifndef TOVO_FRAME_LOOP_H
#define TOVO_FRAME_LOOP_H

#include "GameState.h"
#include "Platform.h"  // Required for: Platform

namespace tovo {

// Frames until the quit button has been pressed.
void play(Game& game, Platform& platform);

// One frame, in its fixed order; its input comes through the platform.
void run_frame(Game& game, Platform& platform);

// --- Steps of a frame that draw and show it ------------------------------------------

// Blits the whole board over the screen.
void draw_board(Game& game);
// Timed steps and drawing of the ball, then the player's bat, then the
// computer's bat.
void update_sprites(Game& game);
// Flips the display and sleeps 5 ms; on a handheld's panel (PanelScreen.h),
// the frame is first drawn there at its whole-number scale.
void show_frame(Game& game, Platform& platform);

}  // namespace tovo

#endif
