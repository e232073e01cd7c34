// Construction: the width file, the glyph sheet's conversion and colour key,
// and a sheet that cannot be loaded.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "FontFixture.h"
#include "TestData.h"

namespace {

class FontLoadTest : public FontTest {};

// The advance of every code from 1 to 255, measured by printing it alone.
std::vector<int> advances(const KzFont& font)
{
    std::vector<int> result;
    for (int code = 1; code < 256; ++code) {
        const char text[] = {static_cast<char>(static_cast<unsigned char>(code)), '\0'};
        result.push_back(font.print_string(text, 0, 0));
    }
    return result;
}

// size bytes whose byte i is a width from 0 to 255, never 16, different
// for neighbouring codes.
std::vector<Uint8> varied_widths(size_t size)
{
    std::vector<Uint8> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        const size_t width = (i * 37 + 5) % 256;
        bytes[i] = static_cast<Uint8>(width == 16 ? 17 : width);
    }
    return bytes;
}

TEST_F(FontLoadTest, EachCodeAdvancesByItsByteOfTheWidthFile)
{
    const std::vector<Uint8> bytes = varied_widths(256);
    const std::vector<int> own(bytes.begin() + 1, bytes.end());
    for (size_t size : {256u, 300u}) {
        SCOPED_TRACE(size);
        font =
            std::make_unique<KzFont>(sheet_path.c_str(), width_file(varied_widths(size)).c_str());
        EXPECT_EQ(advances(*font), own);
    }
}

// A FIFO or a device is no width file; opening a FIFO the ordinary way would
// wait for a writer for ever.
TEST_F(FontLoadTest, AWidthFileMissingUnreadableOrShortGivesSixteenToEveryCode)
{
    const std::vector<int> sixteen(255, 16);
    const std::string fifo = folder + "/fifo.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"255 bytes", width_file(varied_widths(255))},
        {"empty", ""},
        {"missing", folder + "/none.dat"},
        {"a folder", folder},
        {"a device", "/dev/zero"},
        {"a FIFO, which no one writes", fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.path.empty() ? width_file({}) : c.path;
        font = std::make_unique<KzFont>(sheet_path.c_str(), path.c_str());
        EXPECT_EQ(advances(*font), sixteen);
    }
}

TEST_F(FontLoadTest, ConvertsTheSheetToTheDisplayFormatWithBlackTransparent)
{
    for (int bpp : {16, 32}) {
        SCOPED_TRACE(bpp);
        font.reset();
        fixtures::stop_video();
        screen = fixtures::start_video(320, 240, bpp);
        ASSERT_NE(screen, nullptr);
        const fixtures::Rgb background = fixtures::displayed(grey);
        fixtures::clear(screen, grey);
        EXPECT_EQ(font_with().print_string("Z", 30, 40), 46);
        EXPECT_EQ(fixtures::pixel_at(screen, 30, 40), fixtures::displayed(glyph_pixel('Z', 0, 0)));
        EXPECT_EQ(fixtures::pixel_at(screen, 44, 55),
                  fixtures::displayed(glyph_pixel('Z', 14, 15)));
        EXPECT_EQ(fixtures::pixel_at(screen, 45, 40), background);
        EXPECT_EQ(fixtures::pixel_at(screen, 45, 55), background);
    }
}

TEST_F(FontLoadTest, WithoutASheetNothingIsDrawnAndThePenMovesAsUsual)
{
    const std::string garbage = folder + "/garbage.bmp";
    {
        std::ofstream file(garbage, std::ios::binary);
        file << "BM this is not a picture";
    }
    std::vector<Uint8> bytes(256, 16);
    bytes['7'] = 9;
    const std::string widths = width_file(bytes);
    // The bitcount files are malformed sheets that SDL 1.2 loads into a surface
    // that its conversion to the display format crashed on.
    for (const std::string& path :
         {folder + "/none.bmp", garbage, fixtures::test_data_file("bitcount-0x0804.bmp"),
          fixtures::test_data_file("bitcount-0x0808.bmp"),
          fixtures::test_data_file("bitcount-0x0101.bmp"),
          fixtures::test_data_file("bitcount-0x000c.bmp")}) {
        SCOPED_TRACE(path);
        font = std::make_unique<KzFont>(path.c_str(), widths.c_str());
        EXPECT_FALSE(font->is_loaded());
        EXPECT_EQ(font->print_string("77", 10, 10), 28);
        EXPECT_EQ(font->print_integer(-7, -5, -5), 20);
        for (int x = 0; x < 40; ++x) {
            EXPECT_TRUE(untouched(x, 10));
            EXPECT_TRUE(untouched(x, 0));
        }
    }
}

// With no video mode, also with SDL's video subsystem not running at all,
// where the classic SDL 1.2 crashes in a conversion to the display format.
TEST_F(FontLoadTest, WithoutAVideoModeTheSheetIsNotLoadedAndPrintingDrawsNothing)
{
    std::vector<Uint8> bytes(256, 16);
    bytes['3'] = 5;
    const std::string widths = width_file(bytes);
    for (const fixtures::NoVideoMode& state : fixtures::no_video_modes) {
        SCOPED_TRACE(state.name);
        font.reset();
        ASSERT_TRUE(fixtures::enter_no_video_mode(state));
        font = std::make_unique<KzFont>(sheet_path.c_str(), widths.c_str());
        EXPECT_FALSE(font->is_loaded());
        EXPECT_EQ(font->print_integer(33, 1, 1), 11);
    }
}

}  // namespace
