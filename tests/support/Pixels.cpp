// Pixels of SDL surfaces read at any depth, and BMP files read and written.
#include "Pixels.h"

#include <cstring>

#include "BmpPicture.h"

namespace fixtures {

Uint32 pixel_value(const SDL_Surface* surface, int x, int y)
{
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
    case 1:
        return *at;
    case 2: {
        Uint16 value = 0;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case 3:
        return SDL_BYTEORDER == SDL_LIL_ENDIAN ? (at[0] | (at[1] << 8) | (at[2] << 16))
                                               : ((at[0] << 16) | (at[1] << 8) | at[2]);
    default: {
        Uint32 value = 0;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

Rgb unchecked_pixel_at(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    const Uint32 value = pixel_value(surface, x, y);
    SDL_UnlockSurface(surface);
    Rgb colour = {0, 0, 0};
    SDL_GetRGB(value, surface->format, &colour.red, &colour.green, &colour.blue);
    return colour;
}

bool try_write_bmp(const std::string& path, int width, int height,
                   const std::function<Rgb(int x, int y)>& colour)
{
    SDL_Surface* picture = new_bmp_picture(width, height);
    if (picture == nullptr) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        Uint8* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            const Uint32 value = SDL_MapRGB(picture->format, c.red, c.green, c.blue);
            Uint8* pixel = row + x * 3;
            pixel[0] = static_cast<Uint8>(value & 0xFF);
            pixel[1] = static_cast<Uint8>((value >> 8) & 0xFF);
            pixel[2] = static_cast<Uint8>((value >> 16) & 0xFF);
        }
    }
    const bool saved = SDL_SaveBMP(picture, path.c_str()) == 0;
    SDL_FreeSurface(picture);
    return saved;
}

Picture::Picture(const std::string& path)
{
    SDL_Surface* surface = SDL_LoadBMP(path.c_str());
    if (surface == nullptr) {
        failure = path + ": " + SDL_GetError();
        return;
    }
    columns = surface->w;
    rows = surface->h;
    pixels.resize(static_cast<std::size_t>(columns * rows));
    SDL_LockSurface(surface);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            Rgb& colour = pixels[static_cast<std::size_t>(y * columns + x)];
            SDL_GetRGB(pixel_value(surface, x, y), surface->format, &colour.red, &colour.green,
                       &colour.blue);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
}

}  // namespace fixtures
