// The plain loops of the collision benchmark's floors.
#include "ScanFloor.h"

#include <cstring>  // Required for: std::memcmp

namespace {

// A whole row at a time with no branch inside it, the comparisons as masks as
// wide as the pixel (GCC vectorises this form and not a bool accumulation); a
// row that holds a hit ends the scan.
template <typename Pixel>
bool scan(const Pixel* mine, const Pixel* theirs, Pixel key, int width, int height)
{
    for (int row = 0; row < height; ++row) {
        Pixel hits = 0;
        for (int column = 0; column < width; ++column) {
            hits |= static_cast<Pixel>(-Pixel(mine[column] != key) & -Pixel(theirs[column] != key));
        }
        if (hits != 0) {
            return true;
        }
        mine += width;
        theirs += width;
    }
    return false;
}

}  // namespace

bool scan_floor(const Uint16* mine, const Uint16* theirs, Uint16 key, int width, int height)
{
    return scan(mine, theirs, key, width, height);
}

bool scan_floor(const Uint32* mine, const Uint32* theirs, Uint32 key, int width, int height)
{
    return scan(mine, theirs, key, width, height);
}

bool memcmp_floor(const Uint8* mine, const Uint8* theirs, std::size_t row_bytes, std::size_t rows)
{
    for (std::size_t row = 0; row < rows; ++row) {
        if (std::memcmp(mine, theirs, row_bytes) != 0) {
            return true;
        }
        mine += row_bytes;
        theirs += row_bytes;
    }
    return false;
}

bool mask_floor(const std::uintptr_t* mine, const std::uintptr_t* theirs, std::size_t words,
                std::size_t rows)
{
    for (std::size_t row = 0; row < rows; ++row) {
        std::uintptr_t hits = 0;
        for (std::size_t word = 0; word < words; ++word) {
            hits |= mine[word] & theirs[word];
        }
        if (hits != 0) {
            return true;
        }
        mine += words;
        theirs += words;
    }
    return false;
}
