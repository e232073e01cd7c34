// Console: the Linux text console that the game was started on, and its text
// mode given back when start-up is cut short inside a call of SDL's.
//
// SDL's framebuffer driver puts a console into graphics mode, its keyboard
// into raw mode and its terminal into raw input; SDL_Quit undoes all three.
// A start-up ended by the start-up watch (Signals.h) never reaches SDL_Quit,
// so the watch undoes them itself: every console among the process's
// descriptors left in graphics mode goes back to text mode, with the keyboard
// mode and terminal settings that the game's own console had before SDL
// started, and the console that was in front comes to the front again. On a
// desktop, where no descriptor is a console, nothing is done.
#ifndef TOVO_CONSOLE_H
#define TOVO_CONSOLE_H

#include <termios.h>  // Required for: termios

namespace tovo {

// What the game's own console (the first of descriptors 0, 1 and 2 that is
// one; else the one in front, where /dev/tty0 can be opened) was like before
// SDL started.
struct ConsoleState {
    bool known = false;      // false where none of them is a console
    int keyboard_mode = 0;   // KDGKBMODE
    int front_terminal = 0;  // the virtual terminal in front (VT_GETSTATE)
    bool has_settings = false;
    termios settings = {};  // the terminal's settings (tcgetattr)
};

// Reads it; call before SDL_Init.
ConsoleState read_console_state();

// Gives every console among the descriptors that is in graphics mode its
// text mode, the keyboard mode and the settings of before, then brings the
// terminal of before to the front. Makes only system calls, so that it can
// run while another thread is stopped anywhere inside SDL.
void give_back_text_mode(const ConsoleState& before);

}  // namespace tovo

#endif
