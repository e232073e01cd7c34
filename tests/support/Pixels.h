// Pixels of SDL surfaces and of BMP files: reading one pixel whatever the
// surface's depth, a BMP file read whole, and a BMP file written pixel by
// pixel. Needs SDL only, so that tests, tools and benchmarks can all use it.
#ifndef TOVO_TEST_PIXELS_H
#define TOVO_TEST_PIXELS_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint32

#include <functional>
#include <string>
#include <vector>

#include "Rgb.h"

namespace fixtures {

// The value of pixel (x, y) of a surface at any depth, as SDL_MapRGB gives it.
// The caller locks the surface and keeps (x, y) inside it.
Uint32 pixel_value(const SDL_Surface* surface, int x, int y);

// The colour of pixel (x, y), read under a lock. The caller keeps (x, y)
// inside the surface.
Rgb unchecked_pixel_at(SDL_Surface* surface, int x, int y);

// Writes a 24-bit BMP of width x height whose pixel (x, y) is colour(x, y).
// False, with SDL's reason in SDL_GetError, when it cannot.
bool try_write_bmp(const std::string& path, int width, int height,
                   const std::function<Rgb(int x, int y)>& colour);

// A BMP file read into 8-bit channels, whatever its depth.
class Picture {
public:
    explicit Picture(const std::string& path);  // empty when unreadable; see error()

    bool loaded() const { return !pixels.empty(); }
    const std::string& error() const { return failure; }
    int width() const { return columns; }
    int height() const { return rows; }
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * columns + x)]; }

private:
    int columns = 0;
    int rows = 0;
    std::vector<Rgb> pixels;
    std::string failure;
};

}  // namespace fixtures

#endif
