/*
    The canvas timer driver: SDL 1.2's clock and wait on a web page, built
    with emscripten. Part of the web build of Tovo; under the licence of the
    SDL 1.2 source it is compiled into (GNU LGPL 2.1 or later).

    The ticks are the milliseconds of the page's clock (performance.now)
    since SDL_Init. SDL_Delay is emscripten_sleep: the program, linked with
    -sASYNCIFY, gives the browser its turn for the time of the wait, so that
    the page shows the frames, takes its input and comes back to the program
    after the wait. Without threads there are no timer callbacks:
    SDL_SetTimer and SDL_AddTimer fail with SDL's error.

    SDL_GetTicks and SDL_Delay are weak: a program (a test on a clock of its
    own) may define them and take their place.
*/
#include "SDL_config.h"

#ifdef SDL_TIMER_CANVAS

#include <emscripten.h>

#include "SDL_timer.h"
#include "../SDL_timer_c.h"

static double start_ms;

void SDL_StartTicks(void)
{
	start_ms = emscripten_get_now();
}

__attribute__((weak)) Uint32 SDL_GetTicks(void)
{
	const double elapsed = emscripten_get_now() - start_ms;
	/* Modulo 2^32 milliseconds, as SDL's other clocks wrap */
	return (Uint32)(Uint64)(elapsed > 0 ? elapsed : 0);
}

__attribute__((weak)) void SDL_Delay(Uint32 ms)
{
	emscripten_sleep(ms);
}

int SDL_SYS_TimerInit(void)
{
	return(0);
}

void SDL_SYS_TimerQuit(void)
{
	return;
}

int SDL_SYS_StartTimer(void)
{
	SDL_SetError("Timers are not implemented on the web page");
	return(-1);
}

void SDL_SYS_StopTimer(void)
{
	return;
}

#endif /* SDL_TIMER_CANVAS */
