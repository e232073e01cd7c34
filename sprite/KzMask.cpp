// Collision bit masks of frames and the word-at-a-time scan of their overlap.
#include "KzMask.h"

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

// The scan of masks_meet once the overlap is known to lie inside both masks.
// Each row of mine is read a word at a time from the word that holds its first
// overlap column, with the columns outside the overlap cleared in the first
// and last word; theirs is read W bits at a time from the bit that meets bit 0
// of that word, which lies at most W - 1 bits before their first overlap
// column, so at worst in the zero word before their row. The last read ends
// at worst in the zero word after their row.
template <bool aligned>
bool scan(const MaskWord* mine, std::size_t my_stride, const MaskWord* theirs,
          std::size_t their_stride, unsigned shift, std::size_t last_word, MaskWord first_edge,
          MaskWord last_edge, Uint32 rows)
{
    // The edges of a row that fits one word both apply to that word.
    const MaskWord lead = last_word == 0 ? first_edge & last_edge : first_edge;
    for (Uint32 row = 0; row < rows; ++row, mine += my_stride, theirs += their_stride) {
        if ((mine[0] & lead & bits_from<aligned>(theirs, shift)) != 0) {
            return true;
        }
        if (last_word == 0) {
            continue;
        }
        for (std::size_t word = 1; word < last_word; ++word) {
            if ((mine[word] & bits_from<aligned>(theirs + word, shift)) != 0) {
                return true;
            }
        }
        if ((mine[last_word] & last_edge & bits_from<aligned>(theirs + last_word, shift)) != 0) {
            return true;
        }
    }
    return false;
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

bool masks_meet(const BitMask& mine, const BitMask& theirs, const Overlap& overlap)
{
    const Uint32 columns = overlap.columns;
    const Uint32 rows = overlap.rows;
    if (columns == 0 || rows == 0 ||
        !holds(mine, overlap.my_column, overlap.my_row, columns, rows) ||
        !holds(theirs, overlap.their_column, overlap.their_row, columns, rows)) {
        return false;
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
    if (shift == 0) {
        return scan<true>(my_words, mine.stride, their_words, theirs.stride, shift, last_word,
                          first_edge, last_edge, rows);
    }
    return scan<false>(my_words, mine.stride, their_words, theirs.stride, shift, last_word,
                       first_edge, last_edge, rows);
}

}  // namespace kz
