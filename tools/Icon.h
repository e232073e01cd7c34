// The game's icon for the desktop's menus: the table, drawn as the board is,
// with the ball flying towards the player's bat. The ball and the bat are the
// game's own pictures, pixel for pixel; the larger icons show the same scene
// with each pixel a square of 2 or 4.
#ifndef TOVO_TOOLS_ICON_H
#define TOVO_TOOLS_ICON_H

#include <string>

// The icon's sizes in pixels, square: those that desktops ask for (48, 128,
// 256) and those that browsers ask of an installable web page (192, 512).
const int icon_sizes[] = {48, 128, 192, 256, 512};

// Writes the icon of size x size pixels (one of icon_sizes) to path as a PNG
// file; false, with the reason on stderr, for another size or when it cannot
// be drawn or written.
bool write_icon(const std::string& path, int size);

#endif
