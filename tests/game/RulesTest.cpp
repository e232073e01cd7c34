// The computer's bat, the walls, the goals and their serves.
#include <cstdlib>

#include "GameFixture.h"
#include "Rules.h"

namespace {

class RulesTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_TRUE(start());
    }

    void place_ball(float x, float y, float x_velocity, float y_velocity)
    {
        game.ball->x = x;
        game.ball->y = y;
        game.ball->set_velocities(x_velocity, y_velocity);
    }

    // The height of the next serve: rand() is never seeded by the game, so the
    // test sets the generator to a known state and draws the same number.
    int next_serve_height()
    {
        std::srand(7);
        const int height = std::rand() % 240;
        std::srand(7);
        return height;
    }
};

TEST_F(RulesTest, TheComputersBatFollowsALeftMovingBallWithinItsReach)
{
    const struct {
        Sint32 difficulty;
        float ball_x, x_velocity;
        bool follows;
    } cases[] = {
        {5, 199.9f, -4.3f, true},  {5, 200.0f, -4.3f, false}, {5, 100.0f, 4.3f, false},
        {8, 319.9f, -4.3f, true},  {8, 320.0f, -4.3f, false}, {0, 0.0f, -4.3f, false},
        {0, -0.5f, -4.3f, true},   {1, 39.9f, -4.3f, true},   {5, 100.0f, 0.0f, false},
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
        if (c.bat_y != 110) {
            EXPECT_EQ(game.computer_bat_y, c.bat_y);
        }
    }
}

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
        {1.0f, -2.8f, 2.0f, 2.8f},     {1.01f, -2.8f, 1.01f, -2.8f}, {-30.0f, 2.8f, 2.0f, -2.8f},
        {231.0f, 2.8f, 230.0f, -2.8f}, {230.99f, 2.8f, 230.99f, 2.8f},
        {239.0f, 2.8f, 230.0f, -2.8f}, {120.0f, 2.8f, 120.0f, 2.8f},
    };
    for (const auto& c : cases) {
        place_ball(100.0f, c.y, 4.3f, c.y_velocity);
        bounce_off_top_wall(game);
        bounce_off_bottom_wall(game);
        EXPECT_EQ(game.ball->y, c.new_y) << c.y;
        EXPECT_EQ(game.ball->y_velocity, c.new_y_velocity) << c.y;
    }
}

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
    const int height = next_serve_height();
    place_ball(1.5f, 100.0f, -4.3f, -2.8f);
    game.ball->make_invisible();
    const Uint32 delayed_before = test_clock::delayed();
    score_goal_on_left(game);
    EXPECT_EQ(game.player_score, 1);
    EXPECT_EQ(test_clock::delayed() - delayed_before, 2000u);
    EXPECT_EQ(game.ball->x, 5.0f);
    EXPECT_EQ(game.ball->y, static_cast<float>(height));
    EXPECT_EQ(game.ball->x_velocity, 4.3f);
    EXPECT_EQ(game.ball->y_velocity, 2.8f);
    EXPECT_TRUE(game.ball->is_visible());
    // The right-hand goal, next in the frame, cannot fire on the new position.
    score_goal_on_right(game);
    EXPECT_EQ(game.computer_score, 0);
}

TEST_F(RulesTest, AServeFromTheRightSendsTheBallTowardsTheComputer)
{
    const int height = next_serve_height();
    place_ball(316.0f, 100.0f, 4.3f, -2.8f);
    score_goal_on_right(game);
    EXPECT_EQ(game.computer_score, 1);
    EXPECT_EQ(game.ball->x, 315.0f);
    EXPECT_EQ(game.ball->y, static_cast<float>(height));
    EXPECT_EQ(game.ball->x_velocity, -4.3f);
    EXPECT_EQ(game.ball->y_velocity, 2.8f);
    score_goal_on_right(game);  // 315.0 itself is no goal
    EXPECT_EQ(game.computer_score, 1);
}

TEST_F(RulesTest, TheServedBallMovesInTheFrameOfThePoint)
{
    const int height = next_serve_height();
    frames(1);
    place_ball(1.0f, 100.0f, -4.3f, 2.8f);
    frames(1);
    EXPECT_EQ(game.player_score, 1);
    // The ball's timer was off for the 2 s pause, so it moves at once.
    EXPECT_FLOAT_EQ(game.ball->x, 9.3f);
    EXPECT_FLOAT_EQ(game.ball->y, static_cast<float>(height) + 2.8f);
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
    game.computer_score = 12;
    game.player_score = -4;
    frames(1);
    EXPECT_EQ(glyph_shown_at(80), displayed(glyph_colour('1')));
    EXPECT_EQ(glyph_shown_at(90), displayed(glyph_colour('2')));
    EXPECT_EQ(glyph_shown_at(240), displayed(glyph_colour('-')));
    EXPECT_EQ(glyph_shown_at(250), displayed(glyph_colour('4')));
}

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
