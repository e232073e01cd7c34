// Animation steps, subsets, counted and looping sequences, the stack and
// auto-destruct.
#include <vector>

#include "SpriteProbe.h"

namespace {

class SpriteAnimationTest : public SpriteTest {
protected:
    // A sheet of `frames` 4 x 4 frames side by side.
    std::string strip(unsigned frames) { return gradient(static_cast<int>(frames) * 4, 4); }

    // The frames shown by `steps` direct calls of animate().
    static std::vector<Uint32> steps(SpriteProbe& sprite, int count)
    {
        std::vector<Uint32> shown;
        for (int i = 0; i < count; ++i) {
            sprite.animate();
            shown.push_back(sprite.get_currentFrame());
        }
        return shown;
    }

    // Pushes a counted mode whose stack entry is recognisable by `mark`.
    static void push_counted(SpriteProbe& sprite, unsigned mark)
    {
        sprite.set_auto_animate(mark, 1);
    }
};

using Frames = std::vector<Uint32>;

TEST_F(SpriteAnimationTest, ANewSpriteStepsThroughAllFramesAndCyclesForEver)
{
    SpriteProbe sprite(strip(4).c_str(), 4);
    EXPECT_EQ(steps(sprite, 9), (Frames{1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(sprite.loops(), 4294967294u) << "each pass end took one from the wrapped count";
    EXPECT_EQ(sprite.animations, 9);
}

TEST_F(SpriteAnimationTest, TheSubsetIsClampedAndShowsItsFirstFrame)
{
    const struct {
        unsigned first, last, clamped_first, clamped_last;
    } cases[] = {{7, 3, 7, 7}, {12, 20, 9, 9}, {2, 50, 2, 9}, {0, 9, 0, 9}};
    SpriteProbe sprite(strip(10).c_str(), 10);
    for (const auto& c : cases) {
        sprite.set_animation_subset(c.first, c.last);
        EXPECT_EQ(sprite.first(), c.clamped_first) << c.first << ".." << c.last;
        EXPECT_EQ(sprite.last(), c.clamped_last) << c.first << ".." << c.last;
        EXPECT_EQ(sprite.get_currentFrame(), c.clamped_first);
        EXPECT_EQ(sprite.top(), 0) << "a subset is not pushed";
    }
}

TEST_F(SpriteAnimationTest, ACountedSequenceReturnsToTheModeBeneathIt)
{
    SpriteProbe sprite(strip(10).c_str(), 10);
    sprite.set_animation_subset(2, 4);
    sprite.set_auto_animate(30, 2);
    EXPECT_EQ(sprite.top(), 1);
    EXPECT_EQ(steps(sprite, 5), (Frames{3, 4, 2, 3, 4}));
    sprite.animate();  // second pass end: the base entry comes back
    EXPECT_EQ(sprite.get_currentFrame(), 0u);
    EXPECT_EQ(sprite.first(), 0u);
    EXPECT_EQ(sprite.last(), 9u);
    EXPECT_EQ(sprite.animate_interval(), 0u);
    EXPECT_FALSE(sprite.looping());
    EXPECT_EQ(sprite.top(), 0);
}

TEST_F(SpriteAnimationTest, AFrameAboveTheSubsetCountsAsAPassEnd)
{
    SpriteProbe sprite(strip(10).c_str(), 10);
    sprite.set_animation_subset(2, 4);
    sprite.set_auto_animate(30, 3);
    sprite.set_currentFrame(7);
    sprite.animate();
    EXPECT_EQ(sprite.get_currentFrame(), 2u);
    EXPECT_EQ(sprite.loops(), 2u);
}

TEST_F(SpriteAnimationTest, ALoopingModeBecomesTheOnlyEntryAndIsReturnedTo)
{
    SpriteProbe sprite(strip(10).c_str(), 10);
    push_counted(sprite, 11);
    push_counted(sprite, 12);
    EXPECT_EQ(sprite.top(), 2);
    sprite.set_animation_subset(5, 6);
    sprite.set_auto_animate(40);
    EXPECT_EQ(sprite.top(), 0);
    EXPECT_TRUE(sprite.entry(0).loop_forever);
    EXPECT_EQ(sprite.entry(0).frame, 5u);

    EXPECT_EQ(steps(sprite, 3), (Frames{6, 5, 6}));
    sprite.set_animation_subset(1, 1);
    sprite.set_auto_animate(10, 1);
    sprite.animate();  // one pass: back to the looping mode, from its saved frame
    EXPECT_EQ(sprite.get_currentFrame(), 5u);
    EXPECT_EQ(sprite.first(), 5u);
    EXPECT_EQ(sprite.last(), 6u);
    EXPECT_TRUE(sprite.looping());
    EXPECT_EQ(sprite.animate_interval(), 40u);
}

TEST_F(SpriteAnimationTest, APushOntoAFullStackOverwritesTheTopEntry)
{
    SpriteProbe sprite(strip(4).c_str(), 4);
    sprite.clear_animation_stack();
    for (unsigned mark = 1; mark <= 5; ++mark) {
        push_counted(sprite, mark);
    }
    EXPECT_EQ(sprite.top(), 3);
    const unsigned expected[] = {1, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sprite.entry(i).auto_animate_interval, expected[i]) << "entry " << i;
    }

    SpriteProbe fresh(strip(4).c_str(), 4);  // the base entry fills entry 0
    for (unsigned mark = 1; mark <= 5; ++mark) {
        push_counted(fresh, mark);
    }
    EXPECT_EQ(fresh.top(), 3);
    EXPECT_EQ(fresh.entry(0).auto_animate_interval, 0u);
    EXPECT_EQ(fresh.entry(2).auto_animate_interval, 2u);
    EXPECT_EQ(fresh.entry(3).auto_animate_interval, 5u);
}

TEST_F(SpriteAnimationTest, PoppingAnEmptyStackChangesNothing)
{
    SpriteProbe sprite(strip(4).c_str(), 4);
    sprite.set_currentFrame(2);
    sprite.clear_animation_stack();
    sprite.pop_animation_stack();
    EXPECT_EQ(sprite.top(), -1);
    EXPECT_EQ(sprite.get_currentFrame(), 2u);
    push_counted(sprite, 9);
    EXPECT_EQ(sprite.top(), 0);
    EXPECT_EQ(sprite.entry(0).auto_animate_interval, 9u);
}

TEST_F(SpriteAnimationTest, ACountedSequenceWithNothingBeneathRepeatsWithAWrappedCount)
{
    SpriteProbe sprite(strip(10).c_str(), 10);
    sprite.clear_animation_stack();
    sprite.set_animation_subset(9, 9);
    sprite.set_auto_animate(10, 1);
    // The hook sees the frame one past the end; drawing there must show the
    // last frame, not read past the frames.
    Uint32 seen_in_hook = 0;
    sprite.during_animation = [&](SpriteProbe& self) {
        seen_in_hook = self.raw_frame();
        fixtures::clear(screen, fixtures::Rgb{0, 0, 0});
        self.draw();
    };
    sprite.animate();
    EXPECT_EQ(seen_in_hook, 10u);
    EXPECT_EQ(fixtures::pixel_at(screen, 0, 0), (fixtures::Rgb{36, 0, 77}));
    EXPECT_EQ(sprite.get_currentFrame(), 9u);
    EXPECT_EQ(sprite.top(), -1);
    sprite.during_animation = nullptr;
    sprite.animate();
    EXPECT_EQ(sprite.get_currentFrame(), 9u);
    EXPECT_EQ(sprite.loops(), 4294967295u);
}

TEST_F(SpriteAnimationTest, AutoAnimationStepsOnItsTimer)
{
    SpriteProbe sprite(strip(4).c_str(), 4);
    sprite.set_auto_animate(50);
    test_clock::advance(50);
    sprite.update_everything();
    EXPECT_EQ(sprite.get_currentFrame(), 0u);
    test_clock::advance(1);
    sprite.update_everything();
    EXPECT_EQ(sprite.get_currentFrame(), 1u);
    EXPECT_EQ(sprite.animate_stamp(), 1051u);
}

TEST_F(SpriteAnimationTest, AnAutoDestructPlaysOnceThenHidesAndStopsTheSprite)
{
    SpriteProbe sprite(strip(6).c_str(), 6);
    sprite.set_velocities(1.0f, 0.0f);
    sprite.set_accelerations(0.5f, 0.0f);
    sprite.set_auto_move(10);
    sprite.set_auto_accelerate(10);
    sprite.make_invisible();
    push_counted(sprite, 7);

    sprite.set_auto_destruct(0, 3, 50);
    EXPECT_TRUE(sprite.is_visible());
    EXPECT_TRUE(sprite.destructing());
    EXPECT_EQ(sprite.get_currentFrame(), 0u);
    EXPECT_EQ(sprite.top(), 0);
    for (Uint32 frame = 1; frame <= 3; ++frame) {
        test_clock::advance(51);
        sprite.update_everything();
        EXPECT_EQ(sprite.get_currentFrame(), frame);
        EXPECT_TRUE(sprite.is_visible());
    }
    const int accelerations_before = sprite.accelerations;
    test_clock::advance(51);
    fixtures::clear(screen, fixtures::Rgb{0, 0, 0});
    sprite.update_everything();
    EXPECT_FALSE(sprite.is_visible());
    EXPECT_EQ(fixtures::pixel_at(screen, 0, 0), (fixtures::Rgb{0, 0, 0})) << "not drawn";
    EXPECT_FALSE(sprite.destructing());
    EXPECT_EQ(sprite.move_interval(), 0u);
    EXPECT_EQ(sprite.accelerate_interval(), 0u);
    EXPECT_EQ(sprite.animate_interval(), 0u);
    EXPECT_EQ(sprite.accelerations, accelerations_before) << "no acceleration after the ending";
    EXPECT_EQ(sprite.top(), 0);
    EXPECT_TRUE(sprite.entry(0).loop_forever);
    EXPECT_EQ(sprite.entry(0).frame, 4u);
    EXPECT_EQ(sprite.get_currentFrame(), 4u);
    EXPECT_EQ(sprite.animations, 4);
    const float x_after = sprite.x;
    test_clock::advance(100);
    sprite.update_everything();
    EXPECT_EQ(sprite.x, x_after) << "no motion after the ending";
}

TEST_F(SpriteAnimationTest, ARunningAutoDestructIgnoresRestartsPushesAndPops)
{
    SpriteProbe sprite(strip(6).c_str(), 6);
    sprite.set_auto_destruct(1, 2, 0, 0);  // loops 0 plays one pass
    EXPECT_EQ(sprite.loops(), 1u);
    sprite.make_invisible();
    sprite.set_auto_destruct(3, 5, 10);
    EXPECT_FALSE(sprite.is_visible());
    EXPECT_EQ(sprite.first(), 1u);
    EXPECT_EQ(sprite.last(), 2u);
    sprite.push_animation_stack();
    sprite.pop_animation_stack();
    EXPECT_EQ(sprite.top(), 0);
    // Interval 0: it never advances by itself.
    test_clock::advance(10000);
    sprite.update_everything();
    EXPECT_EQ(sprite.get_currentFrame(), 1u);
    EXPECT_TRUE(sprite.destructing());
    sprite.animate();
    sprite.animate();
    EXPECT_FALSE(sprite.destructing());
    EXPECT_EQ(sprite.animations, 2);
}

TEST_F(SpriteAnimationTest, TheAnimationHookCanChooseTheFrameShown)
{
    SpriteProbe sprite(strip(6).c_str(), 6);
    sprite.during_animation = [](SpriteProbe& self) { self.set_raw_frame(99); };
    sprite.animate();
    EXPECT_EQ(sprite.get_currentFrame(), 5u);
    EXPECT_EQ(sprite.surface(), sprite.frame(5));
}

}  // namespace
