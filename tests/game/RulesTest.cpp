// The computer's bat, the walls, the goals and their serves.
#include <cstdlib>

#include "GameFixture.h"
#include "Rules.h"

namespace {

// Each test starts a full game, sets the ball, bats or scores by hand, and then either calls one
// rule function or runs whole frames. The direct calls pin the exact thresholds and the order of
// steps inside a rule; the frame tests show the rules working with the timer and the drawing. All
// tests work on the fixture's one game object, so loops over cases put back whatever the previous
// case changed. Tests that read a serve's height must reset rand() first, because its state
// belongs to the whole process.
class RulesTest : public GameTest {
protected:
    void SetUp() override
    {
        // The base fixture is prepared before start() is called; a failed assertion here makes the
        // framework skip the test body.
        GameTest::SetUp();
        ASSERT_TRUE(start());
    }

    // Writes the position straight into the sprite, past the timer and the walls, so a test can
    // begin beyond a wall or goal line or at a fraction of a pixel.
    void place_ball(float x, float y, float x_velocity, float y_velocity)
    {
        game.ball->x = x;
        game.ball->y = y;
        game.ball->set_velocities(x_velocity, y_velocity);
    }

    // The game never seeds rand(), so every run serves from the generator's
    // default state, that of srand(1). From there the C library's rand()
    // (glibc, on x86 and ARM alike) draws 1804289383, 846930886, 1681692777:
    // modulo the screen height of 240, the serves of a run come at these
    // heights, in this order.
    static constexpr int serve_heights_of_a_run[] = {103, 166, 57};
    void serve_as_a_run_does() { std::srand(1); }
};

TEST_F(RulesTest, TheComputersBatFollowsALeftMovingBallWithinItsReach)
{
    const struct {
        Sint32 difficulty;
        float ball_x, x_velocity;
        bool follows;
    } cases[] = {
        {5, 199.9f, -4.3f, true}, {5, 200.0f, -4.3f, false}, {5, 100.0f, 4.3f, false},
        {8, 319.9f, -4.3f, true}, {8, 320.0f, -4.3f, false}, {0, 0.0f, -4.3f, false},
        {0, -0.5f, -4.3f, true},  {1, 39.9f, -4.3f, true},   {5, 100.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", x " << c.ball_x
                                        << ", moving " << c.x_velocity);
        game.difficulty = c.difficulty;
        game.computer_bat->set_world_position(40, 110);
        place_ball(c.ball_x, 10.0f, c.x_velocity, 2.8f);  // well above the bat
        follow_ball_with_computer_bat(game);
        EXPECT_EQ(game.computer_bat->get_y(), c.follows ? 109 : 110);
        EXPECT_EQ(game.computer_bat->get_x(), 40);
    }
}

// The ball's fraction counts: 125.5 is already above 126 and draws the bat up to 109. Distance
// does not matter, as a ball at 200 still moves it by one pixel per call.
TEST_F(RulesTest, TheComputersBatAimsItsMiddleAtTheBallsTopEdge)
{
    // The bat at 110 with half height 16 aims at 126.
    const struct {
        float ball_y;
        int bat_y;
    } cases[] = {{126.0f, 110}, {125.5f, 109}, {126.5f, 111}, {200.0f, 111}};
    for (const auto& c : cases) {
        game.computer_bat->set_world_position(40, 110);
        place_ball(100.0f, c.ball_y, -4.3f, 0.0f);
        follow_ball_with_computer_bat(game);
        EXPECT_EQ(game.computer_bat->get_y(), c.bat_y) << c.ball_y;
        // The 126.0 case leaves the bat still, and the test makes no claim about computer_bat_y
        // then.
        if (c.bat_y != 110) {
            EXPECT_EQ(game.computer_bat_y, c.bat_y);
        }
    }
}

// Both balls lie beyond the bat's aim, so it would move if the limits did not hold it. At 207 it
// aims at 223, and the ball at 239 pulls it down, but 207 + 32 is already the bottom limit of 239.
TEST_F(RulesTest, TheComputersBatStopsAtZeroAndAtTheBottomLimit)
{
    game.computer_bat->set_world_position(40, 0);
    place_ball(100.0f, -50.0f, -4.3f, 0.0f);
    follow_ball_with_computer_bat(game);
    EXPECT_EQ(game.computer_bat->get_y(), 0);

    game.computer_bat->set_world_position(40, 239 - 32);
    place_ball(100.0f, 239.0f, -4.3f, 0.0f);
    follow_ball_with_computer_bat(game);
    EXPECT_EQ(game.computer_bat->get_y(), 239 - 32);
}

TEST_F(RulesTest, TheWallsPutTheBallOnePixelInsideAndTurnIt)
{
    // The ball is 8 high: the bottom wall fires at y + 8 >= 239.
    const struct {
        float y, y_velocity, new_y, new_y_velocity;
    } cases[] = {
        {1.0f, -2.8f, 2.0f, 2.8f},      {1.01f, -2.8f, 1.01f, -2.8f},
        {-30.0f, 2.8f, 2.0f, -2.8f},    {231.0f, 2.8f, 230.0f, -2.8f},
        {230.99f, 2.8f, 230.99f, 2.8f}, {239.0f, 2.8f, 230.0f, -2.8f},
        {120.0f, 2.8f, 120.0f, 2.8f},
    };
    for (const auto& c : cases) {
        place_ball(100.0f, c.y, 4.3f, c.y_velocity);
        bounce_off_top_wall(game);
        bounce_off_bottom_wall(game);
        EXPECT_EQ(game.ball->y, c.new_y) << c.y;
        EXPECT_EQ(game.ball->y_velocity, c.new_y_velocity) << c.y;
    }
}

// Both comparisons are strict, so a ball exactly on 2 or 315 is still in play. The left goal is
// the player's point and the right goal the computer's.
TEST_F(RulesTest, TheGoalLinesAreTwoOnTheLeftAndThreeHundredFifteenOnTheRight)
{
    const struct {
        float x;
        int player_score, computer_score;
    } cases[] = {{2.0f, 0, 0}, {1.99f, 1, 0}, {315.0f, 0, 0}, {315.01f, 0, 1}, {-40.0f, 1, 0}};
    for (const auto& c : cases) {
        game.player_score = 0;
        game.computer_score = 0;
        place_ball(c.x, 100.0f, 4.3f, 2.8f);
        score_goal_on_left(game);
        score_goal_on_right(game);
        EXPECT_EQ(game.player_score, c.player_score) << c.x;
        EXPECT_EQ(game.computer_score, c.computer_score) << c.x;
    }
}

TEST_F(RulesTest, AServeFromTheLeftPausesThenSendsTheBallTowardsThePlayer)
{
    serve_as_a_run_does();
    place_ball(1.5f, 100.0f, -4.3f, -2.8f);
    // The ball is hidden first so that the visibility check below proves that the serve shows it
    // again.
    game.ball->make_invisible();
    // The clock's total may already hold earlier delays, so the pause is measured as a difference.
    const Uint32 delayed_before = test_clock::delayed();
    score_goal_on_left(game);
    EXPECT_EQ(game.player_score, 1);
    EXPECT_EQ(test_clock::delayed() - delayed_before, 2000u);
    EXPECT_EQ(game.ball->x, 5.0f);
    EXPECT_EQ(game.ball->y, static_cast<float>(serve_heights_of_a_run[0]));
    EXPECT_EQ(game.ball->x_velocity, 4.3f);
    EXPECT_EQ(game.ball->y_velocity, 2.8f);
    EXPECT_TRUE(game.ball->is_visible());
    // The right-hand goal, next in the frame, cannot fire on the new position.
    score_goal_on_right(game);
    EXPECT_EQ(game.computer_score, 0);
}

TEST_F(RulesTest, AServeFromTheRightSendsTheBallTowardsTheComputer)
{
    serve_as_a_run_does();
    place_ball(316.0f, 100.0f, 4.3f, -2.8f);
    score_goal_on_right(game);
    EXPECT_EQ(game.computer_score, 1);
    EXPECT_EQ(game.ball->x, 315.0f);
    EXPECT_EQ(game.ball->y, static_cast<float>(serve_heights_of_a_run[0]));
    EXPECT_EQ(game.ball->x_velocity, -4.3f);
    // The ball came in moving up at -2.8, yet it is served downwards, as from the left.
    EXPECT_EQ(game.ball->y_velocity, 2.8f);
    score_goal_on_right(game);  // 315.0 itself is no goal
    EXPECT_EQ(game.computer_score, 1);
}

// Pins one rand() draw per serve. If a serve drew twice, the second would come at 57 instead of
// 166.
TEST_F(RulesTest, SuccessiveServesComeAtTheHeightsOfARun)
{
    serve_as_a_run_does();
    for (int height : serve_heights_of_a_run) {
        place_ball(1.0f, 100.0f, -4.3f, 2.8f);
        score_goal_on_left(game);
        EXPECT_EQ(game.ball->y, static_cast<float>(height));
    }
}

TEST_F(RulesTest, TheServedBallMovesInTheFrameOfThePoint)
{
    serve_as_a_run_does();
    frames(1);
    place_ball(1.0f, 100.0f, -4.3f, 2.8f);
    frames(1);
    EXPECT_EQ(game.player_score, 1);
    // The ball's timer was off for the 2 s pause, so it moves at once.
    EXPECT_FLOAT_EQ(game.ball->x, 9.3f);
    EXPECT_FLOAT_EQ(game.ball->y, static_cast<float>(serve_heights_of_a_run[0]) + 2.8f);
    // From then on a step once more than 20 ms have passed since the last;
    // the frame's sleep took 5 of them.
    test_clock::advance(15);
    game.ball->auto_move();
    EXPECT_FLOAT_EQ(game.ball->x, 9.3f);
    test_clock::advance(1);
    game.ball->auto_move();
    EXPECT_FLOAT_EQ(game.ball->x, 13.6f);
}

}  // namespace

namespace {

class ScoresTest : public RulesTest {};

TEST_F(ScoresTest, BothScoresArePrintedOverTheirHalves)
{
    using fixtures::displayed;
    frames(1);
    EXPECT_EQ(glyph_shown_at(80), displayed(glyph_colour('0')));
    EXPECT_EQ(glyph_shown_at(240), displayed(glyph_colour('0')));
    // Both are printed 5 rows from the top: the cells' black border, the
    // font's key, lets row 5 show the board, and row 6 is the glyph's first.
    for (int x : {80, 240}) {
        EXPECT_EQ(fixtures::pixel_at(game.screen, x + 5, 5), displayed(board_colour)) << x;
        EXPECT_EQ(fixtures::pixel_at(game.screen, x + 5, 6), displayed(glyph_colour('0'))) << x;
    }
    game.computer_score = 12;
    game.player_score = -4;
    frames(1);
    EXPECT_EQ(glyph_shown_at(80), displayed(glyph_colour('1')));
    EXPECT_EQ(glyph_shown_at(90), displayed(glyph_colour('2')));
    EXPECT_EQ(glyph_shown_at(240), displayed(glyph_colour('-')));
    EXPECT_EQ(glyph_shown_at(250), displayed(glyph_colour('4')));
}

// Holds as long as the frame checks the goals before it prints the scores; in the other order the
// 1 would appear a frame late.
TEST_F(ScoresTest, ThePointShowsInTheFrameThatCountsIt)
{
    using fixtures::displayed;
    place_ball(316.0f, 100.0f, 4.3f, 2.8f);
    frames(1);
    EXPECT_EQ(game.computer_score, 1);
    EXPECT_EQ(glyph_shown_at(80), displayed(glyph_colour('1')));
    EXPECT_EQ(glyph_shown_at(240), displayed(glyph_colour('0')));
}

}  // namespace

namespace {

class BatHitTest : public RulesTest {
protected:
    // The ball over the middle of a bat, overlapping its opaque pixels.
    void ball_on_bat(const KzSprite& bat, float x_velocity)
    {
        // The 8 high ball covers rows 10 to 17 of the bat's 32, well away from both ends.
        place_ball(static_cast<float>(bat.get_x() - 2), static_cast<float>(bat.get_y() + 10),
                   x_velocity, 2.8f);
    }
};

TEST_F(BatHitTest, ABatTurnsOnlyABallComingTowardsIt)
{
    const struct {
        bool players_bat;
        float x_velocity, turned_to;
    } cases[] = {
        {true, 4.3f, -4.3f},   // towards the player: turned
        {true, -4.3f, -4.3f},  // leaving the player's bat: passes
        {false, -4.3f, 4.3f},  // towards the computer: turned
        {false, 4.3f, 4.3f},   // from behind the computer's bat: passes through
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.players_bat ? "player's bat, " : "computer's bat, ") << c.x_velocity);
        ball_on_bat(c.players_bat ? *game.player_bat : *game.computer_bat, c.x_velocity);
        const float y_before = game.ball->y;
        turn_ball_at_bats(game);
        EXPECT_EQ(game.ball->x_velocity, c.turned_to);
        EXPECT_EQ(game.ball->y_velocity, 2.8f);
        EXPECT_EQ(game.ball->y, y_before);
    }
}

TEST_F(BatHitTest, ABallClearOfTheBatIsNotTurned)
{
    // The ball is moving towards the player's bat, but its rows 10 to 17 are far above the bat's,
    // which begin at 110.
    place_ball(270.0f, 10.0f, 4.3f, 2.8f);
    turn_ball_at_bats(game);
    EXPECT_EQ(game.ball->x_velocity, 4.3f);
}

TEST_F(BatHitTest, ABallTurnedByThePlayerMeetsTheComputersBatInTheSameFrame)
{
    // With both bats in one place, the player's bat turns 4.3 to -4.3 and the computer's turns
    // that back. Testing the computer's bat first would leave -4.3.
    game.computer_bat->set_world_position(game.player_bat->get_x(), game.player_bat->get_y());
    ball_on_bat(*game.player_bat, 4.3f);
    turn_ball_at_bats(game);
    EXPECT_EQ(game.ball->x_velocity, 4.3f) << "turned twice";
}

TEST_F(BatHitTest, ABallServedFromTheLeftPassesThroughTheComputersBat)
{
    // With no vertical speed the ball stays at 115, within the bat's rows 110 to 141, all the way
    // across.
    place_ball(5.0f, 115.0f, 4.3f, 0.0f);
    game.difficulty = 0;  // the computer's bat stays where it is
    bool overlapped = false;
    // At 60 the ball is past the bat, whose right edge is at 46. The frame count ends the loop if
    // the ball never gets there.
    for (int frame = 0; frame < 100 && game.ball->x < 60.0f; ++frame) {
        frames(1);
        overlapped |= game.computer_bat->pp_collision(game.ball.get());
        EXPECT_EQ(game.ball->x_velocity, 4.3f) << "frame " << frame;
    }
    // Without this, a ball that missed the bat would pass the velocity checks too.
    EXPECT_TRUE(overlapped);
}

// A long rally, frame by frame, with a scripted player who follows the ball
// now and then. Every frame keeps the game's invariants.
TEST_F(BatHitTest, ALongRallyKeepsTheInvariantsEveryFrame)
{
    KzSprite& ball = *game.ball;
    const float ball_height = static_cast<float>(ball.get_height());
    int player_hits = 0;
    int computer_hits = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        if (frame % 9 == 0) {
            // Compares the middles: half of the ball's 8 pixels against half of the bat's 32.
            const bool ball_above = ball.y + 4.0f < game.player_bat->y + 16.0f;
            // Of every 2,700 frames, the last 900 are idle.
            const bool idle = (frame / 900) % 3 == 2;
            if (idle) {
                release(0);
            } else {
                press(ball_above ? 0 : 4);
            }
        }
        const float x_before = ball.x;
        const float x_velocity_before = ball.x_velocity;
        const Sint32 player_before = game.player_score;
        const Sint32 computer_before = game.computer_score;

        frames(1);

        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const Sint32 player_gain = game.player_score - player_before;
        const Sint32 computer_gain = game.computer_score - computer_before;
        ASSERT_TRUE(player_gain == 0 || player_gain == 1);
        ASSERT_TRUE(computer_gain == 0 || computer_gain == 1);
        ASSERT_LE(player_gain + computer_gain, 1);
        ASSERT_GE(game.player_bat->get_y(), 1);
        ASSERT_LE(game.player_bat->get_y(), 239 - 32);
        ASSERT_GE(game.computer_bat->get_y(), 0);
        ASSERT_LE(game.computer_bat->get_y(), 239 - 32);
        // A serve may come at any height from 0 to 239, so the wall limits do not apply to the
        // frame of a point.
        if (player_gain + computer_gain == 0) {
            // Where the wall steps left the ball: before this frame's move, if any.
            const bool moved = ball.x != x_before;
            // The walls act before the move, so one step is taken back: a ball put at 2.0 and
            // moved by 2.8 stands at 4.8, and 4.8 - 2.8 is 2.0 again. The bats leave y_velocity
            // alone, and the 1e-3 below absorbs float rounding.
            const float y_after_walls = moved ? ball.y - ball.y_velocity : ball.y;
            ASSERT_GT(y_after_walls, 1.0f - 1e-3f);
            ASSERT_LT(y_after_walls + ball_height, 239.0f + 1e-3f);
            // Walls turn the vertical speed alone, so without a point a changed x_velocity means a
            // bat, and the old direction tells which one.
            if (ball.x_velocity != x_velocity_before) {
                (x_velocity_before > 0.0f ? player_hits : computer_hits) += 1;
            }
        }
    }
    EXPECT_GT(player_hits, 0);
    EXPECT_GT(computer_hits, 0);
    EXPECT_GT(game.player_score + game.computer_score, 0);
}

}  // namespace
