// Each collision test on the same pairs: a ball beside, touching and inside
// the corner of a bat, as bb_collision, bb_80_collision, pp_collision,
// pp_slow_collision (on this 32-bit display) and mask_collision answer, and where mask_collision_at finds the first pixel
// that meets (marked in white) and how many do (mask_collision_count).
#include <KzFont.h>
#include <KzSprite.h>

#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"

namespace {

const char* yes_no(bool answer)
{
    return answer ? "yes" : "no";
}

int show(const gallery::Arguments& arguments)
{
    const char* name = "collisions";
    const std::string bat_path = gallery::file(arguments, "bat.bmp");
    const std::string ball_path = gallery::file(arguments, "ball_sheet.bmp");
    const std::string glyphs = gallery::file(arguments, "vera.bmp");
    const KzFont font(glyphs.c_str(), gallery::file(arguments, "vera.dat").c_str());
    if (!gallery::loaded(name, font, glyphs)) {
        return 1;
    }
    // Three pairs, each ball a little further onto its bat.
    std::vector<std::unique_ptr<KzSprite>> bats;
    std::vector<std::unique_ptr<KzSprite>> balls;
    const int ball_x[] = {24, 30, 35};  // the bats stand at x = 40
    for (int i = 0; i < 3; ++i) {
        bats.push_back(std::make_unique<KzSprite>(bat_path.c_str(), 1));
        balls.push_back(std::make_unique<KzSprite>(ball_path.c_str(), 6));
        if (!gallery::loaded(name, *bats.back(), bat_path) ||
            !gallery::loaded(name, *balls.back(), ball_path)) {
            return 1;
        }
        bats.back()->set_transparent_colour(0, 0, 0);
        balls.back()->set_transparent_colour(0, 0, 0);
        bats.back()->set_world_position(40, 20 + i * 72);
        balls.back()->set_world_position(ball_x[i], 14 + i * 72);
    }
    SDL_Surface* screen = SDL_GetVideoSurface();
    const Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
    return gallery::run(name, arguments, [&](int) {
        gallery::clear(0, 40, 90);
        for (int i = 0; i < 3; ++i) {
            KzSprite& bat = *bats[static_cast<size_t>(i)];
            KzSprite& ball = *balls[static_cast<size_t>(i)];
            bat.update_everything();
            ball.update_everything();
            const int top = 8 + i * 72;
            std::string line = std::string("box ") + yes_no(ball.bb_collision(&bat)) + "  80% " +
                               yes_no(ball.bb_80_collision(&bat));
            font.print_string(line.c_str(), 62, top);
            line = std::string("pixels ") + yes_no(ball.pp_collision(&bat)) + "  slow " +
                   yes_no(ball.pp_slow_collision(&bat)) + "  mask " +
                   yes_no(ball.mask_collision(&bat));
            font.print_string(line.c_str(), 62, top + 18);
            int column = 0;
            int row = 0;
            if (ball.mask_collision_at(&bat, column, row)) {
                // The spot in the ball's frame, on the screen at the ball's place.
                SDL_Rect spot = {static_cast<Sint16>(ball.get_x() + column),
                                 static_cast<Sint16>(ball.get_y() + row), 1, 1};
                SDL_FillRect(screen, &spot, white);
                line = "first (" + std::to_string(column) + ", " + std::to_string(row) + "), " +
                       std::to_string(ball.mask_collision_count(&bat)) + " pixels";
                font.print_string(line.c_str(), 62, top + 36);
            }
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    gallery::Arguments arguments;
    if (!gallery::start("collisions", argc, argv, arguments)) {
        return 1;
    }
    const int status = show(arguments);
    SDL_Quit();
    return status;
}
