#include "Icon.h"

#include <SDL/SDL.h>  // Required for: SDL_BlitSurface, SDL_SetColorKey, SDL_GetRGB

#include <cstdio>

#include "Pictures.h"
#include "PngFile.h"

namespace {

const int icon_size = 48;
// The player's bat near the right-hand edge line, the ball on its way there.
const int bat_x = icon_size - 2 - 3 - 6;
const int bat_y = (icon_size - 32) / 2;
const int ball_x = 12;
const int ball_y = 14;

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

RgbPicture pixels_of(SDL_Surface* surface)
{
    RgbPicture picture(surface->w, surface->h);
    const auto* row = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y, row += surface->pitch) {
        for (int x = 0; x < surface->w; ++x) {
            // 24 bits a pixel: three bytes, read as one value in the machine's order.
            const Uint8* pixel = row + x * 3;
            const Uint32 value = SDL_BYTEORDER == SDL_LIL_ENDIAN
                                     ? Uint32{pixel[0]} | Uint32{pixel[1]} << 8 | Uint32{pixel[2]} << 16
                                     : Uint32{pixel[2]} | Uint32{pixel[1]} << 8 | Uint32{pixel[0]} << 16;
            Uint8 red, green, blue;
            SDL_GetRGB(value, surface->format, &red, &green, &blue);
            picture.set(x, y, red, green, blue);
        }
    }
    return picture;
}

}  // namespace

bool write_icon(const std::string& path)
{
    SDL_Surface* table = draw_board(icon_size, icon_size);
    if (table == nullptr || !put(draw_bat(), table, bat_x, bat_y) ||
        !put(draw_ball(), table, ball_x, ball_y)) {
        std::fprintf(stderr, "make_icon: drawing %s: %s\n", path.c_str(), SDL_GetError());
        SDL_FreeSurface(table);
        return false;
    }
    const RgbPicture picture = pixels_of(table);
    SDL_FreeSurface(table);
    std::string reason;
    if (!write_png(path, picture, reason)) {
        std::fprintf(stderr, "make_icon: %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}
