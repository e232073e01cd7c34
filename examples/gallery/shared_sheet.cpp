// One sheet for many sprites: a wall of 48 balls made from one loaded sprite
// with KzSprite(&first), each turning at its own pace, and a row of bricks
// cut from a surface that the program draws itself with
// KzSprite(*picture, frames). Nothing is loaded or cut twice; the program
// lets go of its own surface at once, and the sprites hold it for as long
// as they need it.
#include <KzSprite.h>

#include <memory>
#include <vector>

#include "Gallery.h"

namespace {

// Six bricks of 24 x 12 side by side, in six colours, drawn by the program.
SDL_Surface* draw_bricks()
{
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 6 * 24, 12, 32, 0, 0, 0, 0);
    if (picture == nullptr) {
        return nullptr;
    }
    const Uint8 colours[6][3] = {{230, 60, 60}, {240, 150, 40}, {240, 220, 60},
                                 {80, 200, 90}, {70, 140, 240}, {170, 90, 230}};
    for (int i = 0; i < 6; ++i) {
        SDL_Rect brick = {static_cast<Sint16>(i * 24 + 1), 1, 22, 10};
        SDL_FillRect(picture, &brick,
                     SDL_MapRGB(picture->format, colours[i][0], colours[i][1], colours[i][2]));
    }
    return picture;
}

int show(const gallery::Arguments& arguments)
{
    const char* name = "shared_sheet";
    const std::string board_path = gallery::file(arguments, "board.bmp");
    const std::string sheet_path = gallery::file(arguments, "ball_sheet.bmp");
    KzSprite board(board_path.c_str(), 1);
    KzSprite first(sheet_path.c_str(), 6);  // the one sprite that loads the sheet
    if (!gallery::loaded(name, board, board_path) || !gallery::loaded(name, first, sheet_path)) {
        return 1;
    }
    first.set_transparent_colour(0, 0, 0);
    // 48 balls on its sheet, frames and masks: a few hundred bytes each.
    std::vector<std::unique_ptr<KzSprite>> balls;
    for (int i = 0; i < 48; ++i) {
        balls.push_back(std::make_unique<KzSprite>(&first));
        KzSprite& ball = *balls.back();
        ball.set_world_position(24 + i % 12 * 24, 24 + i / 12 * 24);
        ball.set_animation_subset(0, 3);
        ball.set_currentFrame(static_cast<unsigned>(i % 4));
        ball.set_auto_animate(static_cast<unsigned>(60 + i % 5 * 30));
    }
    // A row of bricks from a surface the program holds: the sprites hold it
    // too, so the program's own hold can go now.
    SDL_Surface* picture = draw_bricks();
    if (picture == nullptr) {
        std::fprintf(stderr, "%s: SDL_CreateRGBSurface: %s\n", name, SDL_GetError());
        return 1;
    }
    std::vector<std::unique_ptr<KzSprite>> bricks;
    for (int i = 0; i < 12; ++i) {
        bricks.push_back(std::make_unique<KzSprite>(*picture, 6));
        bricks.back()->set_transparent_colour(0, 0, 0);
        bricks.back()->set_currentFrame(static_cast<unsigned>(i % 6));
        bricks.back()->set_world_position(12 + i * 25, 160);
    }
    SDL_FreeSurface(picture);
    return gallery::run(name, arguments, [&](int) {
        board.update_everything();
        for (auto& ball : balls) {
            ball->update_everything();
        }
        for (auto& brick : bricks) {
            brick->update_everything();
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    gallery::Arguments arguments;
    if (!gallery::start("shared_sheet", argc, argv, arguments)) {
        return 1;
    }
    const int status = show(arguments);
    SDL_Quit();
    return status;
}
