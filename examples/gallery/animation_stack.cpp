// The animation stack: each ball turns for ever (frames 0 to 3, a looping
// setting at the bottom of its stack); now and then a counted setting,
// four passes of the flash (frames 4 and 5), goes on top, and when its passes run
// out the turning comes back by itself. The font prints each ball's frame.
#include <KzFont.h>
#include <KzSprite.h>

#include <memory>
#include <vector>

#include "Gallery.h"

namespace {

int show(const gallery::Arguments& arguments)
{
    const char* name = "animation_stack";
    const std::string board_path = gallery::file(arguments, "board.bmp");
    const std::string sheet_path = gallery::file(arguments, "ball_sheet.bmp");
    const std::string glyphs = gallery::file(arguments, "vera.bmp");
    KzSprite board(board_path.c_str(), 1);
    KzSprite first(sheet_path.c_str(), 6);
    const KzFont font(glyphs.c_str(), gallery::file(arguments, "vera.dat").c_str());
    if (!gallery::loaded(name, board, board_path) || !gallery::loaded(name, first, sheet_path) ||
        !gallery::loaded(name, font, glyphs)) {
        return 1;
    }
    first.set_transparent_colour(0, 0, 0);
    std::vector<std::unique_ptr<KzSprite>> balls;
    for (int i = 0; i < 4; ++i) {
        balls.push_back(std::make_unique<KzSprite>(&first));
        KzSprite& ball = *balls.back();
        ball.set_world_position(40 + i * 70, 90);
        ball.set_animation_subset(0, 3);  // the subset first: the stack keeps both
        ball.set_auto_animate(
            static_cast<unsigned>(70 + 25 * i));  // looping: the stack's only entry
    }
    return gallery::run(name, arguments, [&](int frame) {
        board.update_everything();
        font.print_string("frames 0-3 loop; 4-5 flash 4 times", 12, 30);
        for (int i = 0; i < 4; ++i) {
            KzSprite& ball = *balls[static_cast<size_t>(i)];
            // Every 30 frames, the next ball flashes: pushed above the loop.
            if (frame % 30 == 0 && frame / 30 % 4 == i) {
                ball.set_animation_subset(4, 5);
                ball.set_auto_animate(90, 4);
            }
            ball.update_everything();
            font.print_integer(static_cast<int>(ball.get_currentFrame()), 44 + i * 70, 120);
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    gallery::Arguments arguments;
    if (!gallery::start("animation_stack", argc, argv, arguments)) {
        return 1;
    }
    const int status = show(arguments);
    SDL_Quit();
    return status;
}
