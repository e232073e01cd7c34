// The generated pictures: sizes, and black only where the game wants
// transparency; the score font's glyph sheet and width file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Fixtures.h"

namespace {

using fixtures::Rgb;

const Rgb black = {0, 0, 0};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(fixtures::start_video(320, 240, 32), nullptr); }
    void TearDown() override
    {
        SDL_FreeSurface(picture);
        fixtures::stop_video();
    }

    SDL_Surface* load(const char* name)
    {
        const std::string path = std::string(TOVO_RUN_DIR) + "/" + name;
        picture = SDL_LoadBMP(path.c_str());
        EXPECT_NE(picture, nullptr) << path << ": " << SDL_GetError();
        return picture;
    }

    SDL_Surface* picture = nullptr;
};

TEST_F(AssetsTest, TheBoardFillsTheScreenWithEdgeLinesAndADashedCentreLine)
{
    SDL_Surface* board = load("board.bmp");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->w, 320);
    EXPECT_EQ(board->h, 240);
    const Rgb white = {240, 240, 240};
    EXPECT_EQ(fixtures::pixel_at(board, 100, 0), white);
    EXPECT_EQ(fixtures::pixel_at(board, 100, 239), white);
    EXPECT_EQ(fixtures::pixel_at(board, 0, 100), white);
    EXPECT_EQ(fixtures::pixel_at(board, 319, 100), white);
    const Rgb surface = fixtures::pixel_at(board, 80, 120);
    EXPECT_NE(surface, white);
    EXPECT_NE(surface, black);
    int dashes = 0;
    for (int y = 2; y < 238; ++y) {
        const bool dash = fixtures::pixel_at(board, 160, y) != surface;
        const bool above = fixtures::pixel_at(board, 160, y - 1) != surface;
        dashes += dash && !above;
    }
    EXPECT_GE(dashes, 10);
}

TEST_F(AssetsTest, TheBallAndTheBatAreSolidShapesOnBlack)
{
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {{"ball.bmp", 8, 8}, {"bat.bmp", 6, 32}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        SDL_Surface* shape = load(p.name);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->w, p.width);
        EXPECT_EQ(shape->h, p.height);
        EXPECT_EQ(fixtures::pixel_at(shape, 0, 0), black) << "a transparent corner";
        // No black hole inside the shape: every row has one run of colour.
        for (int y = 0; y < p.height; ++y) {
            int runs = 0;
            for (int x = 0; x < p.width; ++x) {
                const bool coloured = fixtures::pixel_at(shape, x, y) != black;
                const bool left = x > 0 && fixtures::pixel_at(shape, x - 1, y) != black;
                runs += coloured && !left;
            }
            EXPECT_EQ(runs, 1) << "row " << y;
        }
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
}

TEST_F(AssetsTest, TheExampleBallSheetHasFourTurningFramesAndTwoFlashingOnes)
{
    SDL_Surface* sheet = load("ball_sheet.bmp");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->w, 6 * 16);
    ASSERT_EQ(sheet->h, 16);
    // Each frame: a disc in the middle, black at the corners.
    for (int frame = 0; frame < 6; ++frame) {
        const int left = frame * 16;
        EXPECT_EQ(fixtures::pixel_at(sheet, left, 0), black) << "frame " << frame;
        EXPECT_EQ(fixtures::pixel_at(sheet, left + 15, 15), black) << "frame " << frame;
        EXPECT_NE(fixtures::pixel_at(sheet, left + 8, 8), black) << "frame " << frame;
    }
    // The shine stands at another corner of the middle in each turning frame.
    const int shine[4][2] = {{5, 5}, {10, 5}, {10, 10}, {5, 10}};
    for (int frame = 0; frame < 4; ++frame) {
        for (int corner = 0; corner < 4; ++corner) {
            const Rgb at =
                fixtures::pixel_at(sheet, frame * 16 + shine[corner][0], shine[corner][1]);
            const Rgb ball = fixtures::pixel_at(sheet, frame * 16 + 1, 8);
            EXPECT_EQ(at != ball, corner == frame) << "frame " << frame << ", corner " << corner;
        }
    }
    // The flashing frames: one colour each, neither that of the ball.
    const Rgb ball = fixtures::pixel_at(sheet, 1, 8);
    const Rgb white = fixtures::pixel_at(sheet, 4 * 16 + 8, 8);
    const Rgb yellow = fixtures::pixel_at(sheet, 5 * 16 + 8, 8);
    EXPECT_NE(white, ball);
    EXPECT_NE(yellow, ball);
    EXPECT_NE(white, yellow);
    EXPECT_EQ(fixtures::pixel_at(sheet, 4 * 16 + 1, 8), white);
    EXPECT_EQ(fixtures::pixel_at(sheet, 5 * 16 + 1, 8), yellow);
}

// The cell of code c spans (c % 16 * 16, c / 16 * 16) to 15 pixels further.
struct Cell {
    int pixels = 0;   // not black
    int bottom = -1;  // the lowest row with a pixel not black, from the cell's top
};

Cell cell_of(SDL_Surface* sheet, int code)
{
    Cell cell;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            if (fixtures::pixel_at(sheet, code % 16 * 16 + column, code / 16 * 16 + row) != black) {
                ++cell.pixels;
                cell.bottom = row;
            }
        }
    }
    return cell;
}

TEST_F(AssetsTest, TheScoreFontHasAGlyphSheetAndAWidthForEveryCode)
{
    SDL_Surface* sheet = load("vera.bmp");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->w, 256);
    EXPECT_EQ(sheet->h, 256);

    std::ifstream file(std::string(TOVO_RUN_DIR) + "/vera.dat", std::ios::in | std::ios::binary);
    const std::vector<unsigned char> widths{std::istreambuf_iterator<char>(file),
                                            std::istreambuf_iterator<char>()};
    ASSERT_EQ(widths.size(), 256u);
    for (int code = 0; code < 256; ++code) {
        EXPECT_LE(widths[code], 16) << "code " << code;
    }

    // The digits: drawn, one width, one baseline.
    const Cell zero = cell_of(sheet, '0');
    EXPECT_GT(widths['0'], 0);
    for (int digit = '0'; digit <= '9'; ++digit) {
        const Cell cell = cell_of(sheet, digit);
        EXPECT_GT(cell.pixels, 10) << char(digit);
        EXPECT_EQ(cell.bottom, zero.bottom) << char(digit);
        EXPECT_EQ(widths[digit], widths['0']) << char(digit);
    }
    for (int letter : {'A', 'H', 'M', 'x', 'z'}) {
        EXPECT_EQ(cell_of(sheet, letter).bottom, zero.bottom) << char(letter);
    }
    EXPECT_GT(cell_of(sheet, 0xC9).pixels, cell_of(sheet, 'E').pixels) << "E with its accent";

    // Control codes have no glyph.
    for (int code : {0, 1, 10, 31, 127, 128, 159}) {
        EXPECT_EQ(cell_of(sheet, code).pixels, 0) << "code " << code;
    }
}

TEST_F(AssetsTest, TheScoreFontHasNoDarkFringeToShowOnTheBoard)
{
    // Black is transparent; a near-black pixel would show as a dirty edge.
    SDL_Surface* sheet = load("vera.bmp");
    ASSERT_NE(sheet, nullptr);
    for (int y = 0; y < sheet->h; ++y) {
        for (int x = 0; x < sheet->w; ++x) {
            const Rgb colour = fixtures::pixel_at(sheet, x, y);
            const int brightest = std::max({colour.red, colour.green, colour.blue});
            if (colour != black && brightest < 128) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is dark but not black";
                return;
            }
        }
    }
}

}  // namespace
