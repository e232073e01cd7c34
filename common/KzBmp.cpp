#include "KzBmp.h"

namespace kz {

bool is_convertible_format(const SDL_PixelFormat& format)
{
    switch (format.BitsPerPixel) {
    case 8:
        return format.BytesPerPixel == 1 && format.palette != nullptr &&
               format.palette->colors != nullptr && format.palette->ncolors > 0;
    case 15:
    case 16:
        return format.BytesPerPixel == 2;
    case 24:
        return format.BytesPerPixel == 3;
    case 32:
        return format.BytesPerPixel == 4;
    default:
        return false;
    }
}

bool has_valid_size(const SDL_Surface& surface)
{
    return surface.w >= 0 && surface.h >= 0;
}

SDL_Surface* load_display_bmp(const char* path)
{
    // Opened apart from the load: a null stream handed to the loader would
    // replace the open's reason with one about the stream.
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
    if (loaded == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = nullptr;
    if (!has_valid_size(*loaded)) {
        SDL_SetError("BMP of negative size (%d x %d pixels)", loaded->w, loaded->h);
    } else if (is_convertible_format(*loaded->format)) {
        converted = SDL_DisplayFormat(loaded);
    } else {
        SDL_SetError("unsupported BMP pixel format (%d bits in %d bytes%s)",
                     loaded->format->BitsPerPixel, loaded->format->BytesPerPixel,
                     loaded->format->palette == nullptr ? ", no palette" : "");
    }
    SDL_FreeSurface(loaded);
    return converted;
}

}  // namespace kz
