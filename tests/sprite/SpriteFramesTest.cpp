// Construction, frames, drawing, the colour key, visibility and the screen.
#include <climits>
#include <cmath>

#include "SpriteProbe.h"

using fixtures::pixel_at;
using fixtures::Rgb;

namespace {

const Rgb white = {255, 255, 255};
const Rgb black = {0, 0, 0};
const Rgb grey = {90, 90, 90};

struct CutCase {
    int sheet_width, sheet_height;
    unsigned columns, rows;
    int frame_width, frame_height;
    unsigned frame;
    int cell_x, cell_y;
};

class SpriteFramesTest : public SpriteTest {};

TEST_F(SpriteFramesTest, CutsTheSheetIntoCellsLeftToRightThenDown)
{
    const CutCase cases[] = {
        {96, 32, 3, 1, 32, 32, 1, 32, 0},
        {96, 32, 3, 1, 32, 32, 2, 64, 0},
        {100, 30, 3, 1, 33, 30, 2, 66, 0},  // column 99 belongs to no frame
        {64, 48, 4, 3, 16, 16, 6, 32, 16},
        {64, 48, 4, 3, 16, 16, 11, 48, 32},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet_width << "x" << c.sheet_height << " frame "
                                        << c.frame);
        SpriteProbe sprite(gradient(c.sheet_width, c.sheet_height).c_str(), c.columns, c.rows);
        EXPECT_EQ(sprite.get_width(), c.frame_width);
        EXPECT_EQ(sprite.get_height(), c.frame_height);
        EXPECT_EQ(sprite.count(), c.columns * c.rows);
        sprite.set_currentFrame(c.frame);
        fixtures::clear(screen, black);
        sprite.draw();
        EXPECT_EQ(pixel_at(screen, 0, 0), (Rgb{Uint8(c.cell_x), Uint8(c.cell_y), 77}));
        const int right = c.frame_width - 1;
        const int bottom = c.frame_height - 1;
        EXPECT_EQ(pixel_at(screen, right, bottom),
                  (Rgb{Uint8(c.cell_x + right), Uint8(c.cell_y + bottom), 77}));
        EXPECT_EQ(pixel_at(screen, c.frame_width, 0), black);  // one frame only
    }
}

TEST_F(SpriteFramesTest, TheFrameCountFormTakesOneRowOfFrames)
{
    SpriteProbe sprite(gradient(96, 32).c_str(), 3);
    EXPECT_EQ(sprite.get_width(), 32);
    EXPECT_EQ(sprite.get_height(), 32);
    EXPECT_EQ(sprite.margin_left(), 3);
    EXPECT_EQ(sprite.margin_top(), 3);
}

TEST_F(SpriteFramesTest, StartsStillVisibleAtTheOriginOnFrameZero)
{
    test_clock::set(4321);
    SpriteProbe sprite(gradient(64, 48).c_str(), 4, 3);
    EXPECT_EQ(sprite.get_currentFrame(), 0u);
    EXPECT_EQ(sprite.surface(), sprite.frame(0));
    EXPECT_EQ(sprite.first(), 0u);
    EXPECT_EQ(sprite.last(), 11u);
    EXPECT_EQ(sprite.top(), 0);
    const AnimationState& base = sprite.entry(0);
    EXPECT_EQ(base.frame, 0u);
    EXPECT_EQ(base.first_frame, 0u);
    EXPECT_EQ(base.last_frame, 11u);
    EXPECT_FALSE(base.loop_forever);
    EXPECT_EQ(base.loops_left, 0u);
    EXPECT_EQ(base.auto_animate_interval, 0u);
    EXPECT_TRUE(sprite.is_visible());
    EXPECT_TRUE(sprite.is_loaded());
    EXPECT_EQ(sprite.x, 0.0f);
    EXPECT_EQ(sprite.y, 0.0f);
    EXPECT_EQ(sprite.screen_left(), 0.0f);
    EXPECT_EQ(sprite.screen_top(), 0.0f);
    EXPECT_EQ(sprite.x_velocity, 0.0f);
    EXPECT_EQ(sprite.get_x_acceleration(), 0.0f);
    EXPECT_EQ(sprite.move_stamp(), 4321u);
    EXPECT_EQ(sprite.animate_stamp(), 4321u);
    EXPECT_EQ(sprite.accelerate_stamp(), 4321u);
    EXPECT_EQ(sprite.move_interval(), 0u);
    // Before any set_transparent_colour the key value is that of black.
    EXPECT_EQ(sprite.key(), SDL_MapRGB(screen->format, 0, 0, 0));
}

TEST_F(SpriteFramesTest, MarginsAreATenthOfTheFrameRoundedDown)
{
    const struct {
        int width, height, margin_x, margin_y;
    } cases[] = {{9, 9, 0, 0}, {10, 25, 1, 2}, {32, 6, 3, 0}};
    for (const auto& c : cases) {
        SpriteProbe sprite(plain(c.width, c.height, white).c_str(), 1);
        EXPECT_EQ(sprite.margin_left(), c.margin_x) << c.width;
        EXPECT_EQ(sprite.margin_top(), c.margin_y) << c.height;
    }
}

TEST_F(SpriteFramesTest, AFrameIndexPastTheEndSelectsTheLastFrame)
{
    SpriteProbe sprite(gradient(96, 32).c_str(), 3);
    for (unsigned frame : {3u, 4u, UINT_MAX}) {
        sprite.set_currentFrame(frame);
        EXPECT_EQ(sprite.get_currentFrame(), 2u) << frame;
        EXPECT_EQ(sprite.surface(), sprite.frame(2));
    }
    sprite.set_currentFrame(1);
    EXPECT_EQ(sprite.surface(), sprite.frame(1));
}

TEST_F(SpriteFramesTest, ZeroFramesColumnsOrRowsCountAsOne)
{
    SpriteProbe by_count(gradient(40, 20).c_str(), 0);
    EXPECT_EQ(by_count.count(), 1u);
    EXPECT_EQ(by_count.get_width(), 40);
    SpriteProbe by_grid(gradient(40, 20).c_str(), 0, 0);
    EXPECT_EQ(by_grid.count(), 1u);
    EXPECT_EQ(by_grid.get_height(), 20);
}

TEST_F(SpriteFramesTest, AMissingOrBrokenPictureGivesAnEmptySpriteThatIsSafeToUse)
{
    const std::string broken = folder + "/broken.bmp";
    FILE* file = fopen(broken.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("BM this is not a bitmap", file);
    fclose(file);
    for (const std::string& path : {folder + "/missing.bmp", broken}) {
        SpriteProbe sprite(path.c_str(), 3);
        EXPECT_FALSE(sprite.is_loaded()) << path;
        EXPECT_EQ(sprite.get_width(), 0);
        fixtures::clear(screen, grey);
        sprite.set_transparent_colour(0, 0, 0);
        sprite.set_currentFrame(2);
        sprite.set_auto_animate(1, 0);
        test_clock::advance(5);
        sprite.update_everything();
        sprite.animate();
        EXPECT_EQ(pixel_at(screen, 0, 0), grey);
    }
}

TEST_F(SpriteFramesTest, DrawsAtTheTruncatedScreenPositionHoldingNegativesAtZero)
{
    const struct {
        float x, y;
        int drawn_x, drawn_y;
    } cases[] = {{12.9f, 7.2f, 12, 7}, {-3.5f, 5.0f, 0, 5}, {0.6f, -0.5f, 0, 0}, {-40.0f, -40.0f, 0, 0}};
    SpriteProbe sprite(gradient(4, 4).c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        fixtures::clear(screen, black);
        sprite.x = c.x;
        sprite.y = c.y;
        sprite.map_world_to_screen();
        sprite.draw_onto(screen);
        EXPECT_EQ(pixel_at(screen, c.drawn_x, c.drawn_y), (Rgb{0, 0, 77}));
        EXPECT_EQ(pixel_at(screen, c.drawn_x + 3, c.drawn_y + 3), (Rgb{3, 3, 77}));
        EXPECT_EQ(pixel_at(screen, c.drawn_x + 4, c.drawn_y + 4), black);
    }
}

TEST_F(SpriteFramesTest, DrawsOntoAnySurface)
{
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 32, screen->format->Rmask,
                                               screen->format->Gmask, screen->format->Bmask, 0);
    ASSERT_NE(target, nullptr);
    fixtures::clear(target, black);
    {
        SpriteProbe sprite(gradient(4, 4).c_str(), 1);
        sprite.set_world_position(10, 11);
        sprite.map_world_to_screen();
        sprite.draw_onto(target);
    }
    EXPECT_EQ(pixel_at(target, 11, 12), (Rgb{1, 1, 77}));
    SDL_FreeSurface(target);
}

TEST_F(SpriteFramesTest, TheColourKeyLeavesTransparentPixelsUndrawn)
{
    const std::string path = folder + "/dot.bmp";
    fixtures::write_bmp(path, 3, 1, [](int x, int) {
        return x == 1 ? Rgb{200, 10, 20} : Rgb{0, 0, 0};
    });
    SpriteProbe sprite(path.c_str(), 1);
    fixtures::clear(screen, grey);
    sprite.draw();
    EXPECT_EQ(pixel_at(screen, 0, 0), black) << "no key before set_transparent_colour";

    // Components are cut to 8 bits: 256 is 0.
    sprite.set_transparent_colour(256, 0, 0);
    EXPECT_EQ(sprite.key(), SDL_MapRGB(screen->format, 0, 0, 0));
    fixtures::clear(screen, grey);
    sprite.draw();
    EXPECT_EQ(pixel_at(screen, 0, 0), grey);
    EXPECT_EQ(pixel_at(screen, 1, 0), (Rgb{200, 10, 20}));
    EXPECT_EQ(pixel_at(screen, 2, 0), grey);

    // A new key replaces the old one.
    sprite.set_transparent_colour(200, 10, 20);
    fixtures::clear(screen, grey);
    sprite.draw();
    EXPECT_EQ(pixel_at(screen, 0, 0), black);
    EXPECT_EQ(pixel_at(screen, 1, 0), grey);
}

TEST_F(SpriteFramesTest, InvisibleSpritesAreNotDrawnAndToggleFlips)
{
    SpriteProbe sprite(plain(4, 4, white).c_str(), 1);
    EXPECT_FALSE(sprite.toggle_visibility());
    fixtures::clear(screen, grey);
    sprite.draw();
    EXPECT_EQ(pixel_at(screen, 0, 0), grey);
    EXPECT_TRUE(sprite.toggle_visibility());
    sprite.draw();
    EXPECT_EQ(pixel_at(screen, 0, 0), white);

    sprite.hide();
    EXPECT_FALSE(sprite.is_visible());
    sprite.make_visible();
    EXPECT_TRUE(sprite.is_visible());
    sprite.set_visibility(false);
    EXPECT_FALSE(sprite.is_visible());
}

TEST_F(SpriteFramesTest, OnScreenTestsTheTopLeftCornerOfAVisibleSprite)
{
    const struct {
        float x, y;
        bool visible, on_screen;
    } cases[] = {
        {0.0f, 0.0f, true, true},       {319.9f, 239.9f, true, true},
        {320.0f, 0.0f, true, false},    {0.0f, 240.0f, true, false},
        {-0.1f, 10.0f, true, false},    {10.0f, 10.0f, false, false},
        {NAN, 10.0f, true, false},
    };
    SpriteProbe sprite(plain(4, 4, white).c_str(), 1);
    for (const auto& c : cases) {
        sprite.x = c.x;
        sprite.y = c.y;
        sprite.set_visibility(c.visible);
        EXPECT_EQ(sprite.is_on_screen(), c.on_screen) << c.x << ", " << c.y;
    }
}

TEST_F(SpriteFramesTest, OnScreenMapsWithItsViewOriginAndKeepsTheMapping)
{
    SpriteProbe sprite(plain(4, 4, white).c_str(), 1);
    sprite.x = 5.0f;
    EXPECT_FALSE(sprite.is_on_screen(10, 0));
    EXPECT_EQ(sprite.screen_left(), -5.0f);
}

TEST_F(SpriteFramesTest, MapsWorldToScreenAndTruncatesPositionsTowardZero)
{
    SpriteProbe sprite(plain(4, 4, white).c_str(), 1);
    sprite.set_world_position(3, 4);
    sprite.map_world_to_screen(10, -5);
    EXPECT_EQ(sprite.screen_left(), -7.0f);
    EXPECT_EQ(sprite.screen_top(), 9.0f);
    sprite.map_world_to_screen();
    EXPECT_EQ(sprite.screen_left(), 3.0f);

    const struct {
        float value;
        int truncated;
    } cases[] = {{-2.7f, -2}, {2.7f, 2}, {-0.5f, 0}, {NAN, 0}, {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
    for (const auto& c : cases) {
        sprite.x = c.value;
        sprite.y = c.value;
        EXPECT_EQ(sprite.get_x(), c.truncated) << c.value;
        EXPECT_EQ(sprite.get_y(), c.truncated) << c.value;
    }
}

TEST_F(SpriteFramesTest, SixteenBitFramesDrawTheirColours)
{
    fixtures::stop_video();
    start(16);
    ASSERT_EQ(screen->format->BytesPerPixel, 2);
    SpriteProbe sprite(plain(4, 4, Rgb{248, 0, 248}).c_str(), 1);
    sprite.set_transparent_colour(0, 0, 0);
    fixtures::clear(screen, black);
    sprite.set_world_position(5, 6);
    sprite.update_everything();
    EXPECT_EQ(pixel_at(screen, 5, 6), fixtures::displayed(Rgb{248, 0, 248}));
    EXPECT_EQ(pixel_at(screen, 4, 6), black);
    EXPECT_EQ(sprite.frame(0)->format->BytesPerPixel, 2);
}

}  // namespace
