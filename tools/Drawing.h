// What the generator's pictures are drawn with: colours, filled rectangles,
// and writing a finished picture to its file.
#ifndef TOVO_TOOLS_DRAWING_H
#define TOVO_TOOLS_DRAWING_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint8

#include <string>

struct Colour {
    Uint8 red, green, blue;
};

// The game's transparent colour, and the ball's, which the example sheet
// shares.
inline constexpr Colour black = {0, 0, 0};
inline constexpr Colour ball_orange = {255, 150, 30};
inline constexpr Colour ball_shine = {255, 225, 170};

// Fills width x height pixels from (x, y) with colour.
void fill(SDL_Surface* picture, int x, int y, int width, int height, Colour colour);

// Writes picture as folder/name and frees it. False, with SDL's reason on
// stderr, when picture is null (SDL could not make it) or cannot be written.
bool save_picture(SDL_Surface* picture, const std::string& folder, const char* name);

#endif
