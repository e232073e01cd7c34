// A long run: 100,000 frames of the real frame loop on the test clock (500 s
// of play and every serve's pause), with random presses and releases of the
// pad's buttons from a fixed seed, so that a failure replays exactly. Every
// frame is checked against the rules, and the heap against the heap of the
// run's early frames.
//
// The heap: the only allocations of a frame after start-up are SDL's: it
// decodes a run-length-encoded frame when the pixel test locks it at a bat,
// and encodes it again at the unlock, and every block of that is freed by the
// end of the frame. So the heap in use between frames, counted block by
// block (HeapCount.h), stays where it was after the first 1,000 frames: the
// same bytes and the same number of blocks, with no tolerance.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "GameFixture.h"
#include "HeapCount.h"

namespace {

const int frame_total = 100000;
const int settled_frame = 1000;

class SoakTest : public GameTest {
protected:
    // The fixture's bats are 6 x 32 pixels.
    static constexpr int bat_height = 32;
    static constexpr float x_speed = 4.3f;
    static constexpr float y_speed = 2.8f;

    // A press or a release of a random button of the pad, now and then; the
    // quit button (8) is left out, so that the run goes on.
    void random_input(std::mt19937& random)
    {
        if (random() % 6 != 0) {
            return;
        }
        Uint8 button = static_cast<Uint8>(random() % 18);
        if (button == 8) {
            button = 9;  // a button of no role
        }
        if (random() % 2 == 0) {
            press(button);
        } else {
            release(button);
        }
    }

    // The rules' invariants at the end of a frame, given the scores before it.
    testing::AssertionResult rules_hold(Sint32 player_before, Sint32 computer_before)
    {
        const KzSprite& ball = *game.ball;
        const int lowest_bat_top = 240 - bat_height - 1;
        const int player_y = game.player_bat->get_y();
        const int computer_y = game.computer_bat->get_y();
        if (game.player_bat->get_x() != 280 || player_y < 1 || player_y > lowest_bat_top) {
            return testing::AssertionFailure()
                   << "player's bat at " << game.player_bat->get_x() << ", " << player_y;
        }
        if (game.computer_bat->get_x() != 40 || computer_y < 0 || computer_y > lowest_bat_top) {
            return testing::AssertionFailure()
                   << "computer's bat at " << game.computer_bat->get_x() << ", " << computer_y;
        }
        // The walls and goal lines hold the ball between x 2 and 315 and y 1
        // and 239 - its height, or serve it from inside; the frame then moves
        // it by at most one step.
        const float slack = 0.01f;
        const bool on_the_table =
            ball.x >= 2.0f - x_speed - slack && ball.x <= 315.0f + x_speed + slack &&
            ball.y >= 1.0f - y_speed - slack && ball.y <= 239.0f + y_speed + slack;
        const bool full_speed =
            std::fabs(ball.x_velocity) == x_speed && std::fabs(ball.y_velocity) == y_speed;
        if (!on_the_table || !full_speed || !ball.is_visible()) {
            return testing::AssertionFailure()
                   << "ball at " << ball.x << ", " << ball.y << " moving " << ball.x_velocity
                   << ", " << ball.y_velocity << (ball.is_visible() ? "" : ", hidden");
        }
        const Sint32 player_points = game.player_score - player_before;
        const Sint32 computer_points = game.computer_score - computer_before;
        if (player_points < 0 || computer_points < 0 || player_points + computer_points > 1) {
            return testing::AssertionFailure()
                   << "scores " << player_before << ":" << computer_before << " became "
                   << game.player_score << ":" << game.computer_score;
        }
        // A point serves the ball from its edge, and it moves in that frame.
        if (player_points == 1 &&
            (std::fabs(ball.x - (5.0f + x_speed)) > slack || ball.x_velocity < 0)) {
            return testing::AssertionFailure() << "served from the left to " << ball.x;
        }
        if (computer_points == 1 &&
            (std::fabs(ball.x - (315.0f - x_speed)) > slack || ball.x_velocity > 0)) {
            return testing::AssertionFailure() << "served from the right to " << ball.x;
        }
        return testing::AssertionSuccess();
    }
};

TEST_F(SoakTest, AHundredThousandFramesKeepTheRulesAndTheHeap)
{
    std::srand(1);  // the serves of a run
    std::mt19937 random(20110611u);
    ASSERT_TRUE(start({"2"}));
    heap_count::Use settled = {};
    int player_turns = 0;    // the ball turned at the player's bat
    int computer_turns = 0;  // and at the computer's
    for (int frame = 1; frame <= frame_total; ++frame) {
        random_input(random);
        const Sint32 player_before = game.player_score;
        const Sint32 computer_before = game.computer_score;
        const float x_velocity_before = game.ball->x_velocity;
        tovo::run_frame(game, platform);
        ASSERT_TRUE(rules_hold(player_before, computer_before)) << "frame " << frame;
        ASSERT_FALSE(game.quit) << "frame " << frame;
        const bool point =
            game.player_score + game.computer_score != player_before + computer_before;
        if (!point && game.ball->x_velocity < 0.0f && x_velocity_before > 0.0f) {
            ++player_turns;
        }
        if (!point && game.ball->x_velocity > 0.0f && x_velocity_before < 0.0f) {
            ++computer_turns;
        }
        if (frame == settled_frame) {
            settled = heap_count::in_use();
        } else if (frame > settled_frame) {
            const heap_count::Use now = heap_count::in_use();
            ASSERT_EQ(now.bytes, settled.bytes) << "bytes in use after frame " << frame;
            ASSERT_EQ(now.blocks, settled.blocks) << "blocks in use after frame " << frame;
        }
    }
    // The run was a real one: points on both sides and rallies at both bats.
    EXPECT_GT(game.player_score, 10);
    EXPECT_GT(game.computer_score, 10);
    EXPECT_GT(player_turns, 10);
    EXPECT_GT(computer_turns, 10);
    std::printf(
        "scores %d:%d, turns at the bats %d and %d, heap in use %lld bytes in %lld blocks\n",
        game.computer_score, game.player_score, computer_turns, player_turns, settled.bytes,
        settled.blocks);
}

}  // namespace
