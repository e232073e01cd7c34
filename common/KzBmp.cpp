// The BMP loader: the header checked before SDL reads the pixels, then the
// picture loaded and converted to the display's format.
#include "KzBmp.h"

#include <cstddef>  // Required for: std::size_t
#include <cstdio>   // Required for: SEEK_SET, SEEK_END, std::FILE, std::fclose

#include "KzFile.h"  // Required for: open_regular_file

namespace kz {

namespace {

// The `bytes` bytes at `at` as an unsigned little-endian number, as BMP
// headers store them.
Uint32 little_endian(const Uint8* at, int bytes)
{
    Uint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | at[i];
    }
    return value;
}

// A signed 32-bit width or height as its size: -h (a picture stored top
// down) is as tall as h.
Uint64 extent(Uint32 field)
{
    const Uint64 value = field;
    return (field & 0x80000000u) != 0 ? (Uint64(1) << 32) - value : value;
}

// The file's size, with the stream put back at its start; 0 when the
// stream cannot tell.
Uint64 size_of(SDL_RWops* file)
{
    const int end = SDL_RWseek(file, 0, SEEK_END);
    SDL_RWseek(file, 0, SEEK_SET);
    return end > 0 ? Uint64(end) : 0;
}

// The refusal of a picture of more than largest_bmp_pixels pixels, its
// figure written out from the constant.
struct Message {
    char text[64];
};

constexpr Message too_large_message()
{
    const char before[] = "picture too large (more than ";
    const char after[] = " pixels)";
    Message message{};
    std::size_t at = 0;
    for (std::size_t i = 0; before[i] != '\0'; ++i) {
        message.text[at++] = before[i];
    }
    char digits[24] = {};
    std::size_t count = 0;
    for (Uint64 value = largest_bmp_pixels; value != 0; value /= 10) {
        digits[count++] = static_cast<char>('0' + value % 10);
    }
    while (count > 0) {
        message.text[at++] = digits[--count];
    }
    for (std::size_t i = 0; after[i] != '\0'; ++i) {
        message.text[at++] = after[i];
    }
    return message;
}

constexpr Message picture_too_large = too_large_message();

}  // namespace

const char* bmp_header_fault(const Uint8* header, std::size_t length, Uint64 file_size)
{
    if (length < 26 || header[0] != 'B' || header[1] != 'M') {
        return nullptr;
    }
    const Uint32 pixels_at = little_endian(header + 10, 4);
    const Uint32 header_size = little_endian(header + 14, 4);
    Uint64 width = 0;
    Uint64 height = 0;
    Uint32 bit_count = 0;
    Uint32 compression = 0;
    if (header_size == 12) {  // the old OS/2 header: 16-bit sizes
        width = little_endian(header + 18, 2);
        height = little_endian(header + 20, 2);
        bit_count = little_endian(header + 24, 2);
    } else if (header_size >= 40 && length >= 34) {
        width = extent(little_endian(header + 18, 4));
        height = extent(little_endian(header + 22, 4));
        bit_count = little_endian(header + 28, 2);
        compression = little_endian(header + 30, 4);
    } else {
        return nullptr;
    }
    if (width * height > largest_bmp_pixels) {
        return picture_too_large.text;
    }
    // Run-length encoded pixels can stop early or skip: a small file may hold
    // a large picture. Uncompressed ones (with or without colour masks) fill
    // every row, padded to 4 bytes.
    const bool uncompressed = compression == 0 || compression == 3;
    const bool known_bits = bit_count == 1 || bit_count == 4 || bit_count == 8 || bit_count == 16 ||
                            bit_count == 24 || bit_count == 32;
    if (uncompressed && known_bits) {
        const Uint64 row_bytes = (width * bit_count + 31) / 32 * 4;
        if (Uint64(pixels_at) + row_bytes * height > file_size) {
            return "file too short for the pixels its header gives";
        }
    }
    return nullptr;
}

bool is_convertible_format(const SDL_PixelFormat& format)
{
    switch (format.BitsPerPixel) {
    case 8:
        return format.BytesPerPixel == 1 && format.palette != nullptr &&
               format.palette->colors != nullptr && format.palette->ncolors > 0;
    case 15:
    case 16:
        return format.BytesPerPixel == 2;
    case 24:
        return format.BytesPerPixel == 3;
    case 32:
        return format.BytesPerPixel == 4;
    default:
        return false;
    }
}

bool has_valid_size(const SDL_Surface& surface)
{
    return surface.w >= 0 && surface.h >= 0;
}

SDL_Surface* load_display_bmp(const char* path)
{
    // Without a video mode there is no display format to convert to, and
    // the classic SDL 1.2 crashes in SDL_DisplayFormat when its video
    // subsystem is not running (SDL_Init(0), or after SDL_Quit).
    if (SDL_GetVideoSurface() == nullptr) {
        SDL_SetError("no video mode is set; SDL_SetVideoMode comes before loading pictures");
        return nullptr;
    }
    // Opened apart from the load: a null stream handed to the loader would
    // replace the open's reason with one about the stream. A FIFO or a device
    // is refused without waiting for it.
    if (path == nullptr) {
        SDL_SetError("no file named: the path is null");
        return nullptr;
    }
    bool not_regular = false;
    std::FILE* opened = open_regular_file(path, not_regular);
    if (opened == nullptr) {
        SDL_SetError(not_regular ? "Couldn't open %s: not a regular file" : "Couldn't open %s",
                     path);
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFP(opened, 1);  // closes the file with the stream
    if (file == nullptr) {
        std::fclose(opened);
        return nullptr;
    }
    Uint8 header[54];
    const int length = SDL_RWread(file, header, 1, sizeof header);
    const char* fault =
        bmp_header_fault(header, length > 0 ? std::size_t(length) : 0, size_of(file));
    if (fault != nullptr) {
        SDL_SetError("%s", fault);
        SDL_RWclose(file);
        return nullptr;
    }
    SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
    if (loaded == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = nullptr;
    if (!has_valid_size(*loaded)) {
        SDL_SetError("BMP of negative size (%d x %d pixels)", loaded->w, loaded->h);
    } else if (is_convertible_format(*loaded->format)) {
        converted = SDL_DisplayFormat(loaded);
    } else {
        SDL_SetError("unsupported BMP pixel format (%d bits in %d bytes%s)",
                     loaded->format->BitsPerPixel, loaded->format->BytesPerPixel,
                     loaded->format->palette == nullptr ? ", no palette" : "");
    }
    SDL_FreeSurface(loaded);
    return converted;
}

}  // namespace kz
