// Text in colours: one font loaded, and the same font made once in each
// colour, KzFont(font, red, green, blue). The glyphs' light pixels take the
// colour, their soft edges a darker share of it, and black stays
// transparent, over the board as over anything.
#include <KzFont.h>
#include <KzSprite.h>

#include "Gallery.h"

namespace {

int show(const gallery::Arguments& arguments)
{
    const char* name = "colour_text";
    const std::string board_path = gallery::file(arguments, "board.bmp");
    const std::string glyphs = gallery::file(arguments, "vera.bmp");
    KzSprite board(board_path.c_str(), 1);
    const KzFont font(glyphs.c_str(), gallery::file(arguments, "vera.dat").c_str());
    if (!gallery::loaded(name, board, board_path) || !gallery::loaded(name, font, glyphs)) {
        return 1;
    }
    // Made once each, here: printing with them costs what printing with
    // `font` does.
    const KzFont red(font, 255, 60, 60);
    const KzFont gold(font, 255, 200, 40);
    const KzFont sky(font, 90, 170, 255);
    return gallery::run(name, arguments, [&](int frame) {
        board.update_everything();
        font.print_string("The sheet's own colours", 16, 24);
        red.print_string("Game over", 16, 60);
        gold.print_string("Score ", 16, 96);
        gold.print_integer(frame * 10, 16 + gold.get_string_width("Score "), 96);
        sky.print_string("Level 3", 16, 132);
        // A colour per line, from fonts made once, not once per frame.
        const KzFont* palette[] = {&font, &red, &gold, &sky};
        int pen = 16;
        for (int i = 0; i < 12; ++i) {
            pen = palette[(i + frame / 15) % 4]->print_string("*", pen, 176);
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    gallery::Arguments arguments;
    if (!gallery::start("colour_text", argc, argv, arguments)) {
        return 1;
    }
    const int status = show(arguments);  // the fonts and sprites go before SDL_Quit
    SDL_Quit();
    return status;
}
