// Tovo: a two-bat table-tennis arcade game.
//   tovo [difficulty]   difficulty 0 to 8, default 5
#include "Game.h"

int main(int argc, char** argv)
{
    return run_game(argc, argv);
}
