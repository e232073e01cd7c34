// One event per frame, the button table, the desktop's keys and gamepad,
// quitting and the player's bat.
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "GameFixture.h"

namespace {

// Ends the test executable with a message when the code in its scope has not
// returned within the time limit, so that a loop that never ends fails the run
// instead of hanging it.
class Watchdog {
public:
    // The guard thread sleeps on the condition variable until the destructor sets returned or the
    // limit passes. It keeps what as a bare pointer, so the text must outlive the object; a string
    // literal does.
    Watchdog(const char* what, std::chrono::seconds limit)
        : guard([this, what, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              // The predicate is tested before the first wait, so a scope that ends before this
              // thread gets here is still noticed, and a spurious wake-up does not end the wait
              // early.
              if (!finished.wait_for(lock, limit, [this] { return returned; })) {
                  std::fprintf(stderr, "%s did not return within %d s\n", what,
                               static_cast<int>(limit.count()));
                  // Ends the process without running destructors or exit handlers: the thread
                  // under test is still inside its loop and cannot be unwound from here.
                  std::_Exit(1);
              }
          })
    {
    }

    // Sets the flag under the mutex, so that the guard either sees it in its test or is already
    // waiting when the notification comes. The lock is given up before join(), because the guard
    // needs the mutex to wake and finish.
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
        // The base class comes first: it writes the pictures and makes their folder the current
        // one, which start-up loads from.
        GameTest::SetUp();
        ASSERT_TRUE(start());
    }

    // Runs one frame and gives how far it moved the player's bat: -1 up,
    // 0 still, +1 down (the bat is far from its limits in these tests).
    int bat_move_in_a_frame()
    {
        const int before = game.player_bat->get_y();
        frames(1);
        return game.player_bat->get_y() - before;
    }

    // The frame loop, which must end by itself once quit is pressed.
    void play_until_quit()
    {
        // Must be a named object, declared before the call: it is destroyed after play() returns,
        // whereas a temporary would stop watching at once.
        const Watchdog watchdog("play() after the quit button", std::chrono::seconds(10));
        tovo::play(game, platform);
    }
};

TEST_F(InputTest, TheLatestPressDecidesAndAReleaseStopsOnlyItsOwnWay)
{
    // Each row: the event, then the bat's move in the frame that takes it.
    const struct {
        Uint8 type;
        Uint8 button;
        Sint32 direction;
    } script[] = {
        {SDL_JOYBUTTONDOWN, 0, -1},  {SDL_JOYBUTTONDOWN, 4, +1},  {SDL_JOYBUTTONUP, 0, +1},
        {SDL_JOYBUTTONUP, 4, 0},     {SDL_JOYBUTTONDOWN, 10, -1}, {SDL_JOYBUTTONUP, 11, -1},
        {SDL_JOYBUTTONUP, 15, -1},   {SDL_JOYBUTTONUP, 14, 0},    {SDL_JOYBUTTONDOWN, 15, +1},
        {SDL_JOYBUTTONDOWN, 16, +1}, {SDL_JOYBUTTONDOWN, 17, +1}, {SDL_JOYBUTTONUP, 10, +1},
        {SDL_JOYBUTTONUP, 11, 0},    {SDL_JOYBUTTONDOWN, 14, -1}, {SDL_JOYBUTTONDOWN, 1, -1},
        {SDL_JOYBUTTONUP, 8, -1},    {SDL_JOYBUTTONDOWN, 11, +1},
    };
    int row = 0;
    for (const auto& step : script) {
        push_button(step.type, step.button);
        EXPECT_EQ(bat_move_in_a_frame(), step.direction) << "row " << row;
        EXPECT_FALSE(game.quit);
        ++row;
    }
}

TEST_F(InputTest, EventsQueuedTogetherArriveInSuccessiveFrames)
{
    press(0);
    press(4);
    // Were both presses taken in this frame, the later one would decide and the bat would go down
    // at once.
    EXPECT_EQ(bat_move_in_a_frame(), -1);
    EXPECT_EQ(bat_move_in_a_frame(), +1);
}

TEST_F(InputTest, OtherEventsAreConsumedWithoutEffect)
{
    press_key(SDLK_a);
    press(4);
    EXPECT_EQ(bat_move_in_a_frame(), 0) << "the key took this frame's event";
    EXPECT_EQ(bat_move_in_a_frame(), +1);
}

TEST_F(InputTest, TheQuitButtonFinishesItsFrameThenEndsTheLoop)
{
    press(8);
    const Uint32 calls_before = test_clock::delay_calls();
    fixtures::clear(game.screen, fixtures::Rgb{0, 0, 0});
    play_until_quit();
    EXPECT_TRUE(game.quit);
    EXPECT_EQ(test_clock::delay_calls(), calls_before + 1) << "exactly one frame, with its sleep";
    EXPECT_EQ(fixtures::pixel_at(game.screen, 100, 100), fixtures::displayed(board_colour))
        << "the frame was drawn";
}

TEST_F(InputTest, TheWindowsCloseRequestQuits)
{
    push(fixtures::quit_event());
    play_until_quit();
    EXPECT_TRUE(game.quit);
}

// A stop signal raised at any moment after start-up began waits for the
// frame loop and ends it as the quit button does; the frame is finished. Had
// it reached its default action, or SDL's handler, the test process would
// have ended or the loop would have gone on.
TEST_F(InputTest, EachStopSignalIsAPressOfTheQuitButton)
{
    // Started anew with each signal at its default action: a test runner
    // started in the background may have been given SIGINT and SIGQUIT
    // ignored, and those the game leaves ignored.
    tovo::shut_down(game, platform);
    started = false;
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        std::signal(number, SIG_DFL);
    }
    ASSERT_TRUE(start());
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(number));
        ASSERT_EQ(raise(number), 0);
        EXPECT_FALSE(game.quit) << "taken before the frame loop";
        const Uint32 calls_before = test_clock::delay_calls();
        play_until_quit();
        EXPECT_TRUE(game.quit);
        EXPECT_EQ(test_clock::delay_calls(), calls_before + 1) << "exactly one frame";
        game.quit = false;
    }
}

// Shutdown discards a stop signal that came too late for the loop, and gives
// the signals back: a test process that still blocked SIGTERM could not be
// stopped by it.
TEST_F(InputTest, ShutdownLetsTheStopSignalsGo)
{
    ASSERT_EQ(raise(SIGTERM), 0);
    tovo::shut_down(game, platform);
    started = false;
    sigset_t blocked;
    ASSERT_EQ(sigprocmask(SIG_BLOCK, nullptr, &blocked), 0);
    sigset_t waiting;
    ASSERT_EQ(sigpending(&waiting), 0);
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        EXPECT_EQ(sigismember(&blocked, number), 0) << strsignal(number);
        EXPECT_EQ(sigismember(&waiting, number), 0) << strsignal(number);
    }
}

TEST_F(InputTest, TheDesktopKeysMoveTheBatAndQuit)
{
    press_key(SDLK_DOWN);
    frames(3);
    // The bat starts at y 110, so three frames down give 113. The release below acts in the very
    // frame that takes it, hence no fourth pixel.
    EXPECT_EQ(game.player_bat->get_y(), 113);
    release_key(SDLK_DOWN);
    frames(2);
    EXPECT_EQ(game.player_bat->get_y(), 113);
    press_key(SDLK_ESCAPE);
    frames(1);
    EXPECT_TRUE(game.quit);
}

TEST_F(InputTest, TheGamepadsHatSteersTheBatDiagonalsIncluded)
{
    const struct {
        Uint8 position;
        const char* name;
        Sint32 direction;
    } cases[] = {
        {SDL_HAT_UP, "up", -1},
        {SDL_HAT_LEFTUP, "left-up", -1},
        {SDL_HAT_RIGHTUP, "right-up", -1},
        {SDL_HAT_DOWN, "down", +1},
        {SDL_HAT_LEFTDOWN, "left-down", +1},
        {SDL_HAT_RIGHTDOWN, "right-down", +1},
        {SDL_HAT_LEFT, "left", 0},
        {SDL_HAT_RIGHT, "right", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        push_hat(c.position);
        EXPECT_EQ(bat_move_in_a_frame(), c.direction);
        push_hat(SDL_HAT_CENTERED);
        EXPECT_EQ(bat_move_in_a_frame(), 0) << "centred";
    }
}

// The dead zone includes its ends: 8192 leaves the bat still and 8193 moves it, and likewise on
// the negative side.
TEST_F(InputTest, TheGamepadsStickSteersTheBatBeyondItsDeadZone)
{
    const struct {
        Sint16 value;
        Sint32 direction;
    } cases[] = {
        {-32768, -1}, {-8193, -1}, {-8192, 0}, {0, 0}, {8192, 0}, {8193, +1}, {32767, +1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        push_stick(c.value);
        EXPECT_EQ(bat_move_in_a_frame(), c.direction);
        push_stick(0);
        EXPECT_EQ(bat_move_in_a_frame(), 0) << "centred";
    }
}

TEST_F(InputTest, AHatTurnedStraightFromUpToDownActsInOneFrame)
{
    push_hat(SDL_HAT_UP);
    EXPECT_EQ(bat_move_in_a_frame(), -1);
    // Two pad events from one queued event (a release of up, a press of
    // down), both in this frame; the key queued behind them waits its turn.
    push_hat(SDL_HAT_DOWN);
    press_key(SDLK_UP);
    // If the hat's release and press took a frame each, this frame would show 0; if the key were
    // taken along with them, it would show -1.
    EXPECT_EQ(bat_move_in_a_frame(), +1);
    EXPECT_EQ(bat_move_in_a_frame(), -1);
    // The hat is still down: centring it releases down, which stops nothing
    // while the bat goes up.
    push_hat(SDL_HAT_CENTERED);
    EXPECT_EQ(bat_move_in_a_frame(), -1);
}

TEST_F(InputTest, KeysAndTheGamepadFollowOneRuleTheLatestPressDecides)
{
    enum Kind { key_down, key_up, hat, stick, button_down, button_up };
    struct Step {
        Kind kind;
        int value;  // the key, the hat position, the stick value or the button
        Sint32 direction;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } sequences[] = {
        {"key Up held, stick down, stick centred",
         {{key_down, SDLK_UP, -1}, {stick, 32767, +1}, {stick, 0, 0}, {key_up, SDLK_UP, 0}}},
        {"stick down, key Up pressed and released, the stick wobbles down",
         {{stick, 20000, +1},
          {key_down, SDLK_UP, -1},
          {key_up, SDLK_UP, 0},
          {stick, 30000, 0},
          {stick, 9000, 0},
          {stick, 0, 0}}},
        {"hat up, key Down pressed, hat centred, key Down released",
         {{hat, SDL_HAT_UP, -1},
          {key_down, SDLK_DOWN, +1},
          {hat, SDL_HAT_CENTERED, +1},
          {key_up, SDLK_DOWN, 0}}},
        {"hat up, stick up, stick centred while the hat stays up",
         {{hat, SDL_HAT_UP, -1},
          {stick, -32768, -1},
          {stick, 0, 0},
          {hat, SDL_HAT_LEFTUP, 0},
          {hat, SDL_HAT_DOWN, +1}}},
        {"key Down held, hat up, key Down released, stick down, hat centred",
         {{key_down, SDLK_DOWN, +1},
          {hat, SDL_HAT_RIGHTUP, -1},
          {key_up, SDLK_DOWN, -1},
          {stick, 8193, +1},
          {hat, SDL_HAT_CENTERED, +1},
          {stick, -8192, 0}}},
        {"gamepad buttons mixed in",
         {{hat, SDL_HAT_DOWN, +1},
          {button_down, 14, -1},
          {hat, SDL_HAT_CENTERED, -1},
          {button_up, 14, 0},
          {stick, -8193, -1},
          {button_up, 11, -1},
          {stick, 0, 0}}},
    };
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        tovo::shut_down(game, platform);
        ASSERT_TRUE(start()) << "a fresh game: the bat still, hat and stick centred";
        int row = 0;
        for (const Step& step : sequence.steps) {
            switch (step.kind) {
            case key_down:
                press_key(static_cast<SDLKey>(step.value));
                break;
            case key_up:
                release_key(static_cast<SDLKey>(step.value));
                break;
            case hat:
                push_hat(static_cast<Uint8>(step.value));
                break;
            case stick:
                push_stick(static_cast<Sint16>(step.value));
                break;
            case button_down:
                press(static_cast<Uint8>(step.value));
                break;
            case button_up:
                release(static_cast<Uint8>(step.value));
                break;
            }
            EXPECT_EQ(bat_move_in_a_frame(), step.direction) << "step " << row;
            ++row;
        }
    }
}

// From y 110, 200 frames are more than the way to the top needs, and 300 more than the way down,
// so the bat is held against each limit for many frames. The bat is 32 pixels high: at 207 it
// covers rows 207 to 238, leaving row 239 free, as row 0 is at the top.
TEST_F(InputTest, TheHeldBatMovesOnePixelAFrameAndStopsAtItsLimits)
{
    press(0);
    frames(1);
    EXPECT_EQ(game.player_bat->get_y(), 109);
    // The game's own copy of the position must follow the bat object's.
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

// No event is queued here, so the frame has no move to make: the limits must be applied to the
// position itself, taking -7 to 1 and 230 to 207.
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
