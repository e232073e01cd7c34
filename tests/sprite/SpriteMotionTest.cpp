// The timers, motion, acceleration and the per-frame update.
#include <vector>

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

// The move and acceleration timers, each script a sprite's life on the test
// clock: a step is due once more than its interval has passed since the
// last one (or since the timer was set), a late check steps once, the tick
// counter's wrap changes nothing, and an interval of 0 never steps. Each
// check sets the clock, optionally sets the move interval again, runs
// update_everything() and counts the steps so far; the moves go at the
// sprite's velocity, which no acceleration changes here.
TEST_F(SpriteMotionTest, TheTimersStepOnlyWhenMoreThanTheirIntervalHasPassed)
{
    struct Check {
        Uint32 at;
        int move_interval;  // set before the check when not negative
        int moves;
        int accelerations;
    };
    struct Script {
        const char* what;
        Uint32 made_at;
        float x_velocity, y_velocity;
        int move_interval, accelerate_interval;
        std::vector<Check> checks;
    };
    const Script scripts[] = {
        {"a step only past the interval, counted from the check that stepped",
         1000,
         1.0f,
         0.5f,
         20,
         0,
         {{1020, -1, 0, 0}, {1021, -1, 1, 0}, {1041, -1, 1, 0}, {1042, -1, 2, 0}}},
        {"across the wrap of the tick counter",
         4294967290u,
         0.0f,
         0.0f,
         11,
         10,
         {{5, -1, 0, 1}, {15, -1, 1, 1}, {16, -1, 1, 2}}},
        {"an interval of 0 never steps; set long after the stamp, one step at once",
         1000,
         2.0f,
         0.0f,
         0,
         0,
         {{2000, -1, 0, 0}, {2000, 20, 1, 0}, {2000, -1, 1, 0}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.what);
        test_clock::set(script.made_at);
        SpriteProbe sprite(ball().c_str(), 1);  // its timers stamped now
        sprite.set_velocities(script.x_velocity, script.y_velocity);
        sprite.set_auto_move(static_cast<Uint32>(script.move_interval));
        sprite.set_auto_accelerate(static_cast<Uint32>(script.accelerate_interval));
        for (const Check& check : script.checks) {
            SCOPED_TRACE(testing::Message() << "at " << check.at);
            test_clock::set(check.at);
            if (check.move_interval >= 0) {
                sprite.set_auto_move(static_cast<Uint32>(check.move_interval));
            }
            sprite.update_everything();
            EXPECT_EQ(sprite.moves, check.moves);
            EXPECT_EQ(sprite.accelerations, check.accelerations);
            EXPECT_EQ(sprite.x, static_cast<float>(check.moves) * script.x_velocity);
            EXPECT_EQ(sprite.y, static_cast<float>(check.moves) * script.y_velocity);
        }
    }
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
