// The one colour type of the tests, the tools' tests, the end-to-end test and
// the benchmarks: 8 bits a channel, compared exactly.
#ifndef TOVO_TEST_RGB_H
#define TOVO_TEST_RGB_H

#include <SDL/SDL.h>  // Required for: Uint8

#include <ostream>

namespace fixtures {

struct Rgb {
    Uint8 red, green, blue;
    bool operator==(const Rgb& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};

// Shown as rgb(red, green, blue), in test failures among others.
inline std::ostream& operator<<(std::ostream& out, const Rgb& colour)
{
    return out << "rgb(" << int(colour.red) << ", " << int(colour.green) << ", " << int(colour.blue)
               << ")";
}

}  // namespace fixtures

#endif
