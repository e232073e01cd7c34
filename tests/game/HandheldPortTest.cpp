// A handheld port's run (the platform that tovo_port, the port's game,
// chooses): the pad read through the firmware's controller mapping, and the
// panel's screen; the desktop's choice (tovo) keeps the device's numbers.
#include <cstdlib>

#include "GameFixture.h"

namespace {

const char* const go_super =
    "190000004b4800000011000000010000,GO-Super Gamepad,x:b2,a:b1,b:b0,y:b3,back:b12,start:b13,"
    "dpleft:b10,dpdown:b9,dpright:b11,dpup:b8,leftshoulder:b4,lefttrigger:b6,rightshoulder:b5,"
    "righttrigger:b7,leftstick:b14,rightstick:b15,leftx:a0,lefty:a1,rightx:a2,righty:a3,"
    "platform:Linux,";

class HandheldPortTest : public GameTest {
protected:
    void TearDown() override
    {
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        GameTest::TearDown();
    }

    // Start-up with no arguments, on the platform that an entry routine chooses.
    bool start_as(tovo::PlatformChoice choice)
    {
        fixtures::ArgumentVector command(with_program_name({}));
        started = tovo::start_up(game, platform, command.argc(), command.argv(), choice);
        return started;
    }

    // A press of a raw button of joystick 0, and the frame that takes it.
    void press_and_play(Uint8 button)
    {
        press(button);
        frames(1);
    }
};

TEST_F(HandheldPortTest, OnTheDesktopsChoiceButtonEightQuitsAsOnTheDevice)
{
    setenv("SDL_GAMECONTROLLERCONFIG", go_super, 1);
    ASSERT_TRUE(start_as(tovo::PlatformChoice::desktop));
    EXPECT_FALSE(platform.handheld_port);
    EXPECT_EQ(platform.panel_screen.panel, nullptr);
    press_and_play(8);
    EXPECT_TRUE(game.quit);
}

TEST_F(HandheldPortTest, ThePadFollowsTheMappingAndOnlySelectWithStartQuits)
{
    setenv("SDL_GAMECONTROLLERCONFIG", go_super, 1);
    ASSERT_TRUE(start_as(tovo::PlatformChoice::handheld_port));
    EXPECT_TRUE(platform.handheld_port);
    // GO-Super's D-pad: 8 up, 9 down; 0 and 4, the device's up and down, are A and L1.
    press_and_play(9);
    EXPECT_EQ(game.player_direction, +1);
    press_and_play(8);
    EXPECT_EQ(game.player_direction, -1);
    EXPECT_FALSE(game.quit);
    press_and_play(4);
    EXPECT_EQ(game.player_direction, -1);
    press_and_play(12);
    EXPECT_FALSE(game.quit);
    press_and_play(13);
    EXPECT_TRUE(game.quit);
}

TEST_F(HandheldPortTest, TheScreenIsThePanelsWithTheBoardAtItsScale)
{
    ASSERT_TRUE(start_as(tovo::PlatformChoice::handheld_port));
    // The dummy driver's screen: 320 x 240 on the classic SDL 1.2, SDL 2's
    // dummy display (1024 x 768) under sdl12-compat.
    ASSERT_NE(platform.panel_screen.panel, nullptr);
    EXPECT_EQ(platform.panel_screen.panel, game.screen);
    EXPECT_EQ(game.screen, SDL_GetVideoSurface());
    const Uint32 width = static_cast<Uint32>(game.screen->w);
    const Uint32 height = static_cast<Uint32>(game.screen->h);
    const Uint32 scale = platform.panel_screen.scale;
    EXPECT_GE(scale, 1u);
    EXPECT_EQ(scale, tovo::whole_scale(width, height, 320, 240));
    const SDL_Rect board = tovo::centred_board(width, height, 320, 240, scale);
    EXPECT_EQ(platform.panel_screen.board.x, board.x);
    EXPECT_EQ(platform.panel_screen.board.y, board.y);
    EXPECT_EQ(platform.panel_screen.board.w, 320 * scale);
    EXPECT_EQ(platform.panel_screen.board.h, 240 * scale);
    frames(3);
    EXPECT_FALSE(game.quit);
    if (board.x > 0 || board.y > 0) {
        EXPECT_EQ(fixtures::pixel_at(game.screen, 0, 0), (fixtures::Rgb{0, 0, 0}))
            << "the border is black";
    }
}

}  // namespace
