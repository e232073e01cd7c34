// The collision masks and their word scan on plain bit arrays: pictures of
// one byte a pixel, 1 opaque and 0 the key.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "KzMask.h"

namespace {

using kz::BitMask;
using kz::Overlap;

const Uint32 word = kz::mask_word_bits;

// Each form of the scan, whichever this processor would choose.
const struct {
    const char* name;
    bool (*meet)(const BitMask&, const BitMask&, const Overlap&);
} scans[] = {
    {"masks_meet", kz::masks_meet},
    {"masks_meet_words", kz::masks_meet_words},
    {"masks_meet_vectors_16", kz::masks_meet_vectors_16},
};

// A picture of width x height one-byte pixels, row after row with `padding`
// bytes after each row.
struct Bits {
    Uint32 width, height;
    std::vector<Uint8> pixels;
    std::size_t padding = 0;

    Bits(Uint32 columns, Uint32 rows, std::size_t pad = 0)
        : width(columns),
          height(rows),
          pixels((columns + pad) * rows, 0),
          padding(pad)
    {
    }
    std::size_t pitch() const { return width + padding; }
    bool at(Uint32 x, Uint32 y) const { return pixels[y * pitch() + x] != 0; }
    void set(Uint32 x, Uint32 y, bool on = true) { pixels[y * pitch() + x] = on ? 1 : 0; }
    BitMask mask() const
    {
        return kz::make_mask(kz::PixelRows{pixels.data(), pitch(), 0}, 1, width, height);
    }
};

// The rule spot by spot: the spots of the overlap set in both pictures.
Uint64 spots_in_both(const Bits& mine, const Bits& theirs, const Overlap& o)
{
    Uint64 count = 0;
    for (Uint32 row = 0; row < o.rows; ++row) {
        for (Uint32 column = 0; column < o.columns; ++column) {
            if (mine.at(o.my_column + column, o.my_row + row) &&
                theirs.at(o.their_column + column, o.their_row + row)) {
                ++count;
            }
        }
    }
    return count;
}

TEST(MaskTest, ABitIsSetExactlyWhereThePixelIsNotTheKey)
{
    // Pixels of each size, the key's neighbours among them; widths that end
    // inside, at and past a word; padding between the rows.
    const Uint32 widths[] = {1, word - 1, word, word + 1, 3 * word + 5};
    for (const int bytes : {1, 2, 3, 4}) {
        for (const Uint32 width : widths) {
            const Uint32 height = 3;
            const std::size_t pitch = width * Uint32(bytes) + 7;
            std::vector<Uint8> pixels(pitch * height);
            std::mt19937 random(width * 10 + Uint32(bytes));
            for (Uint8& byte : pixels) {
                byte = static_cast<Uint8>(random() % 3 == 0 ? 0x5A : random());
            }
            const Uint32 key = bytes == 1   ? 0x5A
                               : bytes == 2 ? 0x5A5A
                               : bytes == 3 ? 0x5A5A5A
                                            : 0x5A5A5A5A;
            const BitMask mask =
                kz::make_mask(kz::PixelRows{pixels.data(), pitch, key}, bytes, width, height);
            for (Uint32 row = 0; row < height; ++row) {
                for (Uint32 column = 0; column < width; ++column) {
                    const Uint8* at = pixels.data() + row * pitch + column * Uint32(bytes);
                    ASSERT_EQ(kz::mask_at(mask, column, row), kz::read_pixel(at, bytes) != key)
                        << bytes << " bytes, width " << width << ", (" << column << ", " << row
                        << ")";
                }
            }
            EXPECT_FALSE(kz::mask_at(mask, width, 0)) << "past the right edge";
            EXPECT_FALSE(kz::mask_at(mask, 0, height)) << "past the bottom";
        }
    }
}

TEST(MaskTest, AKeyWiderThanThePixelEqualsNoPixel)
{
    const std::vector<Uint8> pixels = {0, 0, 0, 0};
    const BitMask mask = kz::make_mask(kz::PixelRows{pixels.data(), 4, 0x10000}, 2, 2, 1);
    EXPECT_TRUE(kz::mask_at(mask, 0, 0));
    EXPECT_TRUE(kz::mask_at(mask, 1, 0));
}

TEST(MaskScanTest, OverlapsThatMatter)
{
    // A full picture W + 9 wide meets one set pixel wherever it stands; the
    // overlap is described in each picture's own columns and rows.
    const Uint32 wide = word + 9;
    const struct {
        const char* name;
        Uint32 their_x, their_y;  // the set pixel of theirs
        Overlap overlap;
        bool meet;
    } cases[] = {
        {"first spot", 0, 0, {0, 0, 0, 0, 1, 1}, true},
        {"last column of a word", word - 1, 0, {word - 1, 0, word - 1, 0, 1, 1}, true},
        {"first column of the next word", word, 2, {0, 0, 0, 0, wide, 3}, true},
        {"the set pixel just left of the overlap", 4, 1, {0, 0, 5, 0, wide - 5, 3}, false},
        {"the set pixel just right of the overlap", 9, 1, {0, 0, 0, 0, 9, 3}, false},
        {"the set pixel just below the overlap", 3, 2, {0, 0, 0, 0, wide, 2}, false},
        {"the set pixel in the overlap's last spot", wide - 1, 2, {5, 1, wide - 6, 1, 6, 2}, true},
        {"no columns", 0, 0, {0, 0, 0, 0, 0, 3}, false},
        {"no rows", 0, 0, {0, 0, 0, 0, wide, 0}, false},
        {"past their right edge", 0, 0, {0, 0, 1, 0, wide, 1}, false},
        {"past my bottom edge", 0, 0, {0, 1, 0, 0, 1, 3}, false},
        {"an edge near 2^32 that would wrap", 0, 0, {0, 0, 0xFFFFFFFFu, 0, 2, 1}, false},
        {"their next word's bit, in line at a shift of 0", word + 3, 0, {0, 0, 0, 0, 8, 1}, false},
    };
    Bits mine(wide, 3);
    std::fill(mine.pixels.begin(), mine.pixels.end(), 1);
    for (const auto& scan : scans) {
        for (const auto& c : cases) {
            Bits theirs(wide, 3);
            theirs.set(c.their_x, c.their_y);
            EXPECT_EQ(scan.meet(mine.mask(), theirs.mask(), c.overlap), c.meet)
                << scan.name << ": " << c.name;
            // The same overlap seen from the other side.
            const Overlap swapped = {c.overlap.their_column, c.overlap.their_row,
                                     c.overlap.my_column,    c.overlap.my_row,
                                     c.overlap.columns,      c.overlap.rows};
            EXPECT_EQ(scan.meet(theirs.mask(), mine.mask(), swapped), c.meet)
                << scan.name << ": " << c.name << ", swapped";
        }
    }
}

TEST(MaskScanTest, AnEmptyMaskMeetsNothing)
{
    Bits full(4, 4);
    std::fill(full.pixels.begin(), full.pixels.end(), 1);
    EXPECT_TRUE(kz::masks_meet(full.mask(), full.mask(), Overlap{0, 0, 0, 0, 4, 4}));
    EXPECT_FALSE(kz::masks_meet(BitMask{}, full.mask(), Overlap{0, 0, 0, 0, 4, 4}));
    EXPECT_FALSE(kz::masks_meet(full.mask(), BitMask{}, Overlap{0, 0, 0, 0, 0, 0}));
}

// Random pictures and random overlaps inside both, every alignment of the two
// masks' words included, against the rule spot by spot.
TEST(MaskScanTest, AgreesWithThePlainRuleOnRandomPictures)
{
    std::mt19937 random(7u);
    const auto below = [&random](Uint32 count) { return static_cast<Uint32>(random() % count); };
    int hits = 0;
    int misses = 0;
    for (int pair = 0; pair < 3000; ++pair) {
        // Up to 3 words wide, or for one pair in four up to 10, so that
        // rows of a word, of a vector's few words and of several vectors
        // all come up.
        const Uint32 widest = below(4) == 0 ? 10 * word : 3 * word;
        Bits pictures[2] = {Bits(1 + below(widest), 1 + below(6), below(3)),
                            Bits(1 + below(widest), 1 + below(6), below(3))};
        for (Bits& picture : pictures) {
            // Sparse pictures, so that many overlaps hold no hit.
            const Uint32 density = below(2) == 0 ? 60 : 3;
            for (Uint32 y = 0; y < picture.height; ++y) {
                for (Uint32 x = 0; x < picture.width; ++x) {
                    picture.set(x, y, below(200) < density);
                }
            }
            // Bytes of padding are not pixels, whatever they hold.
            for (Uint32 y = 0; y < picture.height; ++y) {
                for (std::size_t p = 0; p < picture.padding; ++p) {
                    picture.pixels[y * picture.pitch() + picture.width + p] = 1;
                }
            }
        }
        const Bits& mine = pictures[0];
        const Bits& theirs = pictures[1];
        const Uint32 columns = 1 + below(std::min(mine.width, theirs.width));
        const Uint32 rows = 1 + below(std::min(mine.height, theirs.height));
        const Overlap o = {below(mine.width - columns + 1),
                           below(mine.height - rows + 1),
                           below(theirs.width - columns + 1),
                           below(theirs.height - rows + 1),
                           columns,
                           rows};
        const Uint64 count = spots_in_both(mine, theirs, o);
        const bool expected = count != 0;
        const BitMask my_mask = mine.mask();
        const BitMask their_mask = theirs.mask();
        for (const auto& scan : scans) {
            ASSERT_EQ(scan.meet(my_mask, their_mask, o), expected)
                << scan.name << ", pair " << pair << ": " << mine.width << "x" << mine.height
                << " from (" << o.my_column << ", " << o.my_row << "), " << theirs.width << "x"
                << theirs.height << " from (" << o.their_column << ", " << o.their_row << "), "
                << columns << "x" << rows;
        }
        // The count over the same overlap, each row's first, middle and last
        // words with their edges.
        ASSERT_EQ(kz::meeting_count(my_mask, their_mask, o), count) << "pair " << pair;
        ++(expected ? hits : misses);
    }
    // Both answers come up often enough to mean something.
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}

}  // namespace
