#include "Run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FrameLoop.h"  // Required for: play, shut_down
#include "GameState.h"
#include "StartUp.h"    // Required for: the command line, start_up

namespace tovo {

namespace {

// Prints what --help or --version asks for on stdout; 0, or 1 with one line
// on stderr when stdout cannot take it (a full disk, say; a pipe closed by its
// reader ends the program with SIGPIPE, as it ends any command).
int answer(CommandLineRequest request)
{
    if (request == CommandLineRequest::usage) {
        print_usage(stdout);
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

int run_game(int argc, char** argv)
{
    const CommandLineRequest request = request_from_command_line(argc, argv);
    if (request != CommandLineRequest::play) {
        return answer(request);
    }
    Game game;
    if (!start_up(game, argc, argv)) {
        return 1;
    }
    play(game);
    shut_down(game);
    return 0;
}

}  // namespace tovo
