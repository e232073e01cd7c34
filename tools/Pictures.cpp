// The game's pictures, drawn in code.
#include "Pictures.h"

#include <SDL/SDL.h>  // Required for: SDL_Surface

#include "BmpPicture.h"
#include "Drawing.h"

namespace {

// Paints the board, ball and bat by laying solid rectangles over one another on a new surface, so
// later fills cover earlier ones and their order decides the picture. Each draw function returns
// its surface, or null without painting when new_bmp_picture gives none. The write functions pass
// a drawn picture straight to save_picture under a fixed file name and return its result.
const Colour table_blue = {24, 70, 140};
const Colour line_white = {240, 240, 240};
const Colour net_grey = {200, 200, 210};
const Colour bat_red = {200, 30, 40};
const Colour bat_rubber = {235, 70, 70};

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
            // At 320 x 240 the dashes fill columns 159 and 160, starting at y = 6 and ending with
            // the one at 222, with six blue rows between them.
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
        fill(ball, 0, 0, size, size, black);
        // A disc: every pixel whose centre lies within the radius.
        const double centre = (size - 1) / 2.0;
        const double radius = size / 2.0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double dx = x - centre;
                const double dy = y - centre;
                // The limit here is 15.5: pixel (0, 2) gives 12.25 + 2.25 = 14.5 and is painted,
                // while (0, 1) gives 18.5 and stays black.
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
        fill(bat, 0, 0, width, height, black);
        // Rounded ends: the corner pixels stay transparent.
        fill(bat, 1, 0, width - 2, height, bat_red);
        fill(bat, 0, 1, width, height - 2, bat_red);
        // Comes last so that a red rim two pixels wide remains around it.
        fill(bat, 2, 2, width - 4, height - 4, bat_rubber);
    }
    return bat;
}

bool write_board(const std::string& folder)
{
    return save_picture(draw_board(320, 240), folder, "board.bmp");
}

bool write_ball(const std::string& folder)
{
    return save_picture(draw_ball(), folder, "ball.bmp");
}

bool write_bat(const std::string& folder)
{
    return save_picture(draw_bat(), folder, "bat.bmp");
}
