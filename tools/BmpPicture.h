// A picture in the layout of a 24-bit BMP file's pixels: 8 bits a channel,
// blue in the lowest byte, so that SDL_SaveBMP writes it as it stands. The
// asset generator draws into it, and so does the tests' support library.
#ifndef TOVO_TOOLS_BMP_PICTURE_H
#define TOVO_TOOLS_BMP_PICTURE_H

#include <SDL/SDL.h>  // Required for: SDL_CreateRGBSurface, SDL_Surface

// A black width x height picture; nullptr, with SDL's reason, when SDL cannot
// make it. The caller frees it with SDL_FreeSurface.
inline SDL_Surface* new_bmp_picture(int width, int height)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x00FF0000, 0x0000FF00,
                                0x000000FF, 0);
}

#endif
