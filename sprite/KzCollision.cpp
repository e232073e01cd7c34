// The collision geometry over plain boxes, and the scans of two frames' pixel
// rows for a pair of opaque pixels.
#include "KzCollision.h"

#include <algorithm>  // Required for: std::max, std::min
#include <cstdint>    // Required for: std::uintptr_t
#include <cstring>    // Required for: std::memcpy
#include <limits>     // Required for: std::numeric_limits

// Processors whose vector registers compare 16 bytes of pixels in one
// instruction. Elsewhere the compiler splits scan_rows_vector into scalar
// steps, and scan_rows_words is the faster scan.
#if defined(__SSE2__) || defined(__ARM_NEON)
#define KZ_HAVE_VECTOR_UNIT 1
#else
#define KZ_HAVE_VECTOR_UNIT 0
#endif

// x86-64 builds also carry an AVX2 form of the vector scan, chosen at run
// time on processors that have it.
#if defined(__x86_64__) && defined(__GNUC__)
#define KZ_HAVE_AVX2_CLONE 1
#else
#define KZ_HAVE_AVX2_CLONE 0
#endif

namespace kz {

// --- Geometry ------------------------------------------------------------------

bool boxes_meet(const Box& a, const Box& b)
{
    return a.bottom >= b.top && b.bottom >= a.top && a.right >= b.left && b.right >= a.left;
}

Box inset(const Box& box, Uint32 margin_x, Uint32 margin_y)
{
    return Box{box.left + margin_x, box.top + margin_y, box.right - margin_x,
               box.bottom - margin_y};
}

std::optional<Overlap> overlap(const Box& mine, const Box& theirs)
{
    if (!boxes_meet(mine, theirs)) {
        return std::nullopt;
    }
    const Uint32 left = std::max(mine.left, theirs.left);
    const Uint32 right = std::min(mine.right, theirs.right);
    const Uint32 top = std::max(mine.top, theirs.top);
    const Uint32 bottom = std::min(mine.bottom, theirs.bottom);
    return Overlap{left - mine.left, top - mine.top, left - theirs.left, top - theirs.top,
                   right - left, bottom - top};
}

// --- Pixel scans ------------------------------------------------------------------

Uint32 read_pixel(const Uint8* at, int bytes)
{
    switch (bytes) {
    case 1:
        return at[0];
    case 2: {
        Uint16 value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case 3:
        return SDL_BYTEORDER == SDL_LIL_ENDIAN
                   ? Uint32(at[0]) | Uint32(at[1]) << 8 | Uint32(at[2]) << 16
                   : Uint32(at[0]) << 16 | Uint32(at[1]) << 8 | Uint32(at[2]);
    default: {
        Uint32 value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

bool scan_pixels(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows)
{
    const Uint8* my_row = mine.start;
    const Uint8* their_row = theirs.start;
    for (Uint32 row = 0; row < rows; ++row) {
        const Uint8* my_pixel = my_row;
        const Uint8* their_pixel = their_row;
        for (Uint32 column = 0; column < columns; ++column) {
            if (read_pixel(my_pixel, bytes) != mine.key &&
                read_pixel(their_pixel, bytes) != theirs.key) {
                return true;
            }
            my_pixel += bytes;
            their_pixel += bytes;
        }
        my_row += mine.pitch;
        their_row += theirs.pitch;
    }
    return false;
}

namespace {

// A value of type T read from any address.
template <typename T>
T load(const Uint8* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// All ones when the pixel differs from the key, else 0: a mask as wide as
// the pixel.
template <typename Pixel>
Pixel opaque_mask(Pixel pixel, Pixel key)
{
    return static_cast<Pixel>(0 - static_cast<Pixel>(pixel != key));
}

// The mask of pixels opaque in both of `columns` columns, a pixel at a time:
// the columns that the wider steps leave over at the end of a row.
template <typename Pixel>
Pixel rest_of_row(const Uint8* mine, Pixel my_key, const Uint8* theirs, Pixel their_key,
                  Uint32 columns)
{
    Pixel hits = 0;
    for (Uint32 column = 0; column < columns; ++column) {
        const std::size_t at = std::size_t(column) * sizeof(Pixel);
        hits |= static_cast<Pixel>(opaque_mask(load<Pixel>(mine + at), my_key) &
                                   opaque_mask(load<Pixel>(theirs + at), their_key));
    }
    return hits;
}

// A vector of Bytes bytes of Element lanes.
template <typename Element, std::size_t Bytes>
struct Vector {
    typedef Element Type __attribute__((vector_size(Bytes)));
};

// VectorBytes bytes of pixels at a time, in vector registers: each lane of a
// comparison of two vectors is all ones where the pixels are equal, and a
// lane of `keyed` stays all ones while every pixel of its column so far was
// the key on one side or the other. Two vectors a step, which GCC schedules
// as well as its own vectorised loops; at the end of a row the lanes are
// folded into one 64-bit word and the pixels left over taken one at a time.
// Always inlined, so that it is compiled for the instruction set of the
// function that calls it (scan_vector_avx2).
template <typename Pixel, std::size_t VectorBytes>
__attribute__((always_inline)) inline bool scan_vector(PixelRows mine, PixelRows theirs,
                                                       Uint32 columns, Uint32 rows)
{
    typedef Pixel Lanes __attribute__((vector_size(VectorBytes)));
    typedef decltype(Lanes{} == Lanes{}) Mask;
    const Pixel my_key = static_cast<Pixel>(mine.key);
    const Pixel their_key = static_cast<Pixel>(theirs.key);
    Lanes my_keys;
    Lanes their_keys;
    for (std::size_t lane = 0; lane < sizeof(Lanes) / sizeof(Pixel); ++lane) {
        my_keys[lane] = my_key;
        their_keys[lane] = their_key;
    }
    // Keeps the lanes of `keyed` where the vectors of both sides at these
    // bytes hold a key on one side or the other. Vectors pass by reference
    // only, never as values between functions.
    const auto keep_keyed = [&my_keys, &their_keys](Mask& keyed, const Uint8* my_at,
                                                    const Uint8* their_at) {
        Lanes my_lanes;
        Lanes their_lanes;
        std::memcpy(&my_lanes, my_at, sizeof my_lanes);
        std::memcpy(&their_lanes, their_at, sizeof their_lanes);
        keyed &= (my_lanes == my_keys) | (their_lanes == their_keys);
    };
    // The same for four vectors of each side, in two independent halves.
    const auto keep_keyed_4 = [&keep_keyed](Mask& keyed, const Uint8* my_at,
                                            const Uint8* their_at) {
        Mask first = ~Mask{};
        Mask second = ~Mask{};
        keep_keyed(first, my_at, their_at);
        keep_keyed(second, my_at + sizeof(Lanes), their_at + sizeof(Lanes));
        keep_keyed(first, my_at + 2 * sizeof(Lanes), their_at + 2 * sizeof(Lanes));
        keep_keyed(second, my_at + 3 * sizeof(Lanes), their_at + 3 * sizeof(Lanes));
        keyed &= first & second;
    };
    const std::size_t row_bytes = std::size_t(columns) * sizeof(Pixel);
    for (Uint32 row = 0; row < rows; ++row) {
        const Uint8* my_pixels = mine.start + row * mine.pitch;
        const Uint8* their_pixels = theirs.start + row * theirs.pitch;
        const Uint8* const end = my_pixels + row_bytes;
        // The pixels before my first vector boundary one at a time, so that
        // my vectors never straddle two cache lines.
        const std::size_t past = reinterpret_cast<std::uintptr_t>(my_pixels) % sizeof(Lanes);
        const std::size_t head = past % sizeof(Pixel) != 0 || past == 0
                                     ? 0
                                     : std::min((sizeof(Lanes) - past) / sizeof(Pixel),
                                                std::size_t(columns));
        if (rest_of_row<Pixel>(my_pixels, my_key, their_pixels, their_key,
                               static_cast<Uint32>(head)) != 0) {
            return true;
        }
        my_pixels += head * sizeof(Pixel);
        their_pixels += head * sizeof(Pixel);
        const std::size_t body_bytes = std::size_t(end - my_pixels);
        const Uint8* const fours_end = my_pixels + (body_bytes - body_bytes % (4 * sizeof(Lanes)));
        Mask keyed = ~Mask{};
        for (; my_pixels != fours_end;
             my_pixels += 4 * sizeof(Lanes), their_pixels += 4 * sizeof(Lanes)) {
            keep_keyed_4(keyed, my_pixels, their_pixels);
        }
        while (std::size_t(end - my_pixels) >= sizeof(Lanes)) {
            keep_keyed(keyed, my_pixels, their_pixels);
            my_pixels += sizeof(Lanes);
            their_pixels += sizeof(Lanes);
        }
        const typename Vector<Uint64, VectorBytes>::Type folded =
            reinterpret_cast<typename Vector<Uint64, VectorBytes>::Type>(keyed);
        Uint64 all_keyed = ~Uint64(0);
        for (std::size_t part = 0; part < VectorBytes / sizeof(Uint64); ++part) {
            all_keyed &= folded[part];
        }
        const Uint32 left_over = static_cast<Uint32>(std::size_t(end - my_pixels) / sizeof(Pixel));
        if (all_keyed != ~Uint64(0) ||
            rest_of_row<Pixel>(my_pixels, my_key, their_pixels, their_key, left_over) != 0) {
            return true;
        }
    }
    return false;
}

// The vector scan at a pixel size, VectorBytes bytes at a time.
template <std::size_t VectorBytes>
__attribute__((always_inline)) inline bool scan_vector_of_size(PixelRows mine, PixelRows theirs,
                                                               int bytes, Uint32 columns,
                                                               Uint32 rows)
{
    switch (bytes) {
    case 1:
        return scan_vector<Uint8, VectorBytes>(mine, theirs, columns, rows);
    case 2:
        return scan_vector<Uint16, VectorBytes>(mine, theirs, columns, rows);
    default:
        return scan_vector<Uint32, VectorBytes>(mine, theirs, columns, rows);
    }
}

#if KZ_HAVE_AVX2_CLONE
// On x86-64 processors with AVX2 (nearly all since 2013), 32 bytes a step:
// the rows are read as fast as the C library's memcmp reads them. The
// baseline of the target, SSE2, takes 16.
__attribute__((target("avx2"))) bool scan_vector_avx2(PixelRows mine, PixelRows theirs,
                                                      int bytes, Uint32 columns, Uint32 rows)
{
    return scan_vector_of_size<32>(mine, theirs, bytes, columns, rows);
}

bool has_avx2()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}
#endif

// A 64-bit word whose every lane of a pixel's width holds `value`.
template <typename Pixel>
constexpr Uint64 every_lane(Pixel value)
{
    return ~Uint64(0) / std::numeric_limits<Pixel>::max() * value;
}

// All bits of a pixel but its top one.
template <typename Pixel>
constexpr Pixel half_of_max()
{
    return static_cast<Pixel>(std::numeric_limits<Pixel>::max() >> 1);
}

// The top bit of every lane of `word` that is not zero; the other bits are
// noise for the caller to mask off. The low bits of a lane, plus all ones
// below the top bit, carry into the top bit when any of them is set, and
// never into the next lane.
template <typename Pixel>
Uint64 lanes_not_zero(Uint64 word)
{
    constexpr Uint64 low_bits = every_lane<Pixel>(half_of_max<Pixel>());
    return ((word & low_bits) + low_bits) | word;
}

// 8 bytes of pixels at a time in one 64-bit word, with integer arithmetic
// alone: a lane XOR its key is zero where the pixel is transparent. The
// pixels left over at the end of a row one at a time.
template <typename Pixel>
bool scan_words(PixelRows mine, PixelRows theirs, Uint32 columns, Uint32 rows)
{
    const Pixel my_key = static_cast<Pixel>(mine.key);
    const Pixel their_key = static_cast<Pixel>(theirs.key);
    const Uint64 my_keys = every_lane<Pixel>(my_key);
    const Uint64 their_keys = every_lane<Pixel>(their_key);
    constexpr Uint64 top_bits = ~every_lane<Pixel>(half_of_max<Pixel>());
    const Uint32 lanes = sizeof(Uint64) / sizeof(Pixel);
    for (Uint32 row = 0; row < rows; ++row) {
        const Uint8* my_pixels = mine.start + row * mine.pitch;
        const Uint8* their_pixels = theirs.start + row * theirs.pitch;
        Uint64 hits = 0;
        Uint32 column = 0;
        for (; columns - column >= lanes; column += lanes) {
            const std::size_t at = std::size_t(column) * sizeof(Pixel);
            hits |= lanes_not_zero<Pixel>(load<Uint64>(my_pixels + at) ^ my_keys) &
                    lanes_not_zero<Pixel>(load<Uint64>(their_pixels + at) ^ their_keys);
        }
        const std::size_t at = std::size_t(column) * sizeof(Pixel);
        if ((hits & top_bits) != 0 || rest_of_row(my_pixels + at, my_key, their_pixels + at,
                                                  their_key, columns - column) != 0) {
            return true;
        }
    }
    return false;
}

// Whether every key fits a pixel of `bytes` bytes.
bool keys_fit(PixelRows mine, PixelRows theirs, int bytes)
{
    const Uint32 keys = mine.key | theirs.key;
    return bytes == 4 || keys <= std::numeric_limits<Uint32>::max() >> (32 - 8 * bytes);
}

}  // namespace

bool scan_rows_vector(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows)
{
#if KZ_HAVE_AVX2_CLONE
    if (has_avx2()) {
        return scan_vector_avx2(mine, theirs, bytes, columns, rows);
    }
#endif
    return scan_rows_vector_16(mine, theirs, bytes, columns, rows);
}

bool scan_rows_vector_16(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns,
                         Uint32 rows)
{
    return scan_vector_of_size<16>(mine, theirs, bytes, columns, rows);
}

bool scan_rows_words(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows)
{
    switch (bytes) {
    case 1:
        return scan_words<Uint8>(mine, theirs, columns, rows);
    case 2:
        return scan_words<Uint16>(mine, theirs, columns, rows);
    default:
        return scan_words<Uint32>(mine, theirs, columns, rows);
    }
}

// A key wider than the pixel equals no pixel: such frames (keyed for another
// video mode), and 3-byte pixels, take the pixel-at-a-time scan.
bool opaque_in_both(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows)
{
    if (bytes == 3 || !keys_fit(mine, theirs, bytes)) {
        return scan_pixels(mine, theirs, bytes, columns, rows);
    }
    if (KZ_HAVE_VECTOR_UNIT) {
        return scan_rows_vector(mine, theirs, bytes, columns, rows);
    }
    return scan_rows_words(mine, theirs, bytes, columns, rows);
}

}  // namespace kz
