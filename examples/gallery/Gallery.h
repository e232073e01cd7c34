// What the gallery's programs share: a 320 x 240 window, the frame loop,
// the way to quit and the screenshot. Each program is run as
//
//   NAME [DATA_FOLDER [SCREENSHOT.bmp]]
//
// DATA_FOLDER (by default the current folder) holds the examples' data
// files: board.bmp, ball_sheet.bmp, bat.bmp, vera.bmp and vera.dat. Without
// SCREENSHOT a program runs until the window is closed, Escape is pressed or
// SIGINT or SIGTERM arrives, then says how many frames it drew; with it, it
// draws 120 frames, writes the last one there as a BMP and ends.
#ifndef KZ_GALLERY_H
#define KZ_GALLERY_H

#include <SDL/SDL.h>

#include <cstdio>
#include <string>

namespace gallery {

const int screenshot_frames = 120;

// The command line: the data folder and the screenshot's path (null: none).
struct Arguments {
    std::string data = ".";
    const char* screenshot = nullptr;
};

// The path of a data file.
inline std::string file(const Arguments& arguments, const char* name)
{
    return arguments.data + "/" + name;
}

// Reads the command line and sets a 320 x 240 video mode at 32 bits per
// pixel; false, having said why, when either fails.
inline bool start(const char* name, int argc, char** argv, Arguments& arguments)
{
    if (argc > 3) {
        std::fprintf(stderr, "usage: %s [DATA_FOLDER [SCREENSHOT.bmp]]\n", name);
        return false;
    }
    arguments.data = argc > 1 ? argv[1] : ".";
    arguments.screenshot = argc > 2 ? argv[2] : nullptr;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: SDL_Init: %s\n", name, SDL_GetError());
        return false;
    }
    // The video mode comes first: sprites and fonts take the display's format.
    if (SDL_SetVideoMode(320, 240, 32, SDL_SWSURFACE) == nullptr) {
        std::fprintf(stderr, "%s: SDL_SetVideoMode: %s\n", name, SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_WM_SetCaption(name, nullptr);
    return true;
}

// False, and says which file and why, when a sprite or a font did not load.
template <typename Loaded>
bool loaded(const char* name, const Loaded& thing, const std::string& path)
{
    if (!thing.is_loaded()) {
        std::fprintf(stderr, "%s: %s: %s\n", name, path.c_str(), SDL_GetError());
    }
    return thing.is_loaded();
}

// True once the window is closed, Escape is pressed or a signal asks to quit.
inline bool quit_requested()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
            return true;
        }
    }
    return false;
}

// Calls draw(frame) once a frame, 16 ms apart, until a quit or the
// screenshot's frame; then writes the screenshot. The program's status.
template <typename Draw>
int run(const char* name, const Arguments& arguments, Draw draw)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    int frames = 0;
    while (arguments.screenshot != nullptr ? frames < screenshot_frames : !quit_requested()) {
        draw(frames);
        SDL_Flip(screen);
        ++frames;
        SDL_Delay(16);
    }
    if (arguments.screenshot != nullptr && SDL_SaveBMP(screen, arguments.screenshot) != 0) {
        std::fprintf(stderr, "%s: %s: %s\n", name, arguments.screenshot, SDL_GetError());
        return 1;
    }
    std::printf("%s: %d frames\n", name, frames);
    return 0;
}

// Fills the screen with one colour.
inline void clear(Uint8 red, Uint8 green, Uint8 blue)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, red, green, blue));
}

}  // namespace gallery

#endif
