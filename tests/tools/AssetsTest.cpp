// The generated pictures: sizes, and black only where the game wants
// transparency.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
