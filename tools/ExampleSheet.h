// The picture of the sprite example (examples/sprites.cpp): a ball in six
// frames side by side, for the example's animation subsets.
#ifndef TOVO_TOOLS_EXAMPLE_SHEET_H
#define TOVO_TOOLS_EXAMPLE_SHEET_H

#include <string>

// ball_sheet.bmp, 96 x 16: six frames of 16 x 16, each a disc on black.
// Frames 0 to 3 turn the ball a quarter at a time (its shine goes round);
// frames 4 and 5 are the ball flashing, white then yellow. False (with SDL's
// reason on stderr) when the file cannot be written.
bool write_ball_sheet(const std::string& folder);

#endif
