// The game's pictures, drawn in code and written as Windows BMP files.
// Black (0, 0, 0) is the game's transparent colour: the ball and the bat use
// it only around their shape.
#ifndef TOVO_TOOLS_PICTURES_H
#define TOVO_TOOLS_PICTURES_H

#include <SDL/SDL.h>  // Required for: SDL_Surface

#include <string>

// Each writes its file into folder; false (with SDL's reason on stderr) when
// the file cannot be written.
bool write_board(const std::string& folder);  // board.bmp, 320 x 240
bool write_ball(const std::string& folder);   // ball.bmp, 8 x 8
bool write_bat(const std::string& folder);    // bat.bmp, 6 x 32

// The pictures themselves, as 24-bit surfaces that the caller frees; null
// (with SDL's reason in SDL_GetError) when SDL has no memory for them.
SDL_Surface* draw_board(int width, int height);  // the table at any size
SDL_Surface* draw_ball();
SDL_Surface* draw_bat();

#endif
