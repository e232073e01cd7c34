// The test clock: this executable's SDL_GetTicks and SDL_Delay.
#include "TestClock.h"

#include <dlfcn.h>

#include <thread>

namespace {

struct Clock {
    Uint32 ticks = 0;
    Uint32 delayed = 0;
    Uint32 delay_calls = 0;
};

Clock& state()
{
    static Clock instance;
    return instance;
}

// The thread that started the program runs the tests.
const std::thread::id test_thread = std::this_thread::get_id();

bool on_test_thread()
{
    return std::this_thread::get_id() == test_thread;
}

template <typename Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace test_clock {

Uint32 now()
{
    return state().ticks;
}

void set(Uint32 ticks)
{
    state().ticks = ticks;
}

void advance(Uint32 milliseconds)
{
    state().ticks += milliseconds;
}

Uint32 delayed()
{
    return state().delayed;
}

Uint32 delay_calls()
{
    return state().delay_calls;
}

void reset()
{
    state() = Clock();
}

}  // namespace test_clock

extern "C" Uint32 SDL_GetTicks(void)
{
    if (!on_test_thread()) {
        static const auto real_get_ticks = real<Uint32 (*)(void)>("SDL_GetTicks");
        return real_get_ticks();
    }
    return state().ticks;
}

extern "C" void SDL_Delay(Uint32 milliseconds)
{
    if (!on_test_thread()) {
        static const auto real_delay = real<void (*)(Uint32)>("SDL_Delay");
        real_delay(milliseconds);
        return;
    }
    state().ticks += milliseconds;
    state().delayed += milliseconds;
    ++state().delay_calls;
}
