// make_assets FOLDER: writes the game's pictures into FOLDER, and the sprite
// example's sheet. The score font is kzfont-make's (tools/CMakeLists.txt).
#include <cstdio>
#include <string>

#include "ExampleSheet.h"
#include "Pictures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    const bool written =
        write_board(folder) && write_ball(folder) && write_bat(folder) && write_ball_sheet(folder);
    return written ? 0 : 1;
}
