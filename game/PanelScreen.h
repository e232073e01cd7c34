// The panel screen: on a handheld of today, whose panel is larger than the
// board (640 x 480, 720 x 720, 1280 x 720...), the game sets the panel's own
// mode and shows each frame there at the largest whole-number scale that
// fits, centred, with black borders: sharp square pixels on every panel,
// with no mode switch and no stretching. The play code draws the frame at
// the top-left corner of the panel's surface as ever (the sprites and the
// font draw on the video surface); draw_scaled then spreads it over the
// panel, in place.
//
// Usage:
//   const Uint32 scale = whole_scale(720, 720, 320, 240);        // 2
//   const SDL_Rect board = centred_board(720, 720, 320, 240, scale);
//                                                    // 640 x 480 at (40, 120)
#ifndef TOVO_PANEL_SCREEN_H
#define TOVO_PANEL_SCREEN_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, SDL_Rect, Uint32

#include <vector>

namespace tovo {

// The largest whole number by which a width x height picture fits the
// panel in both directions; 0 when it does not fit even at 1.
Uint32 whole_scale(Uint32 panel_width, Uint32 panel_height, Uint32 width, Uint32 height);

// Where the picture scaled by scale lies on the panel: centred, its left and
// top borders rounded down.
SDL_Rect centred_board(Uint32 panel_width, Uint32 panel_height, Uint32 width, Uint32 height,
                       Uint32 scale);

// Spreads the frame drawn at the panel's top-left corner (board.w / scale x
// board.h / scale pixels) over board (as centred_board gives it), each pixel
// a scale x scale square, and paints the rest of the panel black. row is
// room for one row of the frame (board.w / scale pixels of the panel).
void draw_scaled(SDL_Surface* panel, Uint32 scale, const SDL_Rect& board, Uint8* row);

// The panel screen of a run: the panel's video surface (owned by SDL) and
// where the board goes on it; panel is null when the game shows its frames on
// a 320 x 240 video mode, as on the device and the desktop.
struct PanelScreen {
    SDL_Surface* panel = nullptr;
    Uint32 scale = 1;
    SDL_Rect board = {0, 0, 0, 0};
    std::vector<Uint8> row;  // one row of the frame, made at start-up
};

}  // namespace tovo

#endif
