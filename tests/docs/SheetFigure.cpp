// Draws the libraries' guide's figure of a sheet cut into frames
// (docs/sheet-frames.png) from the sprite example's real sheet:
//
//   sheet_figure DATA_FOLDER OUT.png
//
// DATA_FOLDER holds ball_sheet.bmp and the score font (vera.bmp, vera.dat),
// as the build's runnable folder does. The upper half shows the sheet cut by
// KzSprite(path, 6): six columns, one row. The lower half shows the same six
// frames laid out as a sheet of three columns and two rows, written to a
// temporary BMP and cut by KzSprite(path, 3, 2). Every cell is the frame that
// the library cut, drawn by the library at four times its size, with its
// number beneath; the text is printed by KzFont. The test sheet_figure_test
// draws it again and compares it with the committed file.
#include <KzFont.h>
#include <KzSprite.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>  // Required for: mkstemp's file descriptor, close

#include "PngFile.h"

namespace {

const int sheet_columns = 6;
const int grid_columns = 3;
const int grid_rows = 2;
const int scale = 4;
const int margin = 16;
const int gap = 6;      // between two cells: the cut
const int line = 20;    // one line of text
const int number = 22;  // the number strip beneath a row of cells
const int figure_width = 448;
const int figure_height = 414;

struct Rgb {
    Uint8 red, green, blue;
};
const Rgb background = {24, 70, 140};
const Rgb cut = {255, 255, 255};

Uint32 mapped(SDL_Surface* surface, Rgb colour)
{
    return SDL_MapRGB(surface->format, colour.red, colour.green, colour.blue);
}

int fail(const std::string& what, const std::string& reason)
{
    std::fprintf(stderr, "sheet_figure: %s: %s\n", what.c_str(), reason.c_str());
    return 1;
}

// The frame that sprite shows, scale times its size, with its top-left
// corner at (left, top) of canvas: drawn by the sprite onto a surface of one
// frame, then each pixel filled in as a square.
void draw_scaled(KzSprite& sprite, SDL_Surface* canvas, int left, int top)
{
    SDL_Surface* frame = SDL_CreateRGBSurface(
        SDL_SWSURFACE, sprite.get_width(), sprite.get_height(), canvas->format->BitsPerPixel,
        canvas->format->Rmask, canvas->format->Gmask, canvas->format->Bmask, 0);
    if (frame == nullptr) {
        return;
    }
    sprite.set_world_position(0, 0);
    sprite.map_world_to_screen();
    sprite.draw_onto(frame);
    SDL_LockSurface(frame);
    for (int y = 0; y < frame->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        for (int x = 0; x < frame->w; ++x) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel, row + x * frame->format->BytesPerPixel,
                       frame->format->BytesPerPixel);
            SDL_Rect square = {static_cast<Sint16>(left + x * scale),
                               static_cast<Sint16>(top + y * scale), scale, scale};
            Uint8 red = 0;
            Uint8 green = 0;
            Uint8 blue = 0;
            SDL_GetRGB(pixel, frame->format, &red, &green, &blue);
            SDL_FillRect(canvas, &square, SDL_MapRGB(canvas->format, red, green, blue));
        }
    }
    SDL_UnlockSurface(frame);
    SDL_FreeSurface(frame);
}

// Every frame of sprite, cut as columns x rows, in its cell: frame n in
// column n mod columns and row n div columns, a gap between cells and the
// frame's number centred beneath it. Returns the y below the last row.
int draw_cells(KzSprite& sprite, const KzFont& font, SDL_Surface* canvas, int columns, int top)
{
    const int cell_width = sprite.get_width() * scale;
    const int cell_height = sprite.get_height() * scale;
    const int rows = static_cast<int>(sprite.get_frame_count()) / columns;
    // A white edge around each cell marks the cut.
    for (Uint32 n = 0; n < sprite.get_frame_count(); ++n) {
        const int column = static_cast<int>(n) % columns;
        const int row = static_cast<int>(n) / columns;
        const int left = margin + column * (cell_width + gap);
        const int cell_top = top + row * (cell_height + number);
        SDL_Rect edge = {static_cast<Sint16>(left - 1), static_cast<Sint16>(cell_top - 1),
                         static_cast<Uint16>(cell_width + 2), static_cast<Uint16>(cell_height + 2)};
        SDL_FillRect(canvas, &edge, mapped(canvas, cut));
        sprite.set_currentFrame(n);
        draw_scaled(sprite, canvas, left, cell_top);
        const std::string label = std::to_string(n);
        font.print_string(label.c_str(),
                          left + (cell_width - font.get_string_width(label.c_str())) / 2,
                          cell_top + cell_height + 3);
    }
    return top + rows * (cell_height + number);
}

// The frames of sprite (one row of sheet_columns) laid out as a sheet of
// grid_columns x grid_rows, written as a BMP at path.
bool write_grid_sheet(KzSprite& sprite, const std::string& path)
{
    SDL_Surface* video = SDL_GetVideoSurface();
    SDL_Surface* sheet =
        SDL_CreateRGBSurface(SDL_SWSURFACE, sprite.get_width() * grid_columns,
                             sprite.get_height() * grid_rows, video->format->BitsPerPixel,
                             video->format->Rmask, video->format->Gmask, video->format->Bmask, 0);
    if (sheet == nullptr) {
        return false;
    }
    for (Uint32 n = 0; n < sprite.get_frame_count(); ++n) {
        sprite.set_currentFrame(n);
        sprite.set_world_position(static_cast<int>(n) % grid_columns * sprite.get_width(),
                                  static_cast<int>(n) / grid_columns * sprite.get_height());
        sprite.map_world_to_screen();
        sprite.draw_onto(sheet);
    }
    const bool written = SDL_SaveBMP(sheet, path.c_str()) == 0;
    SDL_FreeSurface(sheet);
    return written;
}

// The canvas's pixels as a PNG picture.
RgbPicture picture_of(SDL_Surface* canvas)
{
    RgbPicture picture(canvas->w, canvas->h);
    SDL_LockSurface(canvas);
    for (int y = 0; y < canvas->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(canvas->pixels) + y * canvas->pitch;
        for (int x = 0; x < canvas->w; ++x) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel, row + x * canvas->format->BytesPerPixel,
                       canvas->format->BytesPerPixel);
            Uint8 red = 0;
            Uint8 green = 0;
            Uint8 blue = 0;
            SDL_GetRGB(pixel, canvas->format, &red, &green, &blue);
            picture.set(x, y, red, green, blue);
        }
    }
    SDL_UnlockSurface(canvas);
    return picture;
}

int draw_figure(const std::string& folder, const std::string& out)
{
    SDL_Surface* canvas = SDL_GetVideoSurface();
    const std::string font_sheet = folder + "/vera.bmp";
    const KzFont font(font_sheet.c_str(), (folder + "/vera.dat").c_str());
    if (!font.is_loaded()) {
        return fail(font_sheet, SDL_GetError());
    }
    const std::string sheet_path = folder + "/ball_sheet.bmp";
    KzSprite row(sheet_path.c_str(), sheet_columns);
    if (!row.is_loaded()) {
        return fail(sheet_path, SDL_GetError());
    }
    SDL_FillRect(canvas, nullptr, mapped(canvas, background));

    int y = margin;
    font.print_string("KzSprite ball(\"ball_sheet.bmp\", 6);", margin, y);
    y += line;
    font.print_string("6 columns x 1 row: frames of 16 x 16", margin, y);
    y = draw_cells(row, font, canvas, sheet_columns, y + line + 6) + 12;

    std::string grid_path = out + ".XXXXXX";
    const int descriptor = mkstemp(&grid_path[0]);
    if (descriptor == -1) {
        return fail(grid_path, "cannot make a temporary file");
    }
    close(descriptor);
    const bool written = write_grid_sheet(row, grid_path);
    KzSprite grid(grid_path.c_str(), grid_columns, grid_rows);
    std::remove(grid_path.c_str());
    if (!written || !grid.is_loaded()) {
        return fail(grid_path, SDL_GetError());
    }
    font.print_string("The same frames, 3 columns x 2 rows:", margin, y);
    y += line;
    font.print_string("KzSprite ball(path, 3, 2);", margin, y);
    y += line;
    font.print_string("frame n: column n mod 3, row n div 3", margin, y);
    draw_cells(grid, font, canvas, grid_columns, y + line + 6);

    std::string reason;
    if (!write_png(out, picture_of(canvas), reason)) {
        return fail(out, reason);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sheet_figure DATA_FOLDER OUT.png\n");
        return 2;
    }
    // Drawn off screen, whatever the display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return fail("SDL_Init", SDL_GetError());
    }
    // 32 bits a pixel, so that the figure is the same on every display.
    if (SDL_SetVideoMode(figure_width, figure_height, 32, SDL_SWSURFACE) == nullptr) {
        const int status = fail("SDL_SetVideoMode", SDL_GetError());
        SDL_Quit();
        return status;
    }
    const int status = draw_figure(argv[1], argv[2]);  // the sprites go before SDL_Quit
    SDL_Quit();
    return status;
}
