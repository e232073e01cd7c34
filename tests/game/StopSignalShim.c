/* A library preloaded into the real game (LD_PRELOAD) that raises stop
 * signals at a chosen stage of its start-up or of its frame loop, so that
 * the tests can send a signal at the very moment that matters instead of at
 * a moment picked by a clock. The environment chooses:
 *   TOVO_SHIM_STAGE    sdl-handler  the moment SDL installs its own handler of
 *                                   SIGINT or SIGTERM, inside SDL_Init (a
 *                                   handler that lies in an SDL library, as
 *                                   dladdr tells)
 *                      video-mode   just after SDL_SetVideoMode returns
 *                      picture      inside the loading of the first picture,
 *                                   once SDL has read it (SDL_LoadBMP_RW)
 *                      frame        at the flip of frames 3, 6, 9...
 *   TOVO_SHIM_SIGNALS  the signals' numbers, separated by commas: the first
 *                      is raised at the stage; at the frame stage, the
 *                      second three frames later, and so on.
 * Each signal raised is reported on stderr ("shim: raised signal N at
 * STAGE"). A game that goes on playing for give_up_frames frames after the
 * last signal raised has lost it: the shim says so and ends the process with
 * status 125.
 */
#define _GNU_SOURCE
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { most_signals = 8, give_up_frames = 200, frames_between = 3 };

static int signal_numbers[most_signals];
static int signal_count = -1; /* -1 until read from the environment */
static int raised_count = 0;
static long flips = 0;
static long flip_of_last_raise = 0;

static void read_signals(void)
{
    if (signal_count >= 0) {
        return;
    }
    signal_count = 0;
    const char* text = getenv("TOVO_SHIM_SIGNALS");
    while (text != NULL && *text != '\0' && signal_count < most_signals) {
        char* end = NULL;
        const long number = strtol(text, &end, 10);
        if (end == text) {
            break;
        }
        signal_numbers[signal_count++] = (int)number;
        text = *end == ',' ? end + 1 : end;
    }
}

static int at_stage(const char* stage)
{
    const char* chosen = getenv("TOVO_SHIM_STAGE");
    return chosen != NULL && strcmp(chosen, stage) == 0;
}

/* Raises the next signal of the list, if any is left. */
static void raise_next(const char* stage)
{
    read_signals();
    if (raised_count >= signal_count) {
        return;
    }
    const int number = signal_numbers[raised_count++];
    flip_of_last_raise = flips;
    fprintf(stderr, "shim: raised signal %d at %s\n", number, stage);
    raise(number);
}

static void* next_definition(const char* name)
{
    void* found = dlsym(RTLD_NEXT, name);
    if (found == NULL) {
        fprintf(stderr, "shim: no %s to wrap\n", name);
        _exit(124);
    }
    return found;
}

/* Whether a handler is a function of an SDL library (libSDL-1.2 or libSDL2). */
static int lies_in_sdl(void* handler)
{
    Dl_info info;
    if (handler == NULL || dladdr(handler, &info) == 0 || info.dli_fname == NULL) {
        return 0;
    }
    const char* name = strrchr(info.dli_fname, '/');
    return strncmp(name != NULL ? name + 1 : info.dli_fname, "libSDL", 6) == 0;
}

static void after_handler_installed(int number, void* handler)
{
    if ((number == SIGINT || number == SIGTERM) && at_stage("sdl-handler") && raised_count == 0 &&
        handler != (void*)SIG_DFL && handler != (void*)SIG_IGN && lies_in_sdl(handler)) {
        raise_next("sdl-handler");
    }
}

int sigaction(int number, const struct sigaction* action, struct sigaction* previous)
{
    typedef int (*real_type)(int, const struct sigaction*, struct sigaction*);
    static real_type real = NULL;
    if (real == NULL) {
        real = (real_type)next_definition("sigaction");
    }
    const int result = real(number, action, previous);
    if (result == 0 && action != NULL) {
        after_handler_installed(number, (action->sa_flags & SA_SIGINFO) != 0
                                            ? (void*)action->sa_sigaction
                                            : (void*)action->sa_handler);
    }
    return result;
}

sighandler_t signal(int number, sighandler_t handler)
{
    typedef sighandler_t (*real_type)(int, sighandler_t);
    static real_type real = NULL;
    if (real == NULL) {
        real = (real_type)next_definition("signal");
    }
    const sighandler_t result = real(number, handler);
    if (result != SIG_ERR) {
        after_handler_installed(number, (void*)handler);
    }
    return result;
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    typedef SDL_Surface* (*real_type)(int, int, int, Uint32);
    static real_type real = NULL;
    if (real == NULL) {
        real = (real_type)next_definition("SDL_SetVideoMode");
    }
    SDL_Surface* screen = real(width, height, bpp, flags);
    if (at_stage("video-mode") && raised_count == 0) {
        raise_next("video-mode");
    }
    return screen;
}

SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* source, int free_source)
{
    typedef SDL_Surface* (*real_type)(SDL_RWops*, int);
    static real_type real = NULL;
    if (real == NULL) {
        real = (real_type)next_definition("SDL_LoadBMP_RW");
    }
    SDL_Surface* picture = real(source, free_source);
    if (at_stage("picture") && raised_count == 0) {
        raise_next("picture");
    }
    return picture;
}

int SDL_Flip(SDL_Surface* screen)
{
    typedef int (*real_type)(SDL_Surface*);
    static real_type real = NULL;
    if (real == NULL) {
        real = (real_type)next_definition("SDL_Flip");
    }
    const int result = real(screen);
    ++flips;
    if (at_stage("frame") && flips % frames_between == 0) {
        raise_next("frame");
    }
    if (raised_count > 0 && flips - flip_of_last_raise >= give_up_frames) {
        fprintf(stderr, "shim: the game played %d frames after the last signal raised\n",
                give_up_frames);
        _exit(125);
    }
    return result;
}
