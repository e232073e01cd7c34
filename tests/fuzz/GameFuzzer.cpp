// Fuzzes the game's start-up: any bytes as any one of its five files, the
// other four well-formed, and any command-line argument; then a few frames
// and shutdown, on the test clock so that the frames' sleeps cost nothing.
//
// An input is a few bytes of parameters, then the file's bytes:
//   0       which file: board.bmp, ball.bmp, bat.bmp, vera.bmp or vera.dat
//           (the byte modulo 5)
//   1       the argument: 0 none; n > 0 the next n - 1 bytes, up to their
//           first NUL byte
//   ...     the argument's bytes
//   next    the frames run, 0 to 31 (low 5 bits); bits 5 to 7 choose an
//           input event queued before the first frame (7: none)
// An argument of exactly --help or --version prints the usage or the version
// (into a sink) and starts no game, as the whole run does. Start-up keeps its
// promises: the difficulty lies in 0 to 8, and a start-up that fails prints
// one line, "tovo: FILE: reason", naming the file.
//
// The well-formed files are the asset generator's, from the build's runnable
// folder (TOVO_GAME_FILES). Start-up loads them from the current folder: the
// harness works in its own folder and goes back to the one it came from.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DesktopPad.h"
#include "FrameLoop.h"
#include "FuzzSupport.h"
#include "GameState.h"
#include "SdlEvents.h"
#include "StartUp.h"
#include "TestClock.h"

namespace {

const char* const file_names[5] = {"board.bmp", "ball.bmp", "bat.bmp", "vera.bmp", "vera.dat"};
// The input event queued before the first frame, by its number: presses of
// the pad's up, down and quit buttons and of a button of no role, the desktop
// gamepad's D-pad up and stick down, the desktop's Down arrow; 7 is none.
bool queue_event(int choice)
{
    SDL_Event event = {};
    switch (choice) {
    case 0:
        event = tovo::pad_button_event(SDL_JOYBUTTONDOWN, 0);
        break;
    case 1:
        event = tovo::pad_button_event(SDL_JOYBUTTONDOWN, 4);
        break;
    case 2:
        event = tovo::pad_button_event(SDL_JOYBUTTONDOWN, 8);
        break;
    case 3:
        event = tovo::pad_button_event(SDL_JOYBUTTONDOWN, 1);
        break;
    case 4:
        event = fixtures::hat_event(SDL_HAT_UP);
        break;
    case 5:
        event = fixtures::axis_event(20000);
        break;
    case 6:
        event = fixtures::key_event(SDL_KEYDOWN, SDLK_DOWN);
        break;
    default:
        return true;
    }
    return SDL_PushEvent(&event) == 0;
}

// The well-formed files, read once.
const std::string& good_file(int index)
{
    static std::string contents[5];
    if (contents[index].empty()) {
        contents[index] = fuzz::read_file(std::string(TOVO_GAME_FILES) + "/" + file_names[index]);
    }
    return contents[index];
}

// Runs start-up with stderr caught in memory, so that its line can be
// checked. Only the stdio stream is swapped: the sanitizers and libFuzzer
// write to the descriptor, so a crash is still reported in full.
bool start_up_caught(tovo::Game& game, tovo::Platform& platform, int argc, char** argv,
                     std::string& printed)
{
    char* buffer = nullptr;
    std::size_t length = 0;
    FILE* caught = open_memstream(&buffer, &length);
    if (caught == nullptr) {
        fuzz::give_up("open_memstream failed");
    }
    FILE* real_stderr = stderr;
    stderr = caught;
    const bool started = tovo::start_up(game, platform, argc, argv);
    stderr = real_stderr;
    std::fclose(caught);
    printed.assign(buffer, length);
    std::free(buffer);
    return started;
}

// What the whole run does for --help and --version, printed into a sink.
void answer(tovo::CommandLineRequest request)
{
    FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) {
        fuzz::give_up("cannot open /dev/null");
    }
    if (request == tovo::CommandLineRequest::usage) {
        tovo::print_usage(sink);
    } else {
        tovo::print_version(sink);
    }
    std::fclose(sink);
}

void check_failure_line(const std::string& printed, const char* file)
{
    const std::string start = std::string("tovo: ") + file + ": ";
    fuzz::check(
        printed.compare(0, start.size(), start) == 0 && printed.find('\n') == printed.size() - 1,
        "a failed start-up printed \"" + printed + "\", not one line \"" + start + "reason\"");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::use_dummy_drivers();
    for (int index = 0; index < 5; ++index) {
        fuzz::write_file(fuzz::file_in_folder(file_names[index]), good_file(index));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader input(data, size);
    const int index = input.byte() % 5;
    const Uint8 argument_length = input.byte();
    std::string program = "tovo";
    std::string argument = input.bytes(argument_length > 0 ? argument_length - 1u : 0u);
    char* argv[3] = {&program[0], argument_length > 0 ? &argument[0] : nullptr, nullptr};
    const int argc = argument_length > 0 ? 2 : 1;
    const tovo::CommandLineRequest request = tovo::request_from_command_line(argc, argv);
    if (request != tovo::CommandLineRequest::play) {
        answer(request);
        return 0;
    }
    const Uint8 play = input.byte();
    const int frames = play & 31;
    const int event = play >> 5;
    const std::string path = fuzz::file_in_folder(file_names[index]);
    fuzz::write_file(path, input.rest());

    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || chdir(fuzz::folder().c_str()) != 0) {
        fuzz::give_up("cannot change into " + fuzz::folder());
    }
    test_clock::reset();
    tovo::Game game;
    tovo::Platform platform;
    std::string printed;
    const bool started = start_up_caught(game, platform, argc, argv, printed);
    fuzz::check(game.difficulty >= 0 && game.difficulty <= 8,
                "difficulty " + std::to_string(game.difficulty) + " outside 0 to 8");
    if (started) {
        if (!queue_event(event)) {
            fuzz::give_up(std::string("SDL_PushEvent: ") + SDL_GetError());
        }
        for (int frame = 0; frame < frames; ++frame) {
            tovo::run_frame(game, platform);
        }
        tovo::shut_down(game, platform);
    } else {
        check_failure_line(printed, file_names[index]);
    }
    if (chdir(here) != 0) {
        fuzz::give_up(std::string("cannot change back into ") + here);
    }
    fuzz::write_file(path, good_file(index));
    return 0;
}
