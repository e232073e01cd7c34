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

class SpriteFramesTest : public SpriteTest {
protected:
    // How far the sprite's inset box (its box less its margins) reaches to
    // the right and down, from the origin: the last x and y at which a
    // one-pixel sprite still meets it in bb_80_collision.
    struct Reach {
        int x, y;
    };
    Reach inset_reach(KzSprite& sprite)
    {
        KzSprite dot(plain(1, 1, white, "dot.bmp").c_str(), 1);
        Reach reach = {-1, -1};
        for (int at = 0; at <= sprite.get_width() + 1; ++at) {
            dot.set_world_position(at, sprite.get_height() / 2);
            if (sprite.bb_80_collision(&dot)) {
                reach.x = at;
            }
        }
        for (int at = 0; at <= sprite.get_height() + 1; ++at) {
            dot.set_world_position(sprite.get_width() / 2, at);
            if (sprite.bb_80_collision(&dot)) {
                reach.y = at;
            }
        }
        return reach;
    }
};

TEST_F(SpriteFramesTest, CutsTheSheetIntoCellsLeftToRightThenDown)
{
    const CutCase cases[] = {
        {96, 32, 3, 1, 32, 32, 1, 32, 0},  {96, 32, 3, 1, 32, 32, 2, 64, 0},
        {100, 30, 3, 1, 33, 30, 2, 66, 0},  // column 99 belongs to no frame
        {64, 48, 4, 3, 16, 16, 6, 32, 16}, {64, 48, 4, 3, 16, 16, 11, 48, 32},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sheet_width << "x" << c.sheet_height << " frame " << c.frame);
        SpriteProbe sprite(gradient(c.sheet_width, c.sheet_height).c_str(), c.columns, c.rows);
        EXPECT_EQ(sprite.get_width(), c.frame_width);
        EXPECT_EQ(sprite.get_height(), c.frame_height);
        EXPECT_EQ(sprite.get_frame_count(), c.columns * c.rows);
        sprite.set_currentFrame(UINT_MAX);
        EXPECT_EQ(sprite.get_currentFrame(), c.columns * c.rows - 1) << "the last frame";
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
    sprite.set_currentFrame(UINT_MAX);
    EXPECT_EQ(sprite.get_currentFrame(), 2u);
    const Reach reach = inset_reach(sprite);
    EXPECT_EQ(reach.x, 32 - 3) << "margins of 3";
    EXPECT_EQ(reach.y, 32 - 3);
}

TEST_F(SpriteFramesTest, StartsStillVisibleAtTheOriginOnFrameZero)
{
    test_clock::set(4321);
    SpriteProbe sprite(gradient(64, 48).c_str(), 4, 3);
    EXPECT_TRUE(sprite.is_loaded());
    EXPECT_TRUE(sprite.is_visible());
    EXPECT_EQ(sprite.get_currentFrame(), 0u);
    EXPECT_EQ(drawn_at(sprite, 0, 0), (Rgb{0, 0, 77})) << "frame 0 at the screen's origin";
    EXPECT_EQ(sprite.x, 0.0f);
    EXPECT_EQ(sprite.y, 0.0f);
    EXPECT_EQ(sprite.get_x_velocity(), 0.0f);
    EXPECT_EQ(sprite.get_y_velocity(), 0.0f);
    EXPECT_EQ(sprite.get_x_acceleration(), 0.0f);
    EXPECT_EQ(sprite.get_y_acceleration(), 0.0f);

    // No timer runs; each one, switched on, counts from the construction.
    test_clock::set(5000);
    sprite.update_everything();
    EXPECT_EQ(sprite.moves + sprite.animations + sprite.accelerations, 0);
    sprite.set_auto_move(10);
    sprite.set_auto_accelerate(10);
    sprite.set_auto_animate(10);
    test_clock::set(4331);
    sprite.update_everything();
    EXPECT_EQ(sprite.moves + sprite.animations + sprite.accelerations, 0);
    test_clock::set(4332);
    sprite.update_everything();
    EXPECT_EQ(sprite.moves, 1);
    EXPECT_EQ(sprite.animations, 1);
    EXPECT_EQ(sprite.accelerations, 1);
}

TEST_F(SpriteFramesTest, BeforeAnyColourIsSetTheKeyValueIsBlack)
{
    // The pixel tests compare with the key value even while no frame carries
    // a colour key: black counts as transparent, white does not.
    SpriteProbe black_one(plain(4, 4, black, "black1.bmp").c_str(), 1);
    SpriteProbe black_two(plain(4, 4, black, "black2.bmp").c_str(), 1);
    SpriteProbe white_one(plain(4, 4, white, "white1.bmp").c_str(), 1);
    SpriteProbe white_two(plain(4, 4, white, "white2.bmp").c_str(), 1);
    EXPECT_FALSE(black_one.pp_collision(&black_two));
    EXPECT_FALSE(black_one.pp_collision(&white_one));
    EXPECT_TRUE(white_one.pp_collision(&white_two));
    SpriteProbe missing((folder + "/missing.bmp").c_str(), 1);
    EXPECT_EQ(missing.get_pixel_32(0, 0), SDL_MapRGB(screen->format, 0, 0, 0));
}

TEST_F(SpriteFramesTest, MarginsAreATenthOfTheFrameRoundedDown)
{
    const struct {
        int width, height, margin_x, margin_y;
    } cases[] = {{9, 9, 0, 0}, {10, 25, 1, 2}, {32, 6, 3, 0}, {20, 10, 2, 1}};
    for (const auto& c : cases) {
        SpriteProbe sprite(plain(c.width, c.height, white).c_str(), 1);
        SpriteProbe shared(&sprite);  // one made from it has the same margins
        for (SpriteProbe* each : {&sprite, &shared}) {
            const Reach reach = inset_reach(*each);
            EXPECT_EQ(reach.x, c.width - c.margin_x) << c.width;
            EXPECT_EQ(reach.y, c.height - c.margin_y) << c.height;
        }
    }
}

TEST_F(SpriteFramesTest, CuttingTheFramesAgainReplacesThemAndShowsTheNewOnes)
{
    // A subclass that cuts its sheet again: the old frames are released (the
    // sanitizer build finds them otherwise), and the frame shown and tested
    // is a new one.
    struct Recut : SpriteProbe {
        using SpriteProbe::SpriteProbe;
        void cut_again() { create_frames(3, 1); }
        void cut_again_in_one_row() { create_frames(); }
    } sprite(gradient(96, 32).c_str(), 3);
    sprite.set_currentFrame(2);
    sprite.cut_again();
    sprite.cut_again();
    EXPECT_EQ(sprite.get_currentFrame(), 2u);
    EXPECT_EQ(drawn_at(sprite, 0, 0), (Rgb{64, 0, 77}));
    sprite.cut_again_in_one_row();  // its 3 frames in one row, as cut at first
    EXPECT_EQ(drawn_at(sprite, 0, 0), (Rgb{64, 0, 77}));
    SpriteProbe other(plain(4, 4, white).c_str(), 1);
    EXPECT_TRUE(sprite.pp_collision(&other));
    EXPECT_TRUE(other.pp_collision(&sprite));
}

TEST_F(SpriteFramesTest, AFrameIndexPastTheEndSelectsTheLastFrame)
{
    SpriteProbe sprite(gradient(96, 32).c_str(), 3);
    for (unsigned frame : {3u, 4u, UINT_MAX}) {
        sprite.set_currentFrame(frame);
        EXPECT_EQ(sprite.get_currentFrame(), 2u) << frame;
        EXPECT_EQ(drawn_at(sprite, 0, 0), (Rgb{64, 0, 77})) << frame;
    }
    sprite.set_currentFrame(1);
    EXPECT_EQ(drawn_at(sprite, 0, 0), (Rgb{32, 0, 77}));
}

TEST_F(SpriteFramesTest, ZeroFramesColumnsOrRowsCountAsOne)
{
    SpriteProbe by_count(gradient(40, 20).c_str(), 0);
    EXPECT_EQ(by_count.get_frame_count(), 1u);
    by_count.set_currentFrame(1);
    EXPECT_EQ(by_count.get_currentFrame(), 0u) << "one frame";
    EXPECT_EQ(by_count.get_width(), 40);
    SpriteProbe by_grid(gradient(40, 20).c_str(), 0, 0);
    EXPECT_EQ(by_grid.get_frame_count(), 1u);
    by_grid.set_currentFrame(1);
    EXPECT_EQ(by_grid.get_currentFrame(), 0u) << "one frame";
    EXPECT_EQ(by_grid.get_height(), 20);
    // More columns than pixels across: one frame per pixel.
    SpriteProbe by_pixel(gradient(40, 20).c_str(), 1000, 2);
    EXPECT_EQ(by_pixel.get_frame_count(), 80u);
    EXPECT_EQ(by_pixel.get_width(), 1);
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
        EXPECT_EQ(sprite.get_frame_count(), 1u);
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
    } cases[] = {
        {12.9f, 7.2f, 12, 7}, {-3.5f, 5.0f, 0, 5}, {0.6f, -0.5f, 0, 0}, {-40.0f, -40.0f, 0, 0}};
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
        return x == 1 ? Rgb{201, 11, 21} : Rgb{0, 0, 0};
    });
    SpriteProbe sprite(path.c_str(), 1);
    fixtures::clear(screen, grey);
    sprite.draw();
    EXPECT_EQ(pixel_at(screen, 0, 0), black) << "no key before set_transparent_colour";

    // Components are cut to 8 bits: 256 is 0.
    sprite.set_transparent_colour(256, 0, 0);
    fixtures::clear(screen, grey);
    sprite.draw();
    EXPECT_EQ(pixel_at(screen, 0, 0), grey);
    EXPECT_EQ(pixel_at(screen, 1, 0), (Rgb{201, 11, 21}));
    EXPECT_EQ(pixel_at(screen, 2, 0), grey);

    // A new key replaces the old one.
    sprite.set_transparent_colour(201, 11, 21);
    fixtures::clear(screen, grey);
    sprite.draw();
    EXPECT_EQ(pixel_at(screen, 0, 0), black);
    EXPECT_EQ(pixel_at(screen, 1, 0), grey);

    // The key holds for every frame, not the one shown alone.
    const std::string pair = folder + "/dots.bmp";
    fixtures::write_bmp(pair, 6, 1, [](int x, int) {
        return x % 3 == 1 ? Rgb{201, 11, 21} : Rgb{0, 0, 0};
    });
    SpriteProbe frames(pair.c_str(), 2);
    frames.set_transparent_colour(0, 0, 0);
    frames.set_currentFrame(1);
    fixtures::clear(screen, grey);
    frames.draw();
    EXPECT_EQ(pixel_at(screen, 0, 0), grey);
    EXPECT_EQ(pixel_at(screen, 1, 0), (Rgb{201, 11, 21}));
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
        {0.0f, 0.0f, true, true},    {319.9f, 239.9f, true, true}, {320.0f, 0.0f, true, false},
        {0.0f, 240.0f, true, false}, {-0.1f, 10.0f, true, false},  {10.0f, 10.0f, false, false},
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
    sprite.x = 25.0f;
    sprite.y = 7.0f;
    EXPECT_TRUE(sprite.is_on_screen(10, 3));
    EXPECT_EQ(drawn_at(sprite, 15, 4), white) << "drawn where the test mapped it";
    EXPECT_EQ(fixtures::pixel_at(screen, 25, 7), black);
}

TEST_F(SpriteFramesTest, MapsWorldToScreenAndTruncatesPositionsTowardZero)
{
    SpriteProbe sprite(plain(4, 4, white).c_str(), 1);
    sprite.set_world_position(30, 4);
    sprite.map_world_to_screen(10, -5);
    EXPECT_EQ(drawn_at(sprite, 20, 9), white);
    EXPECT_EQ(fixtures::pixel_at(screen, 19, 9), black);
    EXPECT_EQ(fixtures::pixel_at(screen, 20, 8), black);
    sprite.map_world_to_screen();
    EXPECT_EQ(drawn_at(sprite, 30, 4), white);
    EXPECT_EQ(fixtures::pixel_at(screen, 29, 4), black);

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
    EXPECT_EQ(pixel_at(screen, 5, 5), black);
    EXPECT_EQ(pixel_at(screen, 8, 9), fixtures::displayed(Rgb{248, 0, 248}));
    EXPECT_EQ(pixel_at(screen, 9, 9), black);
    EXPECT_EQ(pixel_at(screen, 8, 10), black);
    // get_pixel_32 reads 4-byte frames only: 2-byte frames give the key.
    EXPECT_EQ(sprite.get_pixel_32(0, 0), SDL_MapRGB(screen->format, 0, 0, 0));
}

// With no video mode, also with SDL's video subsystem not running at all
// (where the classic SDL 1.2 crashes in a conversion to the display format),
// a sprite has no sheet and one empty frame, and every operation still works.
TEST_F(SpriteFramesTest, WithoutAVideoModeASpriteHasNoSheetAndStillWorks)
{
    const std::string path = plain(8, 4, white);
    for (const fixtures::NoVideoMode& state : fixtures::no_video_modes) {
        SCOPED_TRACE(state.name);
        ASSERT_TRUE(fixtures::enter_no_video_mode(state));
        SpriteProbe sprite(path.c_str(), 2);
        EXPECT_FALSE(sprite.is_loaded());
        EXPECT_EQ(sprite.get_frame_count(), 1u);
        EXPECT_EQ(sprite.subset_first(), 0u);
        EXPECT_EQ(sprite.subset_last(), 0u);
        sprite.set_currentFrame(1);  // beyond the one frame: clamped
        EXPECT_EQ(sprite.get_currentFrame(), 0u);
        EXPECT_EQ(sprite.get_pixel_32(0, 0), 0u) << "no frame: the key, 0 without a video mode";
        sprite.set_transparent_colour(0, 0, 0);
        sprite.update_everything();
        EXPECT_FALSE(sprite.pp_collision(&sprite));
    }
    // A sprite whose frames are cut again once the video mode has gone
    // loses its sheet, and SDL's error says why.
    ASSERT_NE(fixtures::start_video(320, 240, 32), nullptr);
    SpriteProbe sprite(path.c_str(), 2);
    ASSERT_TRUE(sprite.is_loaded());
    ASSERT_TRUE(fixtures::enter_no_video_mode(fixtures::no_video_modes[0]));
    sprite.create_frames();
    EXPECT_FALSE(sprite.is_loaded());
    EXPECT_EQ(sprite.get_frame_count(), 1u);
    EXPECT_STREQ(SDL_GetError(),
                 "no video mode is set; SDL_SetVideoMode comes before cutting frames");
}

}  // namespace
