// KzMask: collision bit masks of frames, and the scan of two masks' overlap a
// machine word at a time, as free functions over plain values.
//
// Nothing here knows a sprite or a surface: the sprite builds one mask per
// frame from the frame's locked pixels, and keeps its own rules (visibility,
// boxes, which frame is shown) around the scan.
//
// NOTES
//   - A mask holds one bit per pixel, set where the pixel differs from the
//     key. Column c of a row is bit c % W of the row's word c / W, where W is
//     the width of a MaskWord, the machine's word: 64 bits on x86-64 and
//     AArch64, 32 on 32-bit ARM.
//   - Memory: each row takes its own whole words plus one zero word, and the
//     mask one more zero word before its first row, (ceil(width / W) + 1) x
//     height + 1 words in all: an eighth of a byte per pixel, plus a word
//     per row.
//   - The zero words let the scan read one word beyond either end of a row
//     without a test, so that the inner loop is loads, shifts and ANDs alone.
//   - Every processor has the same speed shape: one word of each mask per W
//     columns of a row. Processors with vector registers (x86-64, AArch64)
//     read two words of each at once, and four on x86-64 processors with
//     AVX2, chosen when it runs; the others (ARMv5) a word at a time in
//     integer registers.
#ifndef KZ_MASK_H
#define KZ_MASK_H

#include <SDL/SDL.h>  // Required for: Uint32

#include <cstddef>  // Required for: std::size_t
#include <cstdint>  // Required for: std::uintptr_t
#include <limits>   // Required for: std::numeric_limits
#include <vector>   // Required for: std::vector

#include "KzCollision.h"  // Required for: PixelRows, Overlap

namespace kz {

// The machine's word, the unit of the masks and of their scan.
using MaskWord = std::uintptr_t;
constexpr Uint32 mask_word_bits = std::numeric_limits<MaskWord>::digits;

// One frame's mask. An empty one (no words) stands for a frame without
// pixels, and meets nothing.
struct BitMask {
    Uint32 width = 0;
    Uint32 height = 0;
    int bytes_per_pixel = 0;      // of the frame it was built from
    std::size_t stride = 0;       // words from the start of a row to the next
    std::vector<MaskWord> words;  // the zero word, then row after row
};

// The mask of a width x height area of pixels of `bytes` bytes (1 to 4) each:
// a bit for every pixel that differs from `pixels.key`.
BitMask make_mask(PixelRows pixels, int bytes, Uint32 width, Uint32 height);

// Whether the bit of (column, row) is set; false outside the mask.
bool mask_at(const BitMask& mask, Uint32 column, Uint32 row);

// Whether some spot of the overlap has its bit set in both masks: the
// overlap's columns and rows from (my_column, my_row) in `mine` and from
// (their_column, their_row) in `theirs`. An overlap that reaches past either
// mask, or an empty mask, meets nothing. Takes no lock, allocates nothing,
// calls nothing per row and stops after the row that holds the first hit.
bool masks_meet(const BitMask& mine, const BitMask& theirs, const Overlap& overlap);

// The first spot of the overlap whose bit is set in both masks, scanning rows
// from the top and each row from the left, as a column and row of `mine`;
// false, leaving them alone, when there is none (by the rules of masks_meet).
bool first_meeting(const BitMask& mine, const BitMask& theirs, const Overlap& overlap,
                   Uint32& column, Uint32& row);

// How many spots of the overlap have their bit set in both masks (0 where
// masks_meet answers false), a machine word at a time.
Uint64 meeting_count(const BitMask& mine, const BitMask& theirs, const Overlap& overlap);

// The same answer from one form of the scan, whatever the processor would
// choose, so that one machine's tests check every form: masks_meet_words a
// word at a time in integer registers (the form of ARMv5), and
// masks_meet_vectors_16 two 64-bit words at a time in vector registers (the
// form of x86-64 without AVX2, and of AArch64), the words' form where the
// build has no vector registers.
bool masks_meet_words(const BitMask& mine, const BitMask& theirs, const Overlap& overlap);
bool masks_meet_vectors_16(const BitMask& mine, const BitMask& theirs, const Overlap& overlap);

}  // namespace kz

#endif
