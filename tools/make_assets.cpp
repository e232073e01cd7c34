// make_assets FOLDER [FONT_FILE]: writes the game's data files into FOLDER,
// and the sprite example's sheet.
// The score font is rendered from FONT_FILE, by default DejaVu Sans Bold as
// Debian's fonts-dejavu-core installs it.
#include <cstdio>
#include <string>

#include "ExampleSheet.h"
#include "FontSheet.h"
#include "Pictures.h"

namespace {

const char* const default_font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_assets FOLDER [FONT_FILE]\n");
        return 1;
    }
    const std::string folder = argv[1];
    const std::string font_file = argc == 3 ? argv[2] : default_font_file;
    const bool written = write_board(folder) && write_ball(folder) && write_bat(folder) &&
                         write_font(folder, font_file) && write_ball_sheet(folder);
    return written ? 0 : 1;
}
