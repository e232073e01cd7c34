// Tovo: a two-bat table-tennis arcade game.
//   tovo [difficulty]   difficulty 0 to 8, default 5
//   tovo --help | --version
#include "Run.h"  // Required for: run_game

int main(int argc, char** argv)
{
    return tovo::run_game(argc, argv, tovo::PlatformChoice::desktop);
}
