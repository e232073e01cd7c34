// The real game in a real X window, for end-to-end tests and the screenshot.
//
// A virtual X server of our own (Xvfb) runs at the device's size and depth;
// the real tovo executable runs on it from its runnable folder; keys go in
// through the XTest extension, as a keyboard's would, and frames come back
// with XGetImage, exactly as the X server holds them. GameWindow finds the
// game's window anew for every frame it takes.
//
// NOTES: every child process is ended by the destructor of the object that
// started it, and is also killed by the kernel should this process die
// first (PR_SET_PDEATHSIG), so that no server or game outlives a run.
// Nothing here is thread-safe; one thread drives it all.
#ifndef TOVO_E2E_REAL_WINDOW_H
#define TOVO_E2E_REAL_WINDOW_H

#include <X11/Xlib.h>  // Required for: Display, Window, KeySym

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Pixels.h"
#include "Rgb.h"

namespace e2e {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The support library's colour and BMP reader.
using fixtures::Picture;
using fixtures::Rgb;

// --- Frames ------------------------------------------------------------------------

// One frame as the X server holds it. Channels are widened to 8 bits by
// shifting, so that shown() of a picture's colour compares exactly.
class Frame {
public:
    Frame(int width, int height, int red_bits, int green_bits, int blue_bits);

    int width() const { return columns; }
    int height() const { return rows; }
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * columns + x)]; }
    void set(int x, int y, Rgb colour)
    {
        pixels[static_cast<std::size_t>(y * columns + x)] = colour;
    }
    // A picture's colour as this display shows it: each channel cut to the
    // bits the display keeps (the game's pictures are converted that way).
    Rgb shown(Rgb colour) const;

private:
    int columns;
    int rows;
    std::uint8_t kept[3];  // per channel, the mask of the bits kept
    std::vector<Rgb> pixels;
};

// An area of a picture: a sprite's frame, or a glyph's cell.
struct Area {
    int x, y, width, height;
};

// The whole picture.
Area whole(const Picture& picture);
// The 16 x 16 cell of a character in a glyph sheet of 16 x 16 such cells.
Area glyph_cell(char character);

// Whether the frame shows area of picture drawn at (x, y) over the board,
// black being transparent, with nothing else over it. A part outside the
// frame never matches.
bool shows(const Frame& frame, const Picture& board, const Picture& picture, Area area, int x,
           int y);

// --- The X server --------------------------------------------------------------------

// Xvfb on a display number it picks itself, and our connection to it.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height, int depth);  // see ready()
    ~VirtualDisplay();                                 // disconnects, then stops the server
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Whether the server runs and we are connected; error() says why not.
    bool ready() const { return connection != nullptr; }
    const std::string& error() const { return failure; }
    // The value of DISPLAY for clients, such as ":3".
    const std::string& name() const { return display_name; }

    // The viewable top-level window with this name, or None.
    Window find_window(const std::string& window_name);
    // The window's size and its place on the screen; false when it is gone.
    bool geometry(Window window, int& x, int& y, int& width, int& height);
    // Gives the window the keyboard focus, as clicking into it would.
    void focus(Window window);
    // The window's contents now, or nothing when it cannot be read.
    std::optional<Frame> capture(Window window);

    void press(KeySym key);
    void release(KeySym key);
    // What a window manager's close button does: sends WM_DELETE_WINDOW in a
    // WM_PROTOCOLS message. False, with nothing sent, when the window does
    // not take part in that protocol (a window manager would kill it).
    bool request_close(Window window);

private:
    void key(KeySym key, bool down);
    void fail(const std::string& reason);

    std::unique_ptr<fixtures::ChildProcess> server;
    Display* connection = nullptr;
    std::string display_name;
    int log = -1;  // the server's own output, shown when it fails
    std::string failure;
};

// --- The game ------------------------------------------------------------------------------

// Whether the game gets this process's descriptors 0, 1 and 2, or starts
// with standard error closed (tovo 2>&-).
enum class StandardStreams { inherited, error_closed };

// The tovo executable of folder, run with folder as its working directory on
// the given X display, with no sound device.
class GameProcess {
public:
    GameProcess(const std::string& folder, const std::string& display,
                const std::vector<std::string>& arguments = {},
                StandardStreams streams = StandardStreams::inherited);
    // The game is killed if it still runs when the object goes.
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return child.started(); }
    bool running() { return child.running(); }
    // Waits until the game has ended, at most timeout; its wait status.
    std::optional<int> wait_for_exit(milliseconds timeout) { return child.wait_for_exit(timeout); }

private:
    fixtures::ChildProcess child;
};

// The game's window on a display, found by its name, and the frames it
// shows. The window is looked up again for every frame: on sdl12-compat the
// window that first carries the name can be replaced by another (SDL 2
// recreates a window for its GL renderer).
class GameWindow {
public:
    GameWindow(VirtualDisplay& display, const std::string& name);

    // Forgets the window and its last frame, then waits at most timeout until
    // a window of that name is viewable; false when none is, or when the game
    // ends first.
    bool wait_until_shown(milliseconds timeout, GameProcess& game);
    // Takes frames until check accepts one or timeout has passed; whether one
    // was accepted. The last frame taken is in frame().
    bool poll_frames(milliseconds timeout, const std::function<bool(const Frame&)>& check);

    // The window as last found, or None.
    Window id() const { return window; }
    // The last frame taken, if any.
    const std::optional<Frame>& frame() const { return last_frame; }

private:
    VirtualDisplay& display;
    std::string name;
    Window window = None;
    std::optional<Frame> last_frame;
};

// Calls step every few milliseconds until it returns true or timeout has
// passed; whether it did.
bool poll_until(milliseconds timeout, const std::function<bool()>& step);

}  // namespace e2e

#endif
