// Fonts for tests: a glyph sheet whose every pixel tells which cell and which
// pixel of it was drawn, and width files written byte by byte.
#ifndef TOVO_FONT_FIXTURE_H
#define TOVO_FONT_FIXTURE_H

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "KzFont.h"

// Pixel (column, row) of the cell of code: red is the code, green and blue
// the position inside the cell. The last column of every cell is black, so
// the tests see that black is transparent and that a glyph overlapping the
// one before it leaves that one's pixels under its black ones.
inline fixtures::Rgb glyph_pixel(int code, int column, int row)
{
    if (column == 15) {
        return fixtures::Rgb{0, 0, 0};
    }
    return fixtures::Rgb{static_cast<Uint8>(code), static_cast<Uint8>(100 + column),
                         static_cast<Uint8>(100 + row)};
}

// A 320 x 240 display at 32 bits per pixel cleared to grey, the glyph sheet
// above and a folder for width files.
class FontTest : public ::testing::Test {
protected:
    static constexpr fixtures::Rgb grey = {90, 90, 90};

    void SetUp() override
    {
        screen = fixtures::start_video(320, 240, 32);
        ASSERT_NE(screen, nullptr);
        fixtures::clear(screen, grey);
        folder = fixtures::temporary_folder();
        sheet_path = folder + "/sheet.bmp";
        fixtures::write_bmp(sheet_path, 256, 256, [](int x, int y) {
            return glyph_pixel(y / 16 * 16 + x / 16, x % 16, y % 16);
        });
    }
    void TearDown() override
    {
        font.reset();
        fixtures::stop_video();
    }

    // Writes bytes as a width file and returns its path.
    std::string width_file(const std::vector<Uint8>& bytes)
    {
        const std::string path = folder + "/widths.dat";
        std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(file.good()) << path;
        return path;
    }

    // A font on the fixture sheet whose widths are 16 except where given.
    KzFont& font_with(const std::map<Uint8, Uint8>& widths = {})
    {
        std::vector<Uint8> bytes(256, 16);
        for (const auto& entry : widths) {
            bytes[entry.first] = entry.second;
        }
        font = std::make_unique<KzFont>(sheet_path.c_str(), width_file(bytes).c_str());
        EXPECT_TRUE(font->is_loaded());
        return *font;
    }

    // True when the cell of code shows with its pixel (column, row) at
    // (x, y) of the screen.
    ::testing::AssertionResult shows(int x, int y, int code, int column, int row)
    {
        const fixtures::Rgb seen = fixtures::pixel_at(screen, x, y);
        const fixtures::Rgb wanted = glyph_pixel(code, column, row);
        if (seen == wanted) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") shows " << seen << ", not pixel (" << column << ", "
               << row << ") of code " << code << ", " << wanted;
    }

    // True when the pixel (x, y) of the screen is the grey background.
    ::testing::AssertionResult untouched(int x, int y)
    {
        const fixtures::Rgb seen = fixtures::pixel_at(screen, x, y);
        if (seen == grey) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") shows " << seen << ", not the background";
    }

    SDL_Surface* screen = nullptr;
    std::string folder;
    std::string sheet_path;
    std::unique_ptr<KzFont> font;
};

#endif
