// What a sprite makes of input at and past its limits: malformed pictures,
// absurd frame counts, and the millisecond clock's wrap.
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "SpriteProbe.h"
#include "TestData.h"

using fixtures::Rgb;

namespace {

const Rgb black = {0, 0, 0};

class SpriteLimitsTest : public SpriteTest {
protected:
    // The number of frames, as a caller sees it: the index that selecting
    // past the last frame gives, plus one.
    static Uint32 frame_count_of(KzSprite& sprite)
    {
        const Uint32 shown = sprite.get_currentFrame();
        sprite.set_currentFrame(UINT_MAX);
        const Uint32 count = sprite.get_currentFrame() + 1;
        sprite.set_currentFrame(shown);
        return count;
    }
};

// Bit counts that SDL 1.2 loads into a surface that its conversion to the
// display format crashed on (tests/data): a sprite of such a file is one that
// could not be loaded, and behaves as such.
TEST_F(SpriteLimitsTest, AMalformedPictureGivesASpriteWithoutASheet)
{
    SpriteProbe other(plain(8, 8, {255, 255, 255}).c_str(), 1);
    for (const char* name : {"bitcount-0x0804.bmp", "bitcount-0x0808.bmp", "bitcount-0x0101.bmp",
                             "bitcount-0x000c.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = fixtures::test_data_file(name);
        for (unsigned frames : {1u, 4u}) {
            SpriteProbe sprite(path.c_str(), frames);
            EXPECT_FALSE(sprite.is_loaded());
            EXPECT_EQ(sprite.get_width(), 0);
            EXPECT_EQ(sprite.get_height(), 0);
            EXPECT_EQ(frame_count_of(sprite), 1u);
            sprite.set_transparent_colour(0, 0, 0);
            sprite.set_auto_animate(1, 0);
            test_clock::advance(5);
            sprite.update_everything();
            EXPECT_EQ(drawn_at(sprite, 0, 0), black);
            EXPECT_FALSE(sprite.pp_collision(&other));
            EXPECT_FALSE(other.pp_collision(&sprite));
        }
    }
}

// Counts are bounded by the sheet, 96 x 32 pixels here: at most one column
// per pixel across and one row per pixel down, so a frame is never less than
// one pixel and the count never more than the sheet's pixels.
TEST_F(SpriteLimitsTest, AbsurdFrameCountsAreBoundedByTheSheetsPixels)
{
    const struct {
        unsigned columns, rows;
        Uint32 frames;
        int width, height;
    } cases[] = {
        {65536, 65536, 96 * 32, 1, 1},  // a product that wrapped to 0
        {65536, 65537, 96 * 32, 1, 1},  // one that wrapped to 65536
        {UINT_MAX, 1, 96, 1, 32},
        {1, UINT_MAX, 32, 96, 1},
        {UINT_MAX, UINT_MAX, 96 * 32, 1, 1},
        {0, 0, 1, 96, 32},
        {97, 1, 96, 1, 32},       // one column more than pixels
        {96, 32, 96 * 32, 1, 1},  // exactly one frame per pixel
        {3, 33, 96, 32, 1},
    };
    const std::string sheet = gradient(96, 32);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        SpriteProbe sprite(sheet.c_str(), c.columns, c.rows);
        ASSERT_TRUE(sprite.is_loaded());
        EXPECT_EQ(frame_count_of(sprite), c.frames);
        EXPECT_EQ(sprite.get_width(), c.width);
        EXPECT_EQ(sprite.get_height(), c.height);
        // The last frame is the sheet's last cell, whose last pixel is the
        // sheet's own (every count here divides the sheet).
        sprite.set_currentFrame(UINT_MAX);
        EXPECT_EQ(drawn_at(sprite, c.width - 1, c.height - 1), (Rgb{95, 31, 77}));
    }
    // The count of the one-row form is bounded the same way.
    SpriteProbe in_a_row(sheet.c_str(), UINT_MAX);
    EXPECT_EQ(frame_count_of(in_a_row), 96u);
    EXPECT_EQ(in_a_row.get_width(), 1);
}

TEST_F(SpriteLimitsTest, ASpriteWithoutASheetHasOneFrameWhateverItsCounts)
{
    const std::string missing = folder + "/missing.bmp";
    for (unsigned count : {0u, 3u, 65536u, UINT_MAX}) {
        SCOPED_TRACE(count);
        SpriteProbe grid(missing.c_str(), count, count);
        EXPECT_EQ(frame_count_of(grid), 1u);
        SpriteProbe row(missing.c_str(), count);
        EXPECT_EQ(frame_count_of(row), 1u);
        row.set_animation_subset(0, count);
        row.set_auto_animate(1, 0);
        test_clock::advance(5);
        row.update_everything();
        EXPECT_EQ(row.get_currentFrame(), 0u);
    }
}

// A subclass that cuts its sheet again with other counts: the sprite keeps
// its frame count, and the frame array always holds that many slots.
TEST_F(SpriteLimitsTest, CuttingAgainWithOtherCountsKeepsTheFrameCount)
{
    struct Recut : SpriteProbe {
        using SpriteProbe::SpriteProbe;
        void cut(unsigned columns, unsigned rows) { create_frames(columns, rows); }
    } sprite(gradient(96, 32).c_str(), 3);
    // More cells than frames: the first three cells of the first row, cut
    // at the sprite's frame size as before.
    sprite.cut(65536, 65536);
    EXPECT_EQ(frame_count_of(sprite), 3u);
    sprite.set_currentFrame(2);
    EXPECT_EQ(drawn_at(sprite, 0, 0), (Rgb{64, 0, 77}));
    // Fewer cells than frames: the frames past them are empty.
    sprite.cut(1, 1);
    EXPECT_EQ(frame_count_of(sprite), 3u);
    sprite.set_currentFrame(0);
    EXPECT_EQ(drawn_at(sprite, 0, 0), (Rgb{0, 0, 77}));
    sprite.set_currentFrame(2);
    EXPECT_EQ(drawn_at(sprite, 0, 0), black);
}

// The millisecond clock wraps from 2^32 - 1 to 0 after 49.7 days. A sprite
// made at any time, the wrap included, lives the same life: moving on its
// timer, accelerating, animating, and then playing an auto-destruct sequence
// to its end. Its life is traced millisecond by millisecond, relative to the
// time it was made, and compared with that of a sprite made at 0.
TEST_F(SpriteLimitsTest, TimersBehaveTheSameAcrossTheClocksWrap)
{
    const std::string sheet = gradient(32, 8);
    auto life_from = [&sheet](Uint32 start) {
        test_clock::set(start);
        SpriteProbe sprite(sheet.c_str(), 4);
        sprite.set_velocities(1.0f, 0.5f);
        sprite.set_auto_move(20);
        sprite.set_accelerations(0.25f, 0.0f);
        sprite.set_auto_accelerate(50);
        sprite.set_auto_animate(30, 0);
        std::vector<std::string> trace;
        for (Uint32 elapsed = 0; elapsed <= 600; ++elapsed) {
            test_clock::set(start + elapsed);
            if (elapsed == 300) {
                sprite.set_auto_destruct(1, 3, 15, 2);
            }
            sprite.update_everything();
            std::ostringstream line;
            line << elapsed << ": " << sprite.x << " " << sprite.y << " " << sprite.x_velocity
                 << " frame " << sprite.get_currentFrame() << (sprite.is_visible() ? "" : " gone");
            trace.push_back(line.str());
        }
        return trace;
    };
    const std::vector<std::string> at_zero = life_from(0);
    // The sprite's life at 0 is a full one: it moved, sped up, animated and
    // ended its sequence hidden, at rest.
    EXPECT_EQ(at_zero[21], "21: 1 0.5 1 frame 0");
    EXPECT_EQ(at_zero[31], "31: 1 0.5 1 frame 1");
    EXPECT_EQ(at_zero[51], "51: 2 1 1.25 frame 1");
    EXPECT_EQ(at_zero[63], "63: 3.25 1.5 1.25 frame 2");
    EXPECT_EQ(at_zero[299].find("gone"), std::string::npos) << at_zero[299];
    EXPECT_NE(at_zero[600].find("gone"), std::string::npos) << at_zero[600];
    EXPECT_EQ(at_zero[600].substr(5), at_zero[450].substr(5)) << "at rest";

    const Uint32 wrap = 0xFFFFFFFFu;  // the last tick before the wrap
    for (Uint32 start : {wrap - 599, wrap - 300, wrap - 50, wrap - 20, wrap - 10, wrap, 0x7FFFFFFFu,
                         0x80000000u}) {
        SCOPED_TRACE(testing::Message() << "made at " << start);
        const std::vector<std::string> life = life_from(start);
        for (std::size_t i = 0; i < life.size(); ++i) {
            ASSERT_EQ(life[i], at_zero[i]);
        }
    }
}

}  // namespace
