// box_pad: the handheld's pad, made through the kernel's uinput for the
// emulated device. It creates a joystick with the pad's 18 buttons (the
// kernel's BTN_TRIGGER to BTN_TRIGGER + 17, which the joystick interface
// numbers 0 to 17 in that order) and a centred X and Y axis, so that it
// appears as /dev/input/js0 and SDL opens it as joystick 0. Then it reads
// commands from its standard input, one a line:
//   press N      button N (0 to 17) goes down
//   release N    button N comes up
// At the end of its input it removes the device and exits with status 0; a
// line it cannot read, or a failing call, ends it with status 1 and one line
// on stderr. Timing belongs to whoever writes the commands.
#include <fcntl.h>         // Required for: open
#include <linux/input.h>   // Required for: input_event, BTN_TRIGGER, ABS_X
#include <linux/uinput.h>  // Required for: uinput_setup, uinput_abs_setup, UI_*
#include <sys/ioctl.h>     // Required for: ioctl
#include <unistd.h>        // Required for: write, close

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr int button_count = 18;
constexpr int axis_limit = 32767;

bool fail(const std::string& what)
{
    std::fprintf(stderr, "box_pad: %s: %s\n", what.c_str(), std::strerror(errno));
    return false;
}

bool emit(int device, unsigned short type, unsigned short code, int value)
{
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    return write(device, &event, sizeof event) == static_cast<ssize_t>(sizeof event) ||
           fail("writing to /dev/uinput");
}

bool set_up(int device)
{
    if (ioctl(device, UI_SET_EVBIT, EV_KEY) < 0 || ioctl(device, UI_SET_EVBIT, EV_ABS) < 0) {
        return fail("UI_SET_EVBIT");
    }
    for (int button = 0; button < button_count; ++button) {
        if (ioctl(device, UI_SET_KEYBIT, BTN_TRIGGER + button) < 0) {
            return fail("UI_SET_KEYBIT");
        }
    }
    for (const unsigned short axis : {ABS_X, ABS_Y}) {
        uinput_abs_setup abs{};
        abs.code = axis;
        abs.absinfo.minimum = -axis_limit;
        abs.absinfo.maximum = axis_limit;
        if (ioctl(device, UI_SET_ABSBIT, axis) < 0 || ioctl(device, UI_ABS_SETUP, &abs) < 0) {
            return fail("UI_ABS_SETUP");
        }
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    setup.id.vendor = 0x1209;
    setup.id.product = 0x0001;
    std::snprintf(setup.name, sizeof setup.name, "box pad");
    if (ioctl(device, UI_DEV_SETUP, &setup) < 0 || ioctl(device, UI_DEV_CREATE) < 0) {
        return fail("creating the uinput device");
    }
    return true;
}

// One command line applied to the device; false, said on stderr, when it is
// not a command or the device refuses it.
bool apply(int device, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    int button = -1;
    std::string rest;
    words >> command >> button;
    const bool known = command == "press" || command == "release";
    if (!known || words.fail() || button < 0 || button >= button_count || (words >> rest)) {
        std::fprintf(stderr, "box_pad: not a command: \"%s\"\n", line.c_str());
        return false;
    }
    const int value = command == "press" ? 1 : 0;
    return emit(device, EV_KEY, static_cast<unsigned short>(BTN_TRIGGER + button), value) &&
           emit(device, EV_SYN, SYN_REPORT, 0);
}

}  // namespace

int main()
{
    const int device = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (device < 0) {
        fail("/dev/uinput");
        return 1;
    }
    if (!set_up(device)) {
        close(device);
        return 1;
    }
    bool ok = true;
    std::string line;
    while (ok && std::getline(std::cin, line)) {
        if (!line.empty()) {
            ok = apply(device, line);
        }
    }
    ioctl(device, UI_DEV_DESTROY);
    close(device);
    return ok ? 0 : 1;
}
