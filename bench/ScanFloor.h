// The floors of collision_bench: the fastest plain loops over the same data
// that the collision tests read, the yardsticks they are measured against.
// They call nothing of the sprite engine, and the build compiles them at -O3
// whatever the level of the rest, so that every build is measured against the
// same floors.
#ifndef TOVO_SCAN_FLOOR_H
#define TOVO_SCAN_FLOOR_H

#include <SDL/SDL.h>  // Required for: Uint8

#include <cstddef>  // Required for: std::size_t
#include <cstdint>  // Required for: std::uintptr_t

// Whether two areas of `rows` rows of `row_bytes` bytes, each row `pitch`
// bytes after the one before, differ: memcmp row by row, the C library's own
// fastest reading of two byte arrays. Equal areas are read to their ends.
bool memcmp_floor(const Uint8* mine, const Uint8* theirs, std::size_t pitch, std::size_t row_bytes,
                  std::size_t rows);

// The words of a row of the benchmark's masks: 256 columns.
constexpr std::size_t mask_floor_words = 256 / (sizeof(std::uintptr_t) * 8);

// Whether two bit masks of `rows` rows of `words` machine words, row after
// row with no padding, have a bit set in both: each word of each read once,
// a row at a time, stopping after the row that holds the first hit. The
// count of words is the compiler's to see, so that it unrolls the row (the
// best any scan of those words can do); built for mask_floor_words alone.
template <std::size_t words>
bool mask_floor(const std::uintptr_t* mine, const std::uintptr_t* theirs, std::size_t rows);

// The same in one run over the whole area with one test at its end: the
// least that any scan of the two masks can read and test.
template <std::size_t words>
bool mask_floor_one_pass(const std::uintptr_t* mine, const std::uintptr_t* theirs,
                         std::size_t rows);

#endif
