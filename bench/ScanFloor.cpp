#include "ScanFloor.h"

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
            hits |= static_cast<Pixel>(-Pixel(mine[column] != key) &
                                       -Pixel(theirs[column] != key));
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
