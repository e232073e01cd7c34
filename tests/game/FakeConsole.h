/* A fake Linux console for the tests of Console.h: linked into the test
 * executable, its ioctl, tcgetattr, tcsetattr and open take the place of the
 * C library's, so that a descriptor number that a test makes a console
 * answers the console's requests (KDGETMODE, KDSETMODE, KDGKBMODE,
 * KDSKBMODE, VT_GETSTATE, VT_SETMODE, VT_ACTIVATE) and keeps terminal
 * settings, and an open of /dev/tty0 gives a console where the test says so.
 * Every other descriptor refuses the console's requests (ENOTTY), whatever
 * it really is, so that no real console of the machine is ever touched;
 * their other requests, and every other open, go to the C library.
 */
#ifndef TOVO_FAKE_CONSOLE_H
#define TOVO_FAKE_CONSOLE_H

#include <termios.h> /* Required for: struct termios */

#ifdef __cplusplus
extern "C" {
#endif

/* The descriptors that can be made consoles: 0 to fake_descriptors - 1. */
enum { fake_descriptors = 1100 };

struct fake_console {
    int is_console;
    int is_terminal;   /* a terminal that is no console: tcgetattr only */
    int mode;          /* KD_TEXT or KD_GRAPHICS */
    int keyboard_mode; /* K_RAW, K_XLATE, ... */
    int switching;     /* VT_SETMODE's mode: VT_AUTO or VT_PROCESS */
    int has_settings;  /* 0: tcgetattr fails */
    struct termios settings;
    int settings_set; /* tcsetattr calls made */
};

struct fake_consoles {
    struct fake_console at[fake_descriptors];
    int front_terminal;       /* VT_GETSTATE's v_active; 0: VT_GETSTATE fails */
    int activated;            /* the terminal of the last VT_ACTIVATE; 0: none */
    int activated_through;    /* the descriptor it went through; -1: none */
    int activated_switching;  /* that descriptor's switching at the time */
    struct fake_console tty0; /* what /dev/tty0 opens; not a console: ENOENT */
    int tty0_descriptor;      /* the descriptor of the last open of it; -1: none */
    int tty0_flags;           /* the flags it was opened with */
};

extern struct fake_consoles fake;

/* No console anywhere, nothing activated, /dev/tty0 missing. */
void fake_reset(void);

#ifdef __cplusplus
}
#endif

#endif
