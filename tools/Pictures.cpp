#include "Pictures.h"

#include <SDL/SDL.h>  // Required for: SDL_FillRect, SDL_SaveBMP

#include <cstdio>

#include "BmpPicture.h"

namespace {

struct Colour {
    Uint8 red, green, blue;
};

const Colour table_blue = {24, 70, 140};
const Colour line_white = {240, 240, 240};
const Colour net_grey = {200, 200, 210};
const Colour ball_orange = {255, 150, 30};
const Colour ball_shine = {255, 225, 170};
const Colour bat_red = {200, 30, 40};
const Colour bat_rubber = {235, 70, 70};

void fill(SDL_Surface* picture, int x, int y, int width, int height, Colour colour)
{
    SDL_Rect area = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                     static_cast<Uint16>(height)};
    SDL_FillRect(picture, &area, SDL_MapRGB(picture->format, colour.red, colour.green, colour.blue));
}

bool save(SDL_Surface* picture, const std::string& folder, const char* name)
{
    if (picture == nullptr) {
        std::fprintf(stderr, "make_assets: %s: %s\n", name, SDL_GetError());
        return false;
    }
    const std::string path = folder + "/" + name;
    const bool saved = SDL_SaveBMP(picture, path.c_str()) == 0;
    if (!saved) {
        std::fprintf(stderr, "make_assets: %s: %s\n", path.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(picture);
    return saved;
}

}  // namespace

SDL_Surface* draw_board(int width, int height)
{
    SDL_Surface* board = new_bmp_picture(width, height);
    if (board != nullptr) {
        fill(board, 0, 0, width, height, table_blue);
        // Edge lines, two pixels wide, on all four sides.
        fill(board, 0, 0, width, 2, line_white);
        fill(board, 0, height - 2, width, 2, line_white);
        fill(board, 0, 0, 2, height, line_white);
        fill(board, width - 2, 0, 2, height, line_white);
        // The dashed centre line.
        for (int y = 6; y < height - 6; y += 12) {
            fill(board, width / 2 - 1, y, 2, 6, net_grey);
        }
    }
    return board;
}

SDL_Surface* draw_ball()
{
    const int size = 8;
    SDL_Surface* ball = new_bmp_picture(size, size);
    if (ball != nullptr) {
        fill(ball, 0, 0, size, size, Colour{0, 0, 0});
        // A disc: every pixel whose centre lies within the radius.
        const double centre = (size - 1) / 2.0;
        const double radius = size / 2.0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double dx = x - centre;
                const double dy = y - centre;
                if (dx * dx + dy * dy <= radius * radius - 0.5) {
                    fill(ball, x, y, 1, 1, ball_orange);
                }
            }
        }
        fill(ball, 2, 2, 2, 2, ball_shine);
    }
    return ball;
}

SDL_Surface* draw_bat()
{
    const int width = 6;
    const int height = 32;
    SDL_Surface* bat = new_bmp_picture(width, height);
    if (bat != nullptr) {
        fill(bat, 0, 0, width, height, Colour{0, 0, 0});
        // Rounded ends: the corner pixels stay transparent.
        fill(bat, 1, 0, width - 2, height, bat_red);
        fill(bat, 0, 1, width, height - 2, bat_red);
        fill(bat, 2, 2, width - 4, height - 4, bat_rubber);
    }
    return bat;
}

bool write_board(const std::string& folder)
{
    return save(draw_board(320, 240), folder, "board.bmp");
}

bool write_ball(const std::string& folder)
{
    return save(draw_ball(), folder, "ball.bmp");
}

bool write_bat(const std::string& folder)
{
    return save(draw_bat(), folder, "bat.bmp");
}
