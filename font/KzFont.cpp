// The bitmap font: loading the glyph sheet and the width table, and printing
// text and integers clipped to the target surface.
#include "KzFont.h"

#include "KzBmp.h"   // Required for: load_display_bmp
#include "KzFile.h"  // Required for: open_regular_file

#include <algorithm>  // Required for: std::min
#include <cstdio>     // Required for: snprintf, fread, fclose
#include <cstddef>    // Required for: std::size_t
#include <cstring>    // Required for: memset, memcpy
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

struct Rgb {
    Uint8 red, green, blue;
};

// One component of a tint: the colour's component, in the share of full
// brightness that `brightness` (0 to 255) is, rounded.
Uint8 tinted(Uint8 component, Uint8 brightness)
{
    return static_cast<Uint8>((unsigned(component) * brightness + 127u) / 255u);
}

// A copy of `glyphs` (in the display's format) whose every pixel is
// `colour` in the share of its brightest component, in the same format;
// null when SDL cannot make or lock it. The copy is made pixel by pixel from
// the locked source, whose colour key (and the run-length encoding that it
// brings) is left alone.
SDL_Surface* tinted_copy(SDL_Surface* glyphs, Rgb colour)
{
    const SDL_PixelFormat& format = *glyphs->format;
    SDL_Surface* copy =
        SDL_CreateRGBSurface(SDL_SWSURFACE, glyphs->w, glyphs->h, format.BitsPerPixel, format.Rmask,
                             format.Gmask, format.Bmask, format.Amask);
    if (copy == nullptr) {
        return nullptr;
    }
    if (format.palette != nullptr && copy->format->palette != nullptr) {
        SDL_SetColors(copy, format.palette->colors, 0, format.palette->ncolors);
    }
    if (SDL_LockSurface(glyphs) != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    bool made = glyphs->pixels != nullptr && SDL_LockSurface(copy) == 0;
    if (made) {
        const int bytes = format.BytesPerPixel;
        for (int row = 0; row < glyphs->h; ++row) {
            const Uint8* from = static_cast<const Uint8*>(glyphs->pixels) + row * glyphs->pitch;
            Uint8* to = static_cast<Uint8*>(copy->pixels) + row * copy->pitch;
            for (int column = 0; column < glyphs->w; ++column, from += bytes, to += bytes) {
                Uint32 pixel = 0;
                std::memcpy(&pixel, from, static_cast<std::size_t>(bytes));
                Uint8 r = 0;
                Uint8 g = 0;
                Uint8 b = 0;
                SDL_GetRGB(pixel, glyphs->format, &r, &g, &b);
                const Uint8 brightness = std::max(r, std::max(g, b));
                const Uint32 out =
                    SDL_MapRGB(copy->format, tinted(colour.red, brightness),
                               tinted(colour.green, brightness), tinted(colour.blue, brightness));
                std::memcpy(to, &out, static_cast<std::size_t>(bytes));
            }
        }
        SDL_UnlockSurface(copy);
    }
    SDL_UnlockSurface(glyphs);
    if (!made) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    // In the display's format as the loaded sheet is, so that each glyph
    // is one keyed blit with no conversion.
    SDL_Surface* display_copy = SDL_DisplayFormat(copy);
    SDL_FreeSurface(copy);
    return display_copy;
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

KzFont::KzFont(const KzFont& font, int red, int green, int blue)
    : sheet(nullptr)
{
    std::memcpy(widths, font.widths, sizeof widths);
    SDL_Surface* display = SDL_GetVideoSurface();
    if (font.sheet == nullptr || display == nullptr) {
        return;
    }
    const Rgb colour = {static_cast<Uint8>(red & 0xFF), static_cast<Uint8>(green & 0xFF),
                        static_cast<Uint8>(blue & 0xFF)};
    sheet = tinted_copy(font.sheet, colour);
    if (sheet != nullptr) {
        SDL_SetColorKey(sheet, colour_key_flags, SDL_MapRGB(display->format, 0, 0, 0));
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
    if (text == nullptr) {
        return pen.x;  // no text: nothing drawn, the pen where it was put
    }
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
    if (text == nullptr) {
        return 0;
    }
    for (const char* at = text; *at != '\0' && width < largest; ++at) {
        width += widths[code_of(*at)];
    }
    return static_cast<int>(std::min(width, largest));
}
