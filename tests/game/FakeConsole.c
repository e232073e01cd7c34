/* The fake console: the C library's ioctl, tcgetattr, tcsetattr and open
 * replaced in the test executable, the real ones found with dlsym. */
#define _GNU_SOURCE
#include "FakeConsole.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <stdarg.h>
#include <stdint.h>
#include <string.h>
#include <sys/ioctl.h>

struct fake_consoles fake;

void fake_reset(void)
{
    memset(&fake, 0, sizeof fake);
    fake.activated_through = -1;
    fake.tty0_descriptor = -1;
}

static struct fake_console* console_at(int descriptor)
{
    if (descriptor < 0 || descriptor >= fake_descriptors || !fake.at[descriptor].is_console) {
        return NULL;
    }
    return &fake.at[descriptor];
}

static int is_console_request(unsigned long request)
{
    return request == KDGETMODE || request == KDSETMODE || request == KDGKBMODE ||
           request == KDSKBMODE || request == VT_GETSTATE || request == VT_SETMODE ||
           request == VT_ACTIVATE;
}

static int refused(void)
{
    errno = ENOTTY;
    return -1;
}

int ioctl(int descriptor, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);

    if (!is_console_request(request)) {
        int (*real)(int, unsigned long, ...) =
            (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
        return real(descriptor, request, argument);
    }
    struct fake_console* console = console_at(descriptor);
    if (console == NULL) {
        return refused();
    }
    /* The requests that take a value rather than a pointer get it in the
     * pointer's place. */
    const int value = (int)(intptr_t)argument;
    switch (request) {
    case KDGETMODE:
        *(int*)argument = console->mode;
        return 0;
    case KDSETMODE:
        console->mode = value;
        return 0;
    case KDGKBMODE:
        *(int*)argument = console->keyboard_mode;
        return 0;
    case KDSKBMODE:
        console->keyboard_mode = value;
        return 0;
    case VT_GETSTATE:
        if (fake.front_terminal == 0) {
            return refused();
        }
        ((struct vt_stat*)argument)->v_active = (unsigned short)fake.front_terminal;
        return 0;
    case VT_SETMODE:
        console->switching = ((const struct vt_mode*)argument)->mode;
        return 0;
    default: /* VT_ACTIVATE */
        fake.activated = value;
        fake.activated_through = descriptor;
        fake.activated_switching = console->switching;
        fake.front_terminal = value;
        return 0;
    }
}

int tcgetattr(int descriptor, struct termios* settings)
{
    struct fake_console* console = console_at(descriptor);
    if (console == NULL && descriptor >= 0 && descriptor < fake_descriptors &&
        fake.at[descriptor].is_terminal) {
        console = &fake.at[descriptor];
    }
    if (console == NULL) {
        int (*real)(int, struct termios*) =
            (int (*)(int, struct termios*))dlsym(RTLD_NEXT, "tcgetattr");
        return real(descriptor, settings);
    }
    if (!console->has_settings) {
        return refused();
    }
    *settings = console->settings;
    return 0;
}

int tcsetattr(int descriptor, int action, const struct termios* settings)
{
    struct fake_console* console = console_at(descriptor);
    if (console == NULL) {
        int (*real)(int, int, const struct termios*) =
            (int (*)(int, int, const struct termios*))dlsym(RTLD_NEXT, "tcsetattr");
        return real(descriptor, action, settings);
    }
    console->settings = *settings;
    console->has_settings = 1;
    ++console->settings_set;
    return 0;
}

/* /dev/tty0, when the test gives it a console, opens as /dev/null does, and
 * the descriptor it gets is that console. */
int open(const char* path, int flags, ...)
{
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    if (strcmp(path, "/dev/tty0") != 0) {
        va_list arguments;
        va_start(arguments, flags);
        const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
                                ? va_arg(arguments, mode_t)
                                : 0;
        va_end(arguments);
        return real(path, flags, mode);
    }
    if (!fake.tty0.is_console) {
        errno = ENOENT;
        return -1;
    }
    fake.tty0_flags = flags;
    const int descriptor = real("/dev/null", flags);
    if (descriptor >= 0 && descriptor < fake_descriptors) {
        fake.at[descriptor] = fake.tty0;
        fake.tty0_descriptor = descriptor;
    }
    return descriptor;
}
