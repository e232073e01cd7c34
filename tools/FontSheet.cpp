// A KzFont rendered from a TrueType font with FreeType.
#include "FontSheet.h"

#include <SDL/SDL.h>  // Required for: SDL_FillRect, SDL_SaveBMP
#include <ft2build.h>
#include FT_FREETYPE_H  // Required for: FT_Face, FT_Load_Char, the rendered bitmaps

#include <algorithm>
#include <vector>

#include "BmpPicture.h"
#include "ToolFiles.h"  // Required for: read_regular_file, write_all_or_nothing

namespace {

const int cell_size = 16;
const int code_count = 256;
const int smallest_size = 6;

// Light on the board's blue and apart from its white lines.
const Uint8 glyph_red = 255;
const Uint8 glyph_green = 232;
const Uint8 glyph_blue = 140;

// FreeType's library and one face read from the font file's bytes, released
// together.
struct FreeTypeFont {
    std::vector<unsigned char> bytes;  // the font file, which the face reads from
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFont()
    {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

// One rendered glyph: which pixels are on, where they sit against the pen
// and the baseline, and how far the pen moves.
struct Glyph {
    bool present = false;
    int left = 0;  // first column, from the pen
    int top = 0;   // first row, rows above the baseline
    int width = 0;
    int rows = 0;
    std::vector<bool> on;  // rows x width, row by row
    int advance = 0;       // pixels, rounded
};

bool is_control(int code)
{
    return code < 32 || (code >= 127 && code < 160);
}

// Renders code at the face's current size without anti-aliasing. A control
// code, or a code the font has no glyph for, gives a glyph not present.
Glyph render(FT_Face face, int code)
{
    Glyph glyph;
    if (is_control(code) || FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0) {
        return glyph;
    }
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) !=
        0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.present = true;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.on.resize(static_cast<size_t>(glyph.width * glyph.rows));
    for (int row = 0; row < glyph.rows; ++row) {
        const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
        for (int column = 0; column < glyph.width; ++column) {
            const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                ? ((line[column / 8] >> (7 - column % 8)) & 1) != 0
                                : line[column] >= 128;
            glyph.on[static_cast<size_t>(row * glyph.width + column)] = on;
        }
    }
    return glyph;
}

// Every code's glyph at one pixel size, and the rows the tallest reach above
// and below the baseline.
struct Rendering {
    std::vector<Glyph> glyphs;
    int above = 0;
    int below = 0;
    bool fits = true;  // every glyph fits a cell on a common baseline
};

Rendering render_all(FT_Face face, int pixel_size)
{
    Rendering rendering;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));
    for (int code = 0; code < code_count; ++code) {
        rendering.glyphs.push_back(render(face, code));
        const Glyph& glyph = rendering.glyphs.back();
        if (glyph.rows == 0 || glyph.width == 0) {
            continue;
        }
        rendering.above = std::max(rendering.above, glyph.top);
        rendering.below = std::max(rendering.below, glyph.rows - glyph.top);
        rendering.fits = rendering.fits && glyph.width <= cell_size;
    }
    rendering.fits = rendering.fits && rendering.above + rendering.below <= cell_size;
    return rendering;
}

void draw_cell(SDL_Surface* sheet, int code, const Glyph& glyph, int baseline)
{
    const Uint32 colour = SDL_MapRGB(sheet->format, glyph_red, glyph_green, glyph_blue);
    // Glyphs that overhang their pen position are pulled inside the cell.
    const int x = code % 16 * cell_size + std::clamp(glyph.left, 0, cell_size - glyph.width);
    const int y = code / 16 * cell_size + baseline - glyph.top;
    for (int row = 0; row < glyph.rows; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            if (glyph.on[static_cast<size_t>(row * glyph.width + column)]) {
                SDL_Rect pixel = {static_cast<Sint16>(x + column), static_cast<Sint16>(y + row), 1,
                                  1};
                SDL_FillRect(sheet, &pixel, colour);
            }
        }
    }
}

// The glyph sheet as the bytes of a BMP file, as SDL_SaveBMP writes them;
// false, with SDL's reason in error, when SDL cannot make or write it.
bool sheet_file(const Rendering& rendering, const std::string& path,
                std::vector<unsigned char>& bytes, std::string& error)
{
    const int side = 16 * cell_size;
    SDL_Surface* sheet = new_bmp_picture(side, side);
    if (sheet == nullptr) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0, 0, 0));
    // The spare rows of the cell, if any, split above and below the text.
    const int spare = cell_size - rendering.above - rendering.below;
    const int baseline = rendering.above + spare / 2;
    for (int code = 0; code < code_count; ++code) {
        draw_cell(sheet, code, rendering.glyphs[static_cast<size_t>(code)], baseline);
    }
    // Room for the pixels at 4 bytes each and the largest header and palette
    // that a BMP writer gives; the file's own size field says how much of it
    // the file takes.
    bytes.assign(static_cast<size_t>(side * side * 4 + 2048), 0);
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    bool saved = memory != nullptr && SDL_SaveBMP_RW(sheet, memory, 0) == 0;
    if (memory != nullptr) {
        SDL_RWclose(memory);
    }
    SDL_FreeSurface(sheet);
    const size_t size =
        size_t(bytes[2]) | size_t(bytes[3]) << 8 | size_t(bytes[4]) << 16 | size_t(bytes[5]) << 24;
    saved = saved && size >= 54 && size <= bytes.size();
    if (!saved) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    bytes.resize(size);
    return true;
}

// The width file's 256 bytes.
std::vector<unsigned char> width_file(const Rendering& rendering)
{
    std::vector<unsigned char> widths(code_count, 0);
    int digit_width = 0;
    for (int code = 0; code < code_count; ++code) {
        const Glyph& glyph = rendering.glyphs[static_cast<size_t>(code)];
        if (glyph.present) {
            widths[static_cast<size_t>(code)] =
                static_cast<unsigned char>(std::clamp(glyph.advance, 0, cell_size));
        }
    }
    for (int digit = '0'; digit <= '9'; ++digit) {
        digit_width = std::max(digit_width, static_cast<int>(widths[static_cast<size_t>(digit)]));
    }
    for (int digit = '0'; digit <= '9'; ++digit) {
        widths[static_cast<size_t>(digit)] = static_cast<unsigned char>(digit_width);
    }
    return widths;
}

// The largest pixel size, from 16 down, at which every glyph fits its cell;
// 0 when none does.
int largest_fitting_size(FT_Face face)
{
    for (int size = cell_size; size >= smallest_size; --size) {
        if (render_all(face, size).fits) {
            return size;
        }
    }
    return 0;
}

}  // namespace

bool write_font(const std::string& font_file, int pixel_size, const std::string& prefix,
                std::string& error)
{
    FreeTypeFont font;
    // Read here, so that a FIFO or a device is refused without waiting.
    if (!read_regular_file(font_file, font.bytes, error)) {
        return false;
    }
    if (FT_Init_FreeType(&font.library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    const FT_Error opened = FT_New_Memory_Face(
        font.library, font.bytes.data(), static_cast<FT_Long>(font.bytes.size()), 0, &font.face);
    if (opened != 0) {
        error = font_file + ": not a font that FreeType reads";
        return false;
    }
    if (pixel_size < 1 || pixel_size > max_pixel_size) {
        error =
            "the size must be a whole number of pixels from 1 to " + std::to_string(max_pixel_size);
        return false;
    }
    if (FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        error = font_file + ": has no " + std::to_string(pixel_size) + "-pixel size";
        return false;
    }
    const Rendering rendering = render_all(font.face, pixel_size);
    if (!rendering.fits) {
        const int fitting = largest_fitting_size(font.face);
        error = font_file + ": at " + std::to_string(pixel_size) +
                " pixels the glyphs do not fit 16 x 16 cells" +
                (fitting > 0 ? "; the largest size that fits is " + std::to_string(fitting) : "");
        return false;
    }
    std::vector<OutputFile> files = {{prefix + ".bmp", {}},
                                     {prefix + ".dat", width_file(rendering)}};
    return sheet_file(rendering, files[0].path, files[0].bytes, error) &&
           write_all_or_nothing(files, error);
}
