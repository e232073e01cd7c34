// Start-up and shutdown: the command line, the usage and the version, SDL,
// the window, the pictures, the failure lines, and the release of it all.
#include "StartUp.h"

#include <climits>
#include <cstdio>
#include <cstdlib>  // Required for: std::getenv
#include <cstring>
#include <string>

#include "ControllerPad.h"  // Required for: find_controller_mapping
#include "DesktopPad.h"     // Required for: key_name_of
#include "KzBmp.h"          // Required for: load_display_bmp
#include "KzFile.h"         // Required for: open_regular_file
#include "KzNumeric.h"      // Required for: wrap_to_unsigned
#include "PadButtons.h"     // Required for: pad_buttons, ButtonRole
#include "PanelScreen.h"    // Required for: whole_scale, centred_board
#include "Rules.h"          // Required for: serve_ball_from
#include "Signals.h"        // Required for: hold_stop_signals, StartUpWatch, release_stop_signals
#include "TovoVersion.h"    // Required for: TOVO_VERSION

namespace tovo {

namespace {

const char* const caption = "Tovo";

// --- Start-up failures --------------------------------------------------------

// Each prints the one line of a failed start-up and returns false; the caller
// releases what it has made.

// What failed, with SDL's reason and a note after it.
bool report(const char* what, const char* note = "")
{
    std::fprintf(stderr, "tovo: %s: %s%s\n", what, SDL_GetError(), note);
    return false;
}

// What is at a file's path, found without waiting for it: nothing that can
// be opened, something that is not a regular file (a FIFO, a device, a
// folder, a socket), or a regular file, which the game's files are.
enum class FileKind { unopenable, not_regular, regular };

FileKind kind_of_file(const char* file)
{
    bool not_regular = false;
    std::FILE* opened = kz::open_regular_file(file, not_regular);
    if (opened == nullptr) {
        return not_regular ? FileKind::not_regular : FileKind::unopenable;
    }
    std::fclose(opened);
    return FileKind::regular;
}

// A picture that could not be loaded, with SDL's reason. A file that cannot
// even be opened is most often a game started from another folder: the line
// then says where the game looks for its files.
bool report_picture(const char* file)
{
    if (kind_of_file(file) == FileKind::unopenable) {
        return report(file, " (tovo loads its files from the current folder)");
    }
    return report(file);
}

// A data file that is not a regular file.
bool report_special_file(const char* file)
{
    std::fprintf(stderr, "tovo: %s: not a regular file\n", file);
    return false;
}

// A picture outside the game's limits.
bool report_limit(const char* file, const char* rule, Uint32 limit)
{
    std::fprintf(stderr, "tovo: %s: %s %u pixels high\n", file, rule, static_cast<unsigned>(limit));
    return false;
}

// Whether a sprite leaves at least `gap` pixel rows of the screen free, so
// that the wall and bat limits computed in unsigned arithmetic do not wrap.
bool fits_between_walls(const Game& game, const KzSprite& sprite, Uint32 gap)
{
    return kz::wrap_to_unsigned(sprite.get_height()) + gap <= game.screen_height;
}

// --- Command line -----------------------------------------------------------------

// What --help prints: the game alone. A launcher that starts it (the
// installed tovo) adds what it reads itself after it. print_usage puts the
// command's lines, named for the executable, first and the controls between
// the head and the tail: for the desktop the keys and the buttons of their
// tables (print_desktop_controls), for a handheld port the pad as the
// device's mapping names it.
const char* const usage_head =
    "Two-bat table tennis: you hold the right-hand bat, the computer the\n"
    "left-hand one. Play until you quit. The game loads its pictures from the\n"
    "current folder.\n"
    "\n"
    "DIFFICULTY is 0 to 8, default 5: how far across the table, in eighths, the\n"
    "computer's bat starts to follow the ball.\n"
    "\n";
const char* const port_controls = "Controls, as the device's own mapping of its pad names them:\n"
                                  "  bat up     D-pad or left stick up\n"
                                  "  bat down   D-pad or left stick down\n"
                                  "  quit       Select and Start held together\n";
const char* const usage_tail =
    "SIGINT, SIGTERM, SIGHUP and SIGQUIT end the game as quitting does.\n";

// The buttons of a role, as a sentence lists them: "0, 10 and 14".
std::string buttons_of(ButtonRole role)
{
    std::string list;
    std::string last;
    for (const PadButton& pad_button : pad_buttons) {
        if (pad_button.role == role) {
            if (!last.empty()) {
                list += list.empty() ? last : ", " + last;
            }
            last = std::to_string(pad_button.number);
        }
    }
    return list.empty() ? last : list + " and " + last;
}

// atoi's reading of a decimal number (leading blanks, an optional sign, the
// digits that follow; 0 when there are none), saturating at the limits of int
// instead of overflowing.
Sint32 leading_number(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (value <= INT_MAX) {
            value = value * 10 + (*text - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<Sint32>(value);
}

// --- Pictures -----------------------------------------------------------------------

// A sprite of one frame with black as its transparent colour.
std::unique_ptr<KzSprite> load_sprite(const char* path)
{
    auto sprite = std::make_unique<KzSprite>(path, 1);
    sprite->set_transparent_colour(0, 0, 0);
    return sprite;
}

// The board, the score font, the ball (served as it is created) and the two
// bats, in this order; false, with the line printed, at the first that fails.
bool load_each_game_file(Game& game)
{
    game.board = kz::load_display_bmp("board.bmp");
    if (game.board == nullptr) {
        return report_picture("board.bmp");
    }

    // A missing width table gives every glyph the cell's width (KzFont); a
    // FIFO, a device or a socket in its place is refused.
    if (kind_of_file("vera.dat") == FileKind::not_regular) {
        return report_special_file("vera.dat");
    }
    game.font = std::make_unique<KzFont>("vera.bmp", "vera.dat");
    if (!game.font->is_loaded()) {
        return report_picture("vera.bmp");
    }

    game.ball = load_sprite("ball.bmp");
    if (!game.ball->is_loaded()) {
        return report_picture("ball.bmp");
    }
    if (!fits_between_walls(game, *game.ball, 2)) {
        return report_limit("ball.bmp", "the ball must be at most", game.screen_height - 2);
    }
    // The first serve, made as the ball is created: no pause, no random height.
    serve_ball_from(game, 5, 5, game.serve_x_speed);

    game.player_bat = load_sprite("bat.bmp");
    if (!game.player_bat->is_loaded()) {
        return report_picture("bat.bmp");
    }
    if (!fits_between_walls(game, *game.player_bat, 1)) {
        return report_limit("bat.bmp", "the bat must be at most", game.screen_height - 1);
    }
    game.player_bat->set_world_position(static_cast<int>(game.screen_width - 40),
                                        game.player_bat_y);

    game.computer_bat = load_sprite("bat.bmp");
    if (!game.computer_bat->is_loaded()) {
        return report_picture("bat.bmp");
    }
    game.computer_bat->set_world_position(40, game.computer_bat_y);
    return true;
}

// --- A handheld port -------------------------------------------------------------

// The panel's mode, the panel's size as SDL reports it before any mode is
// set (320 x 240 where it reports none, or one smaller than the board), with
// where the board goes on it; null when SDL refuses the mode.
SDL_Surface* set_panel_mode(const Game& game, PanelScreen& panel_screen)
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    Uint32 width = info != nullptr ? kz::wrap_to_unsigned(info->current_w) : 0;
    Uint32 height = info != nullptr ? kz::wrap_to_unsigned(info->current_h) : 0;
    Uint32 scale = whole_scale(width, height, game.screen_width, game.screen_height);
    if (scale == 0 || width > 8192 || height > 8192) {
        width = game.screen_width;
        height = game.screen_height;
        scale = 1;
    }
    SDL_Surface* panel =
        SDL_SetVideoMode(static_cast<int>(width), static_cast<int>(height), 0, SDL_FULLSCREEN);
    if (panel == nullptr) {
        return nullptr;
    }
    panel_screen.panel = panel;
    panel_screen.scale = scale;
    panel_screen.board =
        centred_board(kz::wrap_to_unsigned(panel->w), kz::wrap_to_unsigned(panel->h),
                      game.screen_width, game.screen_height, scale);
    panel_screen.row.assign(
        static_cast<std::size_t>(game.screen_width) * panel->format->BytesPerPixel, 0);
    return panel;
}

// --- SDL ----------------------------------------------------------------------------

// The video drivers of SDL that show nothing on a screen: the classic SDL
// 1.2's text-mode drivers, which draw the game as characters in the
// terminal, and the offscreen and dummy drivers of both libraries ("evdev"
// is SDL 2's dummy driver that reads input devices).
const char* const drivers_without_a_screen[] = {"aalib", "caca", "offscreen", "dummy", "evdev"};

// Whether the user chose SDL's video driver (SDL_VIDEODRIVER, which tests
// and headless runs set to dummy); any driver chosen so is played on.
bool user_chose_a_driver()
{
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen != nullptr && *chosen != '\0';
}

// The video driver that SDL took, when it is one that shows nothing on a
// screen; nullptr for any other (or when SDL does not tell).
const char* driver_without_a_screen()
{
    char name[64];
    if (SDL_VideoDriverName(name, sizeof name) == nullptr) {
        return nullptr;
    }
    for (const char* driver : drivers_without_a_screen) {
        if (std::strcmp(name, driver) == 0) {
            return driver;
        }
    }
    return nullptr;
}

// SDL fell back to a driver that shows nothing, most often because the
// display named cannot be opened: the line names the display and the driver.
bool report_no_screen(const char* driver)
{
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
        std::fprintf(stderr,
                     "tovo: display %s: SDL cannot open it and fell back to its %s driver, which "
                     "shows nothing on a screen (SDL_VIDEODRIVER chooses a driver)\n",
                     display, driver);
    } else {
        std::fprintf(stderr,
                     "tovo: no display (DISPLAY is not set): SDL fell back to its %s driver, which "
                     "shows nothing on a screen (SDL_VIDEODRIVER chooses a driver)\n",
                     driver);
    }
    return false;
}

// SDL, its driver checked, joystick 0, the cursor, the caption and the video
// mode, each call named to the watch before it is made. On failure prints
// its line and returns false; the caller stops SDL.
bool start_sdl(Game& game, Platform& platform, StartUpWatch& watch)
{
    // No SDL_INIT_TIMER: the game reads SDL_GetTicks and calls SDL_Delay,
    // which need no subsystem, and sets no SDL timer. The timer subsystem
    // runs a thread that SDL_Quit ends through pthread_exit, and glibc's
    // pthread_exit aborts the process where libgcc_s.so.1 is missing, as it
    // may be on the device.
    watch.entering("SDL_Init");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        return report("SDL_Init");
    }
    // A display that is not there makes SDL fall back to a driver that shows
    // nothing: the game would play unseen, unless the user chose it.
    const char* unseen_driver = user_chose_a_driver() ? nullptr : driver_without_a_screen();
    if (unseen_driver != nullptr) {
        return report_no_screen(unseen_driver);
    }
    // The game plays no sound: a machine without a sound device plays all the same.
    watch.entering("SDL_InitSubSystem audio");
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    // A desktop gamepad steers with its hat and stick: their events, like
    // the buttons', must reach the queue (SDL's default, made sure of here).
    watch.entering("SDL_JoystickOpen");
    SDL_JoystickOpen(0);
    SDL_JoystickEventState(SDL_ENABLE);
    // On a handheld port, joystick 0 is read through the mapping that the
    // firmware gives for its pad (ControllerPad.h).
    if (platform.handheld_port) {
        platform.controller_pad = ControllerPad(
            find_controller_mapping(std::getenv("SDL_GAMECONTROLLERCONFIG"), SDL_JoystickName(0)));
    }
    watch.entering("SDL_WM_SetCaption");
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WM_SetCaption(caption, caption);

    watch.entering("SDL_SetVideoMode");
    if (platform.handheld_port) {
        game.screen = set_panel_mode(game, platform.panel_screen);
    } else {
        game.screen = SDL_SetVideoMode(static_cast<int>(game.screen_width),
                                       static_cast<int>(game.screen_height), 0, 0);
    }
    if (game.screen == nullptr) {
        char call[64];
        std::snprintf(call, sizeof call, "SDL_SetVideoMode %ux%u",
                      static_cast<unsigned>(game.screen_width),
                      static_cast<unsigned>(game.screen_height));
        return report(call);
    }
    return true;
}

// The desktop's controls: the keys and the gamepad's buttons of their tables.
void print_desktop_controls(std::FILE* out)
{
    const std::string quit = buttons_of(ButtonRole::quit);
    const std::string quit_keys =
        std::string(key_name_of(ButtonRole::quit)) + ", or close the window";
    std::fputs("Controls     keyboard                     gamepad\n", out);
    std::fprintf(out, "  %-11s%-29s%s\n", "bat up", key_name_of(ButtonRole::bat_up),
                 "D-pad or left stick up");
    std::fprintf(out, "  %-11s%-29s%s\n", "bat down", key_name_of(ButtonRole::bat_down),
                 "D-pad or left stick down");
    std::fprintf(out, "  %-11s%-29sbutton %s\n", "quit", quit_keys.c_str(), quit.c_str());
    std::fprintf(out,
                 "The latest press decides the bat's way; a release stops the bat only while\n"
                 "it goes that way. A gamepad's buttons keep the handheld's numbers, which\n"
                 "each make places its own way:\n"
                 "  bat up %s; bat down %s; quit %s.\n",
                 buttons_of(ButtonRole::bat_up).c_str(), buttons_of(ButtonRole::bat_down).c_str(),
                 quit.c_str());
}

}  // namespace

CommandLineRequest request_from_command_line(int argc, char** argv)
{
    if (argc < 2) {
        return CommandLineRequest::play;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        return CommandLineRequest::usage;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        return CommandLineRequest::version;
    }
    return CommandLineRequest::play;
}

void print_usage(std::FILE* out, PlatformChoice choice)
{
    const char* const program = choice == PlatformChoice::handheld_port ? "tovo_port" : "tovo";
    std::fprintf(out, "Usage: %s [DIFFICULTY]\n       %s --help | --version\n", program, program);
    std::fputs(usage_head, out);
    if (choice == PlatformChoice::handheld_port) {
        std::fputs(port_controls, out);
    } else {
        print_desktop_controls(out);
    }
    std::fputs(usage_tail, out);
}

void print_version(std::FILE* out)
{
    std::fputs("tovo " TOVO_VERSION "\n", out);
}

Sint32 difficulty_from_command_line(int argc, char** argv)
{
    if (argc < 2) {
        return 5;
    }
    Sint32 difficulty = leading_number(argv[1]);
    if (difficulty < 0) {
        difficulty = 1;
    }
    if (difficulty > 8) {
        difficulty = 8;
    }
    return difficulty;
}

bool start_up(Game& game, Platform& platform, int argc, char** argv, PlatformChoice choice)
{
    if (!start_platform(game, platform, argc, argv, choice)) {
        return false;
    }
    if (!load_game_files(game)) {
        stop_platform(game, platform);
        return false;
    }
    return true;
}

bool start_platform(Game& game, Platform& platform, int argc, char** argv, PlatformChoice choice)
{
    game = Game();
    platform = Platform();
    platform.handheld_port = choice == PlatformChoice::handheld_port;
    game.difficulty = difficulty_from_command_line(argc, argv);

    // Before SDL_Init, which installs SDL's own handlers: from here on a stop
    // signal waits for the frame loop (Signals.h).
    hold_stop_signals(platform.stop_signals);
    bool started = false;
    {
        // SDL's calls of start-up may wait for good; the watch ends one that
        // a stop signal asked to end (Signals.h).
        StartUpWatch watch(platform.stop_signals);
        started = start_sdl(game, platform, watch);
    }
    if (!started) {
        stop_platform(game, platform);
    }
    return started;
}

bool load_game_files(Game& game)
{
    if (!load_each_game_file(game)) {
        release_game_files(game);
        return false;
    }
    game.bat_half_height = game.computer_bat->get_height() / 2;
    game.quit = false;
    return true;
}

void release_game_files(Game& game)
{
    SDL_FreeSurface(game.board);
    game.board = nullptr;
    // The font and the sprites own surfaces: they go while SDL is still up.
    game.font.reset();
    game.ball.reset();
    game.player_bat.reset();
    game.computer_bat.reset();
}

void stop_platform(Game& game, Platform& platform)
{
    SDL_Quit();
    game.screen = nullptr;
    release_stop_signals(platform.stop_signals);
}

void shut_down(Game& game, Platform& platform)
{
    release_game_files(game);
    stop_platform(game, platform);
}

}  // namespace tovo
