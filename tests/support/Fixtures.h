// Helpers shared by the tests: a video mode on the dummy driver, fixture
// pictures written as real BMP files, pixel reads that report a miss as a
// test failure, and folders that are gone when the test ends.
#ifndef TOVO_TEST_FIXTURES_H
#define TOVO_TEST_FIXTURES_H

#include <SDL/SDL.h>      // Required for: SDL_Surface
#include <gtest/gtest.h>  // Required for: testing::EmptyTestEventListener

#include <cstddef>
#include <functional>
#include <string>

#include "Pixels.h"
#include "Rgb.h"

namespace fixtures {

// Starts SDL's video and sets a width x height mode at bpp bits per pixel
// (0: the driver's own depth). Returns the video surface.
SDL_Surface* start_video(int width, int height, int bpp);
// Shuts SDL down.
void stop_video();

// A state of SDL without a video mode, which loading a picture must survive.
struct NoVideoMode {
    const char* name;
    Uint32 subsystems;       // for SDL_Init
    bool quit_after_a_mode;  // a mode set, then SDL_Quit
};
// Every such state: the video subsystem without a mode, SDL_Init(0), and
// SDL quit after a mode.
extern const NoVideoMode no_video_modes[3];
// Shuts SDL down, then brings it into the state; false, with a test failure,
// when SDL refuses.
bool enter_no_video_mode(const NoVideoMode& state);

// A fresh empty folder for one test's files. It is removed, with its files,
// when the test ends (one made outside a test: when the run ends).
std::string temporary_folder();

// Leaves a Unix socket at path, as a program serving on it would (bound, then
// closed: the socket stays on disk). False, errno saying why, when it cannot.
bool make_socket(const std::string& path);

// Writes a 24-bit BMP of width x height whose pixel (x, y) is colour(x, y);
// a file that cannot be written fails the test (try_write_bmp, Pixels.h,
// answers instead).
void write_bmp(const std::string& path, int width, int height,
               const std::function<Rgb(int x, int y)>& colour);

// The colour of pixel (x, y) of surface, read under a lock; a pixel outside
// the surface fails the test (unchecked_pixel_at, Pixels.h, trusts its caller).
Rgb pixel_at(SDL_Surface* surface, int x, int y);

// The colour as it shows on the display: converted to the display format the
// way loaded pictures are, and read back. Lets tests compare colours whatever
// the display's depth.
Rgb displayed(Rgb colour);

// Fills the whole surface with a colour.
void clear(SDL_Surface* surface, Rgb colour);

// Removes the folders of temporary_folder(): those made during a test when
// it ends, the others when the run ends. main() installs it.
class FolderCleanup : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;
    void OnTestProgramEnd(const ::testing::UnitTest&) override;

private:
    std::size_t made_before_test = 0;
};

}  // namespace fixtures

#endif
