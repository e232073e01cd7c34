// Helpers shared by the tests: a video mode on the dummy driver, fixture
// pictures written as real BMP files, and pixel reads.
#ifndef TOVO_TEST_FIXTURES_H
#define TOVO_TEST_FIXTURES_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint32

#include <functional>
#include <string>

namespace fixtures {

struct Rgb {
    Uint8 red, green, blue;
    bool operator==(const Rgb& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};

// Starts SDL's video and sets a width x height mode at bpp bits per pixel
// (0: the driver's own depth). Returns the video surface.
SDL_Surface* start_video(int width, int height, int bpp);
// Shuts SDL down.
void stop_video();

// A fresh empty folder for one test's files.
std::string temporary_folder();

// Writes a 24-bit BMP of width x height whose pixel (x, y) is colour(x, y).
void write_bmp(const std::string& path, int width, int height,
               const std::function<Rgb(int x, int y)>& colour);

// The colour of pixel (x, y) of surface, read under a lock.
Rgb pixel_at(SDL_Surface* surface, int x, int y);

// The colour as it shows on the display: converted to the display format the
// way loaded pictures are, and read back. Lets tests compare colours whatever
// the display's depth.
Rgb displayed(Rgb colour);

// Fills the whole surface with a colour.
void clear(SDL_Surface* surface, Rgb colour);

}  // namespace fixtures

std::ostream& operator<<(std::ostream& out, const fixtures::Rgb& colour);

#endif
