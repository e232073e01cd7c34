// A whole run: the usage or the version for --help and --version, otherwise
// start-up, the frame loop and shutdown, with the run's game and platform.
#include "Run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FrameLoop.h"  // Required for: play
#include "GameState.h"
#include "Platform.h"
#include "StandardStreams.h"  // Required for: open_closed_standard_streams
#include "StartUp.h"          // Required for: the command line, start_up, shut_down

namespace tovo {

namespace {

// Prints what --help or --version asks for on stdout; 0, or 1 with one line
// on stderr when stdout cannot take it (a full disk, say; a pipe closed by its
// reader ends the program with SIGPIPE, as it ends any command).
int answer(CommandLineRequest request, PlatformChoice choice)
{
    if (request == CommandLineRequest::usage) {
        print_usage(stdout, choice);
    } else {
        print_version(stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "tovo: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int run_game(int argc, char** argv, PlatformChoice choice)
{
    const CommandLineRequest request = request_from_command_line(argc, argv);
    if (request != CommandLineRequest::play) {
        return answer(request, choice);
    }
    // Before anything is opened. Should /dev/null be missing, the run goes
    // on with what it was given.
    open_closed_standard_streams();
    Game game;
    Platform platform;
    if (!start_up(game, platform, argc, argv, choice)) {
        return 1;
    }
    play(game, platform);
    shut_down(game, platform);
    return 0;
}

}  // namespace tovo
