// The game's console read before SDL starts, and text mode given back to the
// consoles left in graphics mode, on the fake console (FakeConsole.h): which
// descriptors are consoles, in which mode, is each case's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <unistd.h>

#include <vector>

#include "Console.h"
#include "FakeConsole.h"

namespace {

// The settings that tell consoles apart: the descriptor's number in c_iflag.
termios settings_of(int descriptor)
{
    termios settings = {};
    settings.c_iflag = static_cast<tcflag_t>(100 + descriptor);
    return settings;
}

void make_console(fake_console& console, int descriptor, int mode, int keyboard_mode,
                  bool has_settings)
{
    console.is_console = 1;
    console.mode = mode;
    console.keyboard_mode = keyboard_mode;
    console.switching = VT_PROCESS;  // as SDL leaves the console it takes
    console.has_settings = has_settings ? 1 : 0;
    console.settings = settings_of(descriptor);
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { fake_reset(); }
    void TearDown() override { fake_reset(); }
};

TEST_F(ConsoleTest, TheGamesConsoleIsTheFirstOfItsStandardDescriptors)
{
    const int none = -1;
    const int terminal = -2;  // a terminal that is no console
    const struct {
        const char* what;
        int keyboard_at[4];  // of descriptors 0 to 3, none where not a console
        bool settings;       // whether the consoles have terminal settings
        int tty0_keyboard;   // none: /dev/tty0 cannot be opened
        bool stdin_closed;   // descriptor 0 closed, so that /dev/tty0 opens as 0
        int front;           // the terminal in front; 0: VT_GETSTATE fails
        bool known;
        int keyboard_mode;
        int front_terminal;
        int settings_of;  // the descriptor whose settings are kept; none: none
    } cases[] = {
        // clang-format off
        {"no console",              {none, none, none, none},           true,  none,  false, 3, false, 0,           0, none},
        {"stdin",                   {K_UNICODE, none, none, none},      true,  none,  false, 3, true,  K_UNICODE,   3, 0},
        {"stdout",                  {none, K_XLATE, none, none},        true,  none,  false, 4, true,  K_XLATE,     4, 1},
        {"stderr",                  {none, none, K_MEDIUMRAW, none},    true,  none,  false, 2, true,  K_MEDIUMRAW, 2, 2},
        {"the first of two",        {none, K_XLATE, K_MEDIUMRAW, none}, true,  none,  false, 2, true,  K_XLATE,     2, 1},
        {"no settings",             {none, K_XLATE, none, none},        false, none,  false, 2, true,  K_XLATE,     2, none},
        {"no terminal in front",    {K_UNICODE, none, none, none},      true,  none,  false, 0, true,  K_UNICODE,   0, 0},
        {"a terminal, no console",  {none, none, terminal, none},       true,  none,  false, 3, false, 0,           0, none},
        {"descriptor 3 not looked at", {none, none, none, K_XLATE},     true,  none,  false, 2, false, 0,           0, none},
        {"the one in front",        {none, none, none, none},           true,  K_OFF, false, 5, true,  K_OFF,       5, none},
        {"the one in front, as 0",  {none, none, none, none},           true,  K_OFF, true,  5, true,  K_OFF,       5, none},
        {"stdin before it",         {K_UNICODE, none, none, none},      true,  K_OFF, false, 5, true,  K_UNICODE,   5, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_reset();
        for (int descriptor = 0; descriptor < 4; ++descriptor) {
            if (c.keyboard_at[descriptor] == terminal) {
                make_console(fake.at[descriptor], descriptor, KD_TEXT, K_XLATE, true);
                fake.at[descriptor].is_console = 0;
                fake.at[descriptor].is_terminal = 1;
            } else if (c.keyboard_at[descriptor] != none) {
                make_console(fake.at[descriptor], descriptor, KD_TEXT, c.keyboard_at[descriptor],
                             c.settings);
            }
        }
        if (c.tty0_keyboard != none) {
            make_console(fake.tty0, 0, KD_TEXT, c.tty0_keyboard, c.settings);
        }
        fake.front_terminal = c.front;
        const int kept_stdin = c.stdin_closed ? dup(STDIN_FILENO) : -1;
        if (c.stdin_closed) {
            ASSERT_GE(kept_stdin, 0);
            close(STDIN_FILENO);
        }
        const tovo::ConsoleState state = tovo::read_console_state();
        const bool tty0_closed =
            fake.tty0_descriptor < 0 || fcntl(fake.tty0_descriptor, F_GETFD) < 0;
        if (c.stdin_closed) {
            ASSERT_EQ(dup2(kept_stdin, STDIN_FILENO), STDIN_FILENO);
            close(kept_stdin);
        }
        EXPECT_EQ(state.known, c.known);
        EXPECT_EQ(state.keyboard_mode, c.keyboard_mode);
        EXPECT_EQ(state.front_terminal, c.front_terminal);
        EXPECT_EQ(state.has_settings, c.settings_of != none);
        if (c.settings_of != none) {
            EXPECT_EQ(state.settings.c_iflag, settings_of(c.settings_of).c_iflag);
        }
        const bool on_standard_descriptors =
            c.keyboard_at[0] >= 0 || c.keyboard_at[1] >= 0 || c.keyboard_at[2] >= 0;
        EXPECT_EQ(fake.tty0_descriptor >= 0, c.tty0_keyboard != none && !on_standard_descriptors)
            << "whether /dev/tty0 was opened";
        if (fake.tty0_descriptor >= 0) {
            // Read only, never the process's controlling terminal, and not
            // left to a program that it runs.
            EXPECT_EQ(fake.tty0_flags & O_ACCMODE, O_RDONLY);
            EXPECT_EQ(fake.tty0_flags & (O_NOCTTY | O_CLOEXEC), O_NOCTTY | O_CLOEXEC);
        }
        if (c.stdin_closed) {
            EXPECT_EQ(fake.tty0_descriptor, 0);
        }
        EXPECT_TRUE(tty0_closed) << "/dev/tty0 left open";
    }
}

TEST_F(ConsoleTest, ConsolesInGraphicsModeGetTheirTextModeBack)
{
    const int none = -1;
    struct Console {
        int descriptor;
        int mode;
    };
    const struct {
        const char* what;
        std::vector<Console> consoles;  // each with keyboard K_RAW, no settings
        bool known;                     // the state of before
        bool has_settings;
        int front_terminal;
        int front_now;              // the terminal in front; 0: VT_GETSTATE fails
        std::vector<int> restored;  // the consoles given text mode, K_UNICODE or K_XLATE
        int keyboard_mode;          // that they get
        int activated;              // the terminal brought to the front; 0: none
        int activated_through;
    } cases[] = {
        // clang-format off
        {"one console",              {{4, KD_GRAPHICS}},    true,  true,  2, 5, {4},    K_UNICODE, 2, 4},
        {"keyboard mode unknown",    {{4, KD_GRAPHICS}},    false, false, 2, 5, {4},    K_XLATE,   2, 4},
        {"descriptor 0",             {{0, KD_GRAPHICS}},    true,  true,  2, 5, {0},    K_UNICODE, 2, 0},
        {"through the last one",     {{3, KD_GRAPHICS}, {5, KD_TEXT}, {9, KD_GRAPHICS}},
                                                            true,  true,  1, 5, {3, 9}, K_UNICODE, 1, 9},
        {"already in front",         {{4, KD_GRAPHICS}},    true,  true,  5, 5, {4},    K_UNICODE, 0, none},
        {"no terminal before",       {{4, KD_GRAPHICS}},    true,  true,  0, 5, {4},    K_UNICODE, 0, none},
        {"none in front now",        {{4, KD_GRAPHICS}},    true,  true,  2, 0, {4},    K_UNICODE, 0, none},
        {"none in graphics mode",    {{0, KD_TEXT}, {4, KD_TEXT}},
                                                            true,  true,  2, 5, {},     K_UNICODE, 0, none},
        {"the last one looked at",   {{1023, KD_GRAPHICS}}, true,  true,  2, 5, {1023}, K_UNICODE, 2, 1023},
        {"the first one past them",  {{1024, KD_GRAPHICS}}, true,  true,  2, 5, {},     K_UNICODE, 0, none},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_reset();
        for (const Console& console : c.consoles) {
            make_console(fake.at[console.descriptor], console.descriptor, console.mode, K_RAW,
                         false);
        }
        fake.front_terminal = c.front_now;
        tovo::ConsoleState before;
        before.known = c.known;
        before.keyboard_mode = K_UNICODE;
        before.front_terminal = c.front_terminal;
        before.has_settings = c.has_settings;
        before.settings = settings_of(77);

        tovo::give_back_text_mode(before);

        for (const Console& console : c.consoles) {
            SCOPED_TRACE(console.descriptor);
            const fake_console& now = fake.at[console.descriptor];
            bool restored = false;
            for (int descriptor : c.restored) {
                restored = restored || descriptor == console.descriptor;
            }
            EXPECT_EQ(now.mode, restored ? KD_TEXT : console.mode);
            EXPECT_EQ(now.keyboard_mode, restored ? c.keyboard_mode : K_RAW);
            EXPECT_EQ(now.switching, restored ? VT_AUTO : VT_PROCESS);
            EXPECT_EQ(now.settings_set, restored && c.has_settings ? 1 : 0);
            EXPECT_EQ(now.settings.c_iflag,
                      settings_of(restored && c.has_settings ? 77 : console.descriptor).c_iflag);
        }
        EXPECT_EQ(fake.activated, c.activated);
        EXPECT_EQ(fake.activated_through, c.activated_through);
        if (c.activated != 0) {
            // Else the switch would wait for the answer of a program gone.
            EXPECT_EQ(fake.activated_switching, VT_AUTO);
        }
    }
}

}  // namespace
