// The rules of play: the bats, the walls, the goals, the serve, the scores.
#include "Rules.h"

#include <cstdlib>

#include "KzNumeric.h"  // Required for: wrap_to_unsigned

namespace tovo {

namespace {

const Uint32 serve_pause_ms = 2000;
const Uint32 ball_move_interval_ms = 20;

// Stops the ball, pauses the whole game, then serves the ball again from
// (x, a random height) with the given horizontal speed.
void serve_after_point(Game& game, int x, float x_velocity)
{
    game.ball->set_auto_move(0);
    // This blocks the frame loop itself, so neither bat moves and no input is taken; events that
    // arrive meanwhile are taken afterwards, one a frame.
    SDL_Delay(serve_pause_ms);
    // The remainder is taken in unsigned arithmetic, so the height lies from 0 to screen_height -
    // 1.
    const Uint32 height = kz::wrap_to_unsigned(std::rand()) % game.screen_height;
    serve_ball_from(game, x, static_cast<int>(height), x_velocity);
}

// The lowest top y of a bat that keeps one pixel row free below it:
// screen_height - height - 1, in unsigned arithmetic.
Uint32 lowest_top(const Game& game, const KzSprite& bat)
{
    // With 240 rows and a bat 40 high this gives 199: the bat covers rows 199 to 238 and row 239
    // stays free. Start-up refuses a bat higher than screen_height - 1, which keeps the
    // subtraction from wrapping.
    return game.screen_height - kz::wrap_to_unsigned(bat.get_height()) - 1;
}

}  // namespace

void serve_ball_from(Game& game, int x, int y, float x_velocity)
{
    KzSprite& ball = *game.ball;
    ball.set_world_position(x, y);
    ball.make_visible();
    ball.set_velocities(x_velocity, game.serve_y_speed);
    ball.set_auto_move(ball_move_interval_ms);
}

void move_player_bat(Game& game)
{
    KzSprite& bat = *game.player_bat;
    game.player_bat_y = bat.get_y() + game.player_direction;
    // The top limit has to come first: a negative y would wrap to a huge unsigned value in the
    // test below and send the bat to the bottom.
    if (game.player_bat_y <= 0) {
        game.player_bat_y = 1;
    }
    const Uint32 lowest = lowest_top(game, bat);
    if (kz::wrap_to_unsigned(game.player_bat_y) > lowest) {
        game.player_bat_y = static_cast<Sint32>(lowest);
    }
    bat.set_world_position(bat.get_x(), game.player_bat_y);
}

void follow_ball_with_computer_bat(Game& game)
{
    const KzSprite& ball = *game.ball;
    KzSprite& bat = *game.computer_bat;
    // Multiplying before the shift keeps the fraction: a width of 320 at difficulty 5 gives 1600
    // >> 3 = 200. Difficulty 0 gives a reach of 0.
    const Uint32 reach = (game.screen_width * kz::wrap_to_unsigned(game.difficulty)) >> 3;
    const bool ball_moves_left = ball.x_velocity < 0.0f;
    const bool ball_within_reach = ball.x < static_cast<float>(reach);
    if (!ball_moves_left || !ball_within_reach) {
        return;
    }
    const float aiming_point = static_cast<float>(game.bat_half_height) + bat.y;
    if (aiming_point > ball.y) {
        game.computer_bat_y = bat.get_y() - 1;
        if (game.computer_bat_y < 0) {
            game.computer_bat_y = 0;
        }
        bat.set_world_position(bat.get_x(), game.computer_bat_y);
    } else if (aiming_point < ball.y) {
        game.computer_bat_y = bat.get_y() + 1;
        const Uint32 lowest = lowest_top(game, bat);
        if (kz::wrap_to_unsigned(game.computer_bat_y) > lowest) {
            game.computer_bat_y = static_cast<Sint32>(lowest);
        }
        bat.set_world_position(bat.get_x(), game.computer_bat_y);
    }
}

void bounce_off_top_wall(Game& game)
{
    KzSprite& ball = *game.ball;
    if (ball.y <= 1.0f) {
        // One pixel beyond the limit tested, so the same contact does not turn the ball again.
        ball.y = 2.0f;
        ball.y_velocity = -ball.y_velocity;
    }
}

void bounce_off_bottom_wall(Game& game)
{
    KzSprite& ball = *game.ball;
    const float bottom_edge = static_cast<float>(ball.get_height()) + ball.y;
    if (bottom_edge >= static_cast<float>(game.screen_height - 1)) {
        // With 240 rows and a ball 8 high, a bottom edge at 239 puts y at 230 and the edge at 238,
        // just short of the test. Start-up limits the ball to screen_height - 2, so this cannot
        // wrap.
        const Uint32 inside = game.screen_height - kz::wrap_to_unsigned(ball.get_height()) - 2;
        ball.y = static_cast<float>(inside);
        ball.y_velocity = -ball.y_velocity;
    }
}

void score_goal_on_left(Game& game)
{
    if (game.ball->x < 2.0f) {
        ++game.player_score;
        serve_after_point(game, 5, game.serve_x_speed);
    }
}

void score_goal_on_right(Game& game)
{
    // The comparison is strict because the next serve starts at exactly screen_width - 5, which
    // must not score again.
    if (game.ball->x > static_cast<float>(game.screen_width - 5)) {
        ++game.computer_score;
        serve_after_point(game, static_cast<int>(game.screen_width - 5), -game.serve_x_speed);
    }
}

void turn_ball_at_bats(Game& game)
{
    KzSprite& ball = *game.ball;
    // Testing the direction first turns the ball once per approach; otherwise one still
    // overlapping the bat in the next frame would be turned back into it.
    if (ball.x_velocity > 0.0f && game.player_bat->pp_collision(&ball)) {
        ball.x_velocity = -ball.x_velocity;
    }
    if (ball.x_velocity < 0.0f && game.computer_bat->pp_collision(&ball)) {
        ball.x_velocity = -ball.x_velocity;
    }
}

void print_scores(Game& game)
{
    game.font->print_integer(game.computer_score, static_cast<int>(game.screen_width / 4), 5);
    // The product is formed before the division, as 3 / 4 alone would be 0 in integers.
    game.font->print_integer(game.player_score, static_cast<int>(game.screen_width * 3 / 4), 5);
}

}  // namespace tovo
