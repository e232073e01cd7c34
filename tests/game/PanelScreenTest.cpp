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
    // A picture with no pixels fits at no scale; one of a pixel, at the panel's.
    EXPECT_EQ(tovo::whole_scale(640, 480, 0, 240), 0u);
    EXPECT_EQ(tovo::whole_scale(640, 480, 320, 0), 0u);
    EXPECT_EQ(tovo::whole_scale(640, 480, 1, 1), 480u);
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
    const struct {
        int width, height;  // the panel's
        Uint32 scale;
        int x, y;  // the board's place
    } panels[] = {
        {15, 11, 3, 1, 1},  // bordered all round
        // The board as wide as the panel, so that a square past a row's end
        // would land at the start of the panel's next row; the row's room one
        // pixel longer than the frame's row, and that pixel white.
        {4, 4, 1, 0, 0},
        {3, 2, 0, 1, 1},  // too small for the frame: left as it is
    };
    for (const auto& layout : panels) {
        for (int depth : {16, 32, 24, 8}) {
            SCOPED_TRACE(std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                         ", depth " + std::to_string(depth));
            // A 4 x 3 frame at the panel's corner.
            SDL_Surface* panel = panel_with_frame(depth, layout.width, layout.height, 4, 3);
            ASSERT_NE(panel, nullptr);
            // The frame as drawn, read before it is spread, and the panel.
            Uint32 frame[3][4];
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 4; ++x) {
                    frame[y][x] = x < layout.width && y < layout.height ? pixel_at(panel, x, y) : 0;
                }
            }
            std::vector<Uint32> before;
            for (int y = 0; y < layout.height; ++y) {
                for (int x = 0; x < layout.width; ++x) {
                    before.push_back(pixel_at(panel, x, y));
                }
            }
            const Uint32 scale = tovo::whole_scale(static_cast<Uint32>(layout.width),
                                                   static_cast<Uint32>(layout.height), 4, 3);
            ASSERT_EQ(scale, layout.scale);
            const SDL_Rect board = tovo::centred_board(
                static_cast<Uint32>(layout.width), static_cast<Uint32>(layout.height), 4, 3, scale);
            ASSERT_EQ(board.x, layout.x);
            ASSERT_EQ(board.y, layout.y);
            std::vector<Uint8> row(5 * panel->format->BytesPerPixel, 0xFF);
            tovo::draw_scaled(panel, scale, board, row.data());
            const Uint32 black = SDL_MapRGB(panel->format, 0, 0, 0);
            const int size = static_cast<int>(scale);
            for (int y = 0; y < layout.height; ++y) {
                for (int x = 0; x < layout.width; ++x) {
                    const bool inside = x >= layout.x && x < layout.x + 4 * size && y >= layout.y &&
                                        y < layout.y + 3 * size;
                    const Uint32 expected =
                        size == 0 ? before[static_cast<std::size_t>(y * layout.width + x)]
                        : inside  ? frame[(y - layout.y) / size][(x - layout.x) / size]
                                  : black;
                    ASSERT_EQ(pixel_at(panel, x, y), expected) << "at " << x << ", " << y;
                }
            }
            SDL_FreeSurface(panel);
        }
    }
}

}  // namespace
