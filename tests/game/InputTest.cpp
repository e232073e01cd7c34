// One event per frame, the button table, quitting and the player's bat.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "GameFixture.h"

namespace {

// Ends the test executable with a message when the code in its scope has not
// returned within the time limit, so that a loop that never ends fails the run
// instead of hanging it.
class Watchdog {
public:
    Watchdog(const char* what, std::chrono::seconds limit)
        : guard([this, what, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!finished.wait_for(lock, limit, [this] { return returned; })) {
                  std::fprintf(stderr, "%s did not return within %d s\n", what,
                               static_cast<int>(limit.count()));
                  std::_Exit(1);
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            returned = true;
        }
        finished.notify_one();
        guard.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool returned = false;
    std::thread guard;  // last, so that it starts once the rest is made
};

class InputTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_TRUE(start());
    }

    // The frame loop, which must end by itself once quit is pressed.
    void play_until_quit()
    {
        const Watchdog watchdog("play() after the quit button", std::chrono::seconds(10));
        tovo::play(game);
    }
};

TEST_F(InputTest, TheLatestPressDecidesAndAReleaseStopsOnlyItsOwnWay)
{
    // Each row: the event, then the direction after the frame that takes it.
    const struct {
        Uint8 type;
        Uint8 button;
        Sint32 direction;
    } script[] = {
        {SDL_JOYBUTTONDOWN, 0, -1},  {SDL_JOYBUTTONDOWN, 4, +1}, {SDL_JOYBUTTONUP, 0, +1},
        {SDL_JOYBUTTONUP, 4, 0},     {SDL_JOYBUTTONDOWN, 10, -1}, {SDL_JOYBUTTONUP, 11, -1},
        {SDL_JOYBUTTONUP, 15, -1},   {SDL_JOYBUTTONUP, 14, 0},   {SDL_JOYBUTTONDOWN, 15, +1},
        {SDL_JOYBUTTONDOWN, 16, +1}, {SDL_JOYBUTTONDOWN, 17, +1}, {SDL_JOYBUTTONUP, 10, +1},
        {SDL_JOYBUTTONUP, 11, 0},    {SDL_JOYBUTTONDOWN, 14, -1}, {SDL_JOYBUTTONDOWN, 1, -1},
        {SDL_JOYBUTTONUP, 8, -1},    {SDL_JOYBUTTONDOWN, 11, +1},
    };
    int row = 0;
    for (const auto& step : script) {
        push_button(step.type, step.button);
        frames(1);
        EXPECT_EQ(game.player_direction, step.direction) << "row " << row;
        EXPECT_FALSE(game.quit);
        ++row;
    }
}

TEST_F(InputTest, EventsQueuedTogetherArriveInSuccessiveFrames)
{
    press(0);
    press(4);
    frames(1);
    EXPECT_EQ(game.player_direction, -1);
    frames(1);
    EXPECT_EQ(game.player_direction, +1);
}

TEST_F(InputTest, OtherEventsAreConsumedWithoutEffect)
{
    press_key(SDLK_a);
    press(4);
    frames(1);
    EXPECT_EQ(game.player_direction, 0) << "the key took this frame's event";
    frames(1);
    EXPECT_EQ(game.player_direction, +1);
}

TEST_F(InputTest, TheQuitButtonFinishesItsFrameThenEndsTheLoop)
{
    press(8);
    const Uint32 calls_before = test_clock::delay_calls();
    fixtures::clear(game.screen, fixtures::Rgb{0, 0, 0});
    play_until_quit();
    EXPECT_TRUE(game.quit);
    EXPECT_EQ(test_clock::delay_calls(), calls_before + 1) << "exactly one frame, with its sleep";
    EXPECT_EQ(fixtures::pixel_at(game.screen, 100, 100), fixtures::displayed(board_colour)) << "the frame was drawn";
}

TEST_F(InputTest, TheWindowsCloseRequestQuits)
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    play_until_quit();
    EXPECT_TRUE(game.quit);
}

TEST_F(InputTest, TheDesktopKeysMoveTheBatAndQuit)
{
    press_key(SDLK_DOWN);
    frames(3);
    EXPECT_EQ(game.player_bat->get_y(), 113);
    release_key(SDLK_DOWN);
    frames(2);
    EXPECT_EQ(game.player_bat->get_y(), 113);
    press_key(SDLK_ESCAPE);
    frames(1);
    EXPECT_TRUE(game.quit);
}

TEST_F(InputTest, TheHeldBatMovesOnePixelAFrameAndStopsAtItsLimits)
{
    press(0);
    frames(1);
    EXPECT_EQ(game.player_bat->get_y(), 109);
    EXPECT_EQ(game.player_bat_y, 109);
    frames(200);
    EXPECT_EQ(game.player_bat->get_y(), 1) << "the top limit is 1, not 0";
    EXPECT_EQ(game.player_bat->get_x(), 280);
    press(4);
    frames(1);
    EXPECT_EQ(game.player_bat->get_y(), 2);
    frames(300);
    EXPECT_EQ(game.player_bat->get_y(), 239 - 32);
    release(4);
    frames(3);
    EXPECT_EQ(game.player_bat->get_y(), 239 - 32);
}

TEST_F(InputTest, AStillBatIsClampedToo)
{
    game.player_bat->set_world_position(280, -7);
    frames(1);
    EXPECT_EQ(game.player_bat->get_y(), 1);
    game.player_bat->set_world_position(280, 230);
    frames(1);
    EXPECT_EQ(game.player_bat->get_y(), 207);
}

}  // namespace
