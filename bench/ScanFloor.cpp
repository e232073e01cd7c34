// The plain loops of the collision benchmark's floors.
#include "ScanFloor.h"

#include <cstring>  // Required for: std::memcmp

bool memcmp_floor(const Uint8* mine, const Uint8* theirs, std::size_t pitch, std::size_t row_bytes,
                  std::size_t rows)
{
    for (std::size_t row = 0; row < rows; ++row) {
        if (std::memcmp(mine, theirs, row_bytes) != 0) {
            return true;
        }
        mine += pitch;
        theirs += pitch;
    }
    return false;
}

template <std::size_t words>
bool mask_floor(const std::uintptr_t* mine, const std::uintptr_t* theirs, std::size_t rows)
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

template <std::size_t words>
bool mask_floor_one_pass(const std::uintptr_t* mine, const std::uintptr_t* theirs, std::size_t rows)
{
    std::uintptr_t hits = 0;
    for (std::size_t word = 0; word < words * rows; ++word) {
        hits |= mine[word] & theirs[word];
    }
    return hits != 0;
}

template bool mask_floor<mask_floor_words>(const std::uintptr_t*, const std::uintptr_t*,
                                           std::size_t);
template bool mask_floor_one_pass<mask_floor_words>(const std::uintptr_t*, const std::uintptr_t*,
                                                    std::size_t);
