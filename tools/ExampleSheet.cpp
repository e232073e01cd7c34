// The sprite example's sheet: a ball in six frames.
#include "ExampleSheet.h"

#include <SDL/SDL.h>  // Required for: SDL_Surface

#include "BmpPicture.h"
#include "Drawing.h"

namespace {

const int cell = 16;
const int frames = 6;

const Colour flash_white = {255, 255, 255};
const Colour flash_yellow = {255, 240, 60};

// A disc filling the cell whose left edge is at left: every pixel whose
// centre lies within the radius.
void draw_disc(SDL_Surface* sheet, int left, Colour colour)
{
    const double centre = (cell - 1) / 2.0;
    const double radius = cell / 2.0 - 0.5;
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            const double dx = x - centre;
            const double dy = y - centre;
            if (dx * dx + dy * dy <= radius * radius) {
                fill(sheet, left + x, y, 1, 1, colour);
            }
        }
    }
}

}  // namespace

bool write_ball_sheet(const std::string& folder)
{
    SDL_Surface* sheet = new_bmp_picture(cell * frames, cell);
    if (sheet != nullptr) {
        // The shine's corner in each turning frame, a quarter turn apart.
        const int shine[4][2] = {{4, 4}, {8, 4}, {8, 8}, {4, 8}};
        for (int frame = 0; frame < 4; ++frame) {
            draw_disc(sheet, frame * cell, ball_orange);
            fill(sheet, frame * cell + shine[frame][0], shine[frame][1], 4, 4, ball_shine);
        }
        draw_disc(sheet, 4 * cell, flash_white);
        draw_disc(sheet, 5 * cell, flash_yellow);
    }
    return save_picture(sheet, folder, "ball_sheet.bmp");
}
