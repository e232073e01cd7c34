#include "FrameLoop.h"

#include "Input.h"    // Required for: take_input
#include "Rules.h"    // Required for: the rules of play, each a step of the frame
#include "Signals.h"  // Required for: restore_stop_signals

namespace tovo {

void play(Game& game)
{
    while (!game.quit) {
        run_frame(game);
    }
}

void run_frame(Game& game)
{
    take_input(game);
    move_player_bat(game);
    follow_ball_with_computer_bat(game);
    draw_board(game);
    bounce_off_top_wall(game);
    bounce_off_bottom_wall(game);
    score_goal_on_left(game);
    score_goal_on_right(game);
    turn_ball_at_bats(game);
    print_scores(game);
    update_sprites(game);
    show_frame(game);
}

void shut_down(Game& game)
{
    SDL_FreeSurface(game.board);
    game.board = nullptr;
    // The font and the sprites own surfaces: they go while SDL is still up.
    game.font.reset();
    game.ball.reset();
    game.player_bat.reset();
    game.computer_bat.reset();
    restore_stop_signals(game.signals);
    SDL_Quit();
    game.screen = nullptr;
}

void draw_board(Game& game)
{
    SDL_UpperBlit(game.board, nullptr, game.screen, nullptr);
}

void update_sprites(Game& game)
{
    game.ball->update_everything();
    game.player_bat->update_everything();
    game.computer_bat->update_everything();
}

void show_frame(Game& game)
{
    SDL_Flip(game.screen);
    SDL_Delay(5);
}

}  // namespace tovo
