// The test clock: test executables link their own SDL_GetTicks and SDL_Delay,
// which take precedence over the library's, so that time is exact and waits
// cost nothing. Only the thread that runs the tests sees the test clock;
// SDL's own threads (the timer thread) keep the real one.
#ifndef TOVO_TEST_CLOCK_H
#define TOVO_TEST_CLOCK_H

#include <SDL/SDL.h>  // Required for: Uint32

namespace test_clock {

// The tick count that SDL_GetTicks returns now.
Uint32 now();
// Sets the tick count.
void set(Uint32 ticks);
// Moves the tick count on (modulo 2^32).
void advance(Uint32 milliseconds);
// The sum of every SDL_Delay since the last reset, and the number of calls.
Uint32 delayed();
Uint32 delay_calls();
// Tick count 0, no delays.
void reset();

}  // namespace test_clock

#endif
