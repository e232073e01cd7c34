// The frame as the list of its steps, the steps that draw and show it, and
// the loop.
#include "FrameLoop.h"

#include "Input.h"        // Required for: take_input
#include "PanelScreen.h"  // Required for: draw_scaled
#include "Rules.h"        // Required for: the rules of play, each a step of the frame

namespace tovo {

void play(Game& game, Platform& platform)
{
    while (!game.quit) {
        run_frame(game, platform);
    }
}

void run_frame(Game& game, Platform& platform)
{
    take_input(game, platform);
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
    show_frame(game, platform);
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

void show_frame(Game& game, Platform& platform)
{
    PanelScreen& panel_screen = platform.panel_screen;
    if (panel_screen.panel != nullptr) {
        draw_scaled(panel_screen.panel, panel_screen.scale, panel_screen.board,
                    panel_screen.row.data());
    }
    SDL_Flip(game.screen);
    SDL_Delay(5);
}

}  // namespace tovo
