// Printing: where each glyph goes, what the pen does at the clip rectangle's
// edges, the 16-bit wrap, and integers.
#include <climits>
#include <map>
#include <string>

#include "FontFixture.h"

namespace {

class FontPrintTest : public FontTest {
protected:
    // A 40 x 20 surface of 32 bits per pixel apart from the display, cleared
    // to grey; null when SDL cannot make it. The test frees it.
    static SDL_Surface* other_surface()
    {
        SDL_Surface* other =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 20, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        if (other != nullptr) {
            fixtures::clear(other, grey);
        }
        return other;
    }
};

TEST_F(FontPrintTest, EachGlyphAdvancesThePenByItsOwnWidth)
{
    KzFont& font = font_with({{'1', 9}, {'0', 10}});
    EXPECT_EQ(font.print_string("10", 100, 50), 119);
    EXPECT_TRUE(untouched(99, 50));
    EXPECT_TRUE(shows(100, 50, '1', 0, 0));
    EXPECT_TRUE(shows(108, 65, '1', 8, 15));
    // The 0 overlaps the 1 and is drawn whole.
    EXPECT_TRUE(shows(109, 50, '0', 0, 0));
    EXPECT_TRUE(shows(123, 65, '0', 14, 15));
    // Black is transparent.
    EXPECT_TRUE(untouched(124, 50));
    EXPECT_TRUE(untouched(124, 65));
    EXPECT_TRUE(untouched(110, 66));
}

TEST_F(FontPrintTest, AWidthOfZeroDrawsTheNextGlyphAtTheSamePlace)
{
    KzFont& font = font_with({{'A', 0}, {'B', 7}});
    EXPECT_EQ(font.print_string("AB", 40, 30), 47);
    EXPECT_TRUE(shows(40, 30, 'B', 0, 0));
    EXPECT_TRUE(shows(53, 45, 'B', 13, 15));
}

TEST_F(FontPrintTest, AnEmptyTextDrawsNothingAndReturnsX)
{
    KzFont& font = font_with();
    EXPECT_EQ(font.print_string("", 77, 20), 77);
    EXPECT_EQ(font.print_string("", -3, 20), -3);
    for (int x = 0; x < 320; x += 8) {
        EXPECT_TRUE(untouched(x, 20));
    }
}

TEST_F(FontPrintTest, PrintsOntoTheSurfaceItIsGiven)
{
    KzFont& font = font_with({{'Q', 11}});
    SDL_Surface* other = other_surface();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(font.print_string("QQ", 2, 3, other), 24);
    EXPECT_EQ(fixtures::pixel_at(other, 2, 3), glyph_pixel('Q', 0, 0));
    EXPECT_EQ(fixtures::pixel_at(other, 13, 3), glyph_pixel('Q', 0, 0));
    EXPECT_TRUE(untouched(2, 3)) << "nothing on the video surface";
    SDL_FreeSurface(other);
}

TEST_F(FontPrintTest, PrintsIntegersOntoTheSurfaceTheyAreGiven)
{
    KzFont& font = font_with({{'-', 5}, {'7', 9}});
    SDL_Surface* other = other_surface();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(font.print_integer(-77, 2, 3, other), 25);
    EXPECT_EQ(fixtures::pixel_at(other, 2, 3), glyph_pixel('-', 0, 0));
    EXPECT_EQ(fixtures::pixel_at(other, 7, 3), glyph_pixel('7', 0, 0));
    EXPECT_EQ(fixtures::pixel_at(other, 16, 3), glyph_pixel('7', 0, 0));
    EXPECT_TRUE(untouched(2, 3)) << "nothing on the video surface";
    SDL_FreeSurface(other);
}

TEST_F(FontPrintTest, AStringIsAsWideAsThePrintedPenMovesWhereNothingClips)
{
    KzFont& font = font_with({{'i', 4}, {'W', 16}, {'x', 0}, {200, 255}});
    const struct {
        const char* text;
        int width;
    } cases[] = {{"", 0}, {"i", 4}, {"Wii", 24}, {"xxx", 0}, {"\xC8\xC8", 510}, {"a", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(font.get_string_width(c.text), c.width);
        EXPECT_EQ(font.print_string(c.text, 7, 9) - 7, c.width);
    }
    // The sum as the pen would not wrap it, held at the largest int.
    const std::string long_text(10'000'000, '\xC8');
    EXPECT_EQ(font.get_string_width(long_text.c_str()), INT_MAX);
    const std::string wide_text(1000, '\xC8');
    EXPECT_EQ(font.get_string_width(wide_text.c_str()), 255'000);
}

TEST_F(FontPrintTest, AFontWithoutItsWidthFileMeasuresSixteenPerCode)
{
    font = std::make_unique<KzFont>(sheet_path.c_str(), (folder + "/missing.dat").c_str());
    EXPECT_EQ(font->get_string_width("abc"), 48);
}

TEST_F(FontPrintTest, AFailedBlitDrawsNothingAndThePenMovesOn)
{
    KzFont& font = font_with({{'A', 12}, {'B', 10}});
    SDL_Surface* other = other_surface();
    ASSERT_NE(other, nullptr);
    SDL_LockSurface(other);
    EXPECT_EQ(font.print_string("AB", 2, 3, other), 24);
    SDL_UnlockSurface(other);
    EXPECT_EQ(fixtures::pixel_at(other, 2, 3), grey);
    EXPECT_EQ(fixtures::pixel_at(other, 14, 3), grey);
    SDL_FreeSurface(other);
}

TEST_F(FontPrintTest, AGlyphClippedAtTheLeftEdgeMovesThePenToThatEdge)
{
    KzFont& font = font_with({{'A', 12}, {'B', 10}});
    EXPECT_EQ(font.print_string("AB", -5, 20), 22);
    // The right-hand 11 columns of the A, from x = 0.
    EXPECT_TRUE(shows(0, 20, 'A', 5, 0));
    EXPECT_TRUE(shows(6, 20, 'A', 11, 0));
    EXPECT_TRUE(shows(9, 35, 'A', 14, 15));
    EXPECT_TRUE(untouched(10, 20));
    EXPECT_TRUE(untouched(11, 20));
    // The B at 0 + 12, not at -5 + 12.
    EXPECT_TRUE(shows(12, 20, 'B', 0, 0));
    EXPECT_TRUE(shows(26, 35, 'B', 14, 15));
}

TEST_F(FontPrintTest, AGlyphClippedAtTheTopEdgeMovesThePenDownForTheRestOfTheText)
{
    KzFont& font = font_with({{'A', 12}, {'B', 10}, {'C', 16}});
    EXPECT_EQ(font.print_string("ABC", 50, -5), 88);
    // The lower 11 rows of the A, from y = 0.
    EXPECT_TRUE(shows(50, 0, 'A', 0, 5));
    EXPECT_TRUE(shows(50, 10, 'A', 0, 15));
    EXPECT_TRUE(untouched(50, 11));
    // The B and the C whole, at y = 0.
    EXPECT_TRUE(shows(62, 0, 'B', 0, 0));
    EXPECT_TRUE(shows(62, 15, 'B', 0, 15));
    EXPECT_TRUE(shows(72, 0, 'C', 0, 0));
    EXPECT_TRUE(shows(86, 15, 'C', 14, 15));
    EXPECT_TRUE(untouched(72, 16));
}

TEST_F(FontPrintTest, AGlyphWhollyLeftOfTheClipRectangleDrawsNothingAndPutsThePenAtItsEdge)
{
    KzFont& font = font_with({{'A', 12}, {'B', 10}});
    SDL_Rect clip = {100, 0, 200, 240};
    SDL_SetClipRect(screen, &clip);
    EXPECT_EQ(font.print_string("AB", 50, 20), 122);
    EXPECT_TRUE(untouched(100, 20));
    EXPECT_TRUE(untouched(111, 20));
    EXPECT_TRUE(shows(112, 20, 'B', 0, 0));
    SDL_SetClipRect(screen, nullptr);
    EXPECT_TRUE(untouched(50, 20));
}

TEST_F(FontPrintTest, ClippingAtTheRightOrBottomEdgeLeavesThePenAlone)
{
    KzFont& font = font_with({{'A', 12}, {'B', 10}, {'C', 7}});
    // The A is cut at the bottom, the B at the bottom and the right, the C
    // lies wholly right of the screen.
    EXPECT_EQ(font.print_string("ABC", 300, 230), 329);
    EXPECT_TRUE(shows(300, 230, 'A', 0, 0));
    EXPECT_TRUE(shows(312, 230, 'B', 0, 0));
    EXPECT_TRUE(shows(319, 239, 'B', 7, 9));
}

TEST_F(FontPrintTest, ThePenAndTheResultWrapLikeSigned16BitNumbers)
{
    KzFont& font = font_with({{'A', 16}, {'B', 10}, {0xFF, 255}});
    const struct {
        const char* text;
        int x, y;
        int result;
        bool drawn;  // the A shows at (x, y) cut to 16 bits
    } cases[] = {
        {"A", 32760, 0, -32760, false},
        {"A", 32767, 0, -32753, false},
        {"\xFF\xFF", 32467, 0, -32559, false},  // 32467 + 2 * 255 - 65536
        {"A", 65536 + 100, 20, 116, true},
        {"A", -65536 + 30, 65536 + 40, 46, true},
        // After the A the pen stands at -32760: the B lies wholly left of the
        // screen, which puts the pen at 0.
        {"AB", 32760, 60, 10, false},
        // 40000 is -25536 in 16 bits: the same.
        {"A", 40000, 80, 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.x << ", " << c.y);
        fixtures::clear(screen, grey);
        EXPECT_EQ(font.print_string(c.text, c.x, c.y), c.result);
        if (c.drawn) {
            EXPECT_TRUE(shows(c.x & 0xFFFF, c.y & 0xFFFF, 'A', 0, 0));
        }
    }
}

TEST_F(FontPrintTest, PrintsIntegersInDecimalWithALeadingMinusOnTheVideoSurface)
{
    const std::map<Uint8, Uint8> widths = {{'-', 6},  {'0', 10}, {'1', 8},
                                           {'2', 11}, {'4', 12}, {'8', 9}};
    KzFont& font = font_with(widths);
    auto width = [&widths](char glyph) {
        const auto found = widths.find(static_cast<Uint8>(glyph));
        return found != widths.end() ? found->second : 16;
    };
    const struct {
        int value;
        const char* glyphs;
    } cases[] = {{-42, "-42"}, {0, "0"}, {2018, "2018"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        fixtures::clear(screen, grey);
        const int result = font.print_integer(c.value, 20, 100);
        int x = 20;
        for (const char* glyph = c.glyphs; *glyph != '\0'; ++glyph) {
            EXPECT_TRUE(shows(x, 100, *glyph, 0, 0));
            x += width(*glyph);
        }
        EXPECT_EQ(result, x);
        // A glyph past the last would show its column 14 here.
        EXPECT_TRUE(untouched(x + 14, 100));
    }
}

}  // namespace
