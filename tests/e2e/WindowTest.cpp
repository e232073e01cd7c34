// The real tovo in a real X window: the executable from its runnable folder
// on a virtual X server of the device's size and depth, keys pressed through
// the server, frames read back from it and compared, pixel for pixel, with
// the game's own pictures over its board.
#include <X11/keysym.h>  // Required for: XK_Up, XK_Down, XK_Escape
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "Fixtures.h"
#include "RealWindow.h"

namespace {

using e2e::Clock;
using e2e::Frame;
using e2e::milliseconds;
using e2e::Picture;

// Deadlines for a loaded machine and a sanitized build; a passing test waits
// only as long as the game takes.
const milliseconds start_timeout{30000};
const milliseconds move_timeout{20000};
const milliseconds score_timeout{30000};
// How long a bat must stay at its limit while its key is still held.
const milliseconds held_on{500};
// How soon the game must end when asked to. A sanitized game then spends
// 0.3 s (on a busy machine up to 2.5 s) in the leak check at exit, after its
// own shutdown; that time is the sanitizer's, so it gets a margin of its own.
#ifdef TOVO_SANITIZED_GAME
const milliseconds quit_timeout{5000};
#else
const milliseconds quit_timeout{1000};
#endif

const int player_bat_x = 320 - 40;
const int computer_bat_x = 40;
const int start_bat_y = 110;
const int score_y = 5;
const int computer_score_x = 320 / 4;
const int player_score_x = 320 * 3 / 4;

std::string run_file(const char* name)
{
    return std::string(TOVO_RUN_DIR) + "/" + name;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(board.loaded()) << board.error();
        ASSERT_TRUE(bat.loaded()) << bat.error();
        ASSERT_TRUE(display.ready()) << display.error();
    }

    // Ends the previous game, starts a fresh one and waits until its window
    // shows the player's bat; that frame is in window.frame().
    void start_game()
    {
        game.reset();
        game = std::make_unique<e2e::GameProcess>(TOVO_RUN_DIR, display.name());
        ASSERT_TRUE(game->started());
        ASSERT_TRUE(window.wait_until_shown(start_timeout, *game))
            << (game->running() ? "no window named Tovo appeared"
                                : "the game ended before its window appeared");
        ASSERT_TRUE(window.poll_frames(start_timeout, [this](const Frame& shown) {
            return bat_top(shown, player_bat_x).has_value();
        })) << "the player's bat never showed";
        display.focus(window.id());
    }

    // The top row of a bat drawn whole at column x, if the frame shows one.
    std::optional<int> bat_top(const Frame& shown, int x) const
    {
        for (int y = 0; y + bat.height() <= shown.height(); ++y) {
            if (e2e::shows(shown, board, bat, e2e::whole(bat), x, y)) {
                return y;
            }
        }
        return std::nullopt;
    }

    Picture board{run_file("board.bmp")};
    Picture bat{run_file("bat.bmp")};
    e2e::VirtualDisplay display{320, 240, 16};
    e2e::GameWindow window{display, "Tovo"};
    std::unique_ptr<e2e::GameProcess> game;  // ended before the display goes
};

TEST_F(WindowTest, TheWindowFillsTheScreenAndShowsBothBatsAtTheirStart)
{
    ASSERT_NO_FATAL_FAILURE(start_game());
    int x = -1, y = -1, width = 0, height = 0;
    ASSERT_TRUE(display.geometry(window.id(), x, y, width, height));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    ASSERT_TRUE(window.poll_frames(start_timeout, [this](const Frame& shown) {
        return bat_top(shown, player_bat_x) && bat_top(shown, computer_bat_x);
    }));
    EXPECT_EQ(bat_top(*window.frame(), player_bat_x), start_bat_y);
    EXPECT_EQ(bat_top(*window.frame(), computer_bat_x), start_bat_y);
}

TEST_F(WindowTest, HeldArrowKeysMoveThePlayersBatToItsLimits)
{
    const struct {
        KeySym key;
        const char* name;
        int limit;
    } holds[] = {
        {XK_Down, "Down", 239 - bat.height()},
        {XK_Up, "Up", 1},
    };
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        ASSERT_NO_FATAL_FAILURE(start_game());
        std::optional<int> last_seen;
        display.press(hold.key);
        const bool reached = window.poll_frames(move_timeout, [&](const Frame& shown) {
            if (const std::optional<int> top = bat_top(shown, player_bat_x)) {
                last_seen = top;
            }
            return last_seen == hold.limit;
        });
        // Held on, the bat stays at its limit.
        std::vector<int> held;
        window.poll_frames(held_on, [&](const Frame& shown) {
            if (const std::optional<int> top = bat_top(shown, player_bat_x)) {
                held.push_back(*top);
            }
            return false;
        });
        display.release(hold.key);
        ASSERT_TRUE(reached) << "the bat was last seen at y = "
                             << (last_seen ? std::to_string(*last_seen) : "nowhere");
        for (int top : held) {
            EXPECT_EQ(top, hold.limit);
        }
    }
}

TEST_F(WindowTest, TheComputerScoresWhenTheBallPassesTheIdlePlayersBat)
{
    const Picture glyphs(run_file("vera.bmp"));
    ASSERT_TRUE(glyphs.loaded()) << glyphs.error();
    const auto digit = [&](const Frame& shown, char character, int x) {
        return e2e::shows(shown, board, glyphs, e2e::glyph_cell(character), x, score_y);
    };
    const auto scores = [&](const Frame& shown, char computer, char player) {
        return digit(shown, computer, computer_score_x) && digit(shown, player, player_score_x);
    };
    ASSERT_NO_FATAL_FAILURE(start_game());
    EXPECT_TRUE(window.poll_frames(start_timeout, [&](const Frame& shown) {
        return scores(shown, '0', '0');
    })) << "the scores never showed 0 and 0";
    EXPECT_TRUE(window.poll_frames(score_timeout, [&](const Frame& shown) {
        return scores(shown, '1', '0');
    })) << "the computer's score never turned to 1 beside the player's 0";
}

TEST_F(WindowTest, EscapeAndTheCloseButtonEndTheGameWithStatusZeroWithinASecond)
{
    const struct {
        const char* name;
        std::function<bool()> ask;
    } requests[] = {
        {"Escape",
         [this] {
             display.press(XK_Escape);
             display.release(XK_Escape);
             return true;
         }},
        {"the close button", [this] { return display.request_close(window.id()); }},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.name);
        ASSERT_NO_FATAL_FAILURE(start_game());
        const Clock::time_point asked = Clock::now();
        ASSERT_TRUE(request.ask()) << "the window does not take WM_DELETE_WINDOW";
        const std::optional<int> status = game->wait_for_exit(quit_timeout);
        const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - asked);
        ASSERT_TRUE(status.has_value()) << "still running after " << waited.count() << " ms";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
}

// Started with standard error closed (tovo 2>&-), the game's X connection
// must not take descriptor 2: the line of a failing start-up (here: no
// pictures in its folder) would go into the X socket, and the game would hang
// for good.
TEST_F(WindowTest, WithStandardErrorClosedAFailingStartUpStillEndsWithStatusOne)
{
    // The game alone, without its pictures.
    const std::string folder = fixtures::temporary_folder();
    ASSERT_EQ(symlink(run_file("tovo").c_str(), (folder + "/tovo").c_str()), 0)
        << std::strerror(errno);
    game = std::make_unique<e2e::GameProcess>(folder, display.name(), std::vector<std::string>{},
                                              e2e::StandardStreams::error_closed);
    ASSERT_TRUE(game->started());
    const std::optional<int> status = game->wait_for_exit(start_timeout);
    ASSERT_TRUE(status.has_value()) << "still running: it hangs on its X connection";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 1);
}

}  // namespace
