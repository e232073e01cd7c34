// The game's icon for the desktop's menus.
#include "Icon.h"

#include <SDL/SDL.h>  // Required for: SDL_BlitSurface, SDL_SetColorKey, SDL_GetRGB

#include <cstdio>

#include "Pictures.h"
#include "PngFile.h"

namespace {

// Each pixel of the scene becomes a square of this side: 48 pixels show a
// table of 48, the others one of 64. Zero for a size that is not an icon's.
int pixel_side(int size)
{
    switch (size) {
    case 48:
        return 1;
    case 128:
        return 2;
    case 192:
        return 3;
    case 256:
        return 4;
    case 512:
        return 8;
    default:
        return 0;
    }
}

// The player's bat near the right-hand edge line of a table of side pixels,
// the ball on its way there.
int bat_x(int side)
{
    return side - 2 - 3 - 6;
}
int bat_y(int side)
{
    return (side - 32) / 2;
}
int ball_x(int side)
{
    return side / 4;
}
int ball_y(int side)
{
    return side * 14 / 48;
}

// Blits a picture of the game onto the table, black transparent as in the game.
bool put(SDL_Surface* picture, SDL_Surface* table, int x, int y)
{
    if (picture == nullptr) {
        return false;
    }
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY, SDL_MapRGB(picture->format, 0, 0, 0));
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    const bool drawn = SDL_BlitSurface(picture, nullptr, table, &place) == 0;
    SDL_FreeSurface(picture);
    return drawn;
}

// The surface's pixels, each a square of scale x scale.
RgbPicture pixels_of(SDL_Surface* surface, int scale)
{
    RgbPicture picture(surface->w * scale, surface->h * scale);
    const auto* row = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y, row += surface->pitch) {
        for (int x = 0; x < surface->w; ++x) {
            // 24 bits a pixel: three bytes, read as one value in the machine's order.
            const Uint8* pixel = row + x * 3;
            const Uint32 value =
                SDL_BYTEORDER == SDL_LIL_ENDIAN
                    ? Uint32{pixel[0]} | Uint32{pixel[1]} << 8 | Uint32{pixel[2]} << 16
                    : Uint32{pixel[2]} | Uint32{pixel[1]} << 8 | Uint32{pixel[0]} << 16;
            Uint8 red, green, blue;
            SDL_GetRGB(value, surface->format, &red, &green, &blue);
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    picture.set(x * scale + dx, y * scale + dy, red, green, blue);
                }
            }
        }
    }
    return picture;
}

}  // namespace

bool write_icon(const std::string& path, int size)
{
    const int scale = pixel_side(size);
    if (scale == 0) {
        std::fprintf(
            stderr,
            "make_icon: %s: no icon of %d pixels; the sizes are 48, 128, 192, 256 and 512\n",
            path.c_str(), size);
        return false;
    }
    const int side = size / scale;
    SDL_Surface* table = draw_board(side, side);
    if (table == nullptr || !put(draw_bat(), table, bat_x(side), bat_y(side)) ||
        !put(draw_ball(), table, ball_x(side), ball_y(side))) {
        std::fprintf(stderr, "make_icon: drawing %s: %s\n", path.c_str(), SDL_GetError());
        SDL_FreeSurface(table);
        return false;
    }
    const RgbPicture picture = pixels_of(table, scale);
    SDL_FreeSurface(table);
    std::string reason;
    if (!write_png(path, picture, reason)) {
        std::fprintf(stderr, "make_icon: %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}
