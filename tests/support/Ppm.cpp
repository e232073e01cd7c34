#include "Ppm.h"

#include <fstream>

namespace fixtures {

std::optional<PpmPicture> read_ppm(const std::string& path, std::string& reason)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot be opened";
        return std::nullopt;
    }
    std::string magic;
    PpmPicture picture;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();  // the one blank between the header and the pixels
    if (!in || magic != "P6" || maximum != 255 || picture.width < 1 || picture.height < 1 ||
        picture.width > largest_ppm_side || picture.height > largest_ppm_side) {
        reason = "not a binary PPM with 8-bit channels of 1 to " +
                 std::to_string(largest_ppm_side) + " pixels a side";
        return std::nullopt;
    }
    picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                          static_cast<std::size_t>(picture.height));
    for (Rgb& pixel : picture.pixels) {
        unsigned char rgb[3];
        if (!in.read(reinterpret_cast<char*>(rgb), 3)) {
            reason = "its pixels are cut short";
            return std::nullopt;
        }
        pixel = {rgb[0], rgb[1], rgb[2]};
    }
    return picture;
}

}  // namespace fixtures
