// make_icon FILE [SIZE]: writes the game's icon, a PNG of SIZE x SIZE pixels
// (48, the default, 128, 192, 256 or 512), to FILE.
#include <cstdio>
#include <string>

#include "Icon.h"

int main(int argc, char** argv)
{
    int size = 48;
    if (argc == 3) {
        size = 0;
        for (const int known : icon_sizes) {
            if (std::to_string(known) == argv[2]) {
                size = known;
            }
        }
    }
    if (argc < 2 || argc > 3 || size == 0) {
        std::fprintf(stderr, "usage: make_icon FILE [48|128|192|256|512]\n");
        return 1;
    }
    return write_icon(argv[1], size) ? 0 : 1;
}
