// The float-to-integer conversions give one answer on every processor, at
// exactly the values where a plain cast would not: x86 wraps a negative float
// cast to unsigned, ARM saturates it to 0, and C++ leaves both undefined.
#include <gtest/gtest.h>

#include <limits>

#include "KzNumeric.h"

namespace {

// Through memory, so that the processor converts, not the compiler.
float at_run_time(float value)
{
    volatile float stored = value;
    return stored;
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

TEST(Numeric, FloatToUnsignedTruncatesAndSaturates)
{
    const struct {
        float value;
        Uint32 expected;
    } cases[] = {
        {2.7f, 2u},
        {0.9f, 0u},
        {-0.0f, 0u},
        {-1.5f, 0u},  // x86 would give 4294967295 or 4294967294
        {-3e9f, 0u},
        {-infinity, 0u},
        {nan, 0u},
        {4294967040.0f, 4294967040u},  // the largest float below 2^32
        {4294967296.0f, 0xFFFFFFFFu},
        {1e20f, 0xFFFFFFFFu},
        {infinity, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kz::float_to_unsigned(at_run_time(c.value)), c.expected) << c.value;
    }
}

TEST(Numeric, FloatToIntTruncatesTowardZeroAndSaturates)
{
    const Sint32 lowest = std::numeric_limits<Sint32>::min();
    const Sint32 highest = std::numeric_limits<Sint32>::max();
    const struct {
        float value;
        Sint32 expected;
    } cases[] = {
        {2.7f, 2},
        {-2.7f, -2},
        {nan, 0},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, highest},
        {infinity, highest},
        {-2147483648.0f, lowest},
        {-3e9f, lowest},
        {-infinity, lowest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kz::float_to_int(at_run_time(c.value)), c.expected) << c.value;
    }
}

TEST(Numeric, IntegerConversionsWrapOrHold)
{
    EXPECT_EQ(kz::wrap_to_unsigned(-1), 4294967295u);
    EXPECT_EQ(kz::wrap_to_unsigned(std::numeric_limits<Sint32>::min()), 2147483648u);
    EXPECT_EQ(kz::to_rect_coordinate(5u), 5);
    EXPECT_EQ(kz::to_rect_coordinate(32767u), 32767);
    EXPECT_EQ(kz::to_rect_coordinate(32768u), 32767);
    EXPECT_EQ(kz::to_rect_coordinate(0xFFFFFFFFu), 32767);
}

}  // namespace
