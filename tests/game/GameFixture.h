// A game started for real on the dummy video driver, in a folder of fixture
// pictures, with the test clock.
#ifndef TOVO_GAME_FIXTURE_H
#define TOVO_GAME_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DesktopPad.h"
#include "ChildProcess.h"
#include "Fixtures.h"
#include "FrameLoop.h"
#include "GameState.h"
#include "Run.h"
#include "SdlEvents.h"
#include "StartUp.h"
#include "TestClock.h"

// The game's command line: "tovo", then the arguments.
inline std::vector<std::string> with_program_name(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"tovo"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

class GameTest : public ::testing::Test {
protected:
    static constexpr fixtures::Rgb board_colour = {40, 120, 60};
    static constexpr fixtures::Rgb ball_colour = {250, 250, 250};
    static constexpr fixtures::Rgb bat_colour = {220, 40, 40};

    void SetUp() override
    {
        test_clock::reset();
        folder = fixtures::temporary_folder();
        write_pictures();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous_folder = here;
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }

    void TearDown() override
    {
        if (started) {
            tovo::shut_down(game, platform);
        }
        EXPECT_EQ(chdir(previous_folder.c_str()), 0);
    }

    // The game's files: a plain board, a square ball, a bat, and a score font
    // whose glyph of code c is a square of glyph_colour(c) inside a black
    // border, every code 10 pixels wide.
    void write_pictures()
    {
        write_picture("board.bmp", 320, 240, board_colour);
        write_picture("ball.bmp", 8, 8, ball_colour);
        write_picture("bat.bmp", 6, 32, bat_colour);
        fixtures::write_bmp(folder + "/vera.bmp", 256, 256, [](int x, int y) {
            const bool border = x % 16 == 0 || y % 16 == 0 || x % 16 == 15 || y % 16 == 15;
            return border ? fixtures::Rgb{0, 0, 0} : glyph_colour(y / 16 * 16 + x / 16);
        });
        FILE* widths = std::fopen((folder + "/vera.dat").c_str(), "wb");
        ASSERT_NE(widths, nullptr);
        for (int code = 0; code < 256; ++code) {
            std::fputc(10, widths);
        }
        std::fclose(widths);
    }

    // Distinct colours for the codes of "0" to "9" and "-", even on an 8-bit display.
    static fixtures::Rgb glyph_colour(int code)
    {
        static const fixtures::Rgb colours[16] = {
            {255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
            {255, 0, 255}, {0, 255, 255}, {255, 255, 255}, {128, 0, 0},
            {0, 128, 0},   {0, 0, 128},   {128, 128, 0},   {128, 0, 128},
            {0, 128, 128}, {255, 128, 0}, {128, 255, 0},   {0, 128, 255},
        };
        return colours[code % 16];
    }

    // The colour shown inside the glyph drawn at (x, 5).
    fixtures::Rgb glyph_shown_at(int x) { return fixtures::pixel_at(game.screen, x + 5, 10); }

    void write_picture(const char* name, int width, int height, fixtures::Rgb colour)
    {
        fixtures::write_bmp(folder + "/" + name, width, height,
                            [colour](int, int) { return colour; });
    }

    // Runs start-up with these arguments after the program's name.
    bool start(const std::vector<std::string>& arguments = {})
    {
        fixtures::ArgumentVector command(with_program_name(arguments));
        started = tovo::start_up(game, platform, command.argc(), command.argv());
        return started;
    }

    // Queues an event for the game's input.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0); }

    // A button event of the pad, as the pad queues it.
    void push_button(Uint8 type, Uint8 button) { push(tovo::pad_button_event(type, button)); }
    void press(Uint8 button) { push_button(SDL_JOYBUTTONDOWN, button); }
    void release(Uint8 button) { push_button(SDL_JOYBUTTONUP, button); }

    // A key event of the desktop's keyboard, which the game's input translates.
    void push_key(Uint8 type, SDLKey key) { push(fixtures::key_event(type, key)); }
    void press_key(SDLKey key) { push_key(SDL_KEYDOWN, key); }
    void release_key(SDLKey key) { push_key(SDL_KEYUP, key); }

    // A desktop gamepad's D-pad (hat 0) at a position, and its left stick's
    // up-down axis (axis 1) at a value, which the game's input translates.
    void push_hat(Uint8 position) { push(fixtures::hat_event(position)); }
    void push_stick(Sint16 value) { push(fixtures::axis_event(value)); }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            tovo::run_frame(game, platform);
        }
    }

    tovo::Game game;
    tovo::Platform platform;
    bool started = false;
    std::string folder;
    std::string previous_folder;
};

#endif
