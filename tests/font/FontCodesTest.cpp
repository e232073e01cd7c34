// Character codes are the bytes of the text taken as unsigned. The build also
// compiles this file and the font with char signed and with char unsigned,
// so that x86's answer and ARM's are checked on whichever machine runs it.
#include <map>

#include "FontFixture.h"

namespace {

class FontCodesTest : public FontTest {};

TEST_F(FontCodesTest, Code200IsDrawnFromColumn8Row12AndAdvancesByItsOwnWidth)
{
    KzFont& font = font_with({{200, 13}, {0xC9, 2}});
    EXPECT_EQ(font.print_string("\xC8", 10, 10), 23);
    // Only the cell at (128, 192) of the sheet has red 200.
    EXPECT_TRUE(shows(10, 10, 200, 0, 0));
    EXPECT_TRUE(shows(24, 25, 200, 14, 15));
}

TEST_F(FontCodesTest, EveryCodeAbove127IsAnOrdinaryGlyph)
{
    std::map<Uint8, Uint8> widths;
    for (int code = 128; code < 256; ++code) {
        widths[static_cast<Uint8>(code)] = static_cast<Uint8>(code - 120);  // 8 to 135
    }
    KzFont& font = font_with(widths);
    for (int code = 128; code < 256; ++code) {
        SCOPED_TRACE(code);
        fixtures::clear(screen, grey);
        const char text[] = {static_cast<char>(static_cast<unsigned char>(code)), 'A', '\0'};
        EXPECT_EQ(font.print_string(text, 20, 30), 20 + (code - 120) + 16);
        EXPECT_TRUE(shows(20, 30, code, 0, 0));
        EXPECT_TRUE(shows(20 + code - 120, 45, 'A', 0, 15));
    }
}

}  // namespace
