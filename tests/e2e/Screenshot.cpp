// take_screenshot FILE.png: one real frame of the game, mid-rally, as a PNG.
//
// Runs tovo on a virtual X server of the device's size and depth, waits until
// the computer has scored its first point (when the game has its score font)
// and the ball is back in the middle of the table, and writes that frame as
// the X server holds it.
#include <zlib.h>  // Required for: compress2, crc32

#include <cstdio>
#include <fstream>
#include <string>

#include "RealWindow.h"

namespace {

using e2e::Frame;
using e2e::Picture;

const e2e::milliseconds start_timeout{30000};
const e2e::milliseconds rally_timeout{30000};

std::string run_file(const char* name)
{
    return std::string(TOVO_RUN_DIR) + "/" + name;
}

void put_big_endian(std::string& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void put_chunk(std::string& png, const char* type, const std::string& data)
{
    put_big_endian(png, data.size());
    const std::string body = type + data;
    png += body;
    put_big_endian(png, crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                              static_cast<uInt>(body.size())));
}

// An 8-bit RGB PNG of the frame, every row unfiltered.
bool write_png(const std::string& path, const Frame& frame)
{
    std::string rows;
    for (int y = 0; y < frame.height(); ++y) {
        rows += '\0';
        for (int x = 0; x < frame.width(); ++x) {
            const e2e::Rgb colour = frame.at(x, y);
            rows += static_cast<char>(colour.red);
            rows += static_cast<char>(colour.green);
            rows += static_cast<char>(colour.blue);
        }
    }
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packed_size,
                  reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    packed.resize(packed_size);

    std::string header;
    put_big_endian(header, static_cast<unsigned long>(frame.width()));
    put_big_endian(header, static_cast<unsigned long>(frame.height()));
    // 8 bits a channel, RGB, deflate, no filter, no interlace.
    header += std::string("\x08\x02\x00\x00\x00", 5);

    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");
    std::ofstream file(path, std::ios::binary);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

int fail(const std::string& reason)
{
    std::fprintf(stderr, "take_screenshot: %s\n", reason.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: take_screenshot FILE.png\n");
        return 2;
    }
    const Picture board(run_file("board.bmp"));
    const Picture ball(run_file("ball.bmp"));
    const Picture glyphs(run_file("vera.bmp"));
    if (!board.loaded() || !ball.loaded()) {
        return fail(board.loaded() ? ball.error() : board.error());
    }
    e2e::VirtualDisplay display(320, 240, 16);
    if (!display.ready()) {
        return fail(display.error());
    }
    e2e::GameProcess game(TOVO_RUN_DIR, display.name());
    e2e::GameWindow window(display, "Tovo");
    if (!window.wait_until_shown(start_timeout, game)) {
        return fail("the game's window never appeared");
    }

    const auto point_scored = [&](const Frame& frame) {
        return !glyphs.loaded() ||
               e2e::shows(frame, board, glyphs, e2e::glyph_cell('1'), 320 / 4, 5);
    };
    const auto ball_mid_table = [&](const Frame& frame) {
        for (int x = 110; x <= 160; ++x) {
            for (int y = 0; y + ball.height() <= frame.height(); ++y) {
                if (e2e::shows(frame, board, ball, e2e::whole(ball), x, y)) {
                    return true;
                }
            }
        }
        return false;
    };
    const bool taken = window.poll_frames(rally_timeout, [&](const Frame& frame) {
        return point_scored(frame) && ball_mid_table(frame);
    });
    if (!taken) {
        return fail("no frame with a point scored and the ball mid-table");
    }
    if (!write_png(argv[1], *window.frame())) {
        return fail(std::string("cannot write ") + argv[1]);
    }
    return 0;
}
