// Collision bit masks of frames and the word-at-a-time scan of their overlap.
#include "KzMask.h"

#include <cstring>   // Required for: std::memcpy
#include <optional>  // Required for: std::optional

// Processors whose vector registers AND two or more words in one
// instruction (x86-64, AArch64). Elsewhere (ARMv5) the scan works a word at
// a time in integer registers.
#if defined(__SSE2__) || defined(__ARM_NEON)
#define KZ_HAVE_MASK_VECTORS 1
#else
#define KZ_HAVE_MASK_VECTORS 0
#endif

// x86-64 builds also carry an AVX2 form of the scan, chosen at run time on
// processors that have it.
#if defined(__x86_64__) && defined(__GNUC__)
#define KZ_HAVE_MASK_AVX2_CLONE 1
#else
#define KZ_HAVE_MASK_AVX2_CLONE 0
#endif

namespace kz {

namespace {

constexpr MaskWord all_bits = ~MaskWord(0);

// Words of a row's bits, without the zero word that follows them.
std::size_t words_for(Uint32 columns)
{
    return (std::size_t(columns) + mask_word_bits - 1) / mask_word_bits;
}

// The first word of a row: past the mask's leading zero word.
const MaskWord* row_of(const BitMask& mask, Uint32 row)
{
    return mask.words.data() + 1 + std::size_t(row) * mask.stride;
}

// Whether `count` columns and rows from (column, row) lie inside the mask; the
// sums are taken wide, so that no edge near 2^32 wraps back inside.
bool holds(const BitMask& mask, Uint32 column, Uint32 row, Uint32 columns, Uint32 rows)
{
    return !mask.words.empty() && Uint64(column) + columns <= mask.width &&
           Uint64(row) + rows <= mask.height;
}

// The W bits of a row from bit `shift` of words[0] on: the low part from
// words[0], the high part from words[1]. For a shift of 0 only words[0] counts.
template <bool aligned>
MaskWord bits_from(const MaskWord* words, unsigned shift)
{
    if (aligned) {
        return words[0];
    }
    return (words[0] >> shift) | (words[1] << (mask_word_bits - shift));
}

// The overlap of two masks as the scans read it. Each row of mine is read a
// word at a time from the word that holds its first overlap column, with the
// columns outside the overlap cleared in the first and last word; theirs is
// read W bits at a time from the bit that meets bit 0 of that word, which
// lies at most W - 1 bits before their first overlap column, so at worst in
// the zero word before their row. The last read ends at worst in the zero
// word after their row.
struct MaskRows {
    const MaskWord* mine;      // my first word of the first row
    std::size_t my_stride;     // words from a row of mine to the next
    const MaskWord* theirs;    // their word that holds the bit meeting it
    std::size_t their_stride;  // words from a row of theirs to the next
    unsigned shift;            // of that bit in their word
    std::size_t last_word;     // my last word of a row, counted from the first
    MaskWord first_edge;       // the overlap's columns in my first word
    MaskWord last_edge;        // and in my last
    Uint32 rows;
};

// The scan of masks_meet a word at a time, in integer registers. The words
// of a row are gathered with no branch, and the row tested once at its end:
// the same answer as stopping at the first word that holds a hit, with the
// loop of a plain AND of words.
template <bool aligned>
bool scan_words(const MaskRows& m)
{
    // The edges of a row that fits one word both apply to that word.
    const std::size_t last_word = m.last_word;
    const MaskWord lead = last_word == 0 ? m.first_edge & m.last_edge : m.first_edge;
    const MaskWord last_edge = m.last_edge;
    const unsigned shift = m.shift;
    const MaskWord* mine = m.mine;
    const MaskWord* theirs = m.theirs;
    for (Uint32 row = m.rows; row != 0; --row, mine += m.my_stride, theirs += m.their_stride) {
        MaskWord hits = mine[0] & lead & bits_from<aligned>(theirs, shift);
        if (last_word != 0) {
            for (std::size_t word = 1; word < last_word; ++word) {
                hits |= mine[word] & bits_from<aligned>(theirs + word, shift);
            }
            hits |= mine[last_word] & last_edge & bits_from<aligned>(theirs + last_word, shift);
        }
        if (hits != 0) {
            return true;
        }
    }
    return false;
}

#if KZ_HAVE_MASK_VECTORS
// A vector of Lanes machine words.
template <std::size_t Lanes>
struct WordVector {
    typedef MaskWord Type __attribute__((vector_size(Lanes * sizeof(MaskWord))));
};

// The same scan Lanes words at a time in vector registers, for rows of at
// least Lanes words: the first vector of a row from its first word, the last
// one ending at its last word (overlapping the ones before it, the same
// answer), each with the edges of its row; their words shifted into line a
// vector at a time; two rows tested at once, which stops after the pair of
// rows that holds the first hit. Always inlined, so that it is compiled for the
// instruction set of the function that calls it (scan_masks_avx2).
template <std::size_t Lanes, bool aligned>
__attribute__((always_inline)) inline bool scan_vectors(const MaskRows& m)
{
    typedef typename WordVector<Lanes>::Type Words;
    // Their bits that meet my words at `at`, into `bits`. Vectors pass by
    // reference only, never as values between functions.
    const unsigned shift = m.shift;
    const auto their_bits = [shift](Words& bits, const MaskWord* at) {
        std::memcpy(&bits, at, sizeof bits);
        if (!aligned) {
            Words next;
            std::memcpy(&next, at + 1, sizeof next);
            bits = (bits >> shift) | (next << (mask_word_bits - shift));
        }
    };
    // My words at `at` AND their bits at `at_theirs` AND `edges`, into `hits`.
    const auto keep = [&their_bits](Words& hits, const MaskWord* at, const MaskWord* at_theirs,
                                    const Words& edges) {
        Words bits;
        their_bits(bits, at_theirs);
        Words my_words;
        std::memcpy(&my_words, at, sizeof my_words);
        hits |= my_words & edges & bits;
    };
    const std::size_t words = m.last_word + 1;
    const std::size_t last = words - Lanes;  // where the last vector starts
    const Words all_ones = ~Words{};
    Words first_mask = all_ones;
    Words last_mask = all_ones;
    first_mask[0] = m.first_edge;
    last_mask[Lanes - 1] = m.last_edge;
    if (last == 0) {
        first_mask &= last_mask;
    }
    // Adds the hits of the row of mine at `my_row` and theirs at `their_row`.
    const auto keep_row = [&keep, &first_mask, &last_mask, &all_ones,
                           last](Words& hits, const MaskWord* my_row, const MaskWord* their_row) {
        keep(hits, my_row, their_row, first_mask);
        for (std::size_t word = Lanes; word < last; word += Lanes) {
            keep(hits, my_row + word, their_row + word, all_ones);
        }
        if (last != 0) {
            keep(hits, my_row + last, their_row + last, last_mask);
        }
    };
    const auto any = [](const Words& hits) {
        MaskWord bits = 0;
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            bits |= hits[lane];
        }
        return bits != 0;
    };
    // Two rows a step, tested together: the lanes are folded once per two
    // rows.
    const MaskWord* mine = m.mine;
    const MaskWord* theirs = m.theirs;
    Uint32 row = 0;
    for (; row + 1 < m.rows; row += 2) {
        Words hits = Words{};
        keep_row(hits, mine, theirs);
        keep_row(hits, mine + m.my_stride, theirs + m.their_stride);
        if (any(hits)) {
            return true;
        }
        mine += 2 * m.my_stride;
        theirs += 2 * m.their_stride;
    }
    if (row < m.rows) {
        Words hits = Words{};
        keep_row(hits, mine, theirs);
        return any(hits);
    }
    return false;
}

// Lanes words at a time where the rows hold that many, else a word at a time.
template <std::size_t Lanes>
__attribute__((always_inline)) inline bool scan_vectors_or_words(const MaskRows& m)
{
    if (m.last_word + 1 < Lanes) {
        return m.shift == 0 ? scan_words<true>(m) : scan_words<false>(m);
    }
    return m.shift == 0 ? scan_vectors<Lanes, true>(m) : scan_vectors<Lanes, false>(m);
}
#endif

#if KZ_HAVE_MASK_AVX2_CLONE
// On x86-64 processors with AVX2, four words a step; rows of two or three
// words take the two-word form of SSE2, the target's baseline.
__attribute__((target("avx2"))) bool scan_masks_avx2(const MaskRows& m)
{
    if (m.last_word + 1 < 4) {
        return scan_vectors_or_words<2>(m);
    }
    return m.shift == 0 ? scan_vectors<4, true>(m) : scan_vectors<4, false>(m);
}

bool has_avx2()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}
#endif

// The fastest scan that the processor has.
bool scan(const MaskRows& m)
{
#if KZ_HAVE_MASK_AVX2_CLONE
    if (has_avx2()) {
        return scan_masks_avx2(m);
    }
#endif
#if KZ_HAVE_MASK_VECTORS
    return scan_vectors_or_words<16 / sizeof(MaskWord)>(m);
#else
    return m.shift == 0 ? scan_words<true>(m) : scan_words<false>(m);
#endif
}

}  // namespace

BitMask make_mask(PixelRows pixels, int bytes, Uint32 width, Uint32 height)
{
    BitMask mask;
    mask.width = width;
    mask.height = height;
    mask.bytes_per_pixel = bytes;
    mask.stride = words_for(width) + 1;
    mask.words.assign(1 + std::size_t(height) * mask.stride, 0);
    for (Uint32 row = 0; row < height; ++row) {
        MaskWord* bits = mask.words.data() + 1 + std::size_t(row) * mask.stride;
        const Uint8* pixel = pixels.start + std::size_t(row) * pixels.pitch;
        for (Uint32 column = 0; column < width; ++column, pixel += bytes) {
            if (read_pixel(pixel, bytes) != pixels.key) {
                bits[column / mask_word_bits] |= MaskWord(1) << (column % mask_word_bits);
            }
        }
    }
    return mask;
}

bool mask_at(const BitMask& mask, Uint32 column, Uint32 row)
{
    if (!holds(mask, column, row, 1, 1)) {
        return false;
    }
    const MaskWord word = row_of(mask, row)[column / mask_word_bits];
    return ((word >> (column % mask_word_bits)) & 1u) != 0;
}

namespace {

// Where the overlap of two masks lies for the scans; nothing when it is empty
// or reaches past either mask.
std::optional<MaskRows> mask_rows(const BitMask& mine, const BitMask& theirs,
                                  const Overlap& overlap)
{
    const Uint32 columns = overlap.columns;
    const Uint32 rows = overlap.rows;
    if (columns == 0 || rows == 0 ||
        !holds(mine, overlap.my_column, overlap.my_row, columns, rows) ||
        !holds(theirs, overlap.their_column, overlap.their_row, columns, rows)) {
        return std::nullopt;
    }
    const Uint32 my_first = overlap.my_column;
    const Uint32 my_last = my_first + columns - 1;  // inside the mask, so no wrap
    const std::size_t first_word = my_first / mask_word_bits;
    const std::size_t last_word = my_last / mask_word_bits - first_word;
    const MaskWord first_edge = all_bits << (my_first % mask_word_bits);
    const MaskWord last_edge = all_bits >> (mask_word_bits - 1 - my_last % mask_word_bits);

    // Their bit that meets bit 0 of my first word, counted from the start of
    // the zero word before their row: always at least 1.
    const std::size_t their_bit =
        mask_word_bits + std::size_t(overlap.their_column) - my_first % mask_word_bits;
    const unsigned shift = static_cast<unsigned>(their_bit % mask_word_bits);
    const MaskWord* my_words = row_of(mine, overlap.my_row) + first_word;
    const MaskWord* their_words =
        row_of(theirs, overlap.their_row) - 1 + their_bit / mask_word_bits;
    return MaskRows{my_words,  mine.stride, their_words, theirs.stride, shift,
                    last_word, first_edge,  last_edge,   rows};
}

// The bits of word `word` (counted from my first) of a row that are set in
// both masks, inside the overlap.
MaskWord both_set(const MaskRows& m, const MaskWord* mine, const MaskWord* theirs, std::size_t word)
{
    MaskWord edges = all_bits;
    if (word == 0) {
        edges &= m.first_edge;
    }
    if (word == m.last_word) {
        edges &= m.last_edge;
    }
    const MaskWord their_bits =
        m.shift == 0 ? theirs[word] : bits_from<false>(theirs + word, m.shift);
    return mine[word] & edges & their_bits;
}

int lowest_bit(MaskWord bits)
{
    return __builtin_ctzll(static_cast<unsigned long long>(bits));
}

// The bits set in a word, by halves, nibbles and bytes in integer registers
// (no instruction of its own is assumed: ARMv5 and x86-64's baseline have
// none).
Uint64 bits_set(MaskWord word)
{
    Uint64 bits = static_cast<Uint64>(word);
    bits = bits - ((bits >> 1) & 0x5555555555555555ull);
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (bits * 0x0101010101010101ull) >> 56;
}

// The bits set in a word by the processor's own instruction, where the
// function that calls it is compiled for one (count_masks_popcnt).
__attribute__((always_inline)) inline Uint64 bits_set_by_instruction(MaskWord word)
{
    return static_cast<Uint64>(__builtin_popcountll(static_cast<unsigned long long>(word)));
}

// The bits set in both masks over the whole overlap: each row's first and
// last words with their edges, the words between them whole. Always inlined,
// so that it is compiled for the instruction set of the function that calls
// it.
template <bool aligned, bool instruction>
__attribute__((always_inline)) inline Uint64 count_words(const MaskRows& m)
{
    const auto count_of = [](MaskWord word) {
        return instruction ? bits_set_by_instruction(word) : bits_set(word);
    };
    const std::size_t last_word = m.last_word;
    const MaskWord lead = last_word == 0 ? m.first_edge & m.last_edge : m.first_edge;
    const unsigned shift = m.shift;
    const MaskWord* mine = m.mine;
    const MaskWord* theirs = m.theirs;
    Uint64 count = 0;
    for (Uint32 row = m.rows; row != 0; --row, mine += m.my_stride, theirs += m.their_stride) {
        count += count_of(mine[0] & lead & bits_from<aligned>(theirs, shift));
        if (last_word != 0) {
            for (std::size_t word = 1; word < last_word; ++word) {
                count += count_of(mine[word] & bits_from<aligned>(theirs + word, shift));
            }
            count += count_of(mine[last_word] & m.last_edge &
                              bits_from<aligned>(theirs + last_word, shift));
        }
    }
    return count;
}

#if KZ_HAVE_MASK_AVX2_CLONE
// On x86-64 processors with the POPCNT instruction (nearly all since 2008),
// a word's bits counted in one instruction, chosen when it runs.
__attribute__((target("popcnt"))) Uint64 count_masks_popcnt(const MaskRows& m)
{
    return m.shift == 0 ? count_words<true, true>(m) : count_words<false, true>(m);
}

bool has_popcnt()
{
    static const bool supported = __builtin_cpu_supports("popcnt");
    return supported;
}
#endif

// The count by the fastest means that the processor has. AArch64 has an
// instruction for it in its baseline, the compiler's own count of a word.
Uint64 count_masks(const MaskRows& m)
{
#if KZ_HAVE_MASK_AVX2_CLONE
    if (has_popcnt()) {
        return count_masks_popcnt(m);
    }
#endif
#if defined(__aarch64__)
    return m.shift == 0 ? count_words<true, true>(m) : count_words<false, true>(m);
#else
    return m.shift == 0 ? count_words<true, false>(m) : count_words<false, false>(m);
#endif
}

}  // namespace

bool masks_meet(const BitMask& mine, const BitMask& theirs, const Overlap& overlap)
{
    const std::optional<MaskRows> rows = mask_rows(mine, theirs, overlap);
    return rows && scan(*rows);
}

bool first_meeting(const BitMask& mine, const BitMask& theirs, const Overlap& overlap,
                   Uint32& column, Uint32& row)
{
    const std::optional<MaskRows> found = mask_rows(mine, theirs, overlap);
    if (!found) {
        return false;
    }
    const MaskRows& m = *found;
    // The fastest scan says whether there is a spot at all; only then are
    // the rows read again, up to the one that holds the first.
    if (!scan(m)) {
        return false;
    }
    const MaskWord* my_row = m.mine;
    const MaskWord* their_row = m.theirs;
    for (Uint32 at = 0; at < m.rows; ++at, my_row += m.my_stride, their_row += m.their_stride) {
        for (std::size_t word = 0; word <= m.last_word; ++word) {
            const MaskWord bits = both_set(m, my_row, their_row, word);
            if (bits != 0) {
                const std::size_t first_word = overlap.my_column / mask_word_bits;
                column = static_cast<Uint32>((first_word + word) * mask_word_bits) +
                         static_cast<Uint32>(lowest_bit(bits));
                row = overlap.my_row + at;
                return true;
            }
        }
    }
    return false;
}

Uint64 meeting_count(const BitMask& mine, const BitMask& theirs, const Overlap& overlap)
{
    const std::optional<MaskRows> found = mask_rows(mine, theirs, overlap);
    if (!found) {
        return 0;
    }
    return count_masks(*found);
}

bool masks_meet_words(const BitMask& mine, const BitMask& theirs, const Overlap& overlap)
{
    const std::optional<MaskRows> rows = mask_rows(mine, theirs, overlap);
    return rows && (rows->shift == 0 ? scan_words<true>(*rows) : scan_words<false>(*rows));
}

bool masks_meet_vectors_16(const BitMask& mine, const BitMask& theirs, const Overlap& overlap)
{
#if KZ_HAVE_MASK_VECTORS
    const std::optional<MaskRows> rows = mask_rows(mine, theirs, overlap);
    return rows && scan_vectors_or_words<16 / sizeof(MaskWord)>(*rows);
#else
    return masks_meet_words(mine, theirs, overlap);
#endif
}

}  // namespace kz
