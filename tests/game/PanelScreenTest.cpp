// The board on a handheld's panel: the largest whole-number scale, centred,
// with black borders.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "PanelScreen.h"

namespace {

TEST(PanelScreenTest, TheLargestWholeScaleIsCentredOnTodaysPanels)
{
    const struct {
        Uint32 width, height, scale;
        int x, y;
    } panels[] = {
        {640, 480, 2, 0, 0},      {720, 720, 2, 40, 120}, {720, 480, 2, 40, 0},
        {960, 544, 2, 160, 32},   {1024, 768, 3, 32, 24}, {1280, 720, 3, 160, 0},
        {854, 480, 2, 107, 0},    {320, 240, 1, 0, 0},    {480, 320, 1, 80, 40},
        {1920, 1152, 4, 320, 96},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(std::to_string(panel.width) + " x " + std::to_string(panel.height));
        const Uint32 scale = tovo::whole_scale(panel.width, panel.height, 320, 240);
        EXPECT_EQ(scale, panel.scale);
        const SDL_Rect board = tovo::centred_board(panel.width, panel.height, 320, 240, scale);
        EXPECT_EQ(board.x, panel.x);
        EXPECT_EQ(board.y, panel.y);
        EXPECT_EQ(board.w, 320 * panel.scale);
        EXPECT_EQ(board.h, 240 * panel.scale);
    }
    EXPECT_EQ(tovo::whole_scale(319, 480, 320, 240), 0u);
    EXPECT_EQ(tovo::whole_scale(0, 0, 320, 240), 0u);
}

// A panel surface of the given depth with a small frame drawn at its corner:
// each pixel's value tells its place, so that a wrong square shows.
SDL_Surface* panel_with_frame(int depth, int width, int height, int frame_width, int frame_height)
{
    SDL_Surface* panel = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, 0, 0, 0, 0);
    if (panel == nullptr) {
        return nullptr;
    }
    SDL_FillRect(panel, nullptr, SDL_MapRGB(panel->format, 200, 200, 200));  // not black
    for (int y = 0; y < frame_height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
            SDL_Rect pixel = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            SDL_FillRect(panel, &pixel,
                         SDL_MapRGB(panel->format, static_cast<Uint8>(10 + 20 * x),
                                    static_cast<Uint8>(10 + 20 * y), 99));
        }
    }
    return panel;
}

Uint32 pixel_at(SDL_Surface* surface, int x, int y)
{
    const Uint8* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                      x * surface->format->BytesPerPixel;
    Uint32 value = 0;
    std::memcpy(&value, at, surface->format->BytesPerPixel);
    return value;
}

TEST(PanelScreenTest, EachPixelBecomesASquareAndTheRestIsBlack)
{
    // A 4 x 3 frame on a 15 x 11 panel: scale 3, the board at (1, 1).
    for (int depth : {16, 32, 24, 8}) {
        SCOPED_TRACE(depth);
        SDL_Surface* panel = panel_with_frame(depth, 15, 11, 4, 3);
        ASSERT_NE(panel, nullptr);
        // The frame as drawn, read before it is spread.
        Uint32 frame[3][4];
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                frame[y][x] = pixel_at(panel, x, y);
            }
        }
        const Uint32 scale = tovo::whole_scale(15, 11, 4, 3);
        ASSERT_EQ(scale, 3u);
        const SDL_Rect board = tovo::centred_board(15, 11, 4, 3, scale);
        std::vector<Uint8> row(4 * panel->format->BytesPerPixel);
        tovo::draw_scaled(panel, scale, board, row.data());
        const Uint32 black = SDL_MapRGB(panel->format, 0, 0, 0);
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 15; ++x) {
                const bool inside = x >= 1 && x < 13 && y >= 1 && y < 10;
                const Uint32 expected = inside ? frame[(y - 1) / 3][(x - 1) / 3] : black;
                ASSERT_EQ(pixel_at(panel, x, y), expected) << "at " << x << ", " << y;
            }
        }
        SDL_FreeSurface(panel);
    }
}

}  // namespace
