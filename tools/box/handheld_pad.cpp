// handheld_pad NAME BUTTONS [hat]: the pad of a handheld of today, made
// through the kernel's uinput for the emulated aarch64 handheld
// (scripts/test-handheld). The device is named NAME, as the firmware's
// controller mapping names the pad, and has BUTTONS buttons (at most 24),
// the kernel's BTN_TRIGGER onward, which SDL 2 numbers 0 on in that order;
// two sticks (ABS_X and ABS_Y, ABS_RX and ABS_RY: SDL 2's axes 0 to 3); and
// with "hat" a D-pad as hat 0 (ABS_HAT0X and ABS_HAT0Y). Then it reads
// commands from its standard input, one a line:
//   press N        button N goes down
//   release N      button N comes up
//   hat X Y        the hat at X and Y, each -1, 0 or 1 (Y -1 is up)
//   axis N VALUE   axis N (0 to 3) at VALUE, -32767 to 32767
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
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr int most_buttons = 24;
constexpr int axis_limit = 32767;
constexpr unsigned short stick_axes[] = {ABS_X, ABS_Y, ABS_RX, ABS_RY};

bool fail(const std::string& what)
{
    std::fprintf(stderr, "handheld_pad: %s: %s\n", what.c_str(), std::strerror(errno));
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

bool add_axis(int device, unsigned short axis, int limit)
{
    uinput_abs_setup abs{};
    abs.code = axis;
    abs.absinfo.minimum = -limit;
    abs.absinfo.maximum = limit;
    return (ioctl(device, UI_SET_ABSBIT, axis) == 0 && ioctl(device, UI_ABS_SETUP, &abs) == 0) ||
           fail("UI_ABS_SETUP");
}

bool set_up(int device, const std::string& name, int buttons, bool hat)
{
    if (ioctl(device, UI_SET_EVBIT, EV_KEY) < 0 || ioctl(device, UI_SET_EVBIT, EV_ABS) < 0) {
        return fail("UI_SET_EVBIT");
    }
    for (int button = 0; button < buttons; ++button) {
        if (ioctl(device, UI_SET_KEYBIT, BTN_TRIGGER + button) < 0) {
            return fail("UI_SET_KEYBIT");
        }
    }
    for (const unsigned short axis : stick_axes) {
        if (!add_axis(device, axis, axis_limit)) {
            return false;
        }
    }
    if (hat && (!add_axis(device, ABS_HAT0X, 1) || !add_axis(device, ABS_HAT0Y, 1))) {
        return false;
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    setup.id.vendor = 0x1209;
    setup.id.product = 0x0002;
    std::snprintf(setup.name, sizeof setup.name, "%s", name.c_str());
    if (ioctl(device, UI_DEV_SETUP, &setup) < 0 || ioctl(device, UI_DEV_CREATE) < 0) {
        return fail("creating the uinput device");
    }
    return true;
}

bool refuse(const std::string& line)
{
    std::fprintf(stderr, "handheld_pad: not a command: \"%s\"\n", line.c_str());
    return false;
}

// One command line applied to the device; false, said on stderr, when it is
// not a command or the device refuses it.
bool apply(int device, const std::string& line, int buttons, bool hat)
{
    std::istringstream words(line);
    std::string command;
    std::string rest;
    int first = 0;
    int second = 0;
    words >> command >> first;
    if (command == "press" || command == "release") {
        if (words.fail() || first < 0 || first >= buttons || (words >> rest)) {
            return refuse(line);
        }
        return emit(device, EV_KEY, static_cast<unsigned short>(BTN_TRIGGER + first),
                    command == "press" ? 1 : 0) &&
               emit(device, EV_SYN, SYN_REPORT, 0);
    }
    words >> second;
    if (command == "hat") {
        if (!hat || words.fail() || first < -1 || first > 1 || second < -1 || second > 1 ||
            (words >> rest)) {
            return refuse(line);
        }
        return emit(device, EV_ABS, ABS_HAT0X, first) && emit(device, EV_ABS, ABS_HAT0Y, second) &&
               emit(device, EV_SYN, SYN_REPORT, 0);
    }
    if (command == "axis") {
        if (words.fail() || first < 0 || first > 3 || second < -axis_limit || second > axis_limit ||
            (words >> rest)) {
            return refuse(line);
        }
        return emit(device, EV_ABS, stick_axes[first], second) &&
               emit(device, EV_SYN, SYN_REPORT, 0);
    }
    return refuse(line);
}

}  // namespace

int main(int argc, char** argv)
{
    const int buttons = argc >= 3 ? std::atoi(argv[2]) : 0;
    const bool hat = argc == 4 && std::strcmp(argv[3], "hat") == 0;
    if (argc < 3 || argc > 4 || (argc == 4 && !hat) || buttons < 1 || buttons > most_buttons) {
        std::fprintf(stderr, "usage: handheld_pad NAME BUTTONS [hat]\n");
        return 2;
    }
    const int device = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (device < 0) {
        fail("/dev/uinput");
        return 1;
    }
    if (!set_up(device, argv[1], buttons, hat)) {
        close(device);
        return 1;
    }
    bool ok = true;
    std::string line;
    while (ok && std::getline(std::cin, line)) {
        if (!line.empty()) {
            ok = apply(device, line, buttons, hat);
        }
    }
    ioctl(device, UI_DEV_DESTROY);
    close(device);
    return ok ? 0 : 1;
}
