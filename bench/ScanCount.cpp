// Calls kz::scan_rows_words on two transparent areas of 16-bit pixels, so
// that every pixel is scanned, a given number of times:
//   scan_count TIMES COLUMNS ROWS MY_OFFSET THEIR_OFFSET
// The offsets (in bytes, from a word boundary) set where the rows start.
// scripts/scan-instructions runs it under qemu-arm and counts the
// instructions that the scan executes; the program itself prints nothing.
#include <cstdlib>
#include <vector>

#include "KzCollision.h"

int main(int argc, char** argv)
{
    if (argc != 6) {
        return 2;
    }
    const long times = std::atol(argv[1]);
    const Uint32 columns = static_cast<Uint32>(std::atol(argv[2]));
    const Uint32 rows = static_cast<Uint32>(std::atol(argv[3]));
    const std::size_t my_offset = static_cast<std::size_t>(std::atol(argv[4]));
    const std::size_t their_offset = static_cast<std::size_t>(std::atol(argv[5]));
    const std::size_t pitch = (std::size_t(columns) * 2 + 8 + 3) / 4 * 4;
    // Words, so that the offsets count from a word boundary; every pixel is
    // the key 0.
    std::vector<unsigned long> mine(pitch * rows / sizeof(unsigned long) + 2, 0);
    std::vector<unsigned long> theirs(pitch * rows / sizeof(unsigned long) + 2, 0);
    const kz::PixelRows my_rows{reinterpret_cast<const Uint8*>(mine.data()) + my_offset, pitch, 0};
    const kz::PixelRows their_rows{reinterpret_cast<const Uint8*>(theirs.data()) + their_offset,
                                   pitch, 0};
    int hits = 0;
    for (long time = 0; time < times; ++time) {
        hits += kz::scan_rows_words(my_rows, their_rows, 2, columns, rows);
    }
    return hits == 0 ? 0 : 1;
}
