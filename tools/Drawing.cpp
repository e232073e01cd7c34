// Colours, filled rectangles and the writing of a finished picture.
#include "Drawing.h"

#include <cstdio>

void fill(SDL_Surface* picture, int x, int y, int width, int height, Colour colour)
{
    SDL_Rect area = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                     static_cast<Uint16>(height)};
    SDL_FillRect(picture, &area,
                 SDL_MapRGB(picture->format, colour.red, colour.green, colour.blue));
}

bool save_picture(SDL_Surface* picture, const std::string& folder, const char* name)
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
