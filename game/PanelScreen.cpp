// The panel screen: whole-number scaling with black borders.
#include "PanelScreen.h"

#include <cstddef>
#include <cstring>

namespace tovo {

Uint32 whole_scale(Uint32 panel_width, Uint32 panel_height, Uint32 width, Uint32 height)
{
    if (width == 0 || height == 0) {
        return 0;
    }
    const Uint32 across = panel_width / width;
    const Uint32 down = panel_height / height;
    return across < down ? across : down;
}

SDL_Rect centred_board(Uint32 panel_width, Uint32 panel_height, Uint32 width, Uint32 height,
                       Uint32 scale)
{
    SDL_Rect board;
    board.w = static_cast<Uint16>(width * scale);
    board.h = static_cast<Uint16>(height * scale);
    board.x = static_cast<Sint16>((panel_width - board.w) / 2);
    board.y = static_cast<Sint16>((panel_height - board.h) / 2);
    return board;
}

namespace {

// The four black borders around the board.
void paint_borders(SDL_Surface* panel, const SDL_Rect& board)
{
    const Uint32 black = SDL_MapRGB(panel->format, 0, 0, 0);
    const Sint16 right = static_cast<Sint16>(board.x + board.w);
    const Sint16 bottom = static_cast<Sint16>(board.y + board.h);
    SDL_Rect borders[] = {
        {0, 0, static_cast<Uint16>(panel->w), static_cast<Uint16>(board.y)},
        {0, bottom, static_cast<Uint16>(panel->w), static_cast<Uint16>(panel->h - bottom)},
        {0, board.y, static_cast<Uint16>(board.x), board.h},
        {right, board.y, static_cast<Uint16>(panel->w - right), board.h},
    };
    for (SDL_Rect& border : borders) {
        if (border.w != 0 && border.h != 0) {
            SDL_FillRect(panel, &border, black);
        }
    }
}

// From the frame's last row up to its first, each row kept aside, widened
// scale times into the first row of its squares and that row copied to the
// squares' other rows. A row's squares lie at or below it and at or right of
// it, so the rows above, still to be read, are never overwritten.
void spread_rows(SDL_Surface* panel, Uint32 scale, const SDL_Rect& board, Uint8* row)
{
    const std::size_t bytes = panel->format->BytesPerPixel;
    const std::size_t pitch = panel->pitch;
    const Uint32 width = board.w / scale;
    const Uint32 height = board.h / scale;
    const std::size_t frame_row_bytes = width * bytes;
    const std::size_t board_row_bytes = static_cast<std::size_t>(board.w) * bytes;
    auto* pixels = static_cast<Uint8*>(panel->pixels);
    for (Uint32 y = height; y-- > 0;) {
        std::memcpy(row, pixels + y * pitch, frame_row_bytes);
        Uint8* first = pixels + (static_cast<std::size_t>(board.y) + y * scale) * pitch +
                       static_cast<std::size_t>(board.x) * bytes;
        Uint8* to = first;
        for (Uint32 x = 0; x < width; ++x) {
            for (Uint32 copy = 0; copy < scale; ++copy) {
                std::memcpy(to, row + x * bytes, bytes);
                to += bytes;
            }
        }
        for (Uint32 copy = 1; copy < scale; ++copy) {
            std::memcpy(first + copy * pitch, first, board_row_bytes);
        }
    }
}

}  // namespace

void draw_scaled(SDL_Surface* panel, Uint32 scale, const SDL_Rect& board, Uint8* row)
{
    if (scale == 0 || SDL_LockSurface(panel) < 0) {
        return;
    }
    spread_rows(panel, scale, board, row);
    SDL_UnlockSurface(panel);
    paint_borders(panel, board);
}

}  // namespace tovo
