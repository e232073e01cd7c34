// KzBmp: loading a Windows BMP into the display's pixel format, the one way
// the sprite engine, the font and the game load their pictures.
//
// SDL 1.2's BMP loader accepts some malformed headers (a bit count above 255
// whose low byte is 8 or less, for one) and builds from them a surface whose
// pixel format is inconsistent: 8 bits or fewer with no palette, or a pixel
// size that does not match its bit count. Converting such a surface reads
// through a null palette or past the pixels. The loader checks the loaded
// surface before any conversion touches it and refuses those files.
#ifndef KZ_BMP_H
#define KZ_BMP_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, SDL_PixelFormat

namespace kz {

// True for the pixel formats that SDL's BMP loaders make from well-formed
// files, which SDL converts safely: 8 bits with a palette of at least one
// colour, 15 or 16 bits in 2 bytes, 24 bits in 3, 32 bits in 4.
bool is_convertible_format(const SDL_PixelFormat& format);

// False for a surface of negative width or height, which SDL 1.2's BMP
// loader makes from a top-down header of -2^31 rows: every size computed
// from it wraps.
bool has_valid_size(const SDL_Surface& surface);

// The BMP at path, converted to the display format. Null when the file
// cannot be opened, SDL cannot read it, its size is negative, its pixel
// format is not convertible or the conversion fails (there is no video mode,
// or no memory); then SDL_GetError() says why, naming the file where it
// could not be opened.
SDL_Surface* load_display_bmp(const char* path);

}  // namespace kz

#endif
