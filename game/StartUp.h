// Start-up and shutdown: the command line (a game, or the usage or the
// version printed instead), SDL, the window and the game's pictures, in a
// fixed order, the one line that a failing start-up prints, and the release
// of what start-up made.
#ifndef TOVO_START_UP_H
#define TOVO_START_UP_H

#include <cstdio>  // Required for: FILE

#include "GameState.h"
#include "Platform.h"  // Required for: Platform

namespace tovo {

// What the command line asks for: the usage or the version when the first
// argument is exactly --help or --version, otherwise a game.
enum class CommandLineRequest { play, usage, version };
CommandLineRequest request_from_command_line(int argc, char** argv);

// The usage that --help prints: the command line, the difficulty and the
// controls of the keyboard and the gamepad; the game's alone (a launcher's
// own settings are the launcher's to print). A handheld port's names its
// own executable and the pad as the device's mapping gives it.
void print_usage(std::FILE* out, PlatformChoice choice = PlatformChoice::desktop);

// What --version prints: "tovo " and the version, on a line of its own.
void print_version(std::FILE* out);

// The difficulty from the command line of a game: 5 without an argument,
// otherwise the leading decimal number of the first argument (0 when there is
// none), with a value below 0 taken as 1 and one above 8 as 8.
Sint32 difficulty_from_command_line(int argc, char** argv);

// Start-up in its fixed order: the platform (start_platform), then the
// game's files (load_game_files). On failure prints one line on stderr naming
// the call or file and the reason, releases what was made and returns false.
// The files are read from the current folder; the line for a picture that
// cannot be opened says so, for a player who started the game from another
// folder:
//   tovo: board.bmp: Couldn't open board.bmp (tovo loads its files from the current folder)
bool start_up(Game& game, Platform& platform, int argc, char** argv,
              PlatformChoice choice = PlatformChoice::desktop);

// The first half of start-up: the state, the platform of the run's choice
// (the desktop's unless the entry routine chose a handheld port's: then
// joystick 0 read through SDL_GAMECONTROLLERCONFIG's mapping, and a video
// mode of the panel's size with the board at its scale) and the difficulty;
// the stop signals held, so that one arriving from here on ends the game at
// its first frame, and watched while SDL's calls run, so that one of them
// that waits for good can be stopped (Signals.h); SDL; joystick 0 with its
// events on, the hidden cursor, the caption and the video mode of the
// screen's size. Unless SDL_VIDEODRIVER chooses the driver, one that shows
// nothing on a screen (SDL's fallbacks when the display is not there: the
// text-mode, offscreen and dummy drivers) is refused:
//   tovo: display :91: SDL cannot open it and fell back to its aalib driver, which shows nothing on a screen (SDL_VIDEODRIVER chooses a driver)
// On failure prints its line, stops what it started (stop_platform) and
// returns false.
bool start_platform(Game& game, Platform& platform, int argc, char** argv,
                    PlatformChoice choice = PlatformChoice::desktop);

// The second half, with the video mode set: the board; the score font; the
// ball, served as it is created (from (5, 5), no pause); the player's bat;
// the computer's bat and the half height that it aims with. On failure
// prints its line, frees what it loaded (release_game_files) and returns
// false; SDL stays up.
bool load_game_files(Game& game);

// Frees the board, the font and the sprites; SDL stays up.
void release_game_files(Game& game);

// Shuts SDL down, then lets the stop signals go (those still waiting are
// discarded).
void stop_platform(Game& game, Platform& platform);

// The whole shutdown: release_game_files, then stop_platform.
void shut_down(Game& game, Platform& platform);

}  // namespace tovo

#endif
