// A handheld's pad read through its firmware's game controller mapping: the
// layouts of real devices, each steering the bat with its D-pad and stick and
// quitting only on Select + Start.
#include <gtest/gtest.h>

#include <string>

#include "ControllerPad.h"
#include "SdlEvents.h"

using fixtures::axis_event;
using fixtures::hat_event;
using fixtures::key_event;

namespace {

// Three devices' mappings as their firmwares give them.
// A hat D-pad, the stick inverted, button 8 the left stick's click.
const char* const hat_pad =
    "03000000091200000031000011010000,OpenSimHardware OSH PB Controller,a:b0,b:b1,x:b2,y:b3,"
    "leftshoulder:b4,rightshoulder:b5,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,leftx:a0~,"
    "lefty:a1~,guide:b12,leftstick:b8,lefttrigger:b10,rightstick:b9,back:b7,start:b6,rightx:a2,"
    "righty:a3,righttrigger:b11,platform:Linux,";
// The D-pad as buttons 6 to 9.
const char* const go_advance =
    "190000004b4800000010000000010000,GO-Advance Gamepad,a:b1,b:b0,x:b2,y:b3,leftshoulder:b4,"
    "rightshoulder:b5,dpdown:b7,dpleft:b8,dpright:b9,dpup:b6,leftx:a0,lefty:a1,back:b10,"
    "lefttrigger:b12,righttrigger:b13,start:b15,platform:Linux,";
// The D-pad as buttons 8 to 11, where the device's pad has its quit button.
const char* const go_super =
    "190000004b4800000011000000010000,GO-Super Gamepad,x:b2,a:b1,b:b0,y:b3,back:b12,start:b13,"
    "dpleft:b10,dpdown:b9,dpright:b11,dpup:b8,leftshoulder:b4,lefttrigger:b6,rightshoulder:b5,"
    "righttrigger:b7,leftstick:b14,rightstick:b15,leftx:a0,lefty:a1,rightx:a2,righty:a3,"
    "platform:Linux,";

SDL_Event button_event(Uint8 type, Uint8 button)
{
    SDL_Event event = {};
    event.jbutton.type = type;
    event.jbutton.button = button;
    event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event press(Uint8 button)
{
    return button_event(SDL_JOYBUTTONDOWN, button);
}

SDL_Event release(Uint8 button)
{
    return button_event(SDL_JOYBUTTONUP, button);
}

// Pad events written short: "+0" a press of button 0, "-4" a release of
// button 4; "key" a key's event passed on; "" none.
std::string shorthand(const tovo::PadEvents& events)
{
    std::string text;
    for (const SDL_Event& event : events) {
        if (!text.empty()) {
            text += " ";
        }
        if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) {
            text += event.type == SDL_JOYBUTTONDOWN ? "+" : "-";
            text += std::to_string(event.jbutton.button);
        } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            text += "key";
        } else {
            text += "type " + std::to_string(event.type);
        }
    }
    return text;
}

tovo::ControllerPad pad_of(const char* mapping, const char* name)
{
    return tovo::ControllerPad(tovo::find_controller_mapping(mapping, name));
}

// An index of four digits at most; spaces and a line's end around a binding
// left out; a direction for a hat only.
TEST(ControllerPadTest, BindingsNameButtonsHatsAndAxes)
{
    using Kind = tovo::ControllerInput::Kind;
    const struct {
        const char* text;
        Kind kind;
        int index;
        int hat_mask;
        int half;
        bool inverted;
    } cases[] = {
        {"b6", Kind::button, 6, 0, 0, false},      {"b17", Kind::button, 17, 0, 0, false},
        {"h0.1", Kind::hat, 0, 1, 0, false},       {"h1.4", Kind::hat, 1, 4, 0, false},
        {"a1", Kind::axis, 1, 0, 0, false},        {"a1~", Kind::axis, 1, 0, 0, true},
        {"-a7", Kind::axis, 7, 0, -1, false},      {"+a2", Kind::axis, 2, 0, 1, false},
        {"", Kind::none, 0, 0, 0, false},          {"b", Kind::none, 0, 0, 0, false},
        {"h0", Kind::none, 0, 0, 0, false},        {"h0.0", Kind::none, 0, 0, 0, false},
        {"b256", Kind::none, 0, 0, 0, false},      {"b6x", Kind::none, 0, 0, 0, false},
        {"-b6", Kind::none, 0, 0, 0, false},       {"x1", Kind::none, 0, 0, 0, false},
        {"b0255", Kind::button, 255, 0, 0, false}, {"b00006", Kind::none, 0, 0, 0, false},
        {" h0.4\r", Kind::hat, 0, 4, 0, false},    {"a1.4", Kind::none, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const tovo::ControllerInput input = tovo::parse_controller_input(c.text);
        EXPECT_EQ(input.kind, c.kind);
        if (c.kind != Kind::none) {
            EXPECT_EQ(input.index, c.index);
            EXPECT_EQ(input.hat_mask, c.hat_mask);
            EXPECT_EQ(input.half, c.half);
            EXPECT_EQ(input.inverted, c.inverted);
        }
    }
}

TEST(ControllerPadTest, TheLineOfTheJoysticksNameIsChosen)
{
    const std::string database = std::string("# the firmware's controllers\n") + hat_pad + "\n" +
                                 go_advance + "\n" + go_super + "\n";
    EXPECT_EQ(tovo::find_controller_mapping(database.c_str(), "GO-Super Gamepad").name,
              "GO-Super Gamepad");
    EXPECT_EQ(tovo::find_controller_mapping(database.c_str(), "GO-Advance Gamepad").name,
              "GO-Advance Gamepad");
    // A pad that the text does not name: the one line when there is only
    // one; among several, none, and the hat and the stick steer.
    EXPECT_EQ(tovo::find_controller_mapping(go_super, "odroidgo3_joypad").name, "GO-Super Gamepad");
    // A comment is no line of a mapping, commas or not.
    EXPECT_EQ(tovo::find_controller_mapping(
                  (std::string("# GUID,name,bindings\n") + go_super).c_str(), "odroidgo3_joypad")
                  .name,
              "GO-Super Gamepad");
    const tovo::ControllerMapping unknown =
        tovo::find_controller_mapping(database.c_str(), "another pad");
    EXPECT_FALSE(unknown.found);
    EXPECT_EQ(unknown.dpad_up.kind, tovo::ControllerInput::Kind::hat);
    EXPECT_EQ(unknown.select.kind, tovo::ControllerInput::Kind::none);
    // Another platform's line of the same name is not the device's: left
    // with one line, the pad takes that one.
    std::string windows = go_super;
    windows.replace(windows.find("platform:Linux"), 14, "platform:Windows");
    EXPECT_EQ(
        tovo::find_controller_mapping((windows + "\n" + hat_pad).c_str(), "GO-Super Gamepad").name,
        "OpenSimHardware OSH PB Controller");
    EXPECT_FALSE(tovo::find_controller_mapping(nullptr, nullptr).found);
}

TEST(ControllerPadTest, AMappingLineIsAGuidANameAndBindings)
{
    using Kind = tovo::ControllerInput::Kind;
    const struct {
        const char* line;
        bool found;
        Kind dpad_up;
        Kind start;
    } cases[] = {
        {"03000000,Pad,dpup:b1", true, Kind::button, Kind::none},
        {"03000000,Pad", false, Kind::none, Kind::none},               // two fields: no mapping
        {"03000000,start:b3,dpup:h0.1", true, Kind::hat, Kind::none},  // a name, not a binding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const tovo::ControllerMapping mapping = tovo::parse_controller_mapping(c.line);
        EXPECT_EQ(mapping.found, c.found);
        EXPECT_EQ(mapping.dpad_up.kind, c.dpad_up);
        EXPECT_EQ(mapping.start.kind, c.start);
    }
}

TEST(ControllerPadTest, EachLayoutsDpadSteersBothWays)
{
    const struct {
        const char* name;
        const char* mapping;
        SDL_Event up_on, up_off, down_on, down_off;
    } layouts[] = {
        {"OpenSimHardware OSH PB Controller", hat_pad, hat_event(SDL_HAT_UP),
         hat_event(SDL_HAT_CENTERED), hat_event(SDL_HAT_DOWN), hat_event(SDL_HAT_CENTERED)},
        {"GO-Advance Gamepad", go_advance, press(6), release(6), press(7), release(7)},
        {"GO-Super Gamepad", go_super, press(8), release(8), press(9), release(9)},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        tovo::ControllerPad pad = pad_of(layout.mapping, layout.name);
        EXPECT_EQ(shorthand(pad.translate(layout.up_on)), "+0");
        EXPECT_EQ(shorthand(pad.translate(layout.up_off)), "-0");
        EXPECT_EQ(shorthand(pad.translate(layout.down_on)), "+4");
        EXPECT_EQ(shorthand(pad.translate(layout.down_off)), "-4");
    }
}

TEST(ControllerPadTest, EachDpadWayIsAButtonOfItsOwn)
{
    // A hat turned straight from one way to the other, up read first.
    tovo::ControllerPad hat = pad_of(hat_pad, "OpenSimHardware OSH PB Controller");
    EXPECT_EQ(shorthand(hat.translate(hat_event(SDL_HAT_UP))), "+0");
    EXPECT_EQ(shorthand(hat.translate(hat_event(SDL_HAT_DOWN))), "-0 +4");
    EXPECT_EQ(shorthand(hat.translate(hat_event(SDL_HAT_RIGHTUP))), "+0 -4");
    EXPECT_EQ(shorthand(hat.translate(hat_event(SDL_HAT_RIGHT))), "-0");
    // Buttons held together: each press and release passes, and the game's
    // rule (the latest press decides) does the rest.
    tovo::ControllerPad buttons = pad_of(go_super, "GO-Super Gamepad");
    EXPECT_EQ(shorthand(buttons.translate(press(9))), "+4");
    EXPECT_EQ(shorthand(buttons.translate(press(8))), "+0");
    EXPECT_EQ(shorthand(buttons.translate(press(8))), "");
    EXPECT_EQ(shorthand(buttons.translate(release(9))), "-4");
    EXPECT_EQ(shorthand(buttons.translate(release(8))), "-0");
}

TEST(ControllerPadTest, TheStickSteersTheWayTheMappingSays)
{
    // GO-Super's stick as it is; the hat pad's turned over by its "~".
    tovo::ControllerPad go = pad_of(go_super, "GO-Super Gamepad");
    EXPECT_EQ(shorthand(go.translate(axis_event(-20000))), "+0");
    EXPECT_EQ(shorthand(go.translate(axis_event(-8000))), "-0");
    EXPECT_EQ(shorthand(go.translate(axis_event(20000))), "+4");
    EXPECT_EQ(shorthand(go.translate(axis_event(-32768))), "-4 +0");
    EXPECT_EQ(shorthand(go.translate(axis_event(32767, 0))), "");  // left and right

    tovo::ControllerPad inverted = pad_of(hat_pad, "OpenSimHardware OSH PB Controller");
    EXPECT_EQ(shorthand(inverted.translate(axis_event(-32768))), "+4");
    EXPECT_EQ(shorthand(inverted.translate(axis_event(32767))), "-4 +0");
    // Turned over, each value v reads -1 - v, so the dead zone's edges swap.
    EXPECT_EQ(shorthand(inverted.translate(axis_event(-8193))), "-0");
    EXPECT_EQ(shorthand(inverted.translate(axis_event(8192))), "+0");

    // A D-pad on the stick's own axis: one event turns both, four pad events.
    tovo::ControllerPad shared =
        pad_of("03000000000000000000000000000000,One Axis Pad,dpup:-a1,dpdown:+a1,lefty:a1,"
               "back:b0,start:b1,platform:Linux,",
               "One Axis Pad");
    EXPECT_EQ(shorthand(shared.translate(axis_event(-32768))), "+0 +0");
    EXPECT_EQ(shorthand(shared.translate(axis_event(32767))), "-0 +4 -0 +4");
    // Up to the dead zone's edge the half axis is not held; another axis, or a
    // button whose number is the axis's, moves neither.
    EXPECT_EQ(shorthand(shared.translate(axis_event(8192))), "-4 -4");
    EXPECT_EQ(shorthand(shared.translate(axis_event(-32768, 0))), "");
    EXPECT_EQ(shorthand(shared.translate(axis_event(-32768))), "+0 +0");
    EXPECT_EQ(shorthand(shared.translate(press(1))), "");
}

TEST(ControllerPadTest, OnlySelectAndStartTogetherQuit)
{
    const struct {
        const char* name;
        const char* mapping;
        Uint8 select, start;
        int up, down;  // the D-pad's buttons; -1 where the D-pad is a hat
    } layouts[] = {
        {"OpenSimHardware OSH PB Controller", hat_pad, 7, 6, -1, -1},
        {"GO-Advance Gamepad", go_advance, 10, 15, 6, 7},
        {"GO-Super Gamepad", go_super, 12, 13, 8, 9},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        tovo::ControllerPad pad = pad_of(layout.mapping, layout.name);
        // No raw button does anything of its own: not 8, the device's quit,
        // nor the others, the D-pad's aside.
        for (int button = 0; button < 24; ++button) {
            tovo::ControllerPad fresh = pad_of(layout.mapping, layout.name);
            const std::string pressed =
                shorthand(fresh.translate(press(static_cast<Uint8>(button))));
            EXPECT_EQ(pressed, button == layout.up     ? "+0"
                               : button == layout.down ? "+4"
                                                       : "")
                << button;
        }
        EXPECT_EQ(shorthand(pad.translate(press(layout.select))), "");
        EXPECT_EQ(shorthand(pad.translate(release(layout.select))), "");
        EXPECT_EQ(shorthand(pad.translate(press(layout.start))), "");
        EXPECT_EQ(shorthand(pad.translate(press(layout.select))), "+8");
        EXPECT_EQ(shorthand(pad.translate(release(layout.start))), "");
        EXPECT_EQ(shorthand(pad.translate(press(layout.start))), "+8");
    }
}

TEST(ControllerPadTest, KeysAndTheCloseRequestActAsOnTheDesktop)
{
    tovo::ControllerPad pad = pad_of(go_super, "GO-Super Gamepad");
    EXPECT_EQ(shorthand(pad.translate(key_event(SDL_KEYDOWN, SDLK_DOWN))), "+4");
    EXPECT_EQ(shorthand(pad.translate(key_event(SDL_KEYDOWN, SDLK_ESCAPE))), "+8");
    EXPECT_EQ(shorthand(pad.translate(key_event(SDL_KEYDOWN, SDLK_SPACE))), "key");
    EXPECT_EQ(shorthand(pad.translate(fixtures::quit_event())), "+8");
}

}  // namespace
