// Fuzzes the game's start-up: any bytes as any one of its five files, the
// other four well-formed, and any command-line argument; then a few frames,
// on the test clock so that the frames' sleeps cost nothing.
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
// The platform's half of start-up (start_platform: SDL, the joystick, the
// video mode) runs once for the whole run, as SDL's start and shutdown cost
// some 20 ms; the stop signals are let go at once, so that libFuzzer's own
// SIGINT and SIGTERM keep stopping it. Each input restarts the rest: the
// game's state and the difficulty from its argument, the desktop pad, the
// test clock, SDL's event queue emptied, and the game's half of start-up
// (load_game_files: the board, the font and the sprites, loaded from a
// folder and freed after the frames).
//
// The well-formed files are the asset generator's, from the build's runnable
// folder (TOVO_GAME_FILES). Each of the five files has a folder of its own in
// the harness's folder, written once, which holds the four others
// well-formed; an input writes its bytes there under its file's name, and the
// game starts up in that folder, so that no input rewrites a well-formed file.
#include <sys/stat.h>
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

// Runs the game's half of start-up with stderr caught in memory, so that its
// line can be checked. Only the stdio stream is swapped: the sanitizers and
// libFuzzer write to the descriptor, so a crash is still reported in full.
bool load_caught(tovo::Game& game, std::string& printed)
{
    char* buffer = nullptr;
    std::size_t length = 0;
    FILE* caught = open_memstream(&buffer, &length);
    if (caught == nullptr) {
        fuzz::give_up("open_memstream failed");
    }
    FILE* real_stderr = stderr;
    stderr = caught;
    const bool loaded = tovo::load_game_files(game);
    stderr = real_stderr;
    std::fclose(caught);
    printed.assign(buffer, length);
    std::free(buffer);
    return loaded;
}

// The folder of the inputs that replace file index: the harness's folder's
// subfolder of that number, which holds the four other files well-formed.
std::string folder_of(int index)
{
    return fuzz::file_in_folder(std::to_string(index));
}

// The platform of the run, started once: SDL with the video mode up.
tovo::Platform& platform()
{
    static tovo::Platform instance;
    return instance;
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
        if (mkdir(folder_of(index).c_str(), 0700) != 0) {
            fuzz::give_up("cannot make " + folder_of(index));
        }
        for (int other = 0; other < 5; ++other) {
            if (other != index) {
                fuzz::write_file(folder_of(index) + "/" + file_names[other], good_file(other));
            }
        }
    }
    std::string program = "tovo";
    char* argv[2] = {&program[0], nullptr};
    tovo::Game game;
    if (!tovo::start_platform(game, platform(), 1, argv)) {
        fuzz::give_up("the game's platform did not start");
    }
    tovo::release_stop_signals(platform().stop_signals);
    std::atexit(SDL_Quit);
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
    fuzz::write_file(folder_of(index) + "/" + file_names[index], input.rest());

    test_clock::reset();
    SDL_Event left;
    while (SDL_PollEvent(&left) != 0) {
    }
    platform().desktop_pad = tovo::DesktopPad();
    tovo::Game game;
    game.screen = SDL_GetVideoSurface();
    game.difficulty = tovo::difficulty_from_command_line(argc, argv);
    fuzz::check(game.difficulty >= 0 && game.difficulty <= 8,
                "difficulty " + std::to_string(game.difficulty) + " outside 0 to 8");
    // Into the harness's folder for the input, and back after it, so that
    // libFuzzer's own relative paths keep their meaning.
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || chdir(folder_of(index).c_str()) != 0) {
        fuzz::give_up("cannot change into " + folder_of(index));
    }
    std::string printed;
    if (load_caught(game, printed)) {
        if (!queue_event(event)) {
            fuzz::give_up(std::string("SDL_PushEvent: ") + SDL_GetError());
        }
        for (int frame = 0; frame < frames; ++frame) {
            tovo::run_frame(game, platform());
        }
        tovo::release_game_files(game);
    } else {
        check_failure_line(printed, file_names[index]);
    }
    if (chdir(here) != 0) {
        fuzz::give_up(std::string("cannot change back into ") + here);
    }
    return 0;
}
