// The keyboard, the window and a gamepad's hat and stick standing in for the pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopPad.h"
#include "SdlEvents.h"

using fixtures::axis_event;
using fixtures::hat_event;
using fixtures::key_event;

namespace {

TEST(DesktopPadTest, ArrowsAndEscapeBecomeButtonsOfJoystickZero)
{
    const struct {
        Uint8 key_type;
        SDLKey key;
        Uint8 button_type;
        Uint8 button;
    } cases[] = {
        {SDL_KEYDOWN, SDLK_UP, SDL_JOYBUTTONDOWN, 0},
        {SDL_KEYUP, SDLK_UP, SDL_JOYBUTTONUP, 0},
        {SDL_KEYDOWN, SDLK_DOWN, SDL_JOYBUTTONDOWN, 4},
        {SDL_KEYUP, SDLK_DOWN, SDL_JOYBUTTONUP, 4},
        {SDL_KEYDOWN, SDLK_ESCAPE, SDL_JOYBUTTONDOWN, 8},
        {SDL_KEYUP, SDLK_ESCAPE, SDL_JOYBUTTONUP, 8},
    };
    for (const auto& c : cases) {
        SDL_Event event = key_event(c.key_type, c.key);
        tovo::translate_desktop_event(event);
        EXPECT_EQ(event.type, c.button_type) << c.key;
        EXPECT_EQ(event.jbutton.button, c.button) << c.key;
        EXPECT_EQ(event.jbutton.which, 0);
        EXPECT_EQ(event.jbutton.state,
                  c.button_type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED);
    }
}

TEST(DesktopPadTest, TheCloseRequestPressesTheQuitButton)
{
    SDL_Event event = fixtures::quit_event();
    tovo::translate_desktop_event(event);
    EXPECT_EQ(event.type, SDL_JOYBUTTONDOWN);
    EXPECT_EQ(event.jbutton.button, 8);
}

TEST(DesktopPadTest, OtherKeysAndRealJoystickEventsPassUnchanged)
{
    SDL_Event other = key_event(SDL_KEYDOWN, SDLK_SPACE);
    tovo::translate_desktop_event(other);
    EXPECT_EQ(other.type, SDL_KEYDOWN);
    EXPECT_EQ(other.key.keysym.sym, SDLK_SPACE);

    SDL_Event pad = {};
    pad.jbutton.type = SDL_JOYBUTTONUP;
    pad.jbutton.which = 0;
    pad.jbutton.button = 14;
    tovo::translate_desktop_event(pad);
    EXPECT_EQ(pad.type, SDL_JOYBUTTONUP);
    EXPECT_EQ(pad.jbutton.button, 14);
}

// --- The gamepad's hat and stick --------------------------------------------------------

// Pad events written short: "+0" a press of button 0, "-4" a release of
// button 4; anything else is named by its SDL event type.
std::string shorthand(const tovo::PadEvents& events)
{
    std::string text;
    for (const SDL_Event& event : events) {
        if (!text.empty()) {
            text += " ";
        }
        if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) {
            EXPECT_EQ(event.jbutton.which, 0);
            EXPECT_EQ(event.jbutton.state,
                      event.type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED);
            text += event.type == SDL_JOYBUTTONDOWN ? "+" : "-";
            text += std::to_string(event.jbutton.button);
        } else {
            text += "type " + std::to_string(event.type);
        }
    }
    return text;
}

TEST(DesktopPadTest, HatPositionsPressAndCentringReleasesTheirButton)
{
    // Each row: a hat position reached from the centre, the button it
    // presses there and releases back at the centre ("" for none).
    const struct {
        Uint8 position;
        const char* name;
        const char* press;
        const char* release;
    } cases[] = {
        {SDL_HAT_UP, "up", "+0", "-0"},
        {SDL_HAT_LEFTUP, "left-up", "+0", "-0"},
        {SDL_HAT_RIGHTUP, "right-up", "+0", "-0"},
        {SDL_HAT_DOWN, "down", "+4", "-4"},
        {SDL_HAT_LEFTDOWN, "left-down", "+4", "-4"},
        {SDL_HAT_RIGHTDOWN, "right-down", "+4", "-4"},
        {SDL_HAT_LEFT, "left", "", ""},
        {SDL_HAT_RIGHT, "right", "", ""},
        {SDL_HAT_CENTERED, "centred", "", ""},
        {SDL_HAT_UP | SDL_HAT_DOWN, "up and down at once", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tovo::DesktopPad pad;
        EXPECT_EQ(shorthand(pad.translate(hat_event(c.position))), c.press);
        EXPECT_EQ(shorthand(pad.translate(hat_event(SDL_HAT_CENTERED))), c.release);
    }
}

TEST(DesktopPadTest, TheStickPointsAWayOnlyBeyondAQuarterOfItsTravel)
{
    // Each row: a value of axis 1 reached from 0, the button it presses there
    // and releases back at 0.
    const struct {
        Sint16 value;
        const char* press;
        const char* release;
    } cases[] = {
        {-32768, "+0", "-0"}, {-8193, "+0", "-0"}, {-8192, "", ""},     {0, "", ""},
        {8192, "", ""},       {8193, "+4", "-4"},  {32767, "+4", "-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        tovo::DesktopPad pad;
        EXPECT_EQ(shorthand(pad.translate(axis_event(c.value))), c.press);
        EXPECT_EQ(shorthand(pad.translate(axis_event(0))), c.release);
    }
}

TEST(DesktopPadTest, OnlyAChangeOfWayPressesOrReleases)
{
    // One pad through a run of hat and stick events: each row the event and
    // what it stands for.
    const struct {
        SDL_Event event;
        const char* name;
        const char* pad_events;
    } script[] = {
        {hat_event(SDL_HAT_UP), "hat up", "+0"},
        {hat_event(SDL_HAT_UP), "hat up again", ""},
        {hat_event(SDL_HAT_LEFTUP), "hat left-up", ""},
        {hat_event(SDL_HAT_DOWN), "hat straight to down", "-0 +4"},
        {hat_event(SDL_HAT_RIGHTDOWN), "hat right-down", ""},
        {hat_event(SDL_HAT_LEFTUP), "hat straight to left-up", "-4 +0"},
        {hat_event(SDL_HAT_LEFT), "hat left", "-0"},
        {hat_event(SDL_HAT_RIGHT), "hat right", ""},
        {axis_event(-20000), "stick up", "+0"},
        {axis_event(-9000), "stick less up", ""},
        {axis_event(-32768), "stick fully up", ""},
        {axis_event(32767), "stick straight to down", "-0 +4"},
        {axis_event(8193), "stick just down", ""},
        {axis_event(8192), "stick into the dead zone", "-4"},
        {axis_event(-8192), "stick across the dead zone", ""},
        {axis_event(-8193), "stick just up", "+0"},
        {hat_event(SDL_HAT_DOWN), "hat down, stick still up", "+4"},
        {axis_event(0), "stick centred", "-0"},
        {hat_event(SDL_HAT_CENTERED), "hat centred", "-4"},
    };
    tovo::DesktopPad pad;
    for (const auto& step : script) {
        EXPECT_EQ(shorthand(pad.translate(step.event)), step.pad_events) << step.name;
    }
}

TEST(DesktopPadTest, OtherHatsAndAxesPassUnchangedAndLeaveTheWaysAlone)
{
    tovo::DesktopPad pad;
    EXPECT_EQ(shorthand(pad.translate(hat_event(SDL_HAT_UP))), "+0");
    EXPECT_EQ(shorthand(pad.translate(axis_event(-32768))), "+0");

    const SDL_Event others[] = {
        hat_event(SDL_HAT_DOWN, 1), hat_event(SDL_HAT_CENTERED, 1), axis_event(32767, 0),
        axis_event(0, 0),           axis_event(32767, 2),           axis_event(0, 3),
    };
    for (const SDL_Event& other : others) {
        const tovo::PadEvents events = pad.translate(other);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, other.type);
        if (other.type == SDL_JOYHATMOTION) {
            EXPECT_EQ(events[0].jhat.hat, other.jhat.hat);
            EXPECT_EQ(events[0].jhat.value, other.jhat.value);
        } else {
            EXPECT_EQ(events[0].jaxis.axis, other.jaxis.axis);
            EXPECT_EQ(events[0].jaxis.value, other.jaxis.value);
        }
    }
    // Hat 0 and axis 1 still point up: only leaving that way releases.
    EXPECT_EQ(shorthand(pad.translate(hat_event(SDL_HAT_UP))), "");
    EXPECT_EQ(shorthand(pad.translate(axis_event(-32768))), "");
    EXPECT_EQ(shorthand(pad.translate(hat_event(SDL_HAT_CENTERED))), "-0");
    EXPECT_EQ(shorthand(pad.translate(axis_event(0))), "-0");
}

TEST(DesktopPadTest, KeysTheCloseRequestAndButtonsTranslateAsOneEvent)
{
    tovo::DesktopPad pad;
    EXPECT_EQ(shorthand(pad.translate(key_event(SDL_KEYDOWN, SDLK_UP))), "+0");
    EXPECT_EQ(shorthand(pad.translate(key_event(SDL_KEYUP, SDLK_DOWN))), "-4");
    EXPECT_EQ(shorthand(pad.translate(fixtures::quit_event())), "+8");
    EXPECT_EQ(shorthand(pad.translate(tovo::pad_button_event(SDL_JOYBUTTONDOWN, 14))), "+14");
    EXPECT_EQ(shorthand(pad.translate(key_event(SDL_KEYDOWN, SDLK_SPACE))),
              "type " + std::to_string(SDL_KEYDOWN));
}

}  // namespace
