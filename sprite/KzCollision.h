// KzCollision: the geometry and the pixel scans behind KzSprite's collision
// tests, as free functions over plain rectangles and rows of pixels.
//
// Nothing here knows a sprite or a surface: the sprite turns its position and
// size into a Box and its locked frame into PixelRows, and keeps its own rules
// (visibility, locks) around these calls.
//
// NOTES
//   - Edges are unsigned 32-bit and every sum wraps modulo 2^32, so a box at
//     2^32 - 1 reaches across 0 the way the sprite's arithmetic does.
//   - A pixel is 1 to 4 bytes in the machine's byte order, the form of a
//     colour key. A key wider than the pixel equals no pixel.
//   - Rows may start anywhere (no alignment) and lie `pitch` bytes apart,
//     pitch at least the row's length.
#ifndef KZ_COLLISION_H
#define KZ_COLLISION_H

#include <SDL/SDL.h>  // Required for: Uint8, Uint32

#include <cstddef>   // Required for: std::size_t
#include <optional>  // Required for: std::optional

namespace kz {

// --- Geometry ------------------------------------------------------------------

// A rectangle: right and bottom lie one pixel beyond it.
struct Box {
    Uint32 left, top, right, bottom;
};

// The four conditions, unsigned, in this order; edges that are equal meet, so
// boxes that only touch count.
bool boxes_meet(const Box& a, const Box& b);

// The box moved inward by margin_x at the left and right and by margin_y at
// the top and bottom, on the wrapped values.
Box inset(const Box& box, Uint32 margin_x, Uint32 margin_y);

// Where two boxes overlap, as a first column and row in each box and a size
// shared by both.
struct Overlap {
    Uint32 my_column, my_row;
    Uint32 their_column, their_row;
    Uint32 columns, rows;
};

// Nothing when the boxes do not meet; boxes that only touch give an overlap
// with no columns or no rows.
std::optional<Overlap> overlap(const Box& mine, const Box& theirs);

// --- Pixel scans ------------------------------------------------------------------

// One side of a pixel scan: the first pixel of the area, the distance from a
// row to the next in bytes, and the key of that side.
struct PixelRows {
    const Uint8* start;
    std::size_t pitch;
    Uint32 key;
};

// The `bytes` bytes at `at` (1 to 4) as one unsigned value in the machine's
// byte order.
Uint32 read_pixel(const Uint8* at, int bytes);

// Whether some pixel of the columns x rows area differs from its own side's
// key in both areas; `bytes` (1 to 4) is the pixel size of both. Takes the
// fastest of the scans below that applies.
bool opaque_in_both(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows);

// The scans behind opaque_in_both, each giving its answer.
//
// A pixel at a time, any pixel size and any key, stopping at the first hit.
bool scan_pixels(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows);
// For pixels of 1, 2 or 4 bytes with keys that fit the pixel: a whole row at
// a time with no branch inside it, stopping after the row that holds the
// first hit (the same answer as stopping at the hit).
//   scan_rows_vector compares 16 bytes of pixels at once, in the processor's
//   vector registers where it has them (x86-64, AArch64), and 32 bytes on
//   x86-64 processors with AVX2, chosen when it runs;
//   scan_rows_vector_16 is its form of 16 bytes, whatever the processor;
//   scan_rows_words compares a machine word of pixels at once (4 bytes on
//   32-bit ARM) with integer arithmetic alone, for processors without vector
//   registers (ARMv5), and with no function call: it loads whole words only
//   where they are aligned, and the pixels at the ends of a row one at a time.
bool scan_rows_vector(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows);
bool scan_rows_vector_16(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows);
bool scan_rows_words(PixelRows mine, PixelRows theirs, int bytes, Uint32 columns, Uint32 rows);

}  // namespace kz

#endif
