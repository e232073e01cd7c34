// The BMP loader: its header checks, the formats it converts and those it refuses.
#include "KzBmp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "TestData.h"

namespace {

// A well-formed uncompressed BMP of 2 x 2 pixels at bit_count bits, every
// pixel byte 0xFF; 8 bits or fewer come with a full grey palette.
std::vector<Uint8> bmp_file(Uint16 bit_count)
{
    const Uint32 width = 2;
    const Uint32 height = 2;
    const Uint32 row_bytes = (width * bit_count + 31) / 32 * 4;
    const Uint32 colours = bit_count <= 8 ? 1u << bit_count : 0;
    const Uint32 offset = 14 + 40 + colours * 4;
    const Uint32 size = offset + row_bytes * height;
    std::vector<Uint8> bytes;
    auto put = [&bytes](Uint32 value, int count) {
        for (int i = 0; i < count; ++i) {
            bytes.push_back(static_cast<Uint8>(value >> (8 * i)));
        }
    };
    put('B', 1);
    put('M', 1);
    put(size, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(bit_count, 2);
    put(0, 4);  // no compression
    put(row_bytes * height, 4);
    put(2835, 4);
    put(2835, 4);
    put(colours, 4);
    put(0, 4);
    for (Uint32 i = 0; i < colours; ++i) {
        const Uint32 grey = i * 255 / (colours - 1);
        put(grey | grey << 8 | grey << 16, 4);
    }
    bytes.resize(size, 0xFF);
    return bytes;
}

void write_file(const std::string& path, const std::vector<Uint8>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

class BmpLoad : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { screen = fixtures::start_video(32, 32, GetParam()); }
    void TearDown() override { fixtures::stop_video(); }
    SDL_Surface* screen = nullptr;
};

// The descriptors this process holds open.
int open_descriptors()
{
    int count = 0;
    for (int descriptor = 0; descriptor < 1024; ++descriptor) {
        count += fcntl(descriptor, F_GETFD) != -1 ? 1 : 0;
    }
    return count;
}

// Each loads, and leaves no file open behind it.
TEST_P(BmpLoad, WellFormedFilesOfEveryBitCountLoadInTheDisplayFormat)
{
    ASSERT_NE(screen, nullptr);
    const std::string folder = fixtures::temporary_folder();
    const int descriptors = open_descriptors();
    for (Uint16 bit_count : {1, 4, 8, 16, 24, 32}) {
        const std::string path = folder + "/" + std::to_string(bit_count) + ".bmp";
        write_file(path, bmp_file(bit_count));
        SDL_Surface* picture = kz::load_display_bmp(path.c_str());
        ASSERT_NE(picture, nullptr) << bit_count << " bits: " << SDL_GetError();
        EXPECT_EQ(picture->format->BitsPerPixel, screen->format->BitsPerPixel);
        EXPECT_EQ(picture->w, 2);
        SDL_FreeSurface(picture);
        std::remove(path.c_str());
        EXPECT_EQ(open_descriptors(), descriptors) << bit_count << " bits";
    }
}

// Files whose bit count SDL 1.2.15 reads into a surface that its conversion
// crashes on (8 bits or fewer with no palette, or a pixel size that does not
// match the bit count); sdl12-compat refuses them at the load.
TEST_P(BmpLoad, MalformedBitCountsAreRefusedWithAReason)
{
    ASSERT_NE(screen, nullptr);
    for (const char* name : {"bitcount-0x0804.bmp", "bitcount-0x0808.bmp", "bitcount-0x0101.bmp",
                             "bitcount-0x000c.bmp"}) {
        const std::string path = fixtures::test_data_file(name);
        SDL_ClearError();
        EXPECT_EQ(kz::load_display_bmp(path.c_str()), nullptr) << name;
        EXPECT_STRNE(SDL_GetError(), "") << name;
        // None of these surfaces has a palette, and where the loader's own
        // check refuses it (SDL 1.2.15), its reason says so.
        const std::string reason = SDL_GetError();
        if (reason.rfind("unsupported BMP pixel format", 0) == 0) {
            EXPECT_NE(reason.find(", no palette)"), std::string::npos) << name << ": " << reason;
        }
    }
}

// A top-down header of -2^31 rows, which SDL 1.2.15 loads as a surface of
// negative height (sdl12-compat refuses it at the load); the sprite engine
// would cut it into frames of negative height and scan 2^31 rows of them.
// Its header is 39 bytes long, a size that the header check leaves to SDL,
// which reads it as the usual 40-byte one.
TEST_P(BmpLoad, APictureOfNegativeHeightIsRefusedWithAReason)
{
    ASSERT_NE(screen, nullptr);
    const std::string path = fixtures::test_data_file("height-minus-2147483648.bmp");
    SDL_ClearError();
    EXPECT_EQ(kz::load_display_bmp(path.c_str()), nullptr);
    EXPECT_STRNE(SDL_GetError(), "");
    // Only a negative size is refused: a side of 0 is a size.
    const struct {
        int w, h;
        bool valid;
    } sizes[] = {{0, 0, true}, {2, 0, true}, {0, 2, true}, {-1, 2, false}, {2, -1, false}};
    for (const auto& size : sizes) {
        SDL_Surface surface = {};
        surface.w = size.w;
        surface.h = size.h;
        EXPECT_EQ(kz::has_valid_size(surface), size.valid) << size.w << " x " << size.h;
    }
}

// Headers that the fuzzers found: 8192 x 524288 pixels in 62 bytes, which
// SDL 2 under sdl12-compat fills until the system runs out of memory, and an
// old OS/2 header of 16383 x 65535 pixels, whose size SDL 1.2 computes in an
// int that overflows. Both are refused before SDL reads the pixels.
TEST_P(BmpLoad, FuzzedHeadersOfHugePicturesAreRefused)
{
    ASSERT_NE(screen, nullptr);
    for (const char* name : {"oversize-8192x524288-1bpp.bmp", "os2-header-16383x65535-32bpp.bmp"}) {
        const std::string path = fixtures::test_data_file(name);
        SDL_ClearError();
        EXPECT_EQ(kz::load_display_bmp(path.c_str()), nullptr) << name;
        EXPECT_NE(std::string(SDL_GetError()).find("too large"), std::string::npos)
            << name << ": " << SDL_GetError();
    }
}

TEST_P(BmpLoad, AMissingFileIsReportedAsAFileThatCannotBeOpened)
{
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(kz::load_display_bmp("no-such-picture.bmp"), nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find("no-such-picture.bmp"), std::string::npos)
        << SDL_GetError();
}

// A FIFO or a socket in place of a picture is refused at once as what it is,
// naming the file; a FIFO opened the ordinary way would wait for a writer for
// ever, and a socket cannot be opened at all.
TEST_P(BmpLoad, AFifoOrASocketIsRefusedWithoutWaiting)
{
    ASSERT_NE(screen, nullptr);
    const std::string folder = fixtures::temporary_folder();
    const std::string fifo = folder + "/fifo.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const std::string socket = folder + "/socket.bmp";
    ASSERT_TRUE(fixtures::make_socket(socket)) << std::strerror(errno);
    for (const std::string& path : {fifo, socket}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(kz::load_display_bmp(path.c_str()), nullptr);
        EXPECT_EQ(std::string(SDL_GetError()), "Couldn't open " + path + ": not a regular file");
    }
}

// A header of 62 bytes that claims 8192 x 524288 pixels: sdl12-compat
// would build and convert a picture of gigabytes from it. And a file one
// byte short of the pixels its header gives, measured as the file it is.
TEST_P(BmpLoad, AHeaderClaimingMorePixelsThanTheFileHoldsIsRefusedBeforeLoading)
{
    ASSERT_NE(screen, nullptr);
    const std::string path = fixtures::test_data_file("oversize-8192x524288-1bpp.bmp");
    EXPECT_EQ(kz::load_display_bmp(path.c_str()), nullptr);
    EXPECT_STREQ(SDL_GetError(), "picture too large (more than 67108864 pixels)");
    const std::string short_path = fixtures::temporary_folder() + "/short.bmp";
    std::vector<Uint8> bytes = bmp_file(24);
    bytes.pop_back();
    write_file(short_path, bytes);
    EXPECT_EQ(kz::load_display_bmp(short_path.c_str()), nullptr);
    EXPECT_STREQ(SDL_GetError(), "file too short for the pixels its header gives");
    std::remove(short_path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpLoad, ::testing::Values(8, 16, 32));

// The header's width, height and compression replaced in a well-formed file.
std::vector<Uint8> with_header(std::vector<Uint8> bytes, Uint32 width, Uint32 height,
                               Uint32 compression)
{
    for (int i = 0; i < 4; ++i) {
        bytes[18 + i] = static_cast<Uint8>(width >> (8 * i));
        bytes[22 + i] = static_cast<Uint8>(height >> (8 * i));
        bytes[30 + i] = static_cast<Uint8>(compression >> (8 * i));
    }
    return bytes;
}

// The `count` bytes at `at` of a file replaced by `value`, little-endian.
std::vector<Uint8> with_field(std::vector<Uint8> bytes, std::size_t at, Uint32 value, int count)
{
    for (int i = 0; i < count; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<Uint8>(value >> (8 * i));
    }
    return bytes;
}

// A well-formed BMP of 2 x 2 pixels at 24 bits behind the old OS/2 header of
// 12 bytes, whose width, height and bit count are 16-bit fields.
std::vector<Uint8> os2_file()
{
    std::vector<Uint8> bytes = {'B', 'M', 42, 0, 0, 0, 0, 0, 0, 0, 26, 0,  0,
                                0,   12,  0,  0, 0, 2, 0, 2, 0, 1, 0,  24, 0};
    bytes.resize(26 + 2 * 8, 0xFF);
    return bytes;
}

TEST(BmpHeader, PicturesTooLargeOrLongerThanTheirFileAreFaults)
{
    const Uint32 top_down = 0xFFFFFFFEu;  // -2: two rows stored top down
    struct Case {
        const char* name;
        std::vector<Uint8> bytes;
        std::size_t file_size;  // 0: the bytes' own size; else less than it, or more
        bool fault;
        std::size_t length = 0;  // of the header read; 0: the bytes', up to 54
    };
    const std::vector<Uint8> file = bmp_file(24);
    const std::size_t short_by_one = file.size() - 1;
    const std::vector<Uint8> os2 = os2_file();
    const Case cases[] = {
        {"well formed", file, 0, false},
        {"top down", with_header(file, 2, top_down, 0), 0, false},
        {"one byte short", file, short_by_one, true},
        {"longer than its pixels", file, file.size() + 100, false},
        {"8192 x 8192 run-length encoded", with_header(file, 8192, 8192, 1), 0, false},
        {"8192 x 8193 run-length encoded", with_header(file, 8192, 8193, 1), 0, true},
        {"4 rows in a file of 2", with_header(file, 2, 4, 0), 0, true},
        {"65536 x 65536", with_header(file, 65536, 65536, 0), 0, true},
        {"not a BMP", std::vector<Uint8>(54, 'x'), 0, false},
        {"too short to tell", std::vector<Uint8>(file.begin(), file.begin() + 20), 0, false},
        // The magic bytes: both must be there.
        {"'B' without 'M', one byte short", with_field(file, 1, 'x', 1), short_by_one, false},
        {"'M' without 'B', one byte short", with_field(file, 0, 'x', 1), short_by_one, false},
        // The old OS/2 header, whose 16-bit fields lie side by side.
        {"OS/2 header", os2, 0, false},
        {"OS/2 header, one byte short", os2, os2.size() - 1, true},
        {"OS/2 header, 3 x 2 in a file of 2 x 2", with_field(os2, 18, 3, 2), 0, true},
        {"OS/2 header, 2 x 3 in a file of 2 x 2", with_field(os2, 20, 3, 2), 0, true},
        {"OS/2 header, 16 bits (fewer bytes), one byte short", with_field(os2, 24, 16, 2),
         os2.size() - 1, false},
        {"OS/2 header, bit count 0x0118, one byte short", with_field(os2, 24, 0x0118, 2),
         os2.size() - 1, false},
        {"OS/2 header read to 25 bytes", os2, 30, false, 25},
        {"OS/2 header read to 26 bytes", os2, 30, true, 26},
        // The header's size: 12 (OS/2), at least 40, or one the check leaves to SDL.
        {"a 39-byte header, one byte short", with_field(file, 14, 39, 4), short_by_one, false},
        {"a 124-byte header, one byte short", with_field(file, 14, 124, 4), short_by_one, true},
        {"a header size of 2^24 + 12, one byte short", with_field(file, 14, 0x100000C, 4),
         short_by_one, true},
        {"a header read to 33 bytes, one byte short", file, short_by_one, false, 33},
        {"a header read to 34 bytes, one byte short", file, short_by_one, true, 34},
        {"pixels 2^24 bytes into a file of 70", with_field(file, 10, 0x1000036, 4), 0, true},
        {"a width of 2^24 + 2", with_header(file, 0x1000002, 2, 0), 0, true},
        {"a height of 2^24 + 2", with_header(file, 2, 0x1000002, 0), 0, true},
        // The bit counts whose rows the check knows, and the compressions.
        {"1 bit, one byte short", bmp_file(1), bmp_file(1).size() - 1, true},
        {"4 bits, one byte short", bmp_file(4), bmp_file(4).size() - 1, true},
        {"8 bits, one byte short", bmp_file(8), bmp_file(8).size() - 1, true},
        {"16 bits, one byte short", bmp_file(16), bmp_file(16).size() - 1, true},
        {"32 bits, one byte short", bmp_file(32), bmp_file(32).size() - 1, true},
        {"0 bits, one byte short", with_field(file, 28, 0, 2), short_by_one, false},
        {"2 bits, one byte short", with_field(file, 28, 2, 2), short_by_one, false},
        {"bit count 0x0118, one byte short", with_field(file, 28, 0x0118, 2), short_by_one, false},
        {"33 x 2 at 1 bit in a file of 2 x 2", with_header(bmp_file(1), 33, 2, 0), 0, true},
        {"colour masks (compression 3), one byte short", with_field(file, 30, 3, 4), short_by_one,
         true},
        {"compression 2, one byte short", with_field(file, 30, 2, 4), short_by_one, false},
        {"compression 4, one byte short", with_field(file, 30, 4, 4), short_by_one, false},
        {"compression 2^24, one byte short", with_field(file, 30, 0x1000000, 4), short_by_one,
         false},
        {"compression 2^8 + 3, one byte short", with_field(file, 30, 0x103, 4), short_by_one,
         false},
    };
    for (const Case& c : cases) {
        const std::size_t size = c.file_size != 0 ? c.file_size : c.bytes.size();
        const std::size_t length =
            c.length != 0 ? c.length : std::min<std::size_t>(c.bytes.size(), 54);
        EXPECT_EQ(kz::bmp_header_fault(c.bytes.data(), length, size) != nullptr, c.fault) << c.name;
    }
}

TEST(BmpFormat, OnlyConsistentFormatsAreConvertible)
{
    SDL_Color grey = {128, 128, 128, 0};
    SDL_Palette palette = {1, &grey};
    SDL_Palette empty = {0, nullptr};
    SDL_Palette no_colours = {0, &grey};
    struct Case {
        Uint8 bits, bytes;
        SDL_Palette* palette;
        bool convertible;
    };
    const Case cases[] = {
        {8, 1, &palette, true},  {8, 1, nullptr, false},     {8, 1, &empty, false},
        {4, 1, &palette, false}, {4, 1, nullptr, false},     {15, 2, nullptr, true},
        {16, 2, nullptr, true},  {16, 1, nullptr, false},    {12, 2, nullptr, false},
        {24, 3, nullptr, true},  {32, 4, nullptr, true},     {1, 33, nullptr, false},
        {32, 3, nullptr, false}, {8, 1, &no_colours, false},
    };
    for (const Case& c : cases) {
        SDL_PixelFormat format = {};
        format.BitsPerPixel = c.bits;
        format.BytesPerPixel = c.bytes;
        format.palette = c.palette;
        EXPECT_EQ(kz::is_convertible_format(format), c.convertible)
            << int(c.bits) << " bits in " << int(c.bytes) << " bytes";
    }
}

}  // namespace
