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

    // Sets a counted mode of one pass whose interval is `mark` and pushes it.
    static void push_counted(SpriteProbe& sprite, unsigned mark)
    {
        sprite.set_auto_animate(mark, 1);
    }

    // The steps that auto_animate takes over `milliseconds`, checked every
    // millisecond.
    static int timed_steps(SpriteProbe& sprite, Uint32 milliseconds)
    {
        const int before = sprite.animations;
        for (Uint32 i = 0; i < milliseconds; ++i) {
            test_clock::advance(1);
            sprite.auto_animate();
        }
        return sprite.animations - before;
    }
};

using Frames = std::vector<Uint32>;

TEST_F(SpriteAnimationTest, ANewSpriteStepsThroughAllFramesAndCyclesForEver)
{
    SpriteProbe sprite(strip(4).c_str(), 4);
    EXPECT_EQ(steps(sprite, 9), (Frames{1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(sprite.passes_left(), 4294967294u) << "each pass end took one from the wrapped count";
    EXPECT_EQ(sprite.animations, 9);
}

TEST_F(SpriteAnimationTest, TheSubsetIsClampedAndShowsItsFirstFrame)
{
    const struct {
        unsigned first, last;
        Frames shown;  // from the first frame on
    } cases[] = {
        {7, 3, {7, 7}},
        {12, 20, {9, 9}},
        {2, 50, {2, 3, 4, 5, 6, 7, 8, 9, 2}},
        {0, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
        {6, 10, {6, 7, 8, 9, 6}},  // the last frame given as the frame count
        {10, 10, {9, 9}},
    };
    SpriteProbe sprite(strip(10).c_str(), 10);
    for (const auto& c : cases) {
        sprite.set_animation_subset(c.first, c.last);
        Frames shown = {sprite.get_currentFrame()};
        const Frames stepped = steps(sprite, static_cast<int>(c.shown.size()) - 1);
        shown.insert(shown.end(), stepped.begin(), stepped.end());
        EXPECT_EQ(shown, c.shown) << c.first << ".." << c.last;
        // The subset itself lies within the frames, its first before its last.
        EXPECT_LE(sprite.subset_first(), sprite.subset_last()) << c.first << ".." << c.last;
        EXPECT_LT(sprite.subset_last(), 10u) << c.first << ".." << c.last;
    }
    // A subset is not pushed: a counted sequence returns to the mode of the
    // construction, all ten frames from frame 0.
    sprite.set_animation_subset(5, 5);
    push_counted(sprite, 30);
    sprite.animate();
    EXPECT_EQ(sprite.get_currentFrame(), 0u);
    EXPECT_EQ(steps(sprite, 10), (Frames{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
}

TEST_F(SpriteAnimationTest, ACountedSequenceReturnsToTheModeBeneathIt)
{
    SpriteProbe sprite(strip(10).c_str(), 10);
    sprite.set_animation_subset(2, 4);
    sprite.set_auto_animate(30, 2);
    EXPECT_EQ(steps(sprite, 5), (Frames{3, 4, 2, 3, 4}));
    sprite.animate();  // second pass end: the mode of the construction comes back
    EXPECT_EQ(sprite.get_currentFrame(), 0u);
    EXPECT_EQ(timed_steps(sprite, 1000), 0) << "not timed";
    EXPECT_EQ(steps(sprite, 10), (Frames{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(sprite.passes_left(), 4294967295u) << "a counted mode, its count wrapped";
}

TEST_F(SpriteAnimationTest, AFrameAboveTheSubsetCountsAsAPassEnd)
{
    SpriteProbe sprite(strip(10).c_str(), 10);
    sprite.set_animation_subset(2, 4);
    sprite.set_auto_animate(30, 3);
    sprite.set_currentFrame(7);
    sprite.animate();
    EXPECT_EQ(sprite.get_currentFrame(), 2u);
    EXPECT_EQ(sprite.passes_left(), 2u);
}

TEST_F(SpriteAnimationTest, ALoopingModeBecomesTheOnlyEntryAndIsReturnedTo)
{
    SpriteProbe sprite(strip(10).c_str(), 10);
    push_counted(sprite, 11);
    push_counted(sprite, 12);
    sprite.set_animation_subset(5, 6);
    sprite.set_auto_animate(40);
    EXPECT_EQ(steps(sprite, 3), (Frames{6, 5, 6}));

    sprite.set_animation_subset(1, 1);
    sprite.set_auto_animate(10, 1);
    sprite.animate();  // one pass: back to the looping mode, from its saved frame
    EXPECT_EQ(sprite.get_currentFrame(), 5u);
    EXPECT_EQ(steps(sprite, 3), (Frames{6, 5, 6}));
    EXPECT_EQ(sprite.passes_left(), 0u) << "looping: pass ends leave the count alone";
    EXPECT_EQ(timed_steps(sprite, 41), 1) << "every 41 ms";

    // The counted modes pushed before it are gone: a pop finds nothing.
    sprite.pop_animation_stack();
    EXPECT_EQ(sprite.get_currentFrame(), 5u);
    EXPECT_EQ(steps(sprite, 2), (Frames{6, 5}));
    EXPECT_EQ(timed_steps(sprite, 41), 1);
}

TEST_F(SpriteAnimationTest, APushOntoAFullStackOverwritesTheTopEntry)
{
    // Each push saves the frame shown; pops restore the entries beneath the
    // top one, newest first.
    const struct {
        const char* start;
        bool cleared;
        Frames restored;
    } cases[] = {
        {"a cleared stack: entries 1, 2, 3, 5, of which 4 was overwritten", true, {3, 2, 1, 1}},
        {"a new sprite: the mode of the construction fills entry 0", false, {2, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        SpriteProbe sprite(strip(10).c_str(), 10);
        if (c.cleared) {
            sprite.clear_animation_stack();
        }
        for (unsigned frame = 1; frame <= 5; ++frame) {
            sprite.set_currentFrame(frame);
            sprite.push_animation_stack();
        }
        sprite.set_currentFrame(9);
        Frames restored;
        for (int pop = 0; pop < 4; ++pop) {
            sprite.pop_animation_stack();
            restored.push_back(sprite.get_currentFrame());
        }
        EXPECT_EQ(restored, c.restored);
    }
}

TEST_F(SpriteAnimationTest, PoppingAnEmptyStackChangesNothing)
{
    SpriteProbe sprite(strip(4).c_str(), 4);
    sprite.set_currentFrame(2);
    sprite.clear_animation_stack();
    sprite.pop_animation_stack();
    EXPECT_EQ(sprite.get_currentFrame(), 2u);
    // The stack is empty, not below empty: two pushes and a pop restore the
    // first push.
    sprite.set_currentFrame(1);
    sprite.push_animation_stack();
    sprite.set_currentFrame(3);
    sprite.push_animation_stack();
    sprite.pop_animation_stack();
    EXPECT_EQ(sprite.get_currentFrame(), 1u);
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
        seen_in_hook = self.get_currentFrame();
        fixtures::clear(screen, fixtures::Rgb{0, 0, 0});
        self.draw();
    };
    sprite.animate();
    EXPECT_EQ(seen_in_hook, 10u);
    EXPECT_EQ(fixtures::pixel_at(screen, 0, 0), (fixtures::Rgb{36, 0, 77}));
    EXPECT_EQ(sprite.get_currentFrame(), 9u);
    sprite.during_animation = nullptr;
    sprite.animate();
    EXPECT_EQ(sprite.get_currentFrame(), 9u);
    EXPECT_EQ(sprite.passes_left(), 4294967295u);
    EXPECT_EQ(timed_steps(sprite, 11), 1) << "still timed, every 10 ms";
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
    // The next step is counted from that one.
    test_clock::advance(50);
    sprite.update_everything();
    EXPECT_EQ(sprite.get_currentFrame(), 1u);
    test_clock::advance(1);
    sprite.update_everything();
    EXPECT_EQ(sprite.get_currentFrame(), 2u);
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
    EXPECT_EQ(sprite.get_currentFrame(), 0u);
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
    EXPECT_EQ(sprite.accelerations, accelerations_before) << "no acceleration after the ending";
    EXPECT_EQ(sprite.get_currentFrame(), 4u);
    EXPECT_EQ(sprite.animations, 4);
    const float x_after = sprite.x;
    const float x_velocity_after = sprite.get_x_velocity();
    test_clock::advance(1000);
    sprite.update_everything();
    EXPECT_EQ(sprite.x, x_after) << "no motion after the ending";
    EXPECT_EQ(sprite.get_x_velocity(), x_velocity_after) << "no acceleration after the ending";
    EXPECT_EQ(sprite.animations, 4) << "no animation after the ending";

    // What remains is one looping mode, untimed, saved at frame 4: a counted
    // sequence returns to it, and the mode pushed before the sequence is gone.
    sprite.set_animation_subset(1, 1);
    push_counted(sprite, 5);
    sprite.animate();
    EXPECT_EQ(sprite.get_currentFrame(), 4u);
    sprite.pop_animation_stack();
    EXPECT_EQ(sprite.get_currentFrame(), 4u);
    EXPECT_EQ(timed_steps(sprite, 100), 0);

    // The sequence is over: a new one starts.
    sprite.set_auto_destruct(2, 3, 50);
    EXPECT_TRUE(sprite.is_visible());
    EXPECT_EQ(sprite.get_currentFrame(), 2u);
}

TEST_F(SpriteAnimationTest, ARunningAutoDestructIgnoresRestartsPushesAndPops)
{
    SpriteProbe sprite(strip(6).c_str(), 6);
    sprite.set_auto_destruct(1, 2, 0, 0);  // loops 0 plays one pass
    EXPECT_EQ(sprite.passes_left(), 1u);
    sprite.make_invisible();
    sprite.set_auto_destruct(3, 5, 10);
    EXPECT_FALSE(sprite.is_visible());
    EXPECT_EQ(sprite.get_currentFrame(), 1u) << "still frames 1 to 2";
    // A push at frame 1 and a pop at frame 2: taken, the pop would bring
    // frame 1 back.
    sprite.push_animation_stack();
    EXPECT_EQ(steps(sprite, 1), (Frames{2}));
    sprite.pop_animation_stack();
    EXPECT_EQ(sprite.get_currentFrame(), 2u) << "the pop restored nothing";
    // Interval 0: it never advances by itself.
    test_clock::advance(10000);
    sprite.update_everything();
    EXPECT_EQ(sprite.get_currentFrame(), 2u);
    sprite.set_auto_destruct(4, 5, 10);
    EXPECT_EQ(sprite.get_currentFrame(), 2u) << "still running";
    sprite.animate();  // the end of its one pass
    EXPECT_EQ(sprite.animations, 2);
    sprite.set_auto_destruct(4, 5, 10);
    EXPECT_TRUE(sprite.is_visible()) << "over: a new one starts";
    EXPECT_EQ(sprite.get_currentFrame(), 4u);
}

TEST_F(SpriteAnimationTest, TheAnimationHookCanChooseTheFrameShown)
{
    SpriteProbe sprite(strip(6).c_str(), 6);
    sprite.during_animation = [](SpriteProbe& self) { self.choose_frame(99); };
    sprite.animate();
    EXPECT_EQ(sprite.get_currentFrame(), 5u);
    EXPECT_EQ(drawn_at(sprite, 0, 0), (fixtures::Rgb{20, 0, 77})) << "frame 5 drawn";
}

}  // namespace
