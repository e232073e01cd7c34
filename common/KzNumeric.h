// KzNumeric: the float-to-integer conversions shared by the sprite engine and the game.
//
// A C++ cast of a float that does not fit the target type (a negative value
// to unsigned, NaN, anything beyond the range) is undefined, and x86 and ARM
// really do give different answers for it. Every conversion the engine needs
// is written out here instead, with one defined result on every processor:
//   - NaN gives 0;
//   - the fraction is dropped (truncation toward zero);
//   - values beyond the target's range saturate at its nearest limit,
//     so a negative value converted to unsigned gives 0.
#ifndef KZ_NUMERIC_H
#define KZ_NUMERIC_H

#include <SDL/SDL.h>  // Required for: Uint32, Sint32, Sint16

namespace kz {

// Truncates toward zero into an unsigned 32-bit value; negative gives 0.
inline Uint32 float_to_unsigned(float value)
{
    if (!(value > 0.0f)) {  // also catches NaN
        return 0;
    }
    if (value >= 4294967296.0f) {
        return 0xFFFFFFFFu;
    }
    return static_cast<Uint32>(value);
}

// Truncates toward zero into a signed 32-bit value (-2.7 gives -2).
inline Sint32 float_to_int(float value)
{
    if (value != value) {  // NaN
        return 0;
    }
    if (value >= 2147483648.0f) {
        return 0x7FFFFFFF;
    }
    if (value <= -2147483648.0f) {
        return -0x7FFFFFFF - 1;
    }
    return static_cast<Sint32>(value);
}

// Reinterprets a signed 32-bit value as its unsigned bit pattern
// (-1 gives 4294967295): defined modulo 2^32.
inline Uint32 wrap_to_unsigned(Sint32 value)
{
    return static_cast<Uint32>(value);
}

// An unsigned pixel position as a blit coordinate: positions that do not fit
// SDL_Rect's signed 16 bits are held at 32767, far outside any surface.
inline Sint16 to_rect_coordinate(Uint32 value)
{
    return static_cast<Sint16>(value > 32767u ? 32767u : value);
}

}  // namespace kz

#endif
