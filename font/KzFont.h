// KzFont: the bitmap font's class and its manual.
/// @file KzFont.h
/// @brief KzFont: a fixed-cell bitmap font for small SDL 1.2 games.
///
/// Link with `Kz::font` (CMake) or `kzfont` (pkg-config); include it as
/// `<KzFont.h>`. It needs SDL 1.2 and nothing else.
#ifndef KZ_FONT_H
#define KZ_FONT_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint8

#include "KzExport.h"  // Required for: KZ_API

/// @brief A bitmap font: a glyph sheet of 16 x 16 cells of 16 x 16 pixels
/// and a table of 256 advance widths, printed with SDL blits onto any surface.
///
/// **The files.** The glyph sheet is a Windows BMP of 256 x 256 pixels: the
/// cell of character code c has its top-left pixel at
/// ((c mod 16) x 16, (c div 16) x 16). Black (0, 0, 0) is transparent; every
/// other pixel is drawn unchanged, and the whole cell is always drawn. The
/// width file holds 256 raw bytes: byte c is the advance of code c in pixels,
/// 0 to 255; bytes past the 256th are ignored. A width below 16 lets the next
/// glyph overlap this one, above 16 leaves a gap. `kzfont-make` writes both
/// files from a TrueType font.
///
/// **Text.** Character codes are the bytes of the text taken as unsigned
/// values, whatever the signedness of `char`: codes 128 to 255 are ordinary
/// glyphs, and code 0 ends the text.
///
/// **Before you start.** A video mode must be set (`SDL_SetVideoMode`) before
/// a font is constructed: the sheet is converted to the display's pixel
/// format and keyed with black in it. Constructed without one (even with
/// SDL's video subsystem not running), the font has no sheet. Fonts are never
/// copied; printing changes nothing in the font.
///
/// **Colour.** Glyphs are drawn in the sheet's own colours. For text in
/// another colour, make the font once more from this one in that colour,
/// KzFont(font, red, green, blue), and print with that one.
///
/// **Errors.** Nothing reports an error or throws. A null path is a file
/// that cannot be opened, and a null text is the empty text. A width file that is
/// missing, unreadable, not a regular file (a FIFO or a device, refused
/// without waiting for it) or shorter than 256 bytes gives every code the
/// width 16, also the codes a short file did cover, so the text is
/// monospaced. A sheet that cannot be loaded or converted leaves the font
/// without one (is_loaded() is false): printing then draws nothing, and the
/// pen moves by the widths alone, as it does past a blit that fails.
///
/// **The pen.** Printing moves a pen, the destination rectangle of the blits,
/// whose x and y are SDL_Rect's signed 16-bit numbers: the pen and the
/// results wrap like a signed 16-bit number (32767 + 1 gives -32768). SDL's
/// clipping moves the pen: a glyph clipped at the left edge of the surface's
/// clip rectangle moves the pen's x to that edge, and the next glyph is
/// placed from there; one clipped at the top edge moves the pen's y to that
/// edge for the rest of the text. Clipping at the right or bottom edge leaves
/// the pen alone.
///
/// **Usage example**, a complete program (run it in a folder that holds the
/// glyph sheet `vera.bmp` and its width file `vera.dat`):
/// @code
/// #include <KzFont.h>
///
/// int main()
/// {
///     SDL_Init(SDL_INIT_VIDEO);
///     SDL_Surface* screen = SDL_SetVideoMode(320, 240, 0, 0);  // before the font
///     if (screen == nullptr) {
///         return 1;
///     }
///     KzFont font("vera.bmp", "vera.dat");
///     if (!font.is_loaded()) {
///         SDL_Quit();
///         return 1;
///     }
///     // A label, and a number where the label ends.
///     const int pen = font.print_string("Score ", 10, 10);
///     font.print_integer(42, pen, 10);
///     // A title centred on the screen.
///     const char* title = "Game over";
///     font.print_string(title, (screen->w - font.get_string_width(title)) / 2, 112);
///     // A number onto a picture of its own, then the picture onto the screen.
///     SDL_Surface* badge = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 16, 32, 0, 0, 0, 0);
///     if (badge != nullptr) {
///         font.print_integer(-7, 0, 0, badge);
///         SDL_Rect where = {10, 200, 0, 0};
///         SDL_BlitSurface(badge, nullptr, screen, &where);
///         SDL_FreeSurface(badge);
///     }
///     SDL_Flip(screen);
///     SDL_Delay(500);
///     SDL_Quit();
///     return 0;
/// }
/// @endcode
class KZ_API KzFont {
public:
    /// @name Construction
    ///@{

    /// @brief Loads the glyph sheet at @p sheet_path and the 256 advance
    /// widths at @p widths_path (see the class's description for a missing
    /// or short file).
    KzFont(const char* sheet_path, const char* widths_path);
    /// @brief The glyphs of @p font in the colour (@p red, @p green, @p blue):
    /// the same widths and cells, with each glyph's light pixels tinted.
    ///
    /// Each pixel of the glyph sheet keeps its brightness, the largest of
    /// its red, green and blue, as a share of the colour: a white pixel
    /// becomes the colour, a grey one of 128 half the colour, and black
    /// stays black, so transparent. Each component is cut to its low 8 bits.
    /// The tinted glyphs are made once, here, in the display's format at any
    /// depth (mapped to the nearest colour of an 8-bit display's palette), so
    /// printing in a colour costs what printing in the sheet's own does: keep
    /// one such font per colour and print with it, rather than making one per
    /// print. A pixel whose tint maps to black in the display's format
    /// becomes transparent with the rest of black. Nothing is loaded: the
    /// font @p font may be destroyed afterwards. Without a sheet in @p font,
    /// or when memory runs out, this font has no sheet either (the widths are
    /// copied all the same); without a video mode it has no sheet.
    KzFont(const KzFont& font, int red, int green, int blue);
    /// @brief Releases the sheet.
    ~KzFont();

    KzFont(const KzFont&) = delete;             ///< Fonts are not copied.
    KzFont& operator=(const KzFont&) = delete;  ///< Fonts are not assigned.

    /// @brief True when the glyph sheet was loaded and converted.
    bool is_loaded() const;
    ///@}

    /// @name Printing
    /// Each form draws the text's first glyph with its top-left corner at
    /// (x, y), each of x and y cut to its low 16 bits, and returns the pen's
    /// x after the last glyph: where a following glyph would go. The empty
    /// text draws nothing and returns x. A null surface draws nothing; the
    /// pen moves all the same.
    ///@{

    /// @brief Draws the NUL-terminated @p text onto @p surface; returns the
    /// pen's x after the last glyph.
    ///
    /// Each byte is one glyph, whatever it is: UTF-8 text draws two glyphs
    /// (or more) for each letter outside ASCII, and a newline or a tab draws
    /// the glyph of its code and moves the pen by its width, never to a new
    /// line. A null @p text draws nothing and returns the pen's x as given
    /// (x cut to its low 16 bits).
    int print_string(const char* text, int x, int y, SDL_Surface* surface) const;
    /// @brief print_string() onto the video surface (`SDL_GetVideoSurface()`).
    int print_string(const char* text, int x, int y) const;
    /// @brief Prints @p value in decimal, with a leading minus sign when
    /// negative, onto @p surface; returns what print_string() returns.
    int print_integer(int value, int x, int y, SDL_Surface* surface) const;
    /// @brief print_integer() onto the video surface.
    int print_integer(int value, int x, int y) const;
    ///@}

    /// @name Measuring
    ///@{

    /// @brief The width in pixels that @p text takes: the sum of its codes'
    /// advance widths, which is how far print_string() moves the pen when
    /// nothing clips it and it does not wrap.
    ///
    /// The last glyph's cell may reach past it by up to 16 pixels less its
    /// width. The empty text is 0 wide; a sum beyond the largest int gives the
    /// largest int. A null text is 0 wide. Draws nothing and needs no video
    /// mode.
    int get_string_width(const char* text) const;
    ///@}

private:
    Uint8 widths[256];   // advance in pixels of each character code
    SDL_Surface* sheet;  // owned; display format, keyed with black; null if not loaded
};

#endif
