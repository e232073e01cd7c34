// Text and integers printed with KzFont, clipped at the edges of the screen:
// a line that slides off the right-hand edge, a counter that sinks through the
// bottom one, and numbers of either sign.
//
//   font [DATA_FOLDER]
//
// DATA_FOLDER (by default the current folder) holds vera.bmp, the glyph sheet,
// and vera.dat, the advance widths. It runs until the window is closed,
// Escape is pressed, or SIGINT or SIGTERM arrives (SDL turns those into a quit
// event), then says how many frames it drew.
#include <KzFont.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <string>

namespace {

const int screen_width = 320;
const int screen_height = 240;

// True once the window is closed, Escape is pressed or a signal asks to quit.
bool quit_requested()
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

int show(const std::string& folder)
{
    const std::string sheet_path = folder + "/vera.bmp";
    const std::string widths_path = folder + "/vera.dat";
    const KzFont font(sheet_path.c_str(), widths_path.c_str());
    if (!font.is_loaded()) {
        std::fprintf(stderr, "font: %s: %s\n", sheet_path.c_str(), SDL_GetError());
        return 1;
    }

    SDL_Surface* screen = SDL_GetVideoSurface();
    const Uint32 background = SDL_MapRGB(screen->format, 24, 70, 140);
    unsigned long frames = 0;
    while (!quit_requested()) {
        SDL_FillRect(screen, nullptr, background);  // the whole screen redrawn
        const int count = static_cast<int>(frames % 100000);

        // Black in the glyph sheet is transparent: only the letters show.
        font.print_string("KzFont", 8, 8);

        // Slides right and off the edge, a glyph at a time, then starts again.
        font.print_string("Clipped at the right-hand edge", 8 + count % screen_width, 48);

        // print_string returns where the next glyph goes: the number follows
        // the text. This line sinks through the bottom edge.
        const int sink = 88 + count % (screen_height - 88);
        const int pen = font.print_string("Frame ", 8, sink);
        font.print_integer(count, pen, sink);

        // Integers of either sign, the last cut at the right-hand edge.
        font.print_integer(-count * 7, 180, 88);
        font.print_integer(2147483647, screen_width - 60, 128);

        SDL_Flip(screen);
        ++frames;
        SDL_Delay(16);
    }
    std::printf("font: %lu frames\n", frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: font [DATA_FOLDER]\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "font: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // The video mode comes first: the font takes the display's pixel format.
    if (SDL_SetVideoMode(screen_width, screen_height, 0, SDL_SWSURFACE) == nullptr) {
        std::fprintf(stderr, "font: SDL_SetVideoMode: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_WM_SetCaption("KzFont example", nullptr);
    const int status = show(argc == 2 ? argv[1] : ".");  // the font goes before SDL_Quit
    SDL_Quit();
    return status;
}
