// Start-up: the command line (a game, or the usage or the version printed
// instead), SDL, the window and the game's pictures, in a fixed order, and
// the one line that a failing start-up prints.
#ifndef TOVO_START_UP_H
#define TOVO_START_UP_H

#include <cstdio>  // Required for: FILE

#include "GameState.h"

namespace tovo {

// What the command line asks for: the usage or the version when the first
// argument is exactly --help or --version, otherwise a game.
enum class CommandLineRequest { play, usage, version };
CommandLineRequest request_from_command_line(int argc, char** argv);

// The usage that --help prints: the command line, the difficulty, the
// controls of the keyboard and the gamepad, and the environment variables of
// the launcher and scripts/play.
void print_usage(std::FILE* out);

// What --version prints: "tovo " and the version, on a line of its own.
void print_version(std::FILE* out);

// The difficulty from the command line of a game: 5 without an argument,
// otherwise the leading decimal number of the first argument (0 when there is
// none), with a value below 0 taken as 1 and one above 8 as 8.
Sint32 difficulty_from_command_line(int argc, char** argv);

// Start-up in its fixed order: the state and the difficulty; SDL and the
// routing of the hang-up and quit signals (Signals.h); joystick 0 with its
// events on, the hidden cursor, the caption and the 320 x 240 video mode; the
// board; the score font; the ball, which is set up for the first serve as it
// is created (at (5, 5), no pause); the player's bat; the computer's bat and
// the half height that it aims with. On failure prints one line on stderr
// naming the call or file and the reason, releases what was made (shut_down)
// and returns false. The files are read from the current folder; the line for
// a picture that cannot be opened says so, for a player who started the game
// from another folder:
//   tovo: board.bmp: Couldn't open board.bmp (tovo loads its files from the current folder)
bool start_up(Game& game, int argc, char** argv);

}  // namespace tovo

#endif
