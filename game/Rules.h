// The rules of play: each is one step of the frame, on the game state.
//
// The left-hand bat is the computer's, the right-hand bat the player's. A ball
// that leaves the table on the left is a point for the player, on the right a
// point for the computer. Limits that involve the screen size are computed in
// unsigned arithmetic, as the screen size is unsigned: a bat's lowest top is
// screen_height - its height - 1, so both bats keep the last row free.
#ifndef TOVO_RULES_H
#define TOVO_RULES_H

#include "GameState.h"

namespace tovo {

// Moves the player's bat one pixel in the held direction (player_direction),
// between y = 1 and its lowest top; a still bat is brought back between them
// too.
void move_player_bat(Game& game);

// While the ball moves left and is within reach (difficulty eighths of the
// width), the computer's bat moves one pixel to bring its middle level with
// the ball's top edge, staying between 0 and its lowest top.
void follow_ball_with_computer_bat(Game& game);

// A ball at y <= 1 is put at y = 2 and turned.
void bounce_off_top_wall(Game& game);

// A ball whose bottom edge is at or below screen_height - 1 is put at
// screen_height - height - 2 and turned.
void bounce_off_bottom_wall(Game& game);

// Starts the ball from (x, y), visible, with the given horizontal speed and
// serve_y_speed downwards, moving every 20 ms. The first serve of a game is
// this alone; later serves come after a point (score_goal_on_left and
// score_goal_on_right).
void serve_ball_from(Game& game, int x, int y, float x_velocity);

// A ball whose x is below 2 is a point for the player, served again from the
// left. A serve after a point stops the ball, pauses the whole game 2 s, then
// starts the ball from the edge at a height of rand() modulo screen_height.
void score_goal_on_left(Game& game);

// A ball whose x is beyond screen_width - 5 is a point for the computer,
// served again from the right.
void score_goal_on_right(Game& game);

// A ball coming towards a bat that it touches, pixel for pixel, is turned
// back: first the player's bat, then the computer's, so that a ball just
// turned by the player is tested against the computer's bat in the same frame.
void turn_ball_at_bats(Game& game);

// Prints the computer's score at a quarter of the width and the player's at
// three quarters, 5 pixels from the top.
void print_scores(Game& game);

}  // namespace tovo

#endif
