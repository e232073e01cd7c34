// The game's icon for the desktop's menus: a 48 x 48 table, drawn as the
// board is, with the ball flying towards the player's bat. The ball and the
// bat are the game's own pictures, pixel for pixel.
#ifndef TOVO_TOOLS_ICON_H
#define TOVO_TOOLS_ICON_H

#include <string>

// Writes the icon to path as a PNG file; false, with the reason on stderr,
// when it cannot be drawn or written.
bool write_icon(const std::string& path);

#endif
