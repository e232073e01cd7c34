// The collision geometry and the pixel scans on plain numbers and byte arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "KzCollision.h"

// Found by argument-dependent lookup, beside the type.
namespace kz {

bool operator==(const Box& a, const Box& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "{" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom
               << "}";
}

}  // namespace kz

namespace {

using kz::Box;
using kz::PixelRows;

const Uint32 top = 0xFFFFFFFFu;  // the largest edge: -1 wrapped

// --- Geometry ------------------------------------------------------------------

TEST(CollisionGeometryTest, BoxesMeetWhenTheyOverlapOrTouch)
{
    const Box ten = {0, 0, 10, 10};
    const struct {
        const char* name;
        Box other;
        bool meet;
    } cases[] = {
        {"the same box", {0, 0, 10, 10}, true},
        {"inside", {3, 3, 5, 5}, true},
        {"around", {0, 0, 100, 100}, true},
        {"edge to edge at the right", {10, 0, 20, 10}, true},
        {"edge to edge below", {0, 10, 10, 20}, true},
        {"edge to edge at the left", {0, 0, 0, 10}, true},
        {"corner to corner", {10, 10, 20, 20}, true},
        {"one column apart", {11, 0, 21, 10}, false},
        {"one row apart", {0, 11, 10, 21}, false},
        {"beside but below", {10, 11, 20, 21}, false},
        // A box at -1 wraps to the top of the range, its right edge past 0.
        {"at -1, wrapped", {top, 0, 9, 10}, false},
        {"at -1 above, wrapped", {0, top, 10, 9}, false},
        {"far away", {top - 10, top - 10, top, top}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kz::boxes_meet(ten, c.other), c.meet) << c.name;
        EXPECT_EQ(kz::boxes_meet(c.other, ten), c.meet) << c.name << ", swapped";
    }
}

TEST(CollisionGeometryTest, InsetMovesEveryEdgeInwardOnWrappedValues)
{
    EXPECT_EQ(kz::inset(Box{0, 0, 10, 20}, 1, 2), (Box{1, 2, 9, 18}));
    EXPECT_EQ(kz::inset(Box{5, 5, 15, 15}, 0, 0), (Box{5, 5, 15, 15}));
    // A box at -2 with a margin of 2 starts at 0 again.
    EXPECT_EQ(kz::inset(Box{top - 1, 0, 18, 20}, 2, 2), (Box{0, 2, 16, 18}));
    // Margins wider than half the box cross its edges over.
    EXPECT_EQ(kz::inset(Box{0, 0, 2, 2}, 3, 3), (Box{3, 3, top - 0, top - 0}));
}

TEST(CollisionGeometryTest, TheOverlapGivesEachBoxItsOwnFirstColumnAndRow)
{
    const struct {
        const char* name;
        Box mine, theirs;
        bool meet;
        kz::Overlap overlap;
    } cases[] = {
        {"theirs right and below", {0, 0, 10, 10}, {4, 6, 14, 16}, true, {4, 6, 0, 0, 6, 4}},
        {"theirs left and above", {4, 6, 14, 16}, {0, 0, 10, 10}, true, {0, 0, 4, 6, 6, 4}},
        {"theirs inside", {0, 0, 10, 10}, {2, 3, 5, 7}, true, {2, 3, 0, 0, 3, 4}},
        {"edge to edge: no columns", {0, 0, 10, 10}, {10, 2, 20, 8}, true, {10, 2, 0, 0, 0, 6}},
        {"corner to corner: nothing", {0, 0, 10, 10}, {10, 10, 20, 20}, true, {10, 10, 0, 0, 0, 0}},
        {"apart", {0, 0, 10, 10}, {11, 0, 21, 10}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<kz::Overlap> found = kz::overlap(c.mine, c.theirs);
        ASSERT_EQ(found.has_value(), c.meet);
        if (!found) {
            continue;
        }
        EXPECT_EQ(found->my_column, c.overlap.my_column);
        EXPECT_EQ(found->my_row, c.overlap.my_row);
        EXPECT_EQ(found->their_column, c.overlap.their_column);
        EXPECT_EQ(found->their_row, c.overlap.their_row);
        EXPECT_EQ(found->columns, c.overlap.columns);
        EXPECT_EQ(found->rows, c.overlap.rows);
    }
}

// --- Pixels in memory --------------------------------------------------------------

const bool little_endian = SDL_BYTEORDER == SDL_LIL_ENDIAN;

TEST(CollisionPixelTest, ReadPixelReadsOneToFourBytesInTheMachinesOrderAtAnyAddress)
{
    const Uint8 bytes[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    EXPECT_EQ(kz::read_pixel(bytes + 1, 1), 0x11u);
    EXPECT_EQ(kz::read_pixel(bytes + 1, 2), little_endian ? 0x2211u : 0x1122u);
    EXPECT_EQ(kz::read_pixel(bytes + 1, 3), little_endian ? 0x332211u : 0x112233u);
    EXPECT_EQ(kz::read_pixel(bytes + 1, 4), little_endian ? 0x44332211u : 0x11223344u);
}

// One side of a scan as bytes in memory, laid out as a locked surface is:
// `offset` bytes before the first pixel (for starts at any alignment), rows
// `pitch` bytes apart, the bytes between the end of a row and the next row
// filled with `padding`, and the buffer ending right after the last pixel,
// so that a read beyond it is a read past the allocation.
class Area {
public:
    Area(int bytes, Uint32 columns, Uint32 rows, std::size_t offset, std::size_t pitch, Uint32 key,
         Uint8 padding = 0xA5)
        : bytes(bytes),
          columns(columns),
          rows(rows),
          offset(offset),
          pitch(pitch),
          key(key),
          memory(offset + (rows - 1) * pitch + columns * static_cast<std::size_t>(bytes), padding)
    {
        for (Uint32 row = 0; row < rows; ++row) {
            for (Uint32 column = 0; column < columns; ++column) {
                set(column, row, key);
            }
        }
    }

    // Writes the low `bytes` bytes of value in the machine's byte order.
    void set(Uint32 column, Uint32 row, Uint32 value)
    {
        Uint8* at = memory.data() + offset + row * pitch + column * static_cast<std::size_t>(bytes);
        switch (bytes) {
        case 1:
            at[0] = static_cast<Uint8>(value);
            break;
        case 2: {
            const Uint16 narrow = static_cast<Uint16>(value);
            std::memcpy(at, &narrow, sizeof narrow);
            break;
        }
        case 3:
            for (int i = 0; i < 3; ++i) {
                const int shift = little_endian ? 8 * i : 8 * (2 - i);
                at[i] = static_cast<Uint8>(value >> shift);
            }
            break;
        default:
            std::memcpy(at, &value, sizeof value);
            break;
        }
    }

    PixelRows rows_to_scan() const { return PixelRows{memory.data() + offset, pitch, key}; }

    const int bytes;
    const Uint32 columns, rows;
    const std::size_t offset, pitch;
    const Uint32 key;

private:
    std::vector<Uint8> memory;
};

// The scans under test: every one answers the same question.
struct Scan {
    const char* name;
    bool (*scan)(PixelRows, PixelRows, int, Uint32, Uint32);
    bool row_at_a_time;  // 1, 2 and 4 bytes only, keys that fit the pixel
};

const Scan scans[] = {
    {"scan_pixels", kz::scan_pixels, false},
    {"scan_rows_vector", kz::scan_rows_vector, true},
    {"scan_rows_vector_16", kz::scan_rows_vector_16, true},
    {"scan_rows_words", kz::scan_rows_words, true},
    {"opaque_in_both", kz::opaque_in_both, false},
};

bool scan(const Scan& s, const Area& mine, const Area& theirs)
{
    return s.scan(mine.rows_to_scan(), theirs.rows_to_scan(), mine.bytes, mine.columns, mine.rows);
}

// The top bit and the bottom bit of a pixel of `bytes` bytes.
Uint32 top_bit(int bytes)
{
    return Uint32(1) << (8 * bytes - 1);
}

// The keys of a scan's sides, one case for each way a pixel can differ from
// its key: at the top bit of the pixel, at the bottom bit, or everywhere.
struct Keys {
    Uint32 mine, theirs;
};

class CollisionScanTest : public testing::TestWithParam<int> {
protected:
    int bytes() const { return GetParam(); }
    Uint32 full() const { return bytes() == 4 ? 0xFFFFFFFFu : (Uint32(1) << (8 * bytes())) - 1; }

    // Keys with their top bit set, with it clear, and a different key per
    // side; 1 beside 0, which the scan kept for two keys of 0 must not take.
    std::vector<Keys> keys() const
    {
        return {{0, 0}, {full(), full()}, {top_bit(bytes()), 1}, {0x5A5A5A5A & full(), 0}, {1, 0},
                {0, 1}};
    }

    // The scans that apply to this pixel size.
    std::vector<Scan> applicable() const
    {
        std::vector<Scan> result;
        for (const Scan& s : scans) {
            if (!s.row_at_a_time || bytes() != 3) {
                result.push_back(s);
            }
        }
        return result;
    }
};

INSTANTIATE_TEST_SUITE_P(PixelSizes, CollisionScanTest, testing::Values(1, 2, 3, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bytes";
                         });

TEST_P(CollisionScanTest, FindsOneSpotOpaqueInBothWhereverItLies)
{
    // Widths around the 16 and 32 bytes of a vector, the 8 of a word and the
    // 128 of a step of four vectors, so that the spot lies in the pixels
    // before the first vector boundary, in a full step or in the tail; starts
    // at every alignment.
    const Uint32 widths[] = {1, 3, 4, 7, 8, 9, 15, 16, 17, 33, 64, 129, 257};
    for (const Scan& s : applicable()) {
        for (const Keys& k : keys()) {
            for (const Uint32 columns : widths) {
                for (const std::size_t offset : {0u, 1u, 3u, 5u}) {
                    SCOPED_TRACE(testing::Message()
                                 << s.name << ", keys " << k.mine << "/" << k.theirs << ", "
                                 << columns << " columns, offset " << offset);
                    const std::size_t pitch = columns * static_cast<std::size_t>(bytes()) + 3;
                    Area mine(bytes(), columns, 3, offset, pitch, k.mine);
                    Area theirs(bytes(), columns, 3, offset + 2, pitch, k.theirs);
                    EXPECT_FALSE(scan(s, mine, theirs)) << "all transparent";
                    // A pixel that differs from its key in the top bit only,
                    // the other in the bottom bit only.
                    mine.set(columns - 1, 2, k.mine ^ top_bit(bytes()));
                    EXPECT_FALSE(scan(s, mine, theirs)) << "opaque in one only";
                    theirs.set(columns - 1, 2, k.theirs ^ 1);
                    EXPECT_TRUE(scan(s, mine, theirs)) << "the last column of the last row";
                    theirs.set(columns - 1, 2, k.theirs);
                    theirs.set(0, 0, full() & ~k.theirs);
                    EXPECT_FALSE(scan(s, mine, theirs)) << "opaque at different spots";
                    mine.set(0, 0, k.theirs == k.mine ? k.mine ^ 1 : k.theirs);
                    EXPECT_TRUE(scan(s, mine, theirs)) << "the first column of the first row";
                    // Inside a row, where the word and vector steps read it.
                    Area my_middle(bytes(), columns, 3, offset, pitch, k.mine);
                    Area their_middle(bytes(), columns, 3, offset + 2, pitch, k.theirs);
                    my_middle.set(columns / 2, 1, k.mine ^ top_bit(bytes()));
                    their_middle.set(columns / 2, 1, k.theirs ^ 1);
                    EXPECT_TRUE(scan(s, my_middle, their_middle)) << "the middle of the middle row";
                    if (columns > 1) {
                        their_middle.set(columns / 2, 1, k.theirs);
                        their_middle.set(columns / 2 - 1, 1, k.theirs ^ 1);
                        EXPECT_FALSE(scan(s, my_middle, their_middle)) << "a column apart";
                    }
                }
            }
        }
    }
}

TEST_P(CollisionScanTest, ReadsOnlyTheColumnsAndRowsOfTheArea)
{
    // Everything outside the area (the bytes between rows, the columns right
    // of it, the rows below it) is opaque in both; the area is transparent.
    for (const Scan& s : applicable()) {
        SCOPED_TRACE(s.name);
        const std::size_t pitch = 40 * static_cast<std::size_t>(bytes());
        Area mine(bytes(), 37, 5, 1, pitch, 0, 0xFF);
        Area theirs(bytes(), 37, 5, 0, pitch, 0, 0xFF);
        for (Uint32 row = 0; row < 5; ++row) {
            for (Uint32 column = row == 4 ? 0 : 20; column < 37; ++column) {
                mine.set(column, row, 0xFFFFFFFFu);
                theirs.set(column, row, 0xFFFFFFFFu);
            }
        }
        const int b = bytes();
        EXPECT_FALSE(s.scan(mine.rows_to_scan(), theirs.rows_to_scan(), b, 20, 4))
            << "20 of 37 columns, 4 of 5 rows";
        EXPECT_FALSE(s.scan(mine.rows_to_scan(), theirs.rows_to_scan(), b, 0, 5)) << "no columns";
        EXPECT_FALSE(s.scan(mine.rows_to_scan(), theirs.rows_to_scan(), b, 37, 0)) << "no rows";
        EXPECT_TRUE(s.scan(mine.rows_to_scan(), theirs.rows_to_scan(), b, 21, 1));
    }
}

TEST(CollisionScanKeyTest, AKeyWiderThanThePixelEqualsNoPixel)
{
    // Frames keyed for a deeper video mode: every pixel counts as opaque.
    for (const int bytes : {1, 2, 3}) {
        const Uint32 wide_key = Uint32(1) << (8 * bytes);
        Area mine(bytes, 5, 2, 0, 5 * static_cast<std::size_t>(bytes), wide_key);
        Area theirs(bytes, 5, 2, 0, 5 * static_cast<std::size_t>(bytes), 0);
        EXPECT_FALSE(kz::opaque_in_both(mine.rows_to_scan(), theirs.rows_to_scan(), bytes, 5, 2))
            << bytes;
        theirs.set(4, 1, 7);
        EXPECT_TRUE(kz::opaque_in_both(mine.rows_to_scan(), theirs.rows_to_scan(), bytes, 5, 2))
            << bytes;
        EXPECT_TRUE(kz::scan_pixels(mine.rows_to_scan(), theirs.rows_to_scan(), bytes, 5, 2))
            << bytes;
    }
}

// What every scan must answer, from the values the test wrote: some spot
// opaque in both.
struct Written {
    std::vector<Uint32> mine, theirs;  // row after row
    Uint32 my_key, their_key;
};

bool reference(const Written& w)
{
    for (std::size_t i = 0; i < w.mine.size(); ++i) {
        if (w.mine[i] != w.my_key && w.theirs[i] != w.their_key) {
            return true;
        }
    }
    return false;
}

TEST_P(CollisionScanTest, AgreesWithAPlainReferenceOnRandomAreas)
{
    std::mt19937 random(4242u + static_cast<unsigned>(bytes()));
    const auto below = [&random](Uint32 count) { return static_cast<Uint32>(random() % count); };
    int hits = 0;
    int misses = 0;
    for (int round = 0; round < 3000; ++round) {
        const Uint32 columns = 1 + below(below(4) == 0 ? 300 : 40);
        const Uint32 rows = 1 + below(3);
        Written w;
        w.my_key = below(3) == 0 ? 0 : static_cast<Uint32>(random()) & full();
        w.their_key = below(3) == 0 ? w.my_key : static_cast<Uint32>(random()) & full();
        // Pixels near the keys: the key itself, a bit away from it, the
        // other side's key, or anything; mostly transparent, so that hits
        // are rare enough that where they lie matters.
        const auto pixel = [&](Uint32 key, Uint32 other_key) {
            switch (below(16)) {
            case 0:
                return key ^ (Uint32(1) << below(8 * static_cast<Uint32>(bytes())));
            case 1:
                return other_key;
            case 2:
                return static_cast<Uint32>(random()) & full();
            default:
                return key;
            }
        };
        const std::size_t row_bytes = columns * static_cast<std::size_t>(bytes());
        // Starts at any of 64 bytes, so that rows lie anywhere against a
        // vector's boundary and a cache line's.
        Area mine(bytes(), columns, rows, below(64), row_bytes + below(9), w.my_key,
                  static_cast<Uint8>(random()));
        Area theirs(bytes(), columns, rows, below(64), row_bytes + below(9), w.their_key,
                    static_cast<Uint8>(random()));
        for (Uint32 row = 0; row < rows; ++row) {
            for (Uint32 column = 0; column < columns; ++column) {
                w.mine.push_back(pixel(w.my_key, w.their_key));
                w.theirs.push_back(pixel(w.their_key, w.my_key));
                mine.set(column, row, w.mine.back());
                theirs.set(column, row, w.theirs.back());
            }
        }
        const bool expected = reference(w);
        ++(expected ? hits : misses);
        for (const Scan& s : applicable()) {
            ASSERT_EQ(scan(s, mine, theirs), expected)
                << s.name << ", round " << round << ": " << columns << " x " << rows << ", keys "
                << w.my_key << "/" << w.their_key;
        }
    }
    // Both answers come up often enough to mean something.
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}

}  // namespace
