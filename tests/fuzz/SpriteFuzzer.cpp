// Fuzzes KzSprite: any bytes as its BMP sheet, cut into a few frames, drawn
// (the first blit of a keyed frame encodes it run-length), animated, and
// tested with all five collision tests against itself and against a second,
// well-formed sprite, reading pixels on the way.
//
// An input is 12 bytes of parameters, then the sheet's bytes:
//   0      the display's depth: 8, 16, 24 or 32 bits (low 2 bits)
//   1      columns, 0 to 7 (low 3 bits); bit 7 set: the one-row constructor
//   2      rows, 0 to 7 (low 3 bits)
//   3, 4   the first and last frame of the animation subset
//   5      the auto-animate interval in ms (low 4 bits) and loop count (high 4)
//   6      bit 0 push the animation stack, bit 1 pop it, bit 2 start an
//          auto-destruct sequence, bit 3 hide the second sprite
//   7, 8   the sprite's position, signed, in steps of 3 and 2 pixels: from
//          beyond the left and top edges of the screen to beyond the others
//   9, 10  the second sprite's offset from it, signed
//   11     the transparent colour, a grey level
// The collision tests keep the promises of KzSprite.h: the pixel test and the
// slow pixel test agree on 4-byte frames, the mask test and the pixel test
// always agree, and a pixel hit needs meeting boxes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "KzSprite.h"
#include "Pixels.h"
#include "TestClock.h"

namespace {

struct Parameters {
    Uint8 depth;
    bool one_row;
    unsigned int columns;
    unsigned int rows;
    unsigned int first;
    unsigned int last;
    unsigned int interval;
    unsigned int loops;
    Uint8 actions;
    int x, y;
    int other_dx, other_dy;
    int grey;
};

Parameters read_parameters(fuzz::InputReader& input)
{
    Parameters p;
    p.depth = input.byte();
    const Uint8 columns = input.byte();
    p.one_row = (columns & 0x80) != 0;
    p.columns = columns & 7u;
    p.rows = input.byte() & 7u;
    p.first = input.byte();
    p.last = input.byte();
    const Uint8 timing = input.byte();
    p.interval = timing & 0x0Fu;
    p.loops = timing >> 4;
    p.actions = input.byte();
    p.x = input.signed_byte() * 3;
    p.y = input.signed_byte() * 2;
    p.other_dx = input.signed_byte();
    p.other_dy = input.signed_byte();
    p.grey = input.byte();
    return p;
}

// The second sprite's sheet: two 12 x 10 frames side by side, each a ring of
// colour around a black (transparent) middle, with one stray pixel.
const std::string& other_sheet()
{
    static const std::string path = [] {
        const std::string file = fuzz::file_in_folder("other.bmp");
        const bool saved = fixtures::try_write_bmp(file, 24, 10, [](int x, int y) {
            const int column = x % 12;
            const bool ring = column < 2 || column > 9 || y < 2 || y > 7;
            const bool stray = column == 5 && y == 4;
            return ring || stray ? fixtures::Rgb{200, 60, static_cast<Uint8>(x * 10)}
                                 : fixtures::Rgb{0, 0, 0};
        });
        if (!saved) {
            fuzz::give_up(file + ": " + SDL_GetError());
        }
        return file;
    }();
    return path;
}

// All five collision tests of one sprite against another, with the promises
// that tie them together.
void collide(KzSprite& mine, KzSprite& theirs, int bytes_per_pixel)
{
    const bool boxes = mine.bb_collision(&theirs);
    mine.bb_80_collision(&theirs);
    const bool slow = mine.pp_slow_collision(&theirs);
    const bool pixels = mine.pp_collision(&theirs);
    fuzz::check(!pixels || boxes, "pp_collision found a hit where the boxes do not meet");
    fuzz::check(mine.mask_collision(&theirs) == pixels, "mask_collision and pp_collision disagree");
    if (bytes_per_pixel == 4) {
        fuzz::check(slow == pixels, "pp_collision and pp_slow_collision disagree on 4-byte frames");
    }
}

void collide_all(KzSprite& sprite, KzSprite& other, int bytes_per_pixel)
{
    collide(sprite, sprite, bytes_per_pixel);
    collide(sprite, other, bytes_per_pixel);
    collide(other, sprite, bytes_per_pixel);
}

// get_pixel_32 at the corners of the current frame, which it does not check.
void read_corners(KzSprite& sprite)
{
    const int width = sprite.get_width();
    const int height = sprite.get_height();
    if (width <= 0 || height <= 0) {
        return;
    }
    const unsigned int right = static_cast<unsigned int>(width - 1);
    const unsigned int bottom = static_cast<unsigned int>(height - 1);
    sprite.get_pixel_32(0, 0);
    sprite.get_pixel_32(right, 0);
    sprite.get_pixel_32(0, bottom);
    sprite.get_pixel_32(right, bottom);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::start_video_once();
    other_sheet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader input(data, size);
    const Parameters p = read_parameters(input);
    const std::string sheet = fuzz::file_in_folder("sheet.bmp");
    fuzz::write_file(sheet, input.rest());

    test_clock::reset();
    SDL_Surface* screen = fuzz::set_video_mode(p.depth);
    const int bytes_per_pixel = screen->format->BytesPerPixel;

    KzSprite sprite =
        p.one_row ? KzSprite(sheet.c_str(), p.columns) : KzSprite(sheet.c_str(), p.columns, p.rows);
    KzSprite other(other_sheet().c_str(), 2);
    sprite.set_transparent_colour(p.grey, p.grey, p.grey);
    other.set_transparent_colour(0, 0, 0);
    sprite.set_world_position(p.x, p.y);
    other.set_world_position(p.x + p.other_dx, p.y + p.other_dy);
    if (p.actions & 8) {
        other.hide();
    }

    // Drawn first, so that the tests below meet run-length encoded frames.
    sprite.draw();
    other.draw();
    collide_all(sprite, other, bytes_per_pixel);
    read_corners(sprite);

    sprite.set_animation_subset(p.first, p.last);
    sprite.set_auto_animate(p.interval, p.loops);
    if (p.actions & 1) {
        sprite.push_animation_stack();
    }
    if (p.actions & 4) {
        sprite.set_auto_destruct(p.last, p.first, p.interval, p.loops);
    }
    other.set_auto_animate(3);
    for (int step = 0; step < 12; ++step) {
        test_clock::advance(p.interval + 1);
        sprite.update_everything();
        other.update_everything();
        if (step == 5 && (p.actions & 2)) {
            sprite.pop_animation_stack();
        }
        if (step == 7) {
            sprite.animate();
            sprite.set_currentFrame(p.first);
        }
        collide_all(sprite, other, bytes_per_pixel);
        read_corners(sprite);
    }
    sprite.clear_animation_stack();
    return 0;
}
