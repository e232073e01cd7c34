// The box tests, the pixel tests, the mask test, get_pixel_32 and the surface
// locks they take.
#include <dlfcn.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SpriteProbe.h"

using fixtures::Rgb;

// --- The surface locks ---------------------------------------------------------
//
// The locks leave nothing to see on the surfaces afterwards: a frame that has
// been drawn is run-length encoded and has no pixels, locking decodes it into a
// fresh buffer and unlocking encodes it again, and its flags, its pixels
// pointer and its lock count read the same before and after. So this executable
// supplies its own SDL_LockSurface and SDL_UnlockSurface, which take precedence
// over the library's (as the test clock's SDL_GetTicks does): each call is
// written down while a LockLog exists, and passed on to SDL's own.

namespace {

struct LockCall {
    bool lock;  // false: an unlock
    SDL_Surface* surface;
    bool operator==(const LockCall& other) const
    {
        return lock == other.lock && surface == other.surface;
    }
};

void PrintTo(const LockCall& call, std::ostream* out)
{
    *out << (call.lock ? "lock " : "unlock ") << call.surface;
}

LockCall lock(SDL_Surface* surface)
{
    return LockCall{true, surface};
}

LockCall unlock(SDL_Surface* surface)
{
    return LockCall{false, surface};
}

class LockLog {
public:
    LockLog() { active() = this; }
    ~LockLog() { active() = nullptr; }
    LockLog(const LockLog&) = delete;
    LockLog& operator=(const LockLog&) = delete;

    static LockLog*& active()
    {
        static LockLog* log = nullptr;
        return log;
    }

    std::vector<LockCall> calls;
    int failing_lock = 0;  // the lock call, counted from 1, that fails; 0: none
    int locks = 0;
    bool inside_sdl = false;
};

template <typename Function>
Function real_sdl(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// SDL calls these itself too (decoding a drawn frame fills it, under a lock of
// its own): only the outermost calls, the ones made by the sprite, are logged.
extern "C" int SDL_LockSurface(SDL_Surface* surface)
{
    static const auto real_lock = real_sdl<int (*)(SDL_Surface*)>("SDL_LockSurface");
    LockLog* log = LockLog::active();
    if (log == nullptr || log->inside_sdl) {
        return real_lock(surface);
    }
    log->calls.push_back(lock(surface));
    if (++log->locks == log->failing_lock) {
        SDL_SetError("lock refused by the test");
        return -1;
    }
    log->inside_sdl = true;
    const int result = real_lock(surface);
    log->inside_sdl = false;
    return result;
}

extern "C" void SDL_UnlockSurface(SDL_Surface* surface)
{
    static const auto real_unlock = real_sdl<void (*)(SDL_Surface*)>("SDL_UnlockSurface");
    LockLog* log = LockLog::active();
    if (log == nullptr || log->inside_sdl) {
        real_unlock(surface);
        return;
    }
    log->calls.push_back(unlock(surface));
    log->inside_sdl = true;
    real_unlock(surface);
    log->inside_sdl = false;
}

namespace {

using Calls = std::vector<LockCall>;
using Sprite = std::unique_ptr<SpriteProbe>;

const Rgb black = {0, 0, 0};
const Rgb white = {255, 255, 255};
const Rgb magenta = {255, 0, 255};
const Rgb green = {0, 255, 0};

// Which pixels of a 10 x 10 (or other) frame are opaque.
using Shape = bool (*)(int x, int y);
bool full(int, int)
{
    return true;
}
bool empty(int, int)
{
    return false;
}
bool only_origin(int x, int y)
{
    return x == 0 && y == 0;
}
bool only_9_9(int x, int y)
{
    return x == 9 && y == 9;
}
bool all_but_origin(int x, int y)
{
    return !only_origin(x, y);
}
bool all_but_9_9(int x, int y)
{
    return !only_9_9(x, y);
}
bool column_0(int x, int)
{
    return x == 0;
}
bool column_9(int x, int)
{
    return x == 9;
}
bool row_0(int, int y)
{
    return y == 0;
}
bool row_9(int, int y)
{
    return y == 9;
}
bool even_squares(int x, int y)
{
    return (x + y) % 2 == 0;
}
bool odd_squares(int x, int y)
{
    return (x + y) % 2 == 1;
}

// Every test runs at each depth the display can have: 24 bits per pixel take
// the pixel-at-a-time scan, 8, 16 and 32 the row scan (the scans themselves
// are tested on byte arrays in CollisionKernelTest), and only 32 gives
// get_pixel_32 real pixels.
class SpriteCollisionTest : public SpriteTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        start(GetParam());
        ASSERT_EQ(screen->format->BitsPerPixel, GetParam());
    }

    bool four_bytes() const { return screen->format->BytesPerPixel == 4; }

    // A sprite of `frames` frames of width x height side by side, keyed black:
    // pixel (x, y) of frame f is colour(f, x, y). Placed at (x, y).
    Sprite make(int width, int height, float x, float y,
                const std::function<Rgb(int frame, int x, int y)>& colour, int frames = 1)
    {
        const std::string path = folder + "/picture" + std::to_string(pictures++) + ".bmp";
        fixtures::write_bmp(path, width * frames, height,
                            [&](int px, int py) { return colour(px / width, px % width, py); });
        Sprite sprite = std::make_unique<SpriteProbe>(path.c_str(), static_cast<unsigned>(frames));
        sprite->set_transparent_colour(0, 0, 0);
        sprite->x = x;
        sprite->y = y;
        return sprite;
    }

    // White where the shape is opaque, black (the key) elsewhere.
    Sprite make(int width, int height, float x, float y, Shape shape)
    {
        return make(width, height, x, y,
                    [shape](int, int px, int py) { return shape(px, py) ? white : black; });
    }

    // What pp_slow_collision answers where pp_collision answers `pixel`.
    bool slow(bool pixel) const { return four_bytes() && pixel; }

    int pictures = 0;
};

INSTANTIATE_TEST_SUITE_P(Depths, SpriteCollisionTest, testing::Values(8, 16, 24, 32),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bpp";
                         });

struct Placement {
    const char* name;
    Shape my_shape;
    int my_width, my_height;
    float my_x, my_y;
    Shape their_shape;
    int their_width, their_height;
    float their_x, their_y;
    bool box, inset, pixel;
};

// This sprite first, the other second; all frames 10 x 10 (margins 1) unless
// a size says otherwise.
const Placement placements[] = {
    {"edge to edge below", full, 10, 10, 0, 0, full, 10, 10, 0, 10, true, false, false},
    {"edge to edge right", full, 10, 10, 0, 0, full, 10, 10, 10, 0, true, false, false},
    {"one column apart", full, 10, 10, 0, 0, full, 10, 10, 11, 0, false, false, false},
    {"inset edges touch at x = 8", full, 10, 10, 0, 0, full, 10, 10, 8, 0, true, true, true},
    {"inset edges apart at x = 9", full, 10, 10, 0, 0, full, 10, 10, 9, 0, true, false, true},
    {"under 10 wide: no inset across", full, 9, 10, 0, 0, full, 9, 10, 9, 0, true, true, false},
    {"under 10 wide, one column apart", full, 9, 10, 0, 0, full, 9, 10, 10, 0, false, false, false},
    {"shared corner, both opaque", only_9_9, 10, 10, 0, 0, only_origin, 10, 10, 9, 9, true, false,
     true},
    {"shared corner, this one transparent", all_but_9_9, 10, 10, 0, 0, full, 10, 10, 9, 9, true,
     false, false},
    {"shared corner, the other transparent", full, 10, 10, 0, 0, all_but_origin, 10, 10, 9, 9, true,
     false, false},
    {"complementary checkerboards", even_squares, 10, 10, 0, 0, odd_squares, 10, 10, 0, 0, true,
     true, false},
    {"complementary checkerboards, shifted", even_squares, 10, 10, 0, 0, odd_squares, 10, 10, 3, 5,
     true, true, false},
    {"over a fully transparent sprite", full, 10, 10, 0, 0, empty, 10, 10, 2, 2, true, true, false},
    {"this one at x = 3.9 counts at 3", column_9, 10, 10, 3.9f, 0, column_0, 10, 10, 12, 0, true,
     false, true},
    {"this one at x = 3.9 ends at 13", full, 10, 10, 3.9f, 0, full, 10, 10, 14, 0, false, false,
     false},
    {"the other at x = 3.9 counts at 3", column_0, 10, 10, 12, 0, column_9, 10, 10, 3.9f, 0, true,
     false, true},
    {"the other at x = 3.9 ends at 13", full, 10, 10, 14, 0, full, 10, 10, 3.9f, 0, false, false,
     false},
    {"this one at -0.5 counts at 0", full, 10, 10, -0.5f, -0.5f, full, 10, 10, 9, 9, true, false,
     true},
    {"the other at -0.5 counts at 0", full, 10, 10, 0, 0, full, 10, 10, -0.5f, -0.5f, true, true,
     true},
    {"this one at y = -5 covers rows 0 to 9", row_9, 10, 10, 0, -5, row_0, 10, 10, 0, 9, true,
     false, true},
    {"this one at x = -3 covers columns 0 to 9", column_9, 10, 10, -3, 0, column_0, 10, 10, 9, 0,
     true, false, true},
    {"the other at x = -1 is out of reach", full, 10, 10, 0, 0, full, 10, 10, -1, 0, false, true,
     false},
    {"the other at y = -1 is out of reach", full, 10, 10, 5, 5, full, 10, 10, 5, -1, false, true,
     false},
    {"the other at x = -1.5 counts at -1", full, 10, 10, 0, 0, full, 10, 10, -1.5f, 0, false, true,
     false},
    {"the other's inset edge below 0", full, 10, 10, 0, 0, full, 10, 10, -2, 0, false, false,
     false},
    {"the other's inset edge at 0 (margin 2)", full, 10, 10, 0, 0, full, 20, 20, -2, 0, false, true,
     false},
};

TEST_P(SpriteCollisionTest, PlacementsThatMatter)
{
    for (const bool drawn : {false, true}) {
        for (const Placement& c : placements) {
            SCOPED_TRACE(testing::Message() << c.name << (drawn ? ", frames drawn" : ""));
            Sprite mine = make(c.my_width, c.my_height, c.my_x, c.my_y, c.my_shape);
            Sprite theirs =
                make(c.their_width, c.their_height, c.their_x, c.their_y, c.their_shape);
            if (drawn) {  // the frames become run-length encoded
                mine->draw();
                theirs->draw();
            }
            EXPECT_EQ(mine->bb_collision(theirs.get()), c.box);
            EXPECT_EQ(mine->bb_80_collision(theirs.get()), c.inset);
            EXPECT_EQ(mine->pp_slow_collision(theirs.get()), slow(c.pixel));
            LockLog log;
            EXPECT_EQ(mine->pp_collision(theirs.get()), c.pixel);
            // Both frames are locked once whenever the boxes meet, even when
            // they only touch, and unlocked in the order of the locks.
            const Calls expected =
                c.box ? Calls{lock(mine->shown_surface()), lock(theirs->shown_surface()),
                              unlock(mine->shown_surface()), unlock(theirs->shown_surface())}
                      : Calls{};
            EXPECT_EQ(log.calls, expected);
            EXPECT_EQ(mine->shown_surface()->locked, 0);
            EXPECT_EQ(theirs->shown_surface()->locked, 0);
            // The masks give the same answer and lock nothing.
            log.calls.clear();
            EXPECT_EQ(mine->mask_collision(theirs.get()), c.pixel);
            EXPECT_EQ(log.calls, Calls{});
        }
    }
}

TEST_P(SpriteCollisionTest, AnInvisibleSpriteCollidesWithNothingAndNothingIsLocked)
{
    Sprite mine = make(10, 10, 0, 0, full);
    Sprite theirs = make(10, 10, 0, 0, full);
    ASSERT_TRUE(mine->pp_collision(theirs.get()));
    for (SpriteProbe* hidden : {mine.get(), theirs.get()}) {
        hidden->hide();
        LockLog log;
        EXPECT_FALSE(mine->bb_collision(theirs.get()));
        EXPECT_FALSE(mine->bb_80_collision(theirs.get()));
        EXPECT_FALSE(mine->pp_slow_collision(theirs.get()));
        EXPECT_FALSE(mine->pp_collision(theirs.get()));
        EXPECT_FALSE(mine->mask_collision(theirs.get()));
        EXPECT_EQ(log.calls, Calls{});
        hidden->make_visible();
    }
}

TEST_P(SpriteCollisionTest, EachPixelIsTestedAgainstItsOwnSpritesKey)
{
    const struct {
        Rgb my_pixel, my_key, their_pixel, their_key;
        bool hit;
    } cases[] = {
        {magenta, black, black, magenta, true},
        {black, magenta, magenta, black, true},
        {magenta, magenta, black, black, false},
        {white, black, white, magenta, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Sprite mine = make(1, 1, 0, 0, [&](int, int, int) { return c.my_pixel; });
        Sprite theirs = make(1, 1, 0, 0, [&](int, int, int) { return c.their_pixel; });
        mine->set_transparent_colour(c.my_key.red, c.my_key.green, c.my_key.blue);
        theirs->set_transparent_colour(c.their_key.red, c.their_key.green, c.their_key.blue);
        EXPECT_EQ(mine->pp_collision(theirs.get()), c.hit);
        EXPECT_EQ(mine->pp_slow_collision(theirs.get()), slow(c.hit));
        EXPECT_EQ(mine->mask_collision(theirs.get()), c.hit);
    }
}

TEST_P(SpriteCollisionTest, PixelTestsUseTheCurrentFrames)
{
    // Frame 0 is transparent, frame 1 opaque, in both sprites.
    const auto second_opaque = [](int frame, int, int) { return frame == 1 ? white : black; };
    Sprite mine = make(4, 4, 0, 0, second_opaque, 2);
    Sprite theirs = make(4, 4, 2, 2, second_opaque, 2);
    for (const unsigned my_frame : {0u, 1u}) {
        for (const unsigned their_frame : {0u, 1u}) {
            mine->set_currentFrame(my_frame);
            theirs->set_currentFrame(their_frame);
            const bool both_opaque = my_frame == 1 && their_frame == 1;
            EXPECT_EQ(mine->pp_collision(theirs.get()), both_opaque) << my_frame << their_frame;
            EXPECT_EQ(mine->pp_slow_collision(theirs.get()), slow(both_opaque));
            EXPECT_EQ(mine->mask_collision(theirs.get()), both_opaque);
        }
    }
}

TEST_P(SpriteCollisionTest, GetPixel32ReadsFourByteFramesAndGivesTheKeyForOthers)
{
    Sprite sprite = make(
        3, 2, 0, 0,
        [](int frame, int x, int y) {
            return Rgb{static_cast<Uint8>(frame * 100 + x * 40 + 10), static_cast<Uint8>(y * 90),
                       30};
        },
        2);
    sprite->set_transparent_colour(1, 2, 3);
    sprite->set_currentFrame(1);
    for (const bool drawn : {false, true}) {
        if (drawn) {
            sprite->draw();
        }
        LockLog log;
        const Uint32 pixel = sprite->get_pixel_32(2, 1);
        if (four_bytes()) {
            EXPECT_EQ(pixel, SDL_MapRGB(screen->format, 190, 90, 30));
            EXPECT_EQ(log.calls,
                      (Calls{lock(sprite->shown_surface()), unlock(sprite->shown_surface())}));
        } else {
            EXPECT_EQ(pixel, SDL_MapRGB(screen->format, 1, 2, 3)) << "the key";
            EXPECT_EQ(log.calls, Calls{});
        }
    }
}

TEST_P(SpriteCollisionTest, ARefusedLockAnswersFalseAndLeavesBothFramesAsTheyWere)
{
    for (const bool drawn : {false, true}) {
        Sprite mine = make(10, 10, 0, 0, full);
        Sprite theirs = make(10, 10, 5, 5, full);
        if (drawn) {
            mine->draw();
            theirs->draw();
        }
        SDL_Surface* my_frame = mine->shown_surface();
        SDL_Surface* their_frame = theirs->shown_surface();
        const Uint32 my_flags = my_frame->flags;
        const Uint32 their_flags = their_frame->flags;
        {
            LockLog log;
            log.failing_lock = 1;
            EXPECT_FALSE(mine->pp_collision(theirs.get()));
            EXPECT_EQ(log.calls, Calls{lock(my_frame)});
        }
        {
            LockLog log;
            log.failing_lock = 2;
            EXPECT_FALSE(mine->pp_collision(theirs.get()));
            EXPECT_EQ(log.calls, (Calls{lock(my_frame), lock(their_frame), unlock(my_frame)}));
        }
        if (four_bytes()) {
            LockLog log;
            log.failing_lock = 1;
            EXPECT_EQ(mine->get_pixel_32(0, 0), SDL_MapRGB(screen->format, 0, 0, 0)) << "the key";
            EXPECT_EQ(log.calls, Calls{lock(my_frame)});
        }
        EXPECT_EQ(my_frame->locked, 0);
        EXPECT_EQ(their_frame->locked, 0);
        EXPECT_EQ(my_frame->flags, my_flags);
        EXPECT_EQ(their_frame->flags, their_flags);
        // Still whole: the test answers again, and the frames still draw.
        EXPECT_TRUE(mine->pp_collision(theirs.get()));
        fixtures::clear(screen, green);
        theirs->map_world_to_screen();
        theirs->draw();
        EXPECT_EQ(fixtures::pixel_at(screen, 14, 14), fixtures::displayed(white));
        EXPECT_EQ(fixtures::pixel_at(screen, 4, 4), fixtures::displayed(green));
    }
}

TEST_P(SpriteCollisionTest, ASpriteWithoutAPictureHasNoPixelsToTest)
{
    Sprite whole = make(10, 10, 0, 0, full);
    SpriteProbe missing((folder + "/missing.bmp").c_str(), 1);
    ASSERT_FALSE(missing.is_loaded());
    LockLog log;
    EXPECT_FALSE(whole->pp_collision(&missing));
    EXPECT_FALSE(missing.pp_collision(whole.get()));
    EXPECT_FALSE(whole->pp_slow_collision(&missing));
    EXPECT_FALSE(missing.pp_slow_collision(whole.get()));
    EXPECT_FALSE(whole->mask_collision(&missing));
    EXPECT_FALSE(missing.mask_collision(whole.get()));
    EXPECT_EQ(missing.get_pixel_32(0, 0), SDL_MapRGB(screen->format, 0, 0, 0)) << "the key";
    EXPECT_EQ(log.calls, Calls{});
}

TEST_P(SpriteCollisionTest, FramesOfAnotherPixelSizeAreNotCompared)
{
    // A sprite made before the video mode changed keeps frames of the old
    // depth; reading them at the new pixel size would run off their rows
    // (a transparent frame lets the scan run to the last row).
    Sprite old_depth = make(10, 10, 0, 0, full);
    const int other_depth = GetParam() == 32 ? 16 : 32;
    screen = SDL_SetVideoMode(320, 240, other_depth, 0);
    ASSERT_NE(screen, nullptr);
    for (const Shape shape : {full, empty}) {
        Sprite new_depth = make(10, 10, 0, 0, shape);
        ASSERT_NE(new_depth->shown_surface()->format->BytesPerPixel,
                  old_depth->shown_surface()->format->BytesPerPixel);
        LockLog log;
        EXPECT_FALSE(old_depth->pp_collision(new_depth.get()));
        EXPECT_FALSE(new_depth->pp_collision(old_depth.get()));
        EXPECT_EQ(log.calls.size(), 8u);
        EXPECT_FALSE(old_depth->mask_collision(new_depth.get()));
        EXPECT_FALSE(new_depth->mask_collision(old_depth.get()));
        EXPECT_EQ(old_depth->shown_surface()->locked, 0);
        EXPECT_EQ(new_depth->shown_surface()->locked, 0);
    }
}

// A sprite of the property test, as the test knows it: its opaque pixels
// and the whole part of its position.
struct Known {
    int width, height;
    std::vector<bool> opaque;  // frame 1, row by row: the frame shown
    int whole_x, whole_y;      // x and y truncated toward zero

    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && opaque[y * width + x];
    }
};

// The pixel rule, spot by spot on the screen: this sprite counts a negative
// whole coordinate as 0, and the other sprite at -1 or below is out of reach.
bool reference_hit(const Known& mine, const Known& theirs)
{
    if (theirs.whole_x < 0 || theirs.whole_y < 0) {
        return false;
    }
    const int left = mine.whole_x < 0 ? 0 : mine.whole_x;
    const int top = mine.whole_y < 0 ? 0 : mine.whole_y;
    for (int y = 0; y < mine.height; ++y) {
        for (int x = 0; x < mine.width; ++x) {
            if (mine.at(x, y) && theirs.at(left + x - theirs.whole_x, top + y - theirs.whole_y)) {
                return true;
            }
        }
    }
    return false;
}

TEST_P(SpriteCollisionTest, PixelTestsAgreeWithAPlainReferenceOnRandomSprites)
{
    std::mt19937 random(20240611u + static_cast<unsigned>(GetParam()));
    const auto below = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    const Rgb keys[] = {black, magenta};
    const Rgb colours[] = {black, magenta, white, green};
    const float fractions[] = {0.0f, 0.25f, 0.5f, 0.9f};
    int hits = 0;
    int misses = 0;

    for (int pair = 0; pair < 100; ++pair) {
        Known known[2];
        Sprite sprites[2];
        for (int which = 0; which < 2; ++which) {
            Known& k = known[which];
            k.width = 1 + below(12);
            k.height = 1 + below(12);
            const int density = 1 + below(9);  // in tenths
            const Rgb key = keys[below(2)];
            // Frame 0 is a decoy of opposite pixels; frame 1 is tested.
            std::vector<Rgb> pixels(static_cast<size_t>(k.width * k.height));
            k.opaque.assign(pixels.size(), false);
            for (size_t i = 0; i < pixels.size(); ++i) {
                k.opaque[i] = below(10) < density;
                Rgb colour = key;
                while (k.opaque[i] && colour == key) {  // maybe the other sprite's key
                    colour = colours[below(4)];
                }
                pixels[i] = colour;
            }
            sprites[which] = make(
                k.width, k.height, 0, 0,
                [&](int frame, int x, int y) {
                    const size_t i = static_cast<size_t>(y * k.width + x);
                    if (frame == 1) {
                        return pixels[i];
                    }
                    return k.opaque[i] ? key : (key == white ? green : white);
                },
                2);
            sprites[which]->set_transparent_colour(key.red, key.green, key.blue);
            sprites[which]->set_currentFrame(1);
            if (below(2) == 0) {
                sprites[which]->draw();  // run-length encoded from now on
            }
        }
        for (int placing = 0; placing < 30; ++placing) {
            for (int which = 0; which < 2; ++which) {
                // A whole part from -3 to 11 and a fraction on the same side of 0.
                Known& k = known[which];
                k.whole_x = below(15) - 3;
                k.whole_y = below(15) - 3;
                const bool below_zero_x = k.whole_x < 0 || (k.whole_x == 0 && below(2) == 0);
                const bool below_zero_y = k.whole_y < 0 || (k.whole_y == 0 && below(2) == 0);
                const float fraction_x = fractions[below(4)];
                const float fraction_y = fractions[below(4)];
                sprites[which]->x =
                    static_cast<float>(k.whole_x) + (below_zero_x ? -fraction_x : fraction_x);
                sprites[which]->y =
                    static_cast<float>(k.whole_y) + (below_zero_y ? -fraction_y : fraction_y);
            }
            const bool expected = reference_hit(known[0], known[1]);
            SCOPED_TRACE(testing::Message()
                         << "pair " << pair << ": " << known[0].width << "x" << known[0].height
                         << " at (" << sprites[0]->x << ", " << sprites[0]->y << "), "
                         << known[1].width << "x" << known[1].height << " at (" << sprites[1]->x
                         << ", " << sprites[1]->y << ")");
            ASSERT_EQ(sprites[0]->pp_collision(sprites[1].get()), expected);
            ASSERT_EQ(sprites[0]->pp_slow_collision(sprites[1].get()), slow(expected));
            ASSERT_EQ(sprites[0]->mask_collision(sprites[1].get()), expected);
            ++(expected ? hits : misses);
        }
    }
    // The placements reach both answers often enough to mean something.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
}

}  // namespace

namespace {

// Sheets of several frames whose pixels are the four colours at random, with
// random densities of the key.
TEST_P(SpriteCollisionTest, MaskCollisionAnswersAsPpCollisionOnRandomPairs)
{
    std::mt19937 random(977u + static_cast<unsigned>(GetParam()));
    const auto below = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    const Rgb colours[] = {black, magenta, white, green};
    std::vector<Sprite> sprites;
    for (int made = 0; made < 10; ++made) {
        const int width = 1 + below(150);  // one to three machine words and more
        const int height = 1 + below(12);
        const int columns = 1 + below(3);
        const int rows = 1 + below(2);
        const int keyed = below(10);  // tenths of the pixels in black
        const std::string path = folder + "/sheet" + std::to_string(made) + ".bmp";
        fixtures::write_bmp(path, width * columns, height * rows, [&](int, int) {
            return below(10) < keyed ? black : colours[1 + below(3)];
        });
        sprites.push_back(std::make_unique<SpriteProbe>(
            path.c_str(), static_cast<unsigned>(columns), static_cast<unsigned>(rows)));
        ASSERT_TRUE(sprites.back()->is_loaded());
    }
    // Near the screen mostly, with fractions; sometimes far off on either side.
    const auto position = [&](int near) {
        const float far[] = {-1.0e9f, -70000.5f, -2.0f,         -1.0f,
                             -0.5f,   4.0e9f,    2147483648.0f, 1.0e6f};
        if (below(8) == 0) {
            return far[below(8)];
        }
        return static_cast<float>(below(near) - near / 5) + static_cast<float>(below(4)) * 0.3f;
    };
    int hits = 0;
    int misses = 0;
    for (int round = 0; round < 6000; ++round) {
        SpriteProbe& mine = *sprites[static_cast<size_t>(below(10))];
        SpriteProbe& theirs = *sprites[static_cast<size_t>(below(10))];
        for (SpriteProbe* sprite : {&mine, &theirs}) {
            sprite->x = position(200);
            sprite->y = position(30);
            sprite->set_currentFrame(static_cast<unsigned>(below(6)));
            sprite->set_visibility(below(10) != 0);
            if (below(20) == 0) {  // a new key, which the masks follow
                const Rgb key = colours[below(4)];
                sprite->set_transparent_colour(key.red, key.green, key.blue);
            }
            if (below(20) == 0) {  // run-length encoded from now on
                sprite->draw();
            }
        }
        const bool expected = mine.pp_collision(&theirs);
        ASSERT_EQ(mine.mask_collision(&theirs), expected)
            << "round " << round << ": " << mine.get_width() << "x" << mine.get_height() << " at ("
            << mine.x << ", " << mine.y << "), " << theirs.get_width() << "x" << theirs.get_height()
            << " at (" << theirs.x << ", " << theirs.y << ")";
        ++(expected ? hits : misses);
    }
    // Both answers come up often enough to mean something.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
}

// A subclass's animation hook runs while current_frame already names the next
// frame and the frame shown is still the last one; a subclass may also choose
// the frame number itself. The mask test follows the frame shown, as
// pp_collision does.
TEST_P(SpriteCollisionTest, BuildMasksFollowsPixelsThatASubclassDrewIntoItsFrames)
{
    Sprite mine = make(6, 6, 0, 0, empty);
    Sprite theirs = make(6, 6, 3, 3, full);
    ASSERT_FALSE(mine->mask_collision(theirs.get()));
    SDL_Rect corner = {5, 5, 1, 1};  // inside the overlap, at its last spot
    ASSERT_EQ(SDL_FillRect(mine->shown_surface(), &corner,
                           SDL_MapRGB(mine->shown_surface()->format, 255, 255, 255)),
              0);
    mine->build_masks();
    EXPECT_TRUE(mine->pp_collision(theirs.get()));
    EXPECT_TRUE(mine->mask_collision(theirs.get()));
}

TEST_P(SpriteCollisionTest, MaskCollisionTestsTheFrameShown)
{
    // Frame 0 opaque, frame 1 transparent.
    const auto first_opaque = [](int frame, int, int) { return frame == 0 ? white : black; };
    Sprite mine = make(4, 4, 0, 0, first_opaque, 2);
    Sprite theirs = make(4, 4, 0, 0, first_opaque, 2);
    int checked = 0;
    mine->during_animation = [&](SpriteProbe& self) {
        EXPECT_EQ(self.mask_collision(theirs.get()), self.pp_collision(theirs.get()));
        EXPECT_TRUE(self.mask_collision(theirs.get())) << "frame 0 is still shown";
        ++checked;
    };
    mine->animate();  // from frame 0 to frame 1
    EXPECT_EQ(checked, 1);
    EXPECT_FALSE(mine->mask_collision(theirs.get()));
    mine->choose_frame(0);  // the number changes, the frame shown does not
    EXPECT_EQ(mine->mask_collision(theirs.get()), mine->pp_collision(theirs.get()));
    EXPECT_FALSE(mine->mask_collision(theirs.get()));
    // The same with the shown frame the later one: its mask is found.
    const auto second_opaque = [](int frame, int, int) { return frame == 1 ? white : black; };
    Sprite later = make(4, 4, 0, 0, second_opaque, 2);
    later->set_currentFrame(1);
    later->choose_frame(0);
    EXPECT_EQ(later->mask_collision(theirs.get()), later->pp_collision(theirs.get()));
    EXPECT_TRUE(later->mask_collision(theirs.get()));
}

}  // namespace
