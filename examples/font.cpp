// Text and integers printed with KzFont, clipped at the edges of the screen:
// a line that runs off the right-hand edge, a counter that sinks through the
// bottom one, and numbers of either sign.
//
//   font DATA_FOLDER [FRAMES]
//
// DATA_FOLDER holds vera.bmp (the glyph sheet) and vera.dat (the advance
// widths), as the asset generator writes them. Without FRAMES it runs until
// a key is pressed or the window is closed; with FRAMES it ends by itself
// after that many frames.
#include <KzFont.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int screen_width = 320;
const int screen_height = 240;

// True once a key is pressed or the window is closed.
bool quit_requested()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN) {
            return true;
        }
    }
    return false;
}

int run(const std::string& folder, long frames)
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
    for (long frame = 0; (frames < 0 || frame < frames) && !quit_requested(); ++frame) {
        SDL_FillRect(screen, nullptr, background);
        const int count = static_cast<int>(frame % 100000);

        // Black in the glyph sheet is transparent: only the letters show.
        font.print_string("KzFont", 8, 8);

        // Slides right and off the edge, a glyph at a time, then starts again.
        const int slide = 8 + count % screen_width;
        font.print_string("Clipped at the right-hand edge", slide, 48);

        // print_string returns where the next glyph goes: the number follows
        // the text. This line sinks through the bottom edge.
        const int sink = 88 + count % (screen_height - 88);
        const int pen = font.print_string("Frame ", 8, sink);
        font.print_integer(count, pen, sink);

        // Integers of either sign, the last cut at the right-hand edge.
        font.print_integer(-count * 7, 180, 88);
        font.print_integer(2147483647, screen_width - 60, 128);

        SDL_Flip(screen);
        SDL_Delay(16);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const long frames = argc == 3 ? std::strtol(argv[2], &end, 10) : -1;
    if (argc < 2 || argc > 3 || (argc == 3 && (*end != '\0' || frames < 0))) {
        std::fprintf(stderr, "usage: font DATA_FOLDER [FRAMES]\n");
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
    const int status = run(argv[1], frames);  // the font is gone before SDL_Quit
    SDL_Quit();
    return status;
}
