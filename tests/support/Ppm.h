// Binary PPM pictures (P6, 8 bits a channel), as qemu's screendump and the
// browser test write their screenshots.
#ifndef TOVO_TEST_PPM_H
#define TOVO_TEST_PPM_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Rgb.h"

namespace fixtures {

struct PpmPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top
    Rgb at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The largest width and height read_ppm takes.
inline constexpr int largest_ppm_side = 4096;

// The picture of a binary PPM file of 1 to largest_ppm_side pixels a side
// with 8-bit channels (a maximum of 255); nothing, and the reason in reason,
// for any other file or one cut short.
std::optional<PpmPicture> read_ppm(const std::string& path, std::string& reason);

}  // namespace fixtures

#endif
