// The real tovo, started as a player starts it, on SDL's dummy drivers: how
// it ends when a signal asks it to, and what it says and returns when it
// cannot start. It runs on the SDL 1.2 library that the test itself was given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "Fixtures.h"
#include "TestData.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Deadlines for a loaded machine and a sanitized build; a passing test waits
// only as long as the game takes.
const milliseconds start_timeout{60000};
const milliseconds exit_timeout{60000};

const int stop_signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

std::string run_folder_file(const char* name)
{
    return std::string(TOVO_RUN_DIR) + "/" + name;
}

// One run of the game in a folder, its stderr kept in a file beside it.
class GameRun {
public:
    // Starts ./tovo... from folder, which holds the game's files or not. The
    // game gets the default action of every signal that it might be sent,
    // except those named in ignored, whatever the test runner gave this test.
    // With closed_streams, the game starts with descriptors 0, 1 and 2 closed.
    // The environment's additions, NAME=VALUE, come last; a NAME alone is
    // left out of the environment (SDL_VIDEODRIVER: SDL chooses the driver).
    explicit GameRun(const std::string& folder, std::vector<int> ignored = {},
                     bool closed_streams = false, std::vector<std::string> environment = {})
        : stderr_path(folder + "/stderr.txt"),
          child(setup(folder, std::move(ignored), closed_streams, std::move(environment)))
    {
    }

    bool started() const { return child.started(); }

    // Waits at most timeout for the game to end; its wait status.
    std::optional<int> wait_for_exit(milliseconds timeout) { return child.wait_for_exit(timeout); }

    // Waits until the game holds the signal (blocks it, so that it waits
    // for the frame loop): from then on the signal ends the game whenever it
    // comes. False when the game ends first or the timeout passes.
    bool wait_until_it_holds(int number, milliseconds timeout)
    {
        const Clock::time_point deadline = Clock::now() + timeout;
        while (Clock::now() < deadline && child.running()) {
            if (in_signal_set("SigBlk:", number)) {
                return true;
            }
            std::this_thread::sleep_for(milliseconds{10});
        }
        return false;
    }

    // Whether the signal is in a set of the game's main thread, from the
    // kernel's view of it: "SigBlk:" (blocked), "SigIgn:" (ignored),
    // "SigCgt:" (caught).
    // Waits until the signal no longer waits for the game to take it (the
    // kernel's shared pending set, "ShdPnd:"), or the game has ended. False
    // when the timeout passes first.
    bool wait_until_taken(int number, milliseconds timeout)
    {
        const Clock::time_point deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (!child.running() || !in_signal_set("ShdPnd:", number)) {
                return true;
            }
            std::this_thread::sleep_for(milliseconds{5});
        }
        return false;
    }

    bool in_signal_set(const std::string& set, int number) const
    {
        std::ifstream file("/proc/" + std::to_string(child.id()) + "/status");
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind(set, 0) == 0) {
                const unsigned long long mask = std::stoull(line.substr(set.size()), nullptr, 16);
                return (mask >> (number - 1) & 1) != 0;
            }
        }
        return false;
    }

    void send(int number) { child.send(number); }

    // What the game's descriptor number refers to, from the kernel's view of
    // it: a path, or empty when the descriptor is closed.
    std::string descriptor_target(int number) const
    {
        const std::string link =
            "/proc/" + std::to_string(child.id()) + "/fd/" + std::to_string(number);
        char target[4096];
        const ssize_t length = readlink(link.c_str(), target, sizeof target);
        return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
    }

    // The access mode (O_RDONLY, O_WRONLY or O_RDWR) of the game's open
    // descriptor `number`, from /proc; -1 when it is not open.
    int descriptor_access(int number) const
    {
        std::ifstream info("/proc/" + std::to_string(child.id()) + "/fdinfo/" +
                           std::to_string(number));
        std::string field;
        while (info >> field) {
            if (field == "flags:") {
                std::string octal;
                info >> octal;
                return static_cast<int>(std::stol(octal, nullptr, 8)) & O_ACCMODE;
            }
        }
        return -1;
    }

    // What the game wrote on stderr.
    std::string said() const
    {
        std::ifstream file(stderr_path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    fixtures::ChildSetup setup(const std::string& folder, std::vector<int> ignored,
                               bool closed_streams, std::vector<std::string> environment) const
    {
        fixtures::ChildSetup setup;
        setup.arguments = {run_folder_file("tovo")};
        // Each variable given replaces this process's of the same name.
        std::vector<std::string> replaced = {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"};
        for (const std::string& variable : environment) {
            replaced.push_back(variable.substr(0, variable.find('=')));
        }
        setup.environment = fixtures::environment_without(replaced);
        for (const char* variable : {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}) {
            if (!names_a_variable_of(environment, variable)) {
                setup.environment->push_back(variable);
            }
        }
        setup.folder = folder;
        setup.stdout_path = "/dev/null";
        setup.stderr_path = stderr_path;
        setup.default_signals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGPIPE};
        setup.ignored_signals = std::move(ignored);
        if (closed_streams) {
            setup.closed_descriptors = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
        }
        for (std::string& variable : environment) {
            if (variable.find('=') != std::string::npos) {
                setup.environment->push_back(std::move(variable));
            }
        }
        return setup;
    }

    // Whether one of the additions (NAME=VALUE or NAME) is about the
    // variable of NAME=VALUE.
    static bool names_a_variable_of(const std::vector<std::string>& environment,
                                    const std::string& variable)
    {
        const std::string name = variable.substr(0, variable.find('='));
        for (const std::string& given : environment) {
            if (given.substr(0, given.find('=')) == name) {
                return true;
            }
        }
        return false;
    }

    std::string stderr_path;
    fixtures::ChildProcess child;
};

// A folder holding the game's files, copied from the runnable folder.
std::string folder_with_the_games_files()
{
    const std::string folder = fixtures::temporary_folder();
    for (const char* name : {"board.bmp", "ball.bmp", "bat.bmp", "vera.bmp", "vera.dat"}) {
        std::ifstream source(run_folder_file(name), std::ios::binary);
        EXPECT_TRUE(source) << name;
        std::ofstream(folder + "/" + name, std::ios::binary) << source.rdbuf();
    }
    return folder;
}

// The folder of X's sockets, and the socket and lock file of display n.
const std::string x_socket_folder = "/tmp/.X11-unix";

std::string x_socket_path(int number)
{
    return x_socket_folder + "/X" + std::to_string(number);
}

// A listening Unix socket at an address: a path, or, when abstract, the same
// name in Linux's abstract namespace, where X's clients look first. -1 when
// the address is taken.
int listen_at(const std::string& name, bool abstract)
{
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    name.copy(address.sun_path + offset, sizeof address.sun_path - offset - 1);
    // A path ends in its null; an abstract name starts with one instead.
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 8) != 0) {
        if (listener >= 0) {
            close(listener);
        }
        return -1;
    }
    return listener;
}

// A display that accepts a connection and never answers, as a display server
// that has hung does: display n, the first from 90 on that no server holds,
// listening at /tmp/.X11-unix/Xn and at the same abstract name; it accepts
// and reads nothing. Its socket file goes when it does, and so does
// /tmp/.X11-unix if it made it. With listening false, the number alone is
// taken: a display that is not there.
class SilentDisplay {
public:
    explicit SilentDisplay(bool listening = true)
    {
        made_folder = mkdir(x_socket_folder.c_str(), 01777) == 0;
        if (made_folder) {
            chmod(x_socket_folder.c_str(), 01777);
        }
        for (int candidate = 90; candidate < 1000 && number < 0; ++candidate) {
            const std::string lock = "/tmp/.X" + std::to_string(candidate) + "-lock";
            if (access(lock.c_str(), F_OK) == 0) {
                continue;
            }
            const int abstract = listen_at(x_socket_path(candidate), true);
            if (abstract < 0) {
                continue;
            }
            const int at_path = listen_at(x_socket_path(candidate), false);
            if (at_path < 0) {
                close(abstract);
                continue;
            }
            number = candidate;
            listeners = {abstract, at_path};
        }
        if (!listening) {
            close_all();
        }
    }
    ~SilentDisplay() { close_all(); }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    bool found() const { return number >= 0; }
    std::string name() const { return ":" + std::to_string(number); }

    // Waits at most timeout for a client and accepts it, reading nothing.
    bool accept_a_client(milliseconds timeout)
    {
        std::vector<pollfd> waiting;
        for (int listener : listeners) {
            waiting.push_back({listener, POLLIN, 0});
        }
        if (poll(waiting.data(), waiting.size(), static_cast<int>(timeout.count())) <= 0) {
            return false;
        }
        for (const pollfd& listener : waiting) {
            if ((listener.revents & POLLIN) != 0) {
                const int client = accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    clients.push_back(client);
                }
            }
        }
        return !clients.empty();
    }

private:
    void close_all()
    {
        for (int descriptor : clients) {
            close(descriptor);
        }
        for (int descriptor : listeners) {
            close(descriptor);
        }
        if (listeners.size() == 2) {
            unlink(x_socket_path(number).c_str());
        }
        clients.clear();
        listeners.clear();
        if (made_folder) {
            rmdir(x_socket_folder.c_str());
            made_folder = false;
        }
    }

    int number = -1;
    bool made_folder = false;
    std::vector<int> listeners;
    std::vector<int> clients;
};

// The environment that preloads the stop-signal shim (StopSignalShim.c),
// raising the signals at a stage. A sanitized game would refuse a library
// preloaded ahead of its runtime; the shim uses none of it.
std::vector<std::string> shim_environment(const char* stage, const std::string& signals)
{
    const char* asan_options = std::getenv("ASAN_OPTIONS");
    return {std::string("LD_PRELOAD=") + TOVO_STOP_SIGNAL_SHIM,
            std::string("TOVO_SHIM_STAGE=") + stage, "TOVO_SHIM_SIGNALS=" + signals,
            std::string("ASAN_OPTIONS=verify_asan_link_order=0") +
                (asan_options != nullptr ? std::string(":") + asan_options : std::string())};
}

// A stop signal at any moment of start-up or play ends the game through its
// shutdown with status 0: raised the moment SDL installs its own handler
// inside SDL_Init (the classic SDL 1.2 then turned it into a quit request
// that its event queue, not running yet, dropped), just after the video mode
// is set, inside the loading of the first picture, and in the frame loop.
TEST(GameProcess, AStopSignalAtAnyStageEndsTheGameWithStatusZero)
{
    const std::string folder = folder_with_the_games_files();
    for (const char* stage : {"sdl-handler", "video-mode", "picture", "frame"}) {
        for (int number : stop_signals) {
            SCOPED_TRACE(std::string(strsignal(number)) + " at " + stage);
            GameRun game(folder, {}, false, shim_environment(stage, std::to_string(number)));
            ASSERT_TRUE(game.started());
            const std::optional<int> status = game.wait_for_exit(exit_timeout);
            ASSERT_TRUE(status.has_value()) << "still running: " << game.said();
            const std::string said = game.said();
            EXPECT_NE(said.find("shim: raised signal " + std::to_string(number) + " at " + stage),
                      std::string::npos)
                << said;
            EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 0") << said;
        }
    }
}

// Sent from outside, as a launcher, a menu or a terminal sends it, once the
// game holds the stop signals (before SDL_Init; whatever stage it is at when
// the signal comes), each one ends it with status 0.
TEST(GameProcess, StopSignalsSentToTheGameEndItWithStatusZero)
{
    const std::string folder = folder_with_the_games_files();
    for (int number : stop_signals) {
        SCOPED_TRACE(strsignal(number));
        GameRun game(folder);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.wait_until_it_holds(number, start_timeout)) << game.said();
        game.send(number);
        const std::optional<int> status = game.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 0") << game.said();
    }
}

// A display that accepts the connection and never answers keeps SDL_Init
// waiting, on both SDL 1.2 libraries. A stop signal still ends the game: the
// first once the call has gone on waiting 3 s after it, a second one at once;
// each with one line naming the call and the signal that ended it, and the
// status of a failed start-up. SDL chooses the driver, as for a player.
TEST(GameProcess, AStopSignalEndsAStartUpThatWaitsForADisplay)
{
    struct Case {
        std::vector<int> sent;
        const char* said;
    };
    const Case cases[] = {
        {{SIGINT}, "tovo: SDL_Init: start-up stopped by SIGINT, still waiting 3 s after it\n"},
        {{SIGTERM, SIGTERM}, "tovo: SDL_Init: start-up stopped by SIGTERM, a second stop signal\n"},
        {{SIGHUP, SIGQUIT}, "tovo: SDL_Init: start-up stopped by SIGQUIT, a second stop signal\n"},
    };
    const std::string folder = folder_with_the_games_files();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.said);
        SilentDisplay display;
        ASSERT_TRUE(display.found());
        GameRun game(folder, {}, false,
                     {"SDL_VIDEODRIVER", "DISPLAY=" + display.name(), "WAYLAND_DISPLAY",
                      "XDG_RUNTIME_DIR=" + fixtures::temporary_folder()});
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(display.accept_a_client(start_timeout)) << game.said();
        ASSERT_TRUE(game.wait_until_it_holds(test.sent.front(), start_timeout)) << game.said();
        for (int number : test.sent) {
            game.send(number);
            ASSERT_TRUE(game.wait_until_taken(number, exit_timeout));
        }
        const std::optional<int> status = game.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status.has_value()) << "still waiting";
        EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 1");
        EXPECT_EQ(game.said(), test.said);
    }
}

// A display that is not there (a number that no server holds, or DISPLAY
// not set) makes SDL fall back to a driver that shows nothing on a screen:
// the classic SDL 1.2 to a text-mode one, sdl12-compat to SDL 2's offscreen
// one. Unless SDL_VIDEODRIVER chose it, the game refuses it with one line
// naming the display, and status 1.
TEST(GameProcess, ADisplayThatIsNotThereIsRefused)
{
    const std::string folder = folder_with_the_games_files();
    SilentDisplay absent(false);
    ASSERT_TRUE(absent.found());
    const std::string settings[] = {"DISPLAY=" + absent.name(), "DISPLAY"};
    for (const std::string& display : settings) {
        SCOPED_TRACE(display);
        GameRun game(folder, {}, false,
                     {"SDL_VIDEODRIVER", display, "WAYLAND_DISPLAY",
                      "XDG_RUNTIME_DIR=" + fixtures::temporary_folder()});
        ASSERT_TRUE(game.started());
        const std::optional<int> status = game.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status.has_value()) << "still running: it plays unseen";
        const std::string said = game.said();
        EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 1") << said;
        const std::string named = display == "DISPLAY" ? "tovo: no display (DISPLAY is not set): "
                                                       : "tovo: display " + absent.name() + ": ";
        EXPECT_EQ(said.rfind(named, 0), 0u) << said;
        EXPECT_NE(said.find("driver, which shows nothing on a screen"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

// A game started under nohup keeps ignoring the hang-up; SIGTERM still ends
// it. In the frame loop the hang-up comes first, then SIGTERM three frames
// later: a game that the hang-up ended would never see the second.
TEST(GameProcess, AnIgnoredHangUpStaysIgnored)
{
    const std::string folder = folder_with_the_games_files();
    {
        GameRun game(folder, {SIGHUP});
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.wait_until_it_holds(SIGTERM, start_timeout)) << game.said();
        EXPECT_TRUE(game.in_signal_set("SigIgn:", SIGHUP));
        EXPECT_FALSE(game.in_signal_set("SigBlk:", SIGHUP)) << "held, so taken as a stop";
        game.send(SIGTERM);
        const std::optional<int> status = game.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 0") << game.said();
    }
    GameRun game(folder, {SIGHUP}, false,
                 shim_environment("frame", std::to_string(SIGHUP) + "," + std::to_string(SIGTERM)));
    ASSERT_TRUE(game.started());
    const std::optional<int> status = game.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status.has_value()) << "still running";
    const std::string said = game.said();
    EXPECT_NE(said.find("shim: raised signal " + std::to_string(SIGTERM) + " at frame"),
              std::string::npos)
        << "ended by the ignored hang-up: " << said;
    EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 0") << said;
}

// A picture whose bit count SDL 1.2 loads into a surface that its conversion
// crashes on, in place of each of the game's pictures.
TEST(GameProcess, AMalformedPictureGivesOneLineAndStatusOne)
{
    for (const char* name : {"board.bmp", "vera.bmp", "ball.bmp", "bat.bmp"}) {
        SCOPED_TRACE(name);
        const std::string folder = folder_with_the_games_files();
        std::ifstream malformed(fixtures::test_data_file("bitcount-0x0804.bmp"), std::ios::binary);
        ASSERT_TRUE(malformed);
        std::ofstream(folder + "/" + name, std::ios::binary) << malformed.rdbuf();
        GameRun game(folder);
        ASSERT_TRUE(game.started());
        const std::optional<int> status = game.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status.has_value()) << "still running";
        const std::string said = game.said();
        EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 1") << said;
        EXPECT_EQ(said.rfind(std::string("tovo: ") + name + ": ", 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

// A FIFO, a device or a socket in place of any of the game's files: opening
// a FIFO for reading waits for a writer, so the game must refuse it without
// opening it the ordinary way, once while loading and once while saying why;
// a socket cannot be opened at all, and is refused as what it is.
TEST(GameProcess, AFileThatIsNotARegularFileGivesOneLineAndStatusOne)
{
    struct Case {
        const char* name;
        const char* kind;  // "fifo", "socket", or the device that the name links to
    };
    const Case cases[] = {
        {"board.bmp", "fifo"},     {"vera.bmp", "fifo"},    {"vera.dat", "fifo"},
        {"ball.bmp", "fifo"},      {"bat.bmp", "fifo"},     {"board.bmp", "/dev/zero"},
        {"vera.dat", "/dev/zero"}, {"board.bmp", "socket"}, {"vera.bmp", "socket"},
        {"vera.dat", "socket"},    {"ball.bmp", "socket"},  {"bat.bmp", "socket"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.name) + " as " + test.kind);
        const std::string folder = folder_with_the_games_files();
        const std::string path = folder + "/" + test.name;
        ASSERT_EQ(std::remove(path.c_str()), 0);
        if (std::string(test.kind) == "fifo") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
        } else if (std::string(test.kind) == "socket") {
            ASSERT_TRUE(fixtures::make_socket(path)) << std::strerror(errno);
        } else {
            ASSERT_EQ(symlink(test.kind, path.c_str()), 0) << std::strerror(errno);
        }
        GameRun game(folder);
        ASSERT_TRUE(game.started());
        const std::optional<int> status = game.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status.has_value()) << "still running: it waits on " << test.name;
        const std::string said = game.said();
        EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 1") << said;
        EXPECT_EQ(said.rfind(std::string("tovo: ") + test.name + ": ", 0), 0u) << said;
        EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

// Started with descriptors 0, 1 and 2 closed, the game holds /dev/null on
// each, for reading and writing, before it opens anything, so that no file,
// device or X connection that it opens takes their numbers; it plays and
// quits as usual.
TEST(GameProcess, ClosedStandardStreamsAreOpenedOnDevNull)
{
    GameRun game(folder_with_the_games_files(), {}, true);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.wait_until_it_holds(SIGTERM, start_timeout));
    for (int number : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        EXPECT_EQ(game.descriptor_target(number), "/dev/null") << "descriptor " << number;
        EXPECT_EQ(game.descriptor_access(number), O_RDWR) << "descriptor " << number;
    }
    game.send(SIGTERM);
    const std::optional<int> status = game.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 0");
}

TEST(GameProcess, StartedFromAnotherFolderItSaysWhereItLooks)
{
    GameRun game(fixtures::temporary_folder());
    ASSERT_TRUE(game.started());
    const std::optional<int> status = game.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 1");
    EXPECT_EQ(game.said(), "tovo: board.bmp: Couldn't open board.bmp "
                           "(tovo loads its files from the current folder)\n");
}

}  // namespace
