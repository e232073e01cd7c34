// Auto-destruct: a ball hit plays its flash (frames 4 and 5) twice, then
// hides and stops by itself: set_auto_destruct(first, last, interval,
// loops). Here a row of balls goes one after another; once all are gone
// they come back.
#include <KzSprite.h>

#include <memory>
#include <vector>

#include "Gallery.h"

namespace {

int show(const gallery::Arguments& arguments)
{
    const char* name = "auto_destruct";
    const std::string board_path = gallery::file(arguments, "board.bmp");
    const std::string sheet_path = gallery::file(arguments, "ball_sheet.bmp");
    KzSprite board(board_path.c_str(), 1);
    KzSprite first(sheet_path.c_str(), 6);
    if (!gallery::loaded(name, board, board_path) || !gallery::loaded(name, first, sheet_path)) {
        return 1;
    }
    first.set_transparent_colour(0, 0, 0);
    std::vector<std::unique_ptr<KzSprite>> balls;
    for (int i = 0; i < 10; ++i) {
        balls.push_back(std::make_unique<KzSprite>(&first));
        balls.back()->set_world_position(28 + i * 28, 110);
        balls.back()->set_velocities(0.0f, -0.5f);  // each drifts up while it lives
        balls.back()->set_auto_move(10);
    }
    return gallery::run(name, arguments, [&](int frame) {
        board.update_everything();
        // One more ball goes every 8 frames, in rounds of 100 frames.
        const size_t next = static_cast<size_t>(frame % 100 / 8);
        if (frame % 8 == 0 && next < balls.size()) {
            // Visible, the flash twice at 80 ms a frame, then hidden, its
            // motion stopped where it is.
            balls[next]->set_auto_destruct(4, 5, 80, 2);
        }
        bool any_visible = false;
        for (auto& ball : balls) {
            ball->update_everything();
            any_visible = any_visible || ball->is_visible();
        }
        if (!any_visible) {  // all gone: back at the start, turning
            for (auto& ball : balls) {
                ball->set_world_position(ball->get_x(), 110);
                ball->make_visible();
                ball->set_currentFrame(0);
                ball->set_auto_move(10);
            }
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    gallery::Arguments arguments;
    if (!gallery::start("auto_destruct", argc, argv, arguments)) {
        return 1;
    }
    const int status = show(arguments);
    SDL_Quit();
    return status;
}
