// What a sprite makes of input at and past its limits: malformed pictures,
// absurd frame counts, sheets too long for SDL_Rect's positions, and the
// millisecond clock's wrap.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SpriteProbe.h"
#include "TestData.h"

using fixtures::Rgb;

namespace {

const Rgb black = {0, 0, 0};

class SpriteLimitsTest : public SpriteTest {
protected:
    // The number of frames, as a caller sees it: the index that selecting
    // past the last frame gives, plus one.
    static Uint32 frame_count_of(KzSprite& sprite)
    {
        const Uint32 shown = sprite.get_currentFrame();
        sprite.set_currentFrame(UINT_MAX);
        const Uint32 count = sprite.get_currentFrame() + 1;
        sprite.set_currentFrame(shown);
        return count;
    }
};

// Bit counts that SDL 1.2 loads into a surface that its conversion to the
// display format crashed on (tests/data): a sprite of such a file is one that
// could not be loaded, and behaves as such.
TEST_F(SpriteLimitsTest, AMalformedPictureGivesASpriteWithoutASheet)
{
    SpriteProbe other(plain(8, 8, {255, 255, 255}).c_str(), 1);
    for (const char* name : {"bitcount-0x0804.bmp", "bitcount-0x0808.bmp", "bitcount-0x0101.bmp",
                             "bitcount-0x000c.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = fixtures::test_data_file(name);
        for (unsigned frames : {1u, 4u}) {
            SpriteProbe sprite(path.c_str(), frames);
            EXPECT_FALSE(sprite.is_loaded());
            EXPECT_EQ(sprite.get_width(), 0);
            EXPECT_EQ(sprite.get_height(), 0);
            EXPECT_EQ(frame_count_of(sprite), 1u);
            sprite.set_transparent_colour(0, 0, 0);
            sprite.set_auto_animate(1, 0);
            test_clock::advance(5);
            sprite.update_everything();
            EXPECT_EQ(drawn_at(sprite, 0, 0), black);
            EXPECT_FALSE(sprite.pp_collision(&other));
            EXPECT_FALSE(other.pp_collision(&sprite));
        }
    }
}

// Counts are bounded by the sheet, 96 x 32 pixels here: at most one column
// per pixel across and one row per pixel down, so a frame is never less than
// one pixel and the count never more than the sheet's pixels.
TEST_F(SpriteLimitsTest, AbsurdFrameCountsAreBoundedByTheSheetsPixels)
{
    const struct {
        unsigned columns, rows;
        Uint32 frames;
        int width, height;
    } cases[] = {
        {65536, 65536, 96 * 32, 1, 1},  // a product that wrapped to 0
        {65536, 65537, 96 * 32, 1, 1},  // one that wrapped to 65536
        {UINT_MAX, 1, 96, 1, 32},
        {1, UINT_MAX, 32, 96, 1},
        {UINT_MAX, UINT_MAX, 96 * 32, 1, 1},
        {0, 0, 1, 96, 32},
        {97, 1, 96, 1, 32},       // one column more than pixels
        {96, 32, 96 * 32, 1, 1},  // exactly one frame per pixel
        {3, 33, 96, 32, 1},
    };
    const std::string sheet = gradient(96, 32);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        SpriteProbe sprite(sheet.c_str(), c.columns, c.rows);
        ASSERT_TRUE(sprite.is_loaded());
        EXPECT_EQ(frame_count_of(sprite), c.frames);
        EXPECT_EQ(sprite.get_width(), c.width);
        EXPECT_EQ(sprite.get_height(), c.height);
        // The last frame is the sheet's last cell, whose last pixel is the
        // sheet's own (every count here divides the sheet).
        sprite.set_currentFrame(UINT_MAX);
        EXPECT_EQ(drawn_at(sprite, c.width - 1, c.height - 1), (Rgb{95, 31, 77}));
    }
    // The count of the one-row form is bounded the same way.
    SpriteProbe in_a_row(sheet.c_str(), UINT_MAX);
    EXPECT_EQ(frame_count_of(in_a_row), 96u);
    EXPECT_EQ(in_a_row.get_width(), 1);
    // A side of one pixel holds one frame.
    SpriteProbe dot(gradient(1, 1).c_str(), 2, 2);
    ASSERT_TRUE(dot.is_loaded());
    EXPECT_EQ(frame_count_of(dot), 1u);
    EXPECT_EQ(dot.get_width(), 1);
    EXPECT_EQ(dot.get_height(), 1);
}

// At most 65,536 frames, counted after the bounds above: the 1024 x 1024
// sheet cut 65536 x 65536 would be a million one-pixel frames, some 400 MB.
TEST_F(SpriteLimitsTest, ACutIntoMoreThan65536FramesIsRefusedWhole)
{
    const struct {
        unsigned columns, rows;
        bool loaded;
    } cases[] = {
        {65536, 65536, false}, {1024, 1024, false}, {257, 256, false},    {256, 257, false},
        {256, 256, true},      {257, 255, true},    {UINT_MAX, 64, true},
    };
    const std::string sheet = gradient(1024, 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        SpriteProbe sprite(sheet.c_str(), c.columns, c.rows);
        EXPECT_EQ(sprite.is_loaded(), c.loaded);
        if (!c.loaded) {
            EXPECT_NE(std::string(SDL_GetError()).find("65536"), std::string::npos)
                << SDL_GetError();
            EXPECT_EQ(frame_count_of(sprite), 1u);
            EXPECT_EQ(sprite.get_width(), 0);
            EXPECT_EQ(sprite.get_height(), 0);
            EXPECT_EQ(drawn_at(sprite, 0, 0), black);
            continue;
        }
        const Uint32 columns = std::min(c.columns, 1024u);
        EXPECT_EQ(frame_count_of(sprite), columns * c.rows);
        // The last frame is the last whole cell.
        sprite.set_currentFrame(UINT_MAX);
        const int last_x = static_cast<int>(columns) * sprite.get_width() - 1;
        const int last_y = static_cast<int>(c.rows) * sprite.get_height() - 1;
        EXPECT_EQ(drawn_at(sprite, sprite.get_width() - 1, sprite.get_height() - 1),
                  (Rgb{static_cast<Uint8>(last_x), static_cast<Uint8>(last_y), 77}));
    }
}

TEST_F(SpriteLimitsTest, ASpriteWithoutASheetHasOneFrameWhateverItsCounts)
{
    const std::string missing = folder + "/missing.bmp";
    for (unsigned count : {0u, 3u, 65536u, UINT_MAX}) {
        SCOPED_TRACE(count);
        SpriteProbe grid(missing.c_str(), count, count);
        EXPECT_EQ(frame_count_of(grid), 1u);
        SpriteProbe row(missing.c_str(), count);
        EXPECT_EQ(frame_count_of(row), 1u);
        row.set_animation_subset(0, count);
        row.set_auto_animate(1, 0);
        test_clock::advance(5);
        row.update_everything();
        EXPECT_EQ(row.get_currentFrame(), 0u);
    }
}

// A subclass that cuts its sheet again with other counts: the sprite keeps
// its frame count, and the frame array always holds that many slots. A cut
// with a cell not wholly inside the sheet at the frame size takes the sheet
// away, and SDL's error says why: never a frame read from past a row's end
// or past the pixels.
TEST_F(SpriteLimitsTest, CuttingAgainWithOtherCountsKeepsTheFrameCount)
{
    struct Recut : SpriteProbe {
        using SpriteProbe::SpriteProbe;
        void cut(unsigned columns, unsigned rows) { create_frames(columns, rows); }
    };
    const struct {
        const char* what;
        int sheet_width, sheet_height;
        unsigned columns, rows;              // as made: frames of 32 x 32
        unsigned recut_columns, recut_rows;  // as cut again
        // The top-left pixel of each frame once cut again, the gradient's
        // (x, y, 77); none when the sheet goes.
        std::vector<Rgb> frames;
    } cases[] = {
        // More cells than frames: the first three cells of the first row, the
        // last one ending at the sheet's right and bottom edges.
        {"more cells", 96, 32, 3, 1, 65536, 65536, {{0, 0, 77}, {32, 0, 77}, {64, 0, 77}}},
        // Fewer cells than frames: the frames past them are empty.
        {"fewer cells", 96, 32, 3, 1, 1, 1, {{0, 0, 77}, black, black}},
        {"the rows as columns", 64, 64, 2, 2, 1, 2, {{0, 0, 77}, {0, 32, 77}, black, black}},
        // Cell (2, 0) starts at the sheet's right edge, cell (0, 2) at its
        // bottom edge.
        {"a column past the sheet", 64, 64, 2, 2, 3, 2, {}},
        {"a row past the sheet", 64, 64, 2, 2, 1, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recut sprite(gradient(c.sheet_width, c.sheet_height).c_str(), c.columns, c.rows);
        ASSERT_TRUE(sprite.is_loaded());
        SDL_ClearError();
        sprite.cut(c.recut_columns, c.recut_rows);
        if (c.frames.empty()) {
            EXPECT_FALSE(sprite.is_loaded());
            EXPECT_NE(std::string(SDL_GetError()).find("reaches past the"), std::string::npos)
                << SDL_GetError();
            EXPECT_EQ(frame_count_of(sprite), 1u);
            EXPECT_EQ(sprite.get_width(), 0);
            EXPECT_EQ(drawn_at(sprite, 0, 0), black);
            continue;
        }
        ASSERT_TRUE(sprite.is_loaded()) << SDL_GetError();
        ASSERT_EQ(frame_count_of(sprite), c.frames.size());
        for (Uint32 frame = 0; frame < c.frames.size(); ++frame) {
            sprite.set_currentFrame(frame);
            EXPECT_EQ(drawn_at(sprite, 0, 0), c.frames[frame]) << "frame " << frame;
        }
    }
}

// A BMP of 8 or 24 bits per pixel whose pixel (x, y) is value(x, y): an
// entry of a palette of bright colours, or 0xRRGGBB. Written byte by byte,
// as SDL 1.2 makes no surface as long as some of these pictures.
void write_raw_bmp(const std::string& path, int width, int height, int bits,
                   const std::function<Uint32(int x, int y)>& value)
{
    const Uint32 bytes = static_cast<Uint32>(bits) / 8;
    const Uint32 colours = bits == 8 ? 256 : 0;
    const Uint32 row_bytes = (static_cast<Uint32>(width) * bytes + 3) / 4 * 4;
    const Uint32 pixels_at = 14 + 40 + colours * 4;
    std::vector<Uint8> file;
    auto put = [&file](Uint32 number, Uint32 length) {
        for (Uint32 i = 0; i < length; ++i) {
            file.push_back(static_cast<Uint8>(number >> (8 * i)));
        }
    };
    file.push_back('B');
    file.push_back('M');
    put(pixels_at + row_bytes * static_cast<Uint32>(height), 4);
    put(0, 4);
    put(pixels_at, 4);
    put(40, 4);  // the info header: its size, then width and height (bottom up)
    put(static_cast<Uint32>(width), 4);
    put(static_cast<Uint32>(height), 4);
    put(1, 2);  // planes
    put(static_cast<Uint32>(bits), 2);
    put(0, 4);  // no compression
    put(row_bytes * static_cast<Uint32>(height), 4);
    put(2835, 4);
    put(2835, 4);
    put(colours, 4);
    put(0, 4);
    for (Uint32 i = 0; i < colours; ++i) {  // blue, green, red, 0: never near black
        put((128 + i / 2) | (255 - i) << 8 | i << 16, 4);
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            put(value(x, y), bytes);  // blue first
        }
        file.resize(file.size() + row_bytes - static_cast<Uint32>(width) * bytes, 0);
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr) << path;
    EXPECT_EQ(std::fwrite(file.data(), 1, file.size(), out), file.size());
    EXPECT_EQ(std::fclose(out), 0);
}

// SDL_Rect holds positions in signed 16 bits, up to 32767; sheets reach past
// that in either direction (across only at 8 bits per pixel, where a row of
// 40,000 pixels fits SDL 1.2's 16-bit pitch). Every frame must hold its own
// cell, compared pixel by pixel with the sheet as SDL converts it, or the
// sheet must be refused whole: never a blank frame, never a frame cut from a
// wrapped position.
TEST_F(SpriteLimitsTest, EveryFrameIsItsCellWhereverTheCellLies)
{
    const auto rows_apart = [](int x, int y) {  // no two rows alike, never black
        return static_cast<Uint32>((y & 0xFF) << 16 | (y >> 8) << 8 | (77 + x));
    };
    const auto columns_apart = [](int x, int y) {  // never entry 0, and 65536 = 1 mod 255
        return static_cast<Uint32>(1 + (x + 7 * y) % 255);
    };
    const struct {
        int bpp;  // of the display
        int sheet_width, sheet_height;
        int sheet_bits;
        unsigned columns, rows;
        bool must_load;  // where SDL holds the sheet; else it may be refused
    } cases[] = {
        {32, 1, 40000, 24, 1, 40000, true}, {32, 1, 40000, 24, 1, 20000, true},
        {16, 3, 40000, 24, 1, 13333, true}, {8, 40000, 1, 8, 40000, 1, true},
        {8, 40000, 2, 8, 20000, 2, true},   {32, 1, 70000, 24, 1, 1, false},
        {32, 1, 70000, 24, 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sheet_width << " x " << c.sheet_height << " cut " << c.columns << " x "
                     << c.rows << " at " << c.bpp << " bits");
        fixtures::stop_video();
        start(c.bpp);
        const std::string path = folder + "/long.bmp";
        write_raw_bmp(path, c.sheet_width, c.sheet_height, c.sheet_bits,
                      c.sheet_bits == 8 ? columns_apart : rows_apart);
        SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
        SDL_Surface* reference = loaded != nullptr ? SDL_DisplayFormat(loaded) : nullptr;
        SDL_FreeSurface(loaded);
        // The classic SDL 1.2 makes no surface 16384 pixels wide or more.
        const bool must_load = c.must_load && reference != nullptr;
        SpriteProbe sprite(path.c_str(), c.columns, c.rows);
        if (must_load) {
            ASSERT_TRUE(sprite.is_loaded()) << SDL_GetError();
        }
        if (!sprite.is_loaded()) {
            EXPECT_EQ(frame_count_of(sprite), 1u);
            EXPECT_EQ(sprite.get_width(), 0);
            SDL_FreeSurface(reference);
            continue;
        }
        ASSERT_NE(reference, nullptr);
        const int width = sprite.get_width();
        const int height = sprite.get_height();
        ASSERT_EQ(frame_count_of(sprite), c.columns * c.rows);
        ASSERT_EQ(SDL_LockSurface(reference), 0);
        Uint32 wrong = 0;
        Uint32 first_wrong = 0;
        for (Uint32 frame = 0; frame < c.columns * c.rows; ++frame) {
            sprite.set_currentFrame(frame);
            SDL_Surface* surface = sprite.shown_surface();
            ASSERT_NE(surface, nullptr) << "frame " << frame;
            const int left = static_cast<int>(frame % c.columns) * width;
            const int top = static_cast<int>(frame / c.columns) * height;
            bool same = SDL_LockSurface(surface) == 0;
            for (int y = 0; same && y < height; ++y) {
                for (int x = 0; same && x < width; ++x) {
                    same = fixtures::pixel_value(surface, x, y) ==
                           fixtures::pixel_value(reference, left + x, top + y);
                }
            }
            SDL_UnlockSurface(surface);
            if (!same) {
                first_wrong = wrong == 0 ? frame : first_wrong;
                ++wrong;
            }
        }
        SDL_UnlockSurface(reference);
        SDL_FreeSurface(reference);
        EXPECT_EQ(wrong, 0u) << "frames unlike their cells, the first " << first_wrong;
    }
}

// The millisecond clock wraps from 2^32 - 1 to 0 after 49.7 days. A sprite
// made at any time, the wrap included, lives the same life: moving on its
// timer, accelerating, animating, and then playing an auto-destruct sequence
// to its end. Its life is traced millisecond by millisecond, relative to the
// time it was made, and compared with that of a sprite made at 0.
TEST_F(SpriteLimitsTest, TimersBehaveTheSameAcrossTheClocksWrap)
{
    const std::string sheet = gradient(32, 8);
    auto life_from = [&sheet](Uint32 start) {
        test_clock::set(start);
        SpriteProbe sprite(sheet.c_str(), 4);
        sprite.set_velocities(1.0f, 0.5f);
        sprite.set_auto_move(20);
        sprite.set_accelerations(0.25f, 0.0f);
        sprite.set_auto_accelerate(50);
        sprite.set_auto_animate(30, 0);
        std::vector<std::string> trace;
        for (Uint32 elapsed = 0; elapsed <= 600; ++elapsed) {
            test_clock::set(start + elapsed);
            if (elapsed == 300) {
                sprite.set_auto_destruct(1, 3, 15, 2);
            }
            sprite.update_everything();
            std::ostringstream line;
            line << elapsed << ": " << sprite.x << " " << sprite.y << " " << sprite.x_velocity
                 << " frame " << sprite.get_currentFrame() << (sprite.is_visible() ? "" : " gone");
            trace.push_back(line.str());
        }
        return trace;
    };
    const std::vector<std::string> at_zero = life_from(0);
    // The sprite's life at 0 is a full one: it moved, sped up, animated and
    // ended its sequence hidden, at rest.
    EXPECT_EQ(at_zero[21], "21: 1 0.5 1 frame 0");
    EXPECT_EQ(at_zero[31], "31: 1 0.5 1 frame 1");
    EXPECT_EQ(at_zero[51], "51: 2 1 1.25 frame 1");
    EXPECT_EQ(at_zero[63], "63: 3.25 1.5 1.25 frame 2");
    EXPECT_EQ(at_zero[299].find("gone"), std::string::npos) << at_zero[299];
    EXPECT_NE(at_zero[600].find("gone"), std::string::npos) << at_zero[600];
    EXPECT_EQ(at_zero[600].substr(5), at_zero[450].substr(5)) << "at rest";

    const Uint32 wrap = 0xFFFFFFFFu;  // the last tick before the wrap
    for (Uint32 start : {wrap - 599, wrap - 300, wrap - 50, wrap - 20, wrap - 10, wrap, 0x7FFFFFFFu,
                         0x80000000u}) {
        SCOPED_TRACE(testing::Message() << "made at " << start);
        const std::vector<std::string> life = life_from(start);
        for (std::size_t i = 0; i < life.size(); ++i) {
            ASSERT_EQ(life[i], at_zero[i]);
        }
    }
}

}  // namespace
