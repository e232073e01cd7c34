// KzFont: a fixed-cell bitmap font for small SDL 1.2 games.
//
// One glyph sheet, a Windows BMP of 16 x 16 cells of 16 x 16 pixels (256 x 256
// in all), and a width file of 256 raw bytes. Character code c is drawn from
// the cell whose top-left pixel is at ((c mod 16) * 16, (c div 16) * 16), and
// then the pen moves right by byte c of the width file. Black (0, 0, 0) in the
// sheet is transparent; the whole cell is always drawn, so a width below 16
// lets the next glyph overlap this one and a width above 16 leaves a gap.
//
// NOTES
//   - A video mode must be set before a font is constructed: the sheet is
//     converted to the display's pixel format and keyed with black in it.
//     Constructed without one (even with SDL's video subsystem not running),
//     it has no sheet.
//   - Character codes are the bytes of the text taken as unsigned values,
//     whatever the signedness of char: codes 128 to 255 are ordinary glyphs.
//     Code 0 ends the text.
//   - A width file that is missing, unreadable, not a regular file (a FIFO
//     or a device, refused without waiting for it) or shorter than 256 bytes
//     gives every code the width 16, also the codes a short file did cover;
//     bytes past the 256th are ignored.
//   - A sheet that cannot be loaded or converted leaves the font without one
//     (is_loaded() is false): printing then draws nothing, and the pen moves
//     by the widths alone, as it does past a blit that fails.
//   - The pen is the destination rectangle of the blits, with SDL_Rect's
//     signed 16-bit x and y: the pen and the results wrap like a signed
//     16-bit number, and SDL's clipping moves the pen (see print_string).
//   - Printing changes nothing in the font. Fonts are never copied.
#ifndef KZ_FONT_H
#define KZ_FONT_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint8

#include "KzExport.h"  // Required for: KZ_API

class KZ_API KzFont {
public:
    // --- Construction -----------------------------------------------------
    // Loads the glyph sheet at sheet_path and the 256 advance widths at
    // widths_path.
    KzFont(const char* sheet_path, const char* widths_path);
    // Releases the sheet.
    ~KzFont();

    KzFont(const KzFont&) = delete;
    KzFont& operator=(const KzFont&) = delete;

    // True when the glyph sheet was loaded and converted.
    bool is_loaded() const;

    // --- Printing ---------------------------------------------------------
    // Draws the NUL-terminated text with its first glyph's top-left corner at
    // (x, y) on surface, each of x and y cut to its low 16 bits. Returns the
    // pen's x after the last glyph: where a following glyph would go.
    // A glyph clipped at the left edge of the surface's clip rectangle moves
    // the pen's x to that edge, and the next glyph is placed from there; one
    // clipped at the top edge moves the pen's y to that edge for the rest of
    // the text. Clipping at the right or bottom edge leaves the pen alone.
    int print_string(const char* text, int x, int y, SDL_Surface* surface) const;
    // print_string onto the video surface.
    int print_string(const char* text, int x, int y) const;
    // Prints value in decimal, with a leading minus sign when negative, onto
    // the video surface; returns what print_string returns.
    int print_integer(int value, int x, int y) const;

private:
    Uint8 widths[256];   // advance in pixels of each character code
    SDL_Surface* sheet;  // owned; display format, keyed with black; null if not loaded
};

#endif
