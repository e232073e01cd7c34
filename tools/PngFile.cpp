// A picture written as a PNG file.
#include "PngFile.h"

#include <zlib.h>  // Required for: compress2, compressBound, crc32

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void put_big_endian(std::string& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// A chunk: the length of its data, its type, the data, and the CRC of type
// and data.
void put_chunk(std::string& png, const char* type, const std::string& data)
{
    put_big_endian(png, static_cast<unsigned long>(data.size()));
    const std::string body = type + data;
    png += body;
    put_big_endian(
        png, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

// The image data before compression: each row behind its filter byte, 0 (none).
std::string filtered_rows(const RgbPicture& picture)
{
    const std::size_t row_size = static_cast<std::size_t>(picture.width()) * 3;
    std::string rows;
    for (int y = 0; y < picture.height(); ++y) {
        rows += '\0';
        const unsigned char* row = picture.bytes().data() + static_cast<std::size_t>(y) * row_size;
        rows.append(reinterpret_cast<const char*>(row), row_size);
    }
    return rows;
}

}  // namespace

RgbPicture::RgbPicture(int width, int height)
    : width_(width),
      height_(height),
      bytes_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0)
{
}

void RgbPicture::set(int x, int y, unsigned char red, unsigned char green, unsigned char blue)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)) *
                           3;
    bytes_[at] = red;
    bytes_[at + 1] = green;
    bytes_[at + 2] = blue;
}

bool write_png(const std::string& path, const RgbPicture& picture, std::string& reason)
{
    const std::string rows = filtered_rows(picture);
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packed_size, '\0');
    const int packing = compress2(reinterpret_cast<Bytef*>(&packed[0]), &packed_size,
                                  reinterpret_cast<const Bytef*>(rows.data()),
                                  static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION);
    if (packing != Z_OK) {
        reason = std::string("compress2: ") + zError(packing);
        return false;
    }
    packed.resize(packed_size);

    std::string header;
    put_big_endian(header, static_cast<unsigned long>(picture.width()));
    put_big_endian(header, static_cast<unsigned long>(picture.height()));
    // 8 bits a channel, RGB, deflate, no filter, no interlace.
    header += std::string("\x08\x02\x00\x00\x00", 5);

    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const int write_error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        reason = std::strerror(written ? errno : write_error);
        return false;
    }
    return true;
}
