// The timers, motion, acceleration and the per-frame update.
#include "SpriteProbe.h"

namespace {

// Steps a sprite's move and acceleration timers by setting the test clock by hand, then checks the
// hook counts, the position and velocity, and the pixels drawn. Sprites are stamped with the
// clock's time when constructed, 1000 unless a test sets another, and a timer steps once when more
// than its interval has passed since its stamp. The tests also fix the order inside an update:
// move, accelerate, then draw.
const fixtures::Rgb white = {255, 255, 255};
const fixtures::Rgb black = {0, 0, 0};

class SpriteMotionTest : public SpriteTest {
protected:
    std::string ball() { return plain(4, 4, white); }
};

TEST_F(SpriteMotionTest, StepsOnlyWhenMoreThanTheIntervalHasPassed)
{
    SpriteProbe sprite(ball().c_str(), 1);  // stamped at 1000
    sprite.set_velocities(1.0f, 0.5f);
    sprite.set_auto_move(20);
    // 1020 - 1000 is exactly the interval, so nothing steps yet; 1021 is the first tick that does.
    test_clock::set(1020);
    sprite.auto_move();
    EXPECT_EQ(sprite.moves, 0);
    test_clock::set(1021);
    sprite.auto_move();
    EXPECT_EQ(sprite.moves, 1);
    EXPECT_EQ(sprite.x, 1.0f);
    EXPECT_EQ(sprite.y, 0.5f);
    // Counted from the check that stepped.
    test_clock::set(1041);
    sprite.auto_move();
    EXPECT_EQ(sprite.moves, 1);
    test_clock::set(1042);
    sprite.auto_move();
    EXPECT_EQ(sprite.moves, 2);
}

TEST_F(SpriteMotionTest, ElapsedTimeSurvivesTheWrapOfTheTickCounter)
{
    // Six ticks before the counter returns to 0, so 5 is 6 + 5 = 11 ms later. That exceeds the
    // acceleration's interval of 10 but only equals the move's 11.
    test_clock::set(4294967290u);
    SpriteProbe sprite(ball().c_str(), 1);
    sprite.set_auto_move(11);
    sprite.set_auto_accelerate(10);
    test_clock::set(5);  // 11 ms later
    sprite.update_everything();
    EXPECT_EQ(sprite.moves, 0);
    EXPECT_EQ(sprite.accelerations, 1);
    test_clock::set(15);  // counted from the step at 5
    sprite.auto_accelerate();
    EXPECT_EQ(sprite.accelerations, 1);
    test_clock::set(16);
    sprite.auto_accelerate();
    EXPECT_EQ(sprite.accelerations, 2);
}

TEST_F(SpriteMotionTest, ALateCheckStepsOnceAndAnIntervalOfZeroNeverSteps)
{
    SpriteProbe sprite(ball().c_str(), 1);
    sprite.set_velocities(2.0f, 0.0f);
    test_clock::advance(1000);
    sprite.update_everything();
    EXPECT_EQ(sprite.moves, 0) << "interval 0 is off";
    sprite.set_auto_move(20);  // on again long after the stamp: steps at once
    sprite.update_everything();
    EXPECT_EQ(sprite.moves, 1);
    EXPECT_EQ(sprite.x, 2.0f);
    // The late step took the current time as its stamp, so the rest of the 1000 ms is dropped, not
    // caught up on.
    sprite.update_everything();
    EXPECT_EQ(sprite.moves, 1);
}

TEST_F(SpriteMotionTest, AMoveMapsToTheWorldPositionAndTheUpdateToItsViewOrigin)
{
    SpriteProbe sprite(ball().c_str(), 1);
    sprite.set_world_position(10, 20);
    fixtures::clear(screen, black);
    // The view origin is subtracted: 10 - 3 = 7 and 20 - 4 = 16.
    sprite.update_everything(3, 4);
    EXPECT_EQ(fixtures::pixel_at(screen, 7, 16), white);
    EXPECT_EQ(fixtures::pixel_at(screen, 6, 16), black);
    EXPECT_EQ(fixtures::pixel_at(screen, 7, 15), black);
    sprite.set_velocities(1.5f, -1.0f);
    sprite.move();  // world (11.5, 19), and the screen with it
    EXPECT_EQ(drawn_at(sprite, 11, 19), white);
    EXPECT_EQ(fixtures::pixel_at(screen, 10, 19), black);
    EXPECT_EQ(fixtures::pixel_at(screen, 11, 18), black);
    EXPECT_EQ(sprite.get_x_velocity(), 1.5f);
    EXPECT_EQ(sprite.get_y_velocity(), -1.0f);
}

TEST_F(SpriteMotionTest, TheMovementHookSeesTheMovedPositionAndTheScreenFollowsIt)
{
    struct Bouncer : SpriteProbe {
        using SpriteProbe::SpriteProbe;
        float seen = 0.0f;
        // Runs after the velocity is added and before the screen position is mapped, so a subclass
        // can correct x here and be drawn at the corrected place.
        void movement_callback() override
        {
            seen = x;
            x = 100.0f;
        }
    } sprite(ball().c_str(), 1);
    sprite.set_velocities(3.0f, 0.0f);
    sprite.move();
    EXPECT_EQ(sprite.seen, 3.0f);
    EXPECT_EQ(drawn_at(sprite, 100, 0), white);
    EXPECT_EQ(fixtures::pixel_at(screen, 99, 0), black);
}

TEST_F(SpriteMotionTest, AMoveDueWithAnAccelerationUsesTheOldVelocity)
{
    SpriteProbe sprite(ball().c_str(), 1);
    sprite.set_accelerations(1.0f, 0.25f);
    sprite.set_auto_move(20);
    sprite.set_auto_accelerate(20);
    test_clock::advance(21);
    sprite.update_everything();
    // The move ran first, with the velocity still 0; at the next step it uses the 1.0 gained here.
    EXPECT_EQ(sprite.x, 0.0f);
    EXPECT_EQ(sprite.x_velocity, 1.0f);
    EXPECT_EQ(sprite.y_velocity, 0.25f);
    EXPECT_EQ(sprite.get_y_acceleration(), 0.25f);
    test_clock::advance(21);
    sprite.update_everything();
    EXPECT_EQ(sprite.x, 1.0f);
    EXPECT_EQ(sprite.x_velocity, 2.0f);
}

TEST_F(SpriteMotionTest, TheUpdateDrawsTheSpriteWhereItsTimedMoveTookIt)
{
    SpriteProbe sprite(ball().c_str(), 1);
    sprite.set_velocities(4.3f, 2.8f);
    sprite.set_world_position(5, 5);
    sprite.set_auto_move(20);
    fixtures::clear(screen, fixtures::Rgb{0, 0, 0});
    test_clock::advance(21);
    sprite.update_everything();
    // 5 + 4.3 and 5 + 2.8 truncate to (9, 7). Drawn before the move, the sprite would cover 5 to 8
    // both ways and turn (8, 7) white.
    EXPECT_EQ(fixtures::pixel_at(screen, 9, 7), (fixtures::Rgb{255, 255, 255}));
    EXPECT_EQ(fixtures::pixel_at(screen, 8, 7), (fixtures::Rgb{0, 0, 0}));
}

}  // namespace
