// The game's console read before SDL starts, and text mode given back to the
// consoles that SDL left in graphics mode.
#include "Console.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>      // Required for: open
#include <linux/kd.h>   // Required for: KDGETMODE, KDSETMODE, KDGKBMODE, KDSKBMODE
#include <linux/vt.h>   // Required for: VT_GETSTATE, VT_ACTIVATE, VT_SETMODE
#include <sys/ioctl.h>  // Required for: ioctl
#include <unistd.h>     // Required for: close
#define TOVO_LINUX_CONSOLE 1
#endif

namespace tovo {

#if defined(TOVO_LINUX_CONSOLE)

namespace {

// The descriptors looked at: SDL opens its console among the first few, and
// a process may be allowed a million.
const int descriptors_looked_at = 1024;

bool is_in_graphics_mode(int descriptor)
{
    int mode = KD_TEXT;
    return ioctl(descriptor, KDGETMODE, &mode) == 0 && mode == KD_GRAPHICS;
}

// The keyboard mode and the terminal in front, read through a console's
// descriptor; false when it is not one.
bool read_console(int descriptor, ConsoleState& state)
{
    int keyboard_mode = 0;
    if (ioctl(descriptor, KDGKBMODE, &keyboard_mode) != 0) {
        return false;
    }
    state.known = true;
    state.keyboard_mode = keyboard_mode;
    vt_stat terminals = {};
    if (ioctl(descriptor, VT_GETSTATE, &terminals) == 0) {
        state.front_terminal = terminals.v_active;
    }
    return true;
}

// SDL asks to be told of each switch of its console (VT_PROCESS) and
// answers it: a switch asked for after that, its program going, would wait
// for an answer that never comes, leaving its console in front. The kernel
// switches it again on its own (VT_AUTO).
void hand_switching_back(int descriptor)
{
    vt_mode automatic = {};
    automatic.mode = VT_AUTO;
    ioctl(descriptor, VT_SETMODE, &automatic);
}

}  // namespace

ConsoleState read_console_state()
{
    ConsoleState state;
    for (int descriptor = 0; descriptor <= 2 && !state.known; ++descriptor) {
        if (read_console(descriptor, state)) {
            state.has_settings = tcgetattr(descriptor, &state.settings) == 0;
        }
    }
    // Started elsewhere than on a console (by init, with the serial console
    // as its terminal), the game may still be given one by SDL, which then
    // brings a console of its own to the front: the one in front now, as
    // /dev/tty0 tells where it can be opened (by root), is the one to bring
    // back.
    if (!state.known) {
        const int front = open("/dev/tty0", O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (front >= 0) {
            read_console(front, state);
            close(front);
        }
    }
    return state;
}

void give_back_text_mode(const ConsoleState& before)
{
    int restored = -1;
    for (int descriptor = 0; descriptor < descriptors_looked_at; ++descriptor) {
        if (!is_in_graphics_mode(descriptor)) {
            continue;
        }
        ioctl(descriptor, KDSETMODE, KD_TEXT);
        ioctl(descriptor, KDSKBMODE, before.known ? before.keyboard_mode : K_XLATE);
        hand_switching_back(descriptor);
        if (before.has_settings) {
            tcsetattr(descriptor, TCSAFLUSH, &before.settings);
        }
        restored = descriptor;
    }
    if (restored >= 0 && before.front_terminal > 0) {
        vt_stat terminals = {};
        if (ioctl(restored, VT_GETSTATE, &terminals) == 0 &&
            terminals.v_active != before.front_terminal) {
            ioctl(restored, VT_ACTIVATE, before.front_terminal);
        }
    }
}

#else

ConsoleState read_console_state()
{
    return ConsoleState();
}

void give_back_text_mode(const ConsoleState&)
{
}

#endif

}  // namespace tovo
