// Text in a colour (the font made from another in a colour), at every depth
// of the display, and the null arguments of the font.
#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FontFixture.h"

// Counts the surfaces that SDL makes: printing in a colour must make none
// (the tinted glyphs are made with the font). The count takes the place of
// SDL's own function, as a shared SDL lets it; the web build's static SDL
// does not, and counts nothing there.
#if !defined(__EMSCRIPTEN__)
#define COUNTS_SURFACES 1
#else
#define COUNTS_SURFACES 0
#endif

namespace {

int& surfaces_made()
{
    static int made = 0;
    return made;
}

}  // namespace

#if COUNTS_SURFACES
extern "C" SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth,
                                             Uint32 rmask, Uint32 gmask, Uint32 bmask, Uint32 amask)
{
    using Create = SDL_Surface* (*)(Uint32, int, int, int, Uint32, Uint32, Uint32, Uint32);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "SDL_CreateRGBSurface"));
    ++surfaces_made();
    return real(flags, width, height, depth, rmask, gmask, bmask, amask);
}
#endif

namespace {

using fixtures::Rgb;

const Rgb white = {255, 255, 255};
const Rgb grey_128 = {128, 128, 128};
const Rgb black = {0, 0, 0};
const Rgb pale_blue = {40, 60, 200};

// The glyph of 'A': columns 0 to 3 white, 4 to 7 grey, 8 to 11 a pale blue
// (brightest component 200), 12 to 15 black. Every other cell is white.
Rgb sheet_pixel(int x, int y)
{
    if (y / 16 * 16 + x / 16 != 'A') {
        return white;
    }
    const int column = x % 16;
    return column < 4 ? white : column < 8 ? grey_128 : column < 12 ? pale_blue : black;
}

// The tint of a colour as the font makes it: the share of full brightness
// that the brightest component is, of each component of the colour.
Rgb tint(Rgb pixel, Rgb colour)
{
    const unsigned brightness = std::max({pixel.red, pixel.green, pixel.blue});
    const auto part = [brightness](Uint8 component) {
        return static_cast<Uint8>((component * brightness + 127u) / 255u);
    };
    return Rgb{part(colour.red), part(colour.green), part(colour.blue)};
}

class FontColourTest : public FontTest, public testing::WithParamInterface<int> {
protected:
    // A colour as the font's tint gives it to the display: mapped to the
    // nearest the display's format holds (SDL_MapRGB), and read back.
    Rgb mapped(Rgb colour) const
    {
        Rgb shown = {0, 0, 0};
        SDL_GetRGB(SDL_MapRGB(screen->format, colour.red, colour.green, colour.blue),
                   screen->format, &shown.red, &shown.green, &shown.blue);
        return shown;
    }
    // The tint of the sheet's pixel as the display shows it.
    Rgb tinted_shown(Rgb source, Rgb colour) const
    {
        return mapped(tint(fixtures::displayed(source), colour));
    }

    void SetUp() override
    {
        FontTest::SetUp();
        fixtures::stop_video();
        screen = fixtures::start_video(320, 240, GetParam());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->format->BitsPerPixel, GetParam());
        fixtures::clear(screen, grey);
        fixtures::write_bmp(sheet_path, 256, 256, sheet_pixel);
    }
};

INSTANTIATE_TEST_SUITE_P(Depths, FontColourTest, testing::Values(8, 16, 24, 32),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bpp";
                         });

TEST_P(FontColourTest, TintsTheLightPixelsAndLeavesBlackTransparent)
{
    const Rgb background = fixtures::displayed(grey);
    // {254, 1, 128} on the grey of 128: 254 x 128 / 255 and 1 x 128 / 255 lie
    // just under and just over a half, where rounding decides the tint.
    for (const Rgb colour : {Rgb{255, 0, 0}, Rgb{0, 200, 100}, white, Rgb{254, 1, 128}}) {
        SCOPED_TRACE(testing::Message() << "in " << colour);
        KzFont& plain = font_with({{'A', 10}});
        KzFont tinted(plain, colour.red, colour.green, colour.blue);
        ASSERT_TRUE(tinted.is_loaded());
        fixtures::clear(screen, grey);
        // The same widths: the pen moves as the plain font's.
        EXPECT_EQ(tinted.print_string("AA", 20, 30), 40);
        for (const Rgb source : {white, grey_128, pale_blue}) {
            const int column = source == white ? 1 : source == grey_128 ? 5 : 9;
            SCOPED_TRACE(testing::Message() << "the sheet's " << source);
            // The sheet as the display holds it, then its tint as the display
            // shows it.
            EXPECT_EQ(fixtures::pixel_at(screen, 20 + column, 33), tinted_shown(source, colour));
        }
        // Black is transparent: the second glyph's black columns, 12 to 15,
        // leave the background; its first ones cover the first glyph's.
        EXPECT_EQ(fixtures::pixel_at(screen, 30 + 13, 33), background);
        EXPECT_EQ(fixtures::pixel_at(screen, 30 + 1, 33), tinted_shown(white, colour));
        // The tint reaches the sheet's edges: its first row and its last
        // column meet in the top-right pixel of code 15's cell.
        fixtures::clear(screen, grey);
        tinted.print_string("\x0F", 20, 30);
        EXPECT_EQ(fixtures::pixel_at(screen, 20 + 15, 30), tinted_shown(white, colour));
        // The plain font still prints the sheet's own colours.
        fixtures::clear(screen, grey);
        plain.print_string("A", 20, 30);
        EXPECT_EQ(fixtures::pixel_at(screen, 25, 33), fixtures::displayed(grey_128));
        EXPECT_EQ(fixtures::pixel_at(screen, 33, 33), background);
        font.reset();
    }
}

TEST_P(FontColourTest, TheTintIsMadeOnceAndOutlivesTheFontItCameFrom)
{
    std::unique_ptr<KzFont> tinted;
    {
        KzFont& plain = font_with({{'A', 7}});
        tinted = std::make_unique<KzFont>(plain, 0, 0, 255);
        font.reset();
    }
    ASSERT_TRUE(tinted->is_loaded());
    surfaces_made() = 0;
    int pen = 0;
    for (int line = 0; line < 10; ++line) {
        pen = tinted->print_string("AAA", 0, line * 16);
        tinted->print_integer(-42, 100, line * 16);
    }
    if (COUNTS_SURFACES) {
        EXPECT_EQ(surfaces_made(), 0) << "printing made surfaces";
    }
    EXPECT_EQ(pen, 21);
    EXPECT_EQ(fixtures::pixel_at(screen, 1, 1), tinted_shown(white, Rgb{0, 0, 255}));
}

TEST_P(FontColourTest, AFontWithoutASheetGivesAColourFontWithoutOne)
{
    std::vector<Uint8> bytes(256, 16);
    bytes['x'] = 5;
    const KzFont missing((folder + "/none.bmp").c_str(), width_file(bytes).c_str());
    const KzFont tinted(missing, 255, 0, 0);
    EXPECT_FALSE(tinted.is_loaded());
    EXPECT_EQ(tinted.print_string("xx", 10, 10), 20);
    EXPECT_EQ(fixtures::pixel_at(screen, 12, 12), fixtures::displayed(grey));
}

TEST_F(FontTest, NullTextDrawsNothingAndLeavesThePenWhereItWasPut)
{
    KzFont& f = font_with();
    EXPECT_EQ(f.print_string(nullptr, 7, 9), 7);
    EXPECT_EQ(f.print_string(nullptr, 7, 9, screen), 7);
    EXPECT_EQ(f.print_string(nullptr, 70000, 9, screen), 70000 - 65536);
    EXPECT_EQ(f.get_string_width(nullptr), 0);
    for (int x = 0; x < 40; ++x) {
        EXPECT_TRUE(untouched(x, 10));
    }
}

TEST_F(FontTest, NullPathsAreFilesThatCannotBeOpened)
{
    const KzFont no_files(nullptr, nullptr);
    EXPECT_FALSE(no_files.is_loaded());
    EXPECT_EQ(no_files.print_string("ab", 3, 0), 35);  // every code 16 wide
    const KzFont no_widths(sheet_path.c_str(), nullptr);
    EXPECT_TRUE(no_widths.is_loaded());
    EXPECT_EQ(no_widths.get_string_width("abc"), 48);
}

}  // namespace
