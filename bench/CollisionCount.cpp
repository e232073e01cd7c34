// A collision test called a given number of times, for counting its
// instructions under an emulator, where time means nothing:
//
//   collision_count TEST BPP DRAWN SIZE CALLS
//
// TEST is pp (pp_collision), mask (mask_collision) or none (set-up alone);
// two keyed SIZE x SIZE frames, complementary checkerboards that overlap
// fully with no hit, at BPP bits per pixel on SDL's dummy video driver, drawn
// once first when DRAWN is 1. The instructions of TEST per call are the count
// of a run with CALLS calls less that of a run with none, over CALLS.
// `scripts/count-arm collision` runs it under qemu-arm.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>  // Required for: mkdtemp, rmdir

#include "KzSprite.h"

namespace {

// Writes a SIZE x SIZE 24-bit checkerboard, white where x + y has the
// parity given, black (the key) elsewhere.
bool write_checkerboard(const std::string& path, int size, int parity)
{
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (picture == nullptr) {
        return false;
    }
    SDL_LockSurface(picture);
    for (int y = 0; y < size; ++y) {
        Uint8* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < size; ++x) {
            std::memset(row + 3 * x, (x + y) % 2 == parity ? 255 : 0, 3);
        }
    }
    SDL_UnlockSurface(picture);
    const bool saved = SDL_SaveBMP(picture, path.c_str()) == 0;
    SDL_FreeSurface(picture);
    return saved;
}

int run(const std::string& test, int bpp, bool drawn, int size, long calls)
{
    if (SDL_SetVideoMode(320, 240, bpp, 0) == nullptr) {
        std::fprintf(stderr, "collision_count: SDL_SetVideoMode: %s\n", SDL_GetError());
        return 1;
    }
    char folder[] = "/tmp/tovo-count-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("collision_count: mkdtemp");
        return 1;
    }
    const std::string even = std::string(folder) + "/even.bmp";
    const std::string odd = std::string(folder) + "/odd.bmp";
    const bool written = write_checkerboard(even, size, 0) && write_checkerboard(odd, size, 1);
    KzSprite* mine = written ? new KzSprite(even.c_str(), 1) : nullptr;
    KzSprite* theirs = written ? new KzSprite(odd.c_str(), 1) : nullptr;
    std::remove(even.c_str());
    std::remove(odd.c_str());
    rmdir(folder);
    if (mine == nullptr || !mine->is_loaded() || !theirs->is_loaded()) {
        std::fprintf(stderr, "collision_count: the checkerboards did not load: %s\n",
                     SDL_GetError());
        delete mine;
        delete theirs;
        return 1;
    }
    mine->set_transparent_colour(0, 0, 0);
    theirs->set_transparent_colour(0, 0, 0);
    if (drawn) {
        mine->draw();
        theirs->draw();
    }
    long hits = 0;
    for (long call = 0; call < calls; ++call) {
        if (test == "pp") {
            hits += mine->pp_collision(theirs) ? 1 : 0;
        } else if (test == "mask") {
            hits += mine->mask_collision(theirs) ? 1 : 0;
        }
    }
    delete mine;
    delete theirs;
    if (hits != 0) {
        std::fprintf(stderr, "collision_count: the checkerboards collide\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6 || (std::strcmp(argv[1], "pp") != 0 && std::strcmp(argv[1], "mask") != 0 &&
                      std::strcmp(argv[1], "none") != 0)) {
        std::fprintf(stderr, "usage: collision_count pp|mask|none BPP DRAWN SIZE CALLS\n");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "collision_count: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    const int status = run(argv[1], std::atoi(argv[2]), std::atoi(argv[3]) != 0, std::atoi(argv[4]),
                           std::atol(argv[5]));
    SDL_Quit();
    return status;
}
