// KzBmp: loading a Windows BMP into the display's pixel format, the one way
// the sprite engine, the font and the game load their pictures.
//
// SDL 1.2's BMP loader accepts some malformed headers (a bit count above 255
// whose low byte is 8 or less, for one) and builds from them a surface whose
// pixel format is inconsistent: 8 bits or fewer with no palette, or a pixel
// size that does not match its bit count. Converting such a surface reads
// through a null palette or past the pixels. The loader checks the loaded
// surface before any conversion touches it and refuses those files.
//
// Before SDL reads the pixels, the loader also reads the header itself and
// refuses a picture larger than largest_bmp_pixels, or uncompressed pixels
// that run past the end of the file: from such a header of a few bytes, SDL 2
// under sdl12-compat builds a picture of gigabytes, filled with whatever it
// could not read, and converts it.
#ifndef KZ_BMP_H
#define KZ_BMP_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, SDL_PixelFormat, Uint8, Uint64

#include <cstddef>  // Required for: std::size_t

namespace kz {

// The largest picture the loader takes, in pixels: 8192 x 8192, which is
// 256 MB in a display format of 32 bits.
constexpr Uint64 largest_bmp_pixels = Uint64(1) << 26;

// Why a BMP file cannot hold the picture that its header describes, from the
// header's first `length` bytes (54 are enough) and the file's size: a picture
// of more than largest_bmp_pixels, or uncompressed pixels that end beyond the
// file. Null when the header shows no such fault, or is not one that this
// check reads (too short, not "BM"): SDL's loader judges the rest.
const char* bmp_header_fault(const Uint8* header, std::size_t length, Uint64 file_size);

// True for the pixel formats that SDL's BMP loaders make from well-formed
// files, which SDL converts safely: 8 bits with a palette of at least one
// colour, 15 or 16 bits in 2 bytes, 24 bits in 3, 32 bits in 4.
bool is_convertible_format(const SDL_PixelFormat& format);

// False for a surface of negative width or height, which SDL 1.2's BMP
// loader makes from a top-down header of -2^31 rows: every size computed
// from it wraps.
bool has_valid_size(const SDL_Surface& surface);

// The BMP at path, converted to the display format. Null when no video mode
// is set (SDL's video subsystem may not even run), when the file cannot be
// opened or is not a regular file (a FIFO or a device is refused without
// waiting for it: open_regular_file), its header shows a fault
// (bmp_header_fault), SDL cannot read it, its size is negative, its pixel
// format is not convertible or the conversion fails (no memory); then
// SDL_GetError() says why, naming the file where it could not be opened.
SDL_Surface* load_display_bmp(const char* path);

}  // namespace kz

#endif
