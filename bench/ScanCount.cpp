// Calls one scan of the sprite engine a given number of times on areas that
// never hit, so that every pixel or word is read, for counting its
// instructions under an emulator, where time means nothing:
//
//   scan_count pixels TIMES COLUMNS ROWS BPP MY_OFFSET THEIR_OFFSET
//       kz::scan_rows_words (the pixel scan of processors without vector
//       registers) on two transparent areas of BPP (16 or 32) bits per
//       pixel, whose rows start MY_OFFSET and THEIR_OFFSET bytes past a
//       64-byte boundary and lie a multiple of 64 bytes apart;
//   scan_count masks TIMES COLUMNS ROWS SHIFT
//       kz::masks_meet on the masks of two such areas, their overlap
//       starting SHIFT columns into their mask and at column 0 of mine.
//
// `scripts/count-arm scan` and `layouts` run it under qemu-arm; the program
// prints nothing and exits 0 unless its arguments are wrong or a scan found
// a hit.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "KzCollision.h"
#include "KzMask.h"

namespace {

// Bytes from a 64-byte boundary on, inside a vector that holds them.
class Aligned {
public:
    explicit Aligned(std::size_t bytes)
        : storage(bytes + 64, 0)
    {
    }

    const Uint8* at(std::size_t offset) const
    {
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(storage.data());
        return storage.data() + (64 - address % 64) % 64 + offset;
    }

private:
    std::vector<Uint8> storage;
};

// A multiple of 64 bytes that holds a row of `columns` pixels of `bytes`
// bytes from up to 63 bytes past a boundary.
std::size_t pitch_for(Uint32 columns, std::size_t bytes)
{
    return (std::size_t(columns) * bytes + 63 + 63) / 64 * 64;
}

int count_pixels(long times, Uint32 columns, Uint32 rows, int bpp, std::size_t my_offset,
                 std::size_t their_offset)
{
    if ((bpp != 16 && bpp != 32) || my_offset >= 64 || their_offset >= 64) {
        return 2;
    }
    const int bytes = bpp / 8;
    const std::size_t pitch = pitch_for(columns, std::size_t(bytes));
    // Every pixel is the key 0.
    const Aligned mine(pitch * rows);
    const Aligned theirs(pitch * rows);
    const kz::PixelRows my_rows{mine.at(my_offset), pitch, 0};
    const kz::PixelRows their_rows{theirs.at(their_offset), pitch, 0};
    int hits = 0;
    for (long time = 0; time < times; ++time) {
        hits += kz::scan_rows_words(my_rows, their_rows, bytes, columns, rows);
    }
    return hits == 0 ? 0 : 1;
}

int count_masks(long times, Uint32 columns, Uint32 rows, Uint32 shift)
{
    // Transparent areas of 16-bit pixels, theirs `shift` columns wider.
    const std::size_t pitch = pitch_for(columns + shift, 2);
    const Aligned pixels(pitch * rows);
    const kz::PixelRows area{pixels.at(0), pitch, 0};
    const kz::BitMask mine = kz::make_mask(area, 2, columns, rows);
    const kz::BitMask theirs = kz::make_mask(area, 2, columns + shift, rows);
    const kz::Overlap overlap{0, 0, shift, 0, columns, rows};
    int hits = 0;
    for (long time = 0; time < times; ++time) {
        hits += kz::masks_meet(mine, theirs, overlap);
    }
    return hits == 0 ? 0 : 1;
}

Uint32 number(const char* text)
{
    return static_cast<Uint32>(std::strtoul(text, nullptr, 10));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 8 && std::strcmp(argv[1], "pixels") == 0) {
        return count_pixels(std::atol(argv[2]), number(argv[3]), number(argv[4]),
                            std::atoi(argv[5]), number(argv[6]), number(argv[7]));
    }
    if (argc == 6 && std::strcmp(argv[1], "masks") == 0) {
        return count_masks(std::atol(argv[2]), number(argv[3]), number(argv[4]), number(argv[5]));
    }
    return 2;
}
