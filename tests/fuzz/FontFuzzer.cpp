// Fuzzes KzFont: any bytes as its glyph sheet and as its width file, then
// any text and any integer printed onto the 320 x 240 video surface at
// positions near and beyond each of its edges, negative ones too.
//
// An input is 20 bytes of parameters, then the width file's bytes, the text
// and the sheet's bytes:
//   0       the display's depth: 8, 16, 24 or 32 bits (low 2 bits)
//   1, 2    the width file's length, 0 to 511 (low 9 bits)
//   3       the text's length, 0 to 255 (it ends at its first NUL byte)
//   4 to 7  the integer printed
//   8 to 19 four positions of three bytes each: an edge for x (low 3 bits)
//           and one for y (next 3 bits), then a signed offset from each
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "KzFont.h"

namespace {

struct Position {
    int x, y;
};

// Positions around the screen's edges and far beyond them, where the pen's
// 16-bit coordinates wrap.
const int edges_x[8] = {-70000, -336, -16, 0, 160, 304, 320, 40000};
const int edges_y[8] = {-70000, -256, -16, 0, 120, 224, 240, 40000};

Position read_position(fuzz::InputReader& input)
{
    const Uint8 edges = input.byte();
    const int x = edges_x[edges & 7] + input.signed_byte();
    const int y = edges_y[(edges >> 3) & 7] + input.signed_byte();
    return {x, y};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::start_video_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader input(data, size);
    const Uint8 depth = input.byte();
    const std::size_t widths_length = input.word() & 0x1FFu;
    const std::size_t text_length = input.byte();
    const int value = static_cast<int>(input.doubleword());
    Position positions[4];
    for (Position& position : positions) {
        position = read_position(input);
    }
    const std::string widths = input.bytes(widths_length);
    const std::string text = input.bytes(text_length);
    const std::string sheet_path = fuzz::file_in_folder("sheet.bmp");
    const std::string widths_path = fuzz::file_in_folder("widths.dat");
    fuzz::write_file(sheet_path, input.rest());
    fuzz::write_file(widths_path, widths);

    SDL_Surface* screen = fuzz::set_video_mode(depth);
    const KzFont font(sheet_path.c_str(), widths_path.c_str());
    for (const Position& at : positions) {
        font.print_string(text.c_str(), at.x, at.y);
        font.print_string(text.c_str(), at.x, at.y, screen);
        font.print_string(text.c_str(), at.x, at.y, nullptr);
        font.print_integer(value, at.x, at.y);
    }
    return 0;
}
