/* A library preloaded into the game in the emulated handheld (LD_PRELOAD)
 * that makes its start-up wait for good once SDL has taken the console into
 * graphics mode: its SDL_SetVideoMode calls SDL's, says so on stderr
 * ("stall: waiting in SDL_SetVideoMode") and never returns. It stands for a
 * call of SDL's that hangs at that moment, so that the box can check what a
 * stop signal then leaves on the screen. scripts/test-box builds it for ARM.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

void* SDL_SetVideoMode(int width, int height, int bpp, unsigned flags)
{
    typedef void* (*real_type)(int, int, int, unsigned);
    real_type real = (real_type)dlsym(RTLD_NEXT, "SDL_SetVideoMode");
    if (real == NULL) {
        fprintf(stderr, "stall: no SDL_SetVideoMode to wrap\n");
        _exit(124);
    }
    real(width, height, bpp, flags);
    fprintf(stderr, "stall: waiting in SDL_SetVideoMode\n");
    for (;;) {
        pause();
    }
}
