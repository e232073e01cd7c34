// The command line, start-up, its failures, the frame and shutdown.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CapturedOutput.h"
#include "GameFixture.h"
#include "TestData.h"

namespace {

using fixtures::pixel_at;

void copy_file(const std::string& from, const std::string& to)
{
    std::ifstream source(from, std::ios::binary);
    ASSERT_TRUE(source) << from;
    std::ofstream(to, std::ios::binary) << source.rdbuf();
}

TEST(DifficultyTest, ComesFromTheFirstArgumentNegativeGivesOneAboveEightGivesEight)
{
    const struct {
        std::vector<std::string> arguments;
        Sint32 difficulty;
    } cases[] = {
        {{}, 5},
        {{"0"}, 0},
        {{"abc"}, 0},
        {{"-3"}, 1},
        {{"12"}, 8},
        {{"7x"}, 7},
        {{"3", "9"}, 3},
        {{"8"}, 8},
        {{"9"}, 8},
        {{"+4"}, 4},
        {{" 6"}, 6},
        {{"\t\n\v\f\r6"}, 6},  // the white space of isspace, tab to carriage return
        {{"\x08"
          "6"},
         0},  // the characters beside them are none
        {{"\x0e"
          "6"},
         0},
        {{"05"}, 5},
        {{"10"}, 8},
        {{"-0"}, 0},
        {{""}, 0},
        {{"99999999999"}, 8},
        {{"-99999999999"}, 1},
        {{"2147483648"}, 8},
        {{"-2147483649"}, 1},
    };
    for (const auto& c : cases) {
        fixtures::ArgumentVector command(with_program_name(c.arguments));
        EXPECT_EQ(tovo::difficulty_from_command_line(command.argc(), command.argv()), c.difficulty)
            << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    }
}

TEST(CommandLineTest, OnlyExactlyHelpOrVersionFirstAsksForThemOtherwiseADifficulty)
{
    using Request = tovo::CommandLineRequest;
    const struct {
        std::vector<std::string> arguments;
        Request request;
        Sint32 difficulty;  // read when the request is to play
    } cases[] = {
        {{"--help"}, Request::usage, 0},
        {{"--version"}, Request::version, 0},
        {{"--help", "3"}, Request::usage, 0},
        {{"--version", "--help"}, Request::version, 0},
        {{}, Request::play, 5},
        {{"7"}, Request::play, 7},
        {{"3", "--help"}, Request::play, 3},
        {{"6", "--version"}, Request::play, 6},
        {{"-h"}, Request::play, 0},
        {{"-v"}, Request::play, 0},
        {{"--HELP"}, Request::play, 0},
        {{"--help "}, Request::play, 0},
        {{" --help"}, Request::play, 0},
        {{"--versions"}, Request::play, 0},
        {{"--version=2"}, Request::play, 0},
        {{"--"}, Request::play, 0},
        {{""}, Request::play, 0},
    };
    for (const auto& c : cases) {
        fixtures::ArgumentVector command(with_program_name(c.arguments));
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : "'" + c.arguments[0] + "'");
        EXPECT_EQ(tovo::request_from_command_line(command.argc(), command.argv()), c.request);
        if (c.request == Request::play) {
            EXPECT_EQ(tovo::difficulty_from_command_line(command.argc(), command.argv()),
                      c.difficulty);
        }
    }
}

// The usage speaks of the game alone: a player of the installed game has
// no scripts/ folder, and the launcher's variables are the launcher's. A
// handheld port's names its own executable and the pad as the device maps
// it, no key and no raw button number.
TEST(CommandLineTest, TheUsageNamesTheDifficultyAndTheControlsOfTheGameAlone)
{
    using tovo::PlatformChoice;
    const struct {
        PlatformChoice choice;
        const char* first_line;
        std::vector<const char*> named;
        std::vector<const char*> unnamed;
    } cases[] = {
        {PlatformChoice::desktop,
         "Usage: tovo [DIFFICULTY]\n",
         {"--help", "--version", "0 to 8", "default 5", "Up arrow", "Escape", "D-pad", "left stick",
          "button 8", "SIGTERM"},
         {"tovo_port"}},
        {PlatformChoice::handheld_port,
         "Usage: tovo_port [DIFFICULTY]\n",
         {"--help", "--version", "0 to 8", "default 5", "D-pad", "left stick", "Select and Start",
          "SIGTERM"},
         {"Up arrow", "Escape", "button", "keyboard", "Usage: tovo [", "tovo --help"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first_line);
        fixtures::CapturedOutput output(stdout);
        tovo::print_usage(stdout, c.choice);
        const std::string usage = output.text();
        EXPECT_EQ(usage.rfind(c.first_line, 0), 0u) << usage;
        for (const char* name : c.named) {
            EXPECT_NE(usage.find(name), std::string::npos) << name;
        }
        std::vector<const char*> unnamed = {"scripts/", "TOVO_", "SDL12COMPAT", "launcher"};
        unnamed.insert(unnamed.end(), c.unnamed.begin(), c.unnamed.end());
        for (const char* name : unnamed) {
            EXPECT_EQ(usage.find(name), std::string::npos) << name;
        }
        std::size_t line_start = 0;
        while (line_start < usage.size()) {
            const std::size_t line_end = usage.find('\n', line_start);
            ASSERT_NE(line_end, std::string::npos) << "ends with a newline";
            EXPECT_LE(line_end - line_start, 79u)
                << usage.substr(line_start, line_end - line_start);
            line_start = line_end + 1;
        }
    }
}

class StartUpTest : public GameTest {};

TEST_F(StartUpTest, SetsTheScreenTheStateAndTheFirstServe)
{
    ASSERT_TRUE(start({"3"}));
    EXPECT_EQ(game.difficulty, 3);
    ASSERT_NE(game.screen, nullptr);
    EXPECT_EQ(game.screen, SDL_GetVideoSurface());
    EXPECT_EQ(game.screen->w, 320);
    EXPECT_EQ(game.screen->h, 240);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(SDL_JoystickEventState(SDL_QUERY), SDL_ENABLE)
        << "a gamepad's hat and stick are heard";
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, "Tovo");
    EXPECT_STREQ(icon, "Tovo");
    EXPECT_EQ(game.player_score, 0);
    EXPECT_EQ(game.computer_score, 0);
    EXPECT_EQ(game.player_direction, 0);
    EXPECT_FALSE(game.quit);

    EXPECT_EQ(game.ball->x, 5.0f);
    EXPECT_EQ(game.ball->y, 5.0f);
    EXPECT_EQ(game.ball->x_velocity, 4.3f);
    EXPECT_EQ(game.ball->y_velocity, 2.8f);
    EXPECT_EQ(game.player_bat->get_x(), 280);
    EXPECT_EQ(game.player_bat->get_y(), 110);
    EXPECT_EQ(game.computer_bat->get_x(), 40);
    EXPECT_EQ(game.computer_bat->get_y(), 110);
    EXPECT_NE(game.player_bat.get(), game.computer_bat.get());
    EXPECT_EQ(game.bat_half_height, 16);
    // Each picture is one frame.
    EXPECT_EQ(game.ball->get_frame_count(), 1u);
    EXPECT_EQ(game.ball->get_width(), 8);
    EXPECT_EQ(game.player_bat->get_width(), 6);
    EXPECT_EQ(game.computer_bat->get_width(), 6);
}

TEST_F(StartUpTest, TheBallFliesOnItsTwentyMillisecondTimer)
{
    ASSERT_TRUE(start());
    // Each frame sleeps 5 ms on the test clock: frames 1 to 4 end at 5, 10,
    // 15 and 20 ms, so the ball's first move comes in frame 6 (25 ms > 20).
    frames(5);
    EXPECT_EQ(game.ball->x, 5.0f);
    frames(1);
    EXPECT_FLOAT_EQ(game.ball->x, 9.3f);
    EXPECT_FLOAT_EQ(game.ball->y, 7.8f);
    EXPECT_EQ(test_clock::delayed(), 30u);
    EXPECT_EQ(test_clock::delay_calls(), 6u);
    frames(5);
    EXPECT_FLOAT_EQ(game.ball->x, 13.6f);
}

// Black, in the game's pictures, is see-through.
TEST_F(StartUpTest, AFrameDrawsTheBoardThenTheSprites)
{
    fixtures::write_bmp(folder + "/bat.bmp", 6, 32, [](int x, int y) {
        return x == 0 && y == 0 ? fixtures::Rgb{0, 0, 0} : bat_colour;
    });
    ASSERT_TRUE(start());
    fixtures::clear(game.screen, fixtures::Rgb{0, 0, 0});
    frames(1);
    EXPECT_EQ(pixel_at(game.screen, 150, 200), fixtures::displayed(board_colour));
    EXPECT_EQ(pixel_at(game.screen, 5, 5), fixtures::displayed(ball_colour));
    EXPECT_EQ(pixel_at(game.screen, 281, 120), fixtures::displayed(bat_colour));
    EXPECT_EQ(pixel_at(game.screen, 41, 120), fixtures::displayed(bat_colour));
    EXPECT_EQ(pixel_at(game.screen, 280, 110), fixtures::displayed(board_colour));
}

TEST_F(StartUpTest, AMissingOrBrokenPictureEndsStartUpWithOneLineNamingIt)
{
    const char* const names[] = {"board.bmp", "vera.bmp", "ball.bmp", "bat.bmp"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::remove(name);
        fixtures::CapturedOutput errors(stderr);
        EXPECT_FALSE(start());
        const std::string said = errors.text();
        EXPECT_NE(said.find(name), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL is shut down";

        // Not a bitmap at all.
        FILE* file = std::fopen(name, "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a picture", file);
        std::fclose(file);
        fixtures::CapturedOutput errors_of_text(stderr);
        EXPECT_FALSE(start());
        EXPECT_NE(errors_of_text.text().find(name), std::string::npos);
        write_pictures();
    }
}

TEST_F(StartUpTest, APictureThatCannotBeOpenedSaysWhereTheGameLooksForItsFiles)
{
    // The same line on both SDL 1.2 libraries: the file is opened apart from
    // the load, so the reason is the failed open.
    for (const char* name : {"board.bmp", "vera.bmp", "ball.bmp", "bat.bmp"}) {
        std::remove(name);
        fixtures::CapturedOutput errors(stderr);
        EXPECT_FALSE(start());
        EXPECT_EQ(errors.text(), std::string("tovo: ") + name + ": Couldn't open " + name +
                                     " (tovo loads its files from the current folder)\n");
        write_pictures();
    }
}

// Bit counts that SDL 1.2 loads into a surface that its conversion to the
// display format crashes on (tests/data): the run ends with one line and
// status 1 whichever picture it is.
TEST_F(StartUpTest, AMalformedPictureEndsTheRunWithOneLineAndStatusOne)
{
    char program[] = "tovo";
    char* argv[] = {program, nullptr};
    for (const char* name : {"board.bmp", "vera.bmp", "ball.bmp", "bat.bmp"}) {
        for (const char* malformed : {"bitcount-0x0804.bmp", "bitcount-0x0808.bmp",
                                      "bitcount-0x0101.bmp", "bitcount-0x000c.bmp"}) {
            SCOPED_TRACE(testing::Message() << malformed << " as " << name);
            copy_file(fixtures::test_data_file(malformed), name);
            fixtures::CapturedOutput errors(stderr);
            EXPECT_EQ(tovo::run_game(1, argv), 1);
            const std::string said = errors.text();
            const std::string prefix = std::string("tovo: ") + name + ": ";
            EXPECT_EQ(said.rfind(prefix, 0), 0u) << said;
            EXPECT_GT(said.size(), prefix.size() + 1) << "a reason: " << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
            EXPECT_EQ(said.find("current folder"), std::string::npos) << said;
            EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL is shut down";
            write_pictures();
        }
    }
}

TEST_F(StartUpTest, PicturesTooTallForTheTableAreRefused)
{
    const struct {
        const char* name;
        int width, height;
        bool accepted;
    } cases[] = {
        {"bat.bmp", 6, 239, true},
        {"bat.bmp", 6, 240, false},
        {"ball.bmp", 8, 238, true},
        {"ball.bmp", 8, 239, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.height << " high");
        write_pictures();
        write_picture(c.name, c.width, c.height, ball_colour);
        fixtures::CapturedOutput errors(stderr);
        EXPECT_EQ(start(), c.accepted);
        const std::string said = errors.text();
        if (c.accepted) {
            EXPECT_EQ(said, "");
            shut_down(game, platform);
            started = false;
        } else {
            EXPECT_NE(said.find(c.name), std::string::npos) << said;
            EXPECT_NE(said.find(std::to_string(c.height - 1)), std::string::npos)
                << "names the limit: " << said;
        }
    }
}

TEST_F(StartUpTest, ARunThatCannotStartExitsWithStatusOne)
{
    std::remove("ball.bmp");
    char name[] = "tovo";
    char* argv[] = {name, nullptr};
    fixtures::CapturedOutput errors(stderr);
    EXPECT_EQ(tovo::run_game(1, argv), 1);
}

TEST_F(StartUpTest, ShutdownFreesTheBoardAndTheSpritesAndStopsSdl)
{
    ASSERT_TRUE(start());
    const bool holding = platform.stop_signals.holding;  // false where there are no signals
    shut_down(game, platform);
    started = false;
    EXPECT_EQ(game.board, nullptr);
    EXPECT_EQ(game.ball, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // The stop signals are let go, so that a start-up after it holds them again.
    EXPECT_FALSE(platform.stop_signals.holding);
    ASSERT_TRUE(start());
    EXPECT_EQ(platform.stop_signals.holding, holding);
}

}  // namespace
