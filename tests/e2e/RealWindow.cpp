// The virtual X server, the frames read from it, the game's process and window.
#include "RealWindow.h"

#include <X11/Xutil.h>             // Required for: XGetPixel, XDestroyImage, XGetWMProtocols
#include <X11/extensions/XTest.h>  // Required for: XTestQueryExtension, XTestFakeKeyEvent
#include <fcntl.h>                 // Required for: O_CLOEXEC, fcntl
#include <poll.h>
#include <signal.h>  // Required for: SIGTERM
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace e2e {

namespace {

const milliseconds server_start_timeout{30000};
const milliseconds server_stop_timeout{5000};
const milliseconds poll_interval{5};

// Calls made on windows that vanish meanwhile (the game quitting) fail with
// X errors; Xlib's default handler would end this process on the first one.
// Each call's result tells the caller what it needs to know instead.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

// The lowest set bit's place and the number of set bits of a channel mask.
void describe_mask(unsigned long mask, int& shift, int& bits)
{
    shift = 0;
    bits = 0;
    if (mask == 0) {
        return;
    }
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    while ((mask & 1) != 0) {
        mask >>= 1;
        ++bits;
    }
}

std::uint8_t widen(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    int bits = 0;
    describe_mask(mask, shift, bits);
    if (bits == 0) {
        return 0;
    }
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

std::uint8_t kept_bits(int bits)
{
    return bits >= 8 ? 0xFF : static_cast<std::uint8_t>((0xFF << (8 - bits)) & 0xFF);
}

// All that has been written to an open file.
std::string text_of_file(int file)
{
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    off_t offset = 0;
    while (file >= 0 && (count = pread(file, buffer, sizeof buffer, offset)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
    return text;
}

}  // namespace

// --- Frames ------------------------------------------------------------------------

Frame::Frame(int width, int height, int red_bits, int green_bits, int blue_bits)
    : columns(width),
      rows(height),
      kept{kept_bits(red_bits), kept_bits(green_bits), kept_bits(blue_bits)},
      pixels(static_cast<std::size_t>(width * height))
{
}

Rgb Frame::shown(Rgb colour) const
{
    return {static_cast<std::uint8_t>(colour.red & kept[0]),
            static_cast<std::uint8_t>(colour.green & kept[1]),
            static_cast<std::uint8_t>(colour.blue & kept[2])};
}

Area whole(const Picture& picture)
{
    return {0, 0, picture.width(), picture.height()};
}

Area glyph_cell(char character)
{
    const int code = static_cast<unsigned char>(character);
    return {(code % 16) * 16, (code / 16) * 16, 16, 16};
}

bool shows(const Frame& frame, const Picture& board, const Picture& picture, Area area, int x,
           int y)
{
    if (x < 0 || y < 0 || x + area.width > frame.width() || y + area.height > frame.height() ||
        x + area.width > board.width() || y + area.height > board.height()) {
        return false;
    }
    const Rgb transparent = frame.shown({0, 0, 0});
    for (int row = 0; row < area.height; ++row) {
        for (int column = 0; column < area.width; ++column) {
            Rgb expected = frame.shown(picture.at(area.x + column, area.y + row));
            if (expected == transparent) {
                expected = frame.shown(board.at(x + column, y + row));
            }
            if (frame.at(x + column, y + row) != expected) {
                return false;
            }
        }
    }
    return true;
}

// --- The X server --------------------------------------------------------------------------

VirtualDisplay::VirtualDisplay(int width, int height, int depth)
{
    // The log has no name from the start, so that nothing is left behind.
    char log_pattern[] = "/tmp/tovo-xvfb-XXXXXX";
    log = mkostemp(log_pattern, O_CLOEXEC);
    if (log < 0) {
        fail(std::string("cannot create the server's log: ") + std::strerror(errno));
        return;
    }
    unlink(log_pattern);
    // The server writes its display number into this pipe once it accepts
    // connections, having picked a free number itself.
    int ready_pipe[2];
    if (pipe2(ready_pipe, O_CLOEXEC) != 0) {
        fail(std::string("pipe: ") + std::strerror(errno));
        return;
    }
    std::vector<std::string> arguments = {XVFB_PROGRAM,
                                          "-displayfd",
                                          std::to_string(ready_pipe[1]),
                                          "-screen",
                                          "0",
                                          std::to_string(width) + "x" + std::to_string(height) +
                                              "x" + std::to_string(depth),
                                          "-nolisten",
                                          "tcp",
                                          "-noreset"};
    fixtures::ChildSetup setup;
    setup.arguments = arguments;
    setup.stdout_descriptor = log;
    setup.stderr_descriptor = log;
    setup.kept_descriptor = ready_pipe[1];
    // Terminated rather than killed, the server removes its socket and lock.
    setup.parent_death_signal = SIGTERM;
    server = std::make_unique<fixtures::ChildProcess>(setup);
    close(ready_pipe[1]);
    if (!server->started()) {
        close(ready_pipe[0]);
        fail(std::string("fork: ") + std::strerror(errno));
        return;
    }

    std::string number;
    bool closed = false;
    const Clock::time_point deadline = Clock::now() + server_start_timeout;
    while (number.find('\n') == std::string::npos && !closed && Clock::now() < deadline) {
        pollfd wanted = {ready_pipe[0], POLLIN, 0};
        if (poll(&wanted, 1, static_cast<int>(poll_interval.count() * 20)) > 0) {
            char buffer[32];
            const ssize_t count = read(ready_pipe[0], buffer, sizeof buffer);
            if (count > 0) {
                number.append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0) {
                closed = true;
            }
        }
    }
    close(ready_pipe[0]);
    if (number.find('\n') == std::string::npos) {
        fail(closed ? "Xvfb ended before it accepted connections"
                    : "Xvfb did not accept connections in time");
        return;
    }
    display_name = ":" + number.substr(0, number.find('\n'));

    connection = XOpenDisplay(display_name.c_str());
    if (connection == nullptr) {
        fail("cannot connect to Xvfb on " + display_name);
        return;
    }
    XSetErrorHandler(ignore_x_error);
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(connection, &event_base, &error_base, &major, &minor)) {
        fail("Xvfb on " + display_name + " has no XTEST extension");
        return;
    }
    // A held key stays one press, as a held pad button is.
    XAutoRepeatOff(connection);
    XSync(connection, False);
}

VirtualDisplay::~VirtualDisplay()
{
    if (connection != nullptr) {
        XCloseDisplay(connection);
    }
    if (server) {
        server->end(server_stop_timeout);
    }
    if (log >= 0) {
        close(log);
    }
}

void VirtualDisplay::fail(const std::string& reason)
{
    failure = reason;
    const std::string said = text_of_file(log);
    if (!said.empty()) {
        failure += "\nXvfb said:\n" + said;
    }
    if (connection != nullptr) {
        XCloseDisplay(connection);
        connection = nullptr;
    }
}

Window VirtualDisplay::find_window(const std::string& window_name)
{
    Window found = None;
    Window root_of_tree, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(connection, DefaultRootWindow(connection), &root_of_tree, &parent, &children,
                    &count)) {
        return None;
    }
    for (unsigned int i = 0; i < count && found == None; ++i) {
        char* name = nullptr;
        if (XFetchName(connection, children[i], &name) && name != nullptr) {
            XWindowAttributes attributes;
            if (window_name == name && XGetWindowAttributes(connection, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

bool VirtualDisplay::geometry(Window window, int& x, int& y, int& width, int& height)
{
    XWindowAttributes attributes;
    Window child;
    if (!XGetWindowAttributes(connection, window, &attributes) ||
        !XTranslateCoordinates(connection, window, DefaultRootWindow(connection), 0, 0, &x, &y,
                               &child)) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

void VirtualDisplay::focus(Window window)
{
    XSetInputFocus(connection, window, RevertToPointerRoot, CurrentTime);
    XSync(connection, False);
}

std::optional<Frame> VirtualDisplay::capture(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(connection, window, &attributes)) {
        return std::nullopt;
    }
    XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    int shift[3];
    int bits[3];
    describe_mask(image->red_mask, shift[0], bits[0]);
    describe_mask(image->green_mask, shift[1], bits[1]);
    describe_mask(image->blue_mask, shift[2], bits[2]);
    Frame frame(image->width, image->height, bits[0], bits[1], bits[2]);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            frame.set(x, y,
                      {widen(pixel, image->red_mask), widen(pixel, image->green_mask),
                       widen(pixel, image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return frame;
}

void VirtualDisplay::key(KeySym key, bool down)
{
    XTestFakeKeyEvent(connection, XKeysymToKeycode(connection, key), down ? True : False,
                      CurrentTime);
    XSync(connection, False);
}

void VirtualDisplay::press(KeySym key)
{
    this->key(key, true);
}

void VirtualDisplay::release(KeySym key)
{
    this->key(key, false);
}

bool VirtualDisplay::request_close(Window window)
{
    const Atom protocols = XInternAtom(connection, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(connection, "WM_DELETE_WINDOW", False);
    Atom* offered = nullptr;
    int count = 0;
    bool takes_part = false;
    if (XGetWMProtocols(connection, window, &offered, &count)) {
        for (int i = 0; i < count; ++i) {
            takes_part = takes_part || offered[i] == delete_window;
        }
        XFree(offered);
    }
    if (!takes_part) {
        return false;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(delete_window);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(connection, window, False, NoEventMask, &event);
    XSync(connection, False);
    return true;
}

// --- The game --------------------------------------------------------------------------------

namespace {

// ./tovo in folder with the arguments, its window on display and its sound
// nowhere: the tests' own SDL settings (the dummy drivers) are not passed on.
fixtures::ChildSetup game_setup(const std::string& folder, const std::string& display,
                                const std::vector<std::string>& arguments, StandardStreams streams)
{
    fixtures::ChildSetup setup;
    setup.arguments = {"./tovo"};
    setup.arguments.insert(setup.arguments.end(), arguments.begin(), arguments.end());
    setup.environment =
        fixtures::environment_without({"DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"});
    setup.environment->push_back("DISPLAY=" + display);
    setup.environment->push_back("SDL_VIDEODRIVER=x11");
    setup.environment->push_back("SDL_AUDIODRIVER=dummy");
    setup.folder = folder;
    if (streams == StandardStreams::error_closed) {
        setup.closed_descriptors = {STDERR_FILENO};
    }
    return setup;
}

}  // namespace

GameProcess::GameProcess(const std::string& folder, const std::string& display,
                         const std::vector<std::string>& arguments, StandardStreams streams)
    : child(game_setup(folder, display, arguments, streams))
{
}

// --- The game's window -------------------------------------------------------------------

GameWindow::GameWindow(VirtualDisplay& display, const std::string& name)
    : display(display),
      name(name)
{
}

bool GameWindow::wait_until_shown(milliseconds timeout, GameProcess& game)
{
    window = None;
    last_frame.reset();
    poll_until(timeout, [&] {
        window = display.find_window(name);
        return window != None || !game.running();
    });
    return window != None;
}

bool GameWindow::poll_frames(milliseconds timeout, const std::function<bool(const Frame&)>& check)
{
    return poll_until(timeout, [&] {
        const Window found = display.find_window(name);
        if (found == None) {
            return false;
        }
        window = found;
        std::optional<Frame> taken = display.capture(window);
        if (!taken) {
            return false;
        }
        last_frame = std::move(taken);
        return check(*last_frame);
    });
}

// --- Waiting -------------------------------------------------------------------------------

bool poll_until(milliseconds timeout, const std::function<bool()>& step)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (true) {
        if (step()) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

}  // namespace e2e
