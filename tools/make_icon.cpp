// make_icon FILE: writes the game's icon, a 48 x 48 PNG, to FILE.
#include <cstdio>

#include "Icon.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon FILE\n");
        return 1;
    }
    return write_icon(argv[1]) ? 0 : 1;
}
