// The bitmap font: loading the glyph sheet and the width table, and printing
// text and integers clipped to the target surface.
#include "KzFont.h"

#include "KzBmp.h"   // Required for: load_display_bmp
#include "KzFile.h"  // Required for: open_regular_file

#include <algorithm>  // Required for: std::min
#include <cstdio>     // Required for: snprintf, fread, fclose
#include <cstring>    // Required for: memset
#include <limits>     // Required for: std::numeric_limits

namespace {

const Uint32 colour_key_flags = SDL_SRCCOLORKEY | SDL_RLEACCEL;
const int cell_size = 16;

// The low 16 bits of value read as a signed 16-bit number (40000 gives
// -25536), the way SDL_Rect holds a position. Spelt out, because converting
// an out-of-range int to Sint16 directly is left to the compiler.
Sint16 low_16_bits(int value)
{
    const Uint32 bits = static_cast<Uint32>(value) & 0xFFFFu;
    const Sint32 wrapped =
        bits > 0x7FFFu ? static_cast<Sint32>(bits) - 0x10000 : static_cast<Sint32>(bits);
    return static_cast<Sint16>(wrapped);
}

// The character code of a byte of text, 0 to 255 whether char is signed or not.
Uint8 code_of(char byte)
{
    return static_cast<Uint8>(static_cast<unsigned char>(byte));
}

}  // namespace

// --- Construction ------------------------------------------------------------

KzFont::KzFont(const char* sheet_path, const char* widths_path)
    : sheet(nullptr)
{
    sheet = kz::load_display_bmp(sheet_path);
    SDL_Surface* display = SDL_GetVideoSurface();
    if (sheet != nullptr && display != nullptr) {
        SDL_SetColorKey(sheet, colour_key_flags, SDL_MapRGB(display->format, 0, 0, 0));
    }

    // A FIFO or a device in place of the table is refused without waiting.
    bool not_regular = false;
    std::FILE* file = kz::open_regular_file(widths_path, not_regular);
    const bool read =
        file != nullptr && std::fread(widths, 1, sizeof widths, file) == sizeof widths;
    if (file != nullptr) {
        std::fclose(file);
    }
    if (!read) {
        // A partial table would mix two kinds of spacing: all or nothing.
        std::memset(widths, cell_size, sizeof widths);
    }
}

KzFont::~KzFont()
{
    SDL_FreeSurface(sheet);
}

bool KzFont::is_loaded() const
{
    return sheet != nullptr;
}

// --- Printing ------------------------------------------------------------------

int KzFont::print_string(const char* text, int x, int y, SDL_Surface* surface) const
{
    // SDL_UpperBlit writes the clipped rectangle back into the pen, which is
    // what moves it at the left and top edges of the clip rectangle. Only the
    // pen's x and y carry over from one glyph to the next; the blit resets
    // its width and height.
    SDL_Rect pen = {low_16_bits(x), low_16_bits(y), cell_size, cell_size};
    SDL_Rect cell = {0, 0, cell_size, cell_size};
    for (const char* at = text; *at != '\0'; ++at) {
        const Uint8 code = code_of(*at);
        cell.x = static_cast<Sint16>(code % 16 * cell_size);
        cell.y = static_cast<Sint16>(code / 16 * cell_size);
        if (sheet != nullptr && surface != nullptr) {
            // A failed blit draws nothing; the pen moves on all the same.
            SDL_UpperBlit(sheet, &cell, surface, &pen);
        }
        pen.x = low_16_bits(pen.x + widths[code]);
    }
    return pen.x;
}

int KzFont::print_string(const char* text, int x, int y) const
{
    return print_string(text, x, y, SDL_GetVideoSurface());
}

int KzFont::print_integer(int value, int x, int y, SDL_Surface* surface) const
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%d", value);
    return print_string(digits, x, y, surface);
}

int KzFont::print_integer(int value, int x, int y) const
{
    return print_integer(value, x, y, SDL_GetVideoSurface());
}

// --- Measuring -------------------------------------------------------------------

int KzFont::get_string_width(const char* text) const
{
    const long long largest = std::numeric_limits<int>::max();
    long long width = 0;
    for (const char* at = text; *at != '\0' && width < largest; ++at) {
        width += widths[code_of(*at)];
    }
    return static_cast<int>(std::min(width, largest));
}
