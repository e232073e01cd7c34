// The collision geometry over plain boxes, and the scans of two frames' pixel
// rows for a pair of opaque pixels.
#include "KzCollision.h"

#include <algorithm>  // Required for: std::max, std::min
#include <cstdint>    // Required for: std::uintptr_t
#include <cstring>    // Required for: std::memcpy
#include <limits>     // Required for: std::numeric_limits
#include <utility>    // Required for: std::swap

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
    return Overlap{left - mine.left, top - mine.top, left - theirs.left,
                   top - theirs.top, right - left,   bottom - top};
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

// The first `count` bytes at `at` (at most sizeof(T)) in a T, where a load
// of a T from `at` would put them, in the machine's byte order; the other
// bytes 0. A byte at a time: at any address, and with no call on processors
// without unaligned loads, where a copy of unaligned bytes into a value is a
// call to memcpy.
template <typename T>
T bytes_at(const Uint8* at, std::size_t count)
{
    T value = 0;
    for (std::size_t byte = 0; byte < count; ++byte) {
        const std::size_t place = SDL_BYTEORDER == SDL_LIL_ENDIAN ? byte : sizeof(T) - 1 - byte;
        value = static_cast<T>(value | static_cast<T>(T(at[byte]) << (8 * place)));
    }
    return value;
}

// A pixel read a byte at a time.
template <typename Pixel>
Pixel pixel_of_bytes(const Uint8* at)
{
    return bytes_at<Pixel>(at, sizeof(Pixel));
}

// The mask of pixels opaque in both of `columns` columns, a pixel at a time,
// each read by `read`: the columns that the wider steps leave over at the
// ends of a row.
template <typename Pixel, Pixel (*read)(const Uint8*) = load<Pixel>>
Pixel rest_of_row(const Uint8* mine, Pixel my_key, const Uint8* theirs, Pixel their_key,
                  Uint32 columns)
{
    Pixel hits = 0;
    for (Uint32 column = 0; column < columns; ++column) {
        const std::size_t at = std::size_t(column) * sizeof(Pixel);
        hits |= static_cast<Pixel>(opaque_mask(read(mine + at), my_key) &
                                   opaque_mask(read(theirs + at), their_key));
    }
    return hits;
}

// A vector of Bytes bytes of Element lanes.
template <typename Element, std::size_t Bytes>
struct Vector {
    typedef Element Type __attribute__((vector_size(Bytes)));
};

// How far a row's scan steps after its first vector, which it reads from
// the row's start: to my side's next boundary of `vector_bytes`, so that the
// loads of my side after it never straddle two cache lines, in whole pixels
// (the pixels stepped over were in the first vector); a whole vector where my
// pixels lie off their own alignment.
template <typename Pixel>
std::size_t first_step(const Uint8* at, std::size_t vector_bytes)
{
    const std::size_t to_boundary =
        vector_bytes - reinterpret_cast<std::uintptr_t>(at) % vector_bytes;
    const std::size_t whole_pixels = to_boundary - to_boundary % sizeof(Pixel);
    return whole_pixels == 0 ? vector_bytes : whole_pixels;
}

// The lanes of a vector folded into one 64-bit word by `fold` (an AND or an OR).
template <std::size_t VectorBytes, typename Lanes, typename Fold>
__attribute__((always_inline)) inline Uint64 folded(const Lanes& lanes, Uint64 start, Fold fold)
{
    const typename Vector<Uint64, VectorBytes>::Type words =
        reinterpret_cast<typename Vector<Uint64, VectorBytes>::Type>(lanes);
    Uint64 result = start;
    for (std::size_t part = 0; part < VectorBytes / sizeof(Uint64); ++part) {
        result = fold(result, Uint64(words[part]));
    }
    return result;
}

// The row walk of the vector scans. A row shorter than a vector goes one
// pixel at a time. Any other row is read in vectors of VectorBytes bytes of
// each side, loaded from any address, that cover it with overlaps, the same
// answer as covering it once: the first vector from the row's start; then
// from my side's next boundary of VectorBytes (first_step) four vectors a
// step in two independent halves, which GCC schedules as well as its own
// vectorised loops, and then one by one; last one vector that ends where the
// row ends. Each is gathered by `keep` into an accumulator that starts as
// `empty` (`merge` joins the two halves into the row's), and `hit` says
// whether the row's accumulator holds a hit. Always inlined, as the scans
// that call it are.
template <typename Pixel, std::size_t VectorBytes, typename Accumulator, typename Keep,
          typename Merge, typename Hit>
__attribute__((always_inline)) inline bool walk_rows(PixelRows mine, PixelRows theirs, Pixel my_key,
                                                     Pixel their_key, Uint32 columns, Uint32 rows,
                                                     const Accumulator& empty, Keep keep,
                                                     Merge merge, Hit hit)
{
    const std::size_t row_bytes = std::size_t(columns) * sizeof(Pixel);
    if (row_bytes < VectorBytes) {
        for (Uint32 row = 0; row < rows; ++row) {
            if (rest_of_row<Pixel>(mine.start + row * mine.pitch, my_key,
                                   theirs.start + row * theirs.pitch, their_key, columns) != 0) {
                return true;
            }
        }
        return false;
    }
    for (Uint32 row = 0; row < rows; ++row) {
        const Uint8* my_pixels = mine.start + row * mine.pitch;
        const Uint8* their_pixels = theirs.start + row * theirs.pitch;
        const Uint8* const my_last = my_pixels + (row_bytes - VectorBytes);
        const Uint8* const their_last = their_pixels + (row_bytes - VectorBytes);
        Accumulator kept = empty;
        keep(kept, my_pixels, their_pixels);
        const std::size_t step = first_step<Pixel>(my_pixels, VectorBytes);
        my_pixels += step;
        their_pixels += step;
        // The bytes from here to the row's end, less the last vector's.
        const std::size_t body_bytes =
            my_pixels <= my_last ? std::size_t(my_last - my_pixels) : std::size_t(0);
        const Uint8* const fours_end = my_pixels + (body_bytes - body_bytes % (4 * VectorBytes));
        for (; my_pixels != fours_end;
             my_pixels += 4 * VectorBytes, their_pixels += 4 * VectorBytes) {
            Accumulator first = empty;
            Accumulator second = empty;
            keep(first, my_pixels, their_pixels);
            keep(second, my_pixels + VectorBytes, their_pixels + VectorBytes);
            keep(first, my_pixels + 2 * VectorBytes, their_pixels + 2 * VectorBytes);
            keep(second, my_pixels + 3 * VectorBytes, their_pixels + 3 * VectorBytes);
            merge(kept, first, second);
        }
        for (; my_pixels < my_last; my_pixels += VectorBytes, their_pixels += VectorBytes) {
            keep(kept, my_pixels, their_pixels);
        }
        keep(kept, my_last, their_last);
        if (hit(kept)) {
            return true;
        }
    }
    return false;
}

// VectorBytes bytes of pixels at a time, in vector registers: each lane of a
// comparison of two vectors is all ones where the pixels are equal, and a
// lane of `keyed` stays all ones while every pixel of its column so far was
// the key on one side or the other. walk_rows walks the rows; at the end of
// each the lanes are folded into one 64-bit word. Always inlined, so that it
// is compiled for the instruction set of the function that calls it
// (scan_vector_avx2).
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
    const Mask all_ones = ~Mask{};
    return walk_rows<Pixel, VectorBytes>(
        mine, theirs, my_key, their_key, columns, rows, all_ones, keep_keyed,
        [](Mask& keyed, const Mask& first, const Mask& second) { keyed &= first & second; },
        [](const Mask& keyed) {
            return folded<VectorBytes>(keyed, ~Uint64(0),
                                       [](Uint64 a, Uint64 b) { return a & b; }) != ~Uint64(0);
        });
}

// The scan above where both keys are 0 (black, in the 16- and 32-bit
// formats): a spot is a hit when the smaller of its two pixels is not 0. One
// unsigned minimum and one OR for a vector of each side, where the general
// scan takes two comparisons, an OR and an AND; with AVX2 only, whose
// unsigned minimum serves every pixel size (SSE2's serves bytes alone).
template <typename Pixel, std::size_t VectorBytes>
__attribute__((always_inline)) inline bool scan_vector_zero_keys(PixelRows mine, PixelRows theirs,
                                                                 Uint32 columns, Uint32 rows)
{
    typedef Pixel Lanes __attribute__((vector_size(VectorBytes)));
    // Adds to `both` the smaller pixel of each lane of the vectors at these
    // bytes. Vectors pass by reference only.
    const auto keep_both = [](Lanes& both, const Uint8* my_at, const Uint8* their_at) {
        Lanes my_lanes;
        Lanes their_lanes;
        std::memcpy(&my_lanes, my_at, sizeof my_lanes);
        std::memcpy(&their_lanes, their_at, sizeof their_lanes);
        both |= my_lanes < their_lanes ? my_lanes : their_lanes;
    };
    const Lanes zeros = Lanes{};
    return walk_rows<Pixel, VectorBytes>(
        mine, theirs, Pixel(0), Pixel(0), columns, rows, zeros, keep_both,
        [](Lanes& both, const Lanes& first, const Lanes& second) { both |= first | second; },
        [](const Lanes& both) {
            return folded<VectorBytes>(both, 0, [](Uint64 a, Uint64 b) { return a | b; }) != 0;
        });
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
__attribute__((target("avx2"))) bool scan_vector_avx2(PixelRows mine, PixelRows theirs, int bytes,
                                                      Uint32 columns, Uint32 rows)
{
    if (mine.key == 0 && theirs.key == 0) {
        switch (bytes) {
        case 1:
            return scan_vector_zero_keys<Uint8, 32>(mine, theirs, columns, rows);
        case 2:
            return scan_vector_zero_keys<Uint16, 32>(mine, theirs, columns, rows);
        default:
            return scan_vector_zero_keys<Uint32, 32>(mine, theirs, columns, rows);
        }
    }
    return scan_vector_of_size<32>(mine, theirs, bytes, columns, rows);
}

bool has_avx2()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}
#endif

// A machine word: the widest integer that the processor loads in one
// instruction (4 bytes on 32-bit ARM, 8 on 64-bit processors).
typedef std::uintptr_t Word;

// A word whose every lane of a pixel's width holds `value`.
template <typename Pixel>
constexpr Word every_lane(Pixel value)
{
    return ~Word(0) / std::numeric_limits<Pixel>::max() * value;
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
Word lanes_not_zero(Word word)
{
    constexpr Word low_bits = every_lane<Pixel>(half_of_max<Pixel>());
    return ((word & low_bits) + low_bits) | word;
}

// The lanes of both words whose pixels differ from their keys, as the top
// bits of those lanes, among noise.
template <typename Pixel>
Word opaque_lanes(Word mine, Word my_keys, Word theirs, Word their_keys)
{
    return lanes_not_zero<Pixel>(mine ^ my_keys) & lanes_not_zero<Pixel>(theirs ^ their_keys);
}

// The word at `at`, which lies on a word boundary: one load instruction, on
// processors without unaligned loads too.
Word aligned_word(const Uint8* at)
{
    Word value;
    std::memcpy(&value, __builtin_assume_aligned(at, sizeof(Word)), sizeof value);
    return value;
}

// How far `at` lies past the word boundary below it, in bytes.
std::size_t past_boundary(const Uint8* at)
{
    return reinterpret_cast<std::uintptr_t>(at) % sizeof(Word);
}

// A word read at an address `shift` bytes past a word boundary (0 < shift <
// sizeof(Word)) is made of two aligned words: the part of the earlier one
// from the address on, and the start of the later one. In the machine's byte
// order, the earlier word's part of it ...
Word earlier_part(Word earlier, std::size_t shift)
{
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? earlier >> (8 * shift) : earlier << (8 * shift);
}

// ... and the later word's part of it.
Word later_part(Word later, std::size_t shift)
{
    const std::size_t rest = 8 * (sizeof(Word) - shift);
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? later << rest : later >> rest;
}

// The rows of a word scan from some column on: mine starts on a word
// boundary, theirs `shift` bytes past one (0 when on it too).
struct WordRows {
    const Uint8* mine;
    const Uint8* theirs;
    std::size_t bytes;  // left in the row
    Word my_keys, their_keys;
    std::size_t shift;
};

// Whole words of both rows from their starts on, while they last, as aligned
// loads; leaves the rows at the first byte it did not read. The top bits of
// the lanes opaque in both, among noise.
template <typename Pixel>
Word aligned_words(WordRows& rows)
{
    const std::size_t steps = rows.bytes / sizeof(Word);
    const Uint8* mine = rows.mine;
    const Uint8* theirs = rows.theirs;
    const Uint8* const end = mine + steps * sizeof(Word);
    Word hits = 0;
    for (; mine != end; mine += sizeof(Word), theirs += sizeof(Word)) {
        hits |= opaque_lanes<Pixel>(aligned_word(mine), rows.my_keys, aligned_word(theirs),
                                    rows.their_keys);
    }
    rows.mine = mine;
    rows.theirs = theirs;
    rows.bytes -= steps * sizeof(Word);
    return hits;
}

// The same where their row lies `shift` bytes past a word boundary: each of
// their words is made of two aligned loads, the earlier kept from the step
// before; the first one is read a byte at a time. Stops where the next
// aligned load would reach past the row.
template <typename Pixel>
Word shifted_words(WordRows& rows)
{
    const std::size_t shift = rows.shift;
    // A step reads up to this many bytes from where it starts.
    const std::size_t reach = 2 * sizeof(Word) - shift;
    if (rows.bytes < reach) {
        return 0;
    }
    const std::size_t steps = (rows.bytes - reach) / sizeof(Word) + 1;
    const Uint8* mine = rows.mine;
    const Uint8* const end = mine + steps * sizeof(Word);
    // Not the aligned load: its bytes before the row's start may lie outside
    // the row.
    Word earlier = bytes_at<Word>(rows.theirs, sizeof(Word) - shift);
    const Uint8* later = rows.theirs - shift + sizeof(Word);
    Word hits = 0;
    for (; mine != end; mine += sizeof(Word), later += sizeof(Word)) {
        const Word next = aligned_word(later);
        hits |= opaque_lanes<Pixel>(aligned_word(mine), rows.my_keys,
                                    earlier | later_part(next, shift), rows.their_keys);
        earlier = earlier_part(next, shift);
    }
    rows.mine = mine;
    rows.theirs += steps * sizeof(Word);
    rows.bytes -= steps * sizeof(Word);
    return hits;
}

// The mask of pixels opaque in both of `columns` columns at the ends of a
// row, a byte at a time.
template <typename Pixel>
Pixel edge_pixels(const Uint8* mine, Pixel my_key, const Uint8* theirs, Pixel their_key,
                  Uint32 columns)
{
    return rest_of_row<Pixel, pixel_of_bytes<Pixel>>(mine, my_key, theirs, their_key, columns);
}

// A machine word of pixels at a time, with integer arithmetic alone: a lane
// XOR its key is zero where the pixel is transparent. Loads are aligned
// wherever the rows allow (processors like ARMv5 have no unaligned word
// load, and a copy of unaligned bytes would be a call to memcpy): the pixels
// before my row's first word boundary and those after the last whole word go
// one at a time; a row of theirs off the boundary is read in aligned words
// and shifted into place. Rows whose pixels are not aligned to their own
// size on either side go one pixel at a time.
template <typename Pixel>
bool scan_words(PixelRows mine, PixelRows theirs, Uint32 columns, Uint32 rows)
{
    const std::size_t row_bytes = std::size_t(columns) * sizeof(Pixel);
    constexpr Word top_bits = ~every_lane<Pixel>(half_of_max<Pixel>());
    for (Uint32 row = 0; row < rows; ++row) {
        PixelRows a{mine.start + row * mine.pitch, mine.pitch, mine.key};
        PixelRows b{theirs.start + row * theirs.pitch, theirs.pitch, theirs.key};
        // The scan is the same either way round: the side to align is one
        // whose pixels lie on multiples of their size.
        if (past_boundary(a.start) % sizeof(Pixel) != 0) {
            std::swap(a, b);
        }
        const Pixel a_key = static_cast<Pixel>(a.key);
        const Pixel b_key = static_cast<Pixel>(b.key);
        if (past_boundary(a.start) % sizeof(Pixel) != 0) {
            if (edge_pixels<Pixel>(a.start, a_key, b.start, b_key, columns) != 0) {
                return true;
            }
            continue;
        }
        const std::size_t head_bytes =
            std::min(row_bytes, (sizeof(Word) - past_boundary(a.start)) % sizeof(Word));
        const Uint32 head = static_cast<Uint32>(head_bytes / sizeof(Pixel));
        Pixel edge_hits = edge_pixels<Pixel>(a.start, a_key, b.start, b_key, head);
        WordRows words{a.start + head_bytes,     b.start + head_bytes,
                       row_bytes - head_bytes,   every_lane<Pixel>(a_key),
                       every_lane<Pixel>(b_key), past_boundary(b.start + head_bytes)};
        const Word hits =
            words.shift == 0 ? aligned_words<Pixel>(words) : shifted_words<Pixel>(words);
        const Uint32 tail = static_cast<Uint32>(words.bytes / sizeof(Pixel));
        edge_hits |= edge_pixels<Pixel>(words.mine, a_key, words.theirs, b_key, tail);
        if ((hits & top_bits) != 0 || edge_hits != 0) {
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

bool scan_rows_vector_16(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows)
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
