#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace fixtures {

void clear(SDL_Surface* surface, Rgb colour);

SDL_Surface* start_video(int width, int height, int bpp)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
        return nullptr;
    }
    SDL_Surface* screen = SDL_SetVideoMode(width, height, bpp, 0);
    if (screen == nullptr) {
        ADD_FAILURE() << "SDL_SetVideoMode: " << SDL_GetError();
    }
    return screen;
}

void stop_video()
{
    SDL_Quit();
}

std::string temporary_folder()
{
    char pattern[] = "/tmp/tovo-test-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return "/tmp";
    }
    return folder;
}

void write_bmp(const std::string& path, int width, int height,
               const std::function<Rgb(int x, int y)>& colour)
{
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            Uint8* pixel = static_cast<Uint8*>(picture->pixels) + y * picture->pitch + x * 3;
            const Uint32 value = SDL_MapRGB(picture->format, c.red, c.green, c.blue);
            pixel[0] = static_cast<Uint8>(value & 0xFF);
            pixel[1] = static_cast<Uint8>((value >> 8) & 0xFF);
            pixel[2] = static_cast<Uint8>((value >> 16) & 0xFF);
        }
    }
    EXPECT_EQ(SDL_SaveBMP(picture, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(picture);
}

Rgb pixel_at(SDL_Surface* surface, int x, int y)
{
    Rgb colour = {0, 0, 0};
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") lies outside the surface";
        return colour;
    }
    SDL_LockSurface(surface);
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    Uint32 value = 0;
    switch (bytes) {
    case 1:
        value = *at;
        break;
    case 2:
        value = *reinterpret_cast<const Uint16*>(at);
        break;
    case 3:
        value = SDL_BYTEORDER == SDL_LIL_ENDIAN
                    ? (at[0] | (at[1] << 8) | (at[2] << 16))
                    : ((at[0] << 16) | (at[1] << 8) | at[2]);
        break;
    default:
        value = *reinterpret_cast<const Uint32*>(at);
        break;
    }
    SDL_UnlockSurface(surface);
    SDL_GetRGB(value, surface->format, &colour.red, &colour.green, &colour.blue);
    return colour;
}

Rgb displayed(Rgb colour)
{
    SDL_Surface* original = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, 0x00FF0000, 0x0000FF00,
                                                 0x000000FF, 0);
    clear(original, colour);
    SDL_Surface* converted = SDL_DisplayFormat(original);
    SDL_FreeSurface(original);
    if (converted == nullptr) {
        ADD_FAILURE() << "SDL_DisplayFormat: " << SDL_GetError();
        return colour;
    }
    const Rgb shown = pixel_at(converted, 0, 0);
    SDL_FreeSurface(converted);
    return shown;
}

void clear(SDL_Surface* surface, Rgb colour)
{
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, colour.red, colour.green, colour.blue));
}

}  // namespace fixtures

std::ostream& operator<<(std::ostream& out, const fixtures::Rgb& colour)
{
    return out << "rgb(" << int(colour.red) << ", " << int(colour.green) << ", "
               << int(colour.blue) << ")";
}
