// A sprite where memory runs out: no exception leaves it, and a sprite that
// could not make all its frames and masks is one without a sheet, never one
// with blank or missing frames.
//
// This program replaces the global operator new, so that a test can make
// allocations fail: from some allocation on (memory exhausted), or just one
// (memory short for a moment). SDL's own allocations, which go to malloc, run
// short under a limit of the process's address space instead.
#include <sys/resource.h>  // Required for: setrlimit, RLIMIT_AS
#include <unistd.h>        // Required for: sysconf

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "SpriteProbe.h"

namespace {

// Which allocations fail while a MemoryShortage is in force.
enum class Shortage { none, from_then_on, only_that_one };

struct AllocationFaults {
    Shortage shortage = Shortage::none;
    long left = 0;     // allocations that still succeed before the first refusal
    long refused = 0;  // allocations refused so far
};

AllocationFaults faults;

bool refuse_this_allocation()
{
    if (faults.shortage == Shortage::none) {
        return false;
    }
    if (faults.left > 0) {
        --faults.left;
        return false;
    }
    if (faults.shortage == Shortage::only_that_one && faults.refused > 0) {
        return false;
    }
    ++faults.refused;
    return true;
}

void* allocate(std::size_t size) noexcept
{
    return refuse_this_allocation() ? nullptr : std::malloc(size != 0 ? size : 1);
}

void* allocate_or_throw(std::size_t size)
{
    void* memory = allocate(size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocate_or_throw(size);
}
void* operator new[](std::size_t size)
{
    return allocate_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace {

using fixtures::Rgb;

const Rgb black = {0, 0, 0};

// Allocations fail from the one after the first `succeeding` on, or only
// that one, until stop() or the end of the scope.
class MemoryShortage {
public:
    MemoryShortage(Shortage shortage, long succeeding)
    {
        faults = AllocationFaults{shortage, succeeding, 0};
    }
    ~MemoryShortage() { stop(); }
    MemoryShortage(const MemoryShortage&) = delete;
    MemoryShortage& operator=(const MemoryShortage&) = delete;

    // Ends the shortage; whether any allocation was refused.
    bool stop()
    {
        faults.shortage = Shortage::none;
        return faults.refused > 0;
    }
};

// Passes of a test over every allocation that an operation makes: the
// operation is run with the first 0, 1, 2, ... allocations succeeding, until
// it runs with none refused; more passes than this mean a test that never
// ends.
const long most_passes = 1000;

class SpriteMemoryTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        sheet = gradient(8, 8);
        solid = plain(8, 8, {255, 255, 255}, "solid.bmp");
    }

    // A sprite cut 2 x 2 from the gradient: frames of 4 x 4 whose pixel
    // (1, 1) tells the cell.
    static Rgb cell_colour(Uint32 frame)
    {
        return Rgb{static_cast<Uint8>(frame % 2 * 4 + 1), static_cast<Uint8>(frame / 2 * 4 + 1),
                   77};
    }

    void expect_cut_right(SpriteProbe& sprite)
    {
        ASSERT_TRUE(sprite.is_loaded());
        EXPECT_EQ(sprite.get_frame_count(), 4u);
        EXPECT_EQ(sprite.get_width(), 4);
        for (Uint32 frame = 0; frame < 4; ++frame) {
            sprite.set_currentFrame(frame);
            EXPECT_EQ(drawn_at(sprite, 1, 1), cell_colour(frame)) << "frame " << frame;
        }
    }

    // The sprite of a picture that could not be loaded, and safe to use: one
    // empty frame of 0 x 0 that the subset and every saved entry show, drawn
    // nowhere, colliding with nothing.
    void expect_without_a_sheet(SpriteProbe& sprite)
    {
        EXPECT_FALSE(sprite.is_loaded());
        EXPECT_EQ(sprite.get_width(), 0);
        EXPECT_EQ(sprite.get_height(), 0);
        EXPECT_EQ(sprite.get_frame_count(), 1u);
        EXPECT_EQ(sprite.get_currentFrame(), 0u);
        EXPECT_EQ(drawn_at(sprite, 1, 1), black);
        SpriteProbe other(solid.c_str(), 1);
        EXPECT_FALSE(sprite.pp_collision(&other));
        EXPECT_FALSE(sprite.mask_collision(&other));
        EXPECT_FALSE(other.mask_collision(&sprite));
        int column = -1;
        int row = -1;
        EXPECT_FALSE(sprite.mask_collision_at(&other, column, row));
        EXPECT_FALSE(other.mask_collision_at(&sprite, column, row));
        EXPECT_EQ(column, -1);
        EXPECT_EQ(sprite.mask_collision_count(&other), 0u);
        EXPECT_EQ(other.mask_collision_count(&sprite), 0u);
        sprite.set_transparent_colour(0, 0, 0);
        sprite.animate();
        EXPECT_EQ(sprite.get_currentFrame(), 0u);
        // Entries saved before the sheet went restore frame 0 of one, and a
        // subset of that frame alone.
        sprite.pop_animation_stack();
        EXPECT_EQ(sprite.get_currentFrame(), 0u);
        EXPECT_EQ(sprite.subset_first(), 0u);
        EXPECT_EQ(sprite.subset_last(), 0u);
        sprite.animate();
        EXPECT_EQ(sprite.get_currentFrame(), 0u);
        EXPECT_EQ(drawn_at(sprite, 0, 0), black);
        // Margins of 0, as a frame under 10 pixels has: bb_80_collision
        // agrees with bb_collision where the other's corner touches the
        // sprite's point of a box.
        sprite.set_world_position(8, 8);
        EXPECT_TRUE(sprite.bb_collision(&other));
        EXPECT_TRUE(sprite.bb_80_collision(&other));
    }

    std::string sheet;
    std::string solid;
};

const Shortage shortages[] = {Shortage::from_then_on, Shortage::only_that_one};

const char* name_of(Shortage shortage)
{
    return shortage == Shortage::from_then_on ? "from then on" : "only that one";
}

// A sprite made on another's sheet, and one that then takes frames of its
// own for another key: without memory for either, that sprite has no sheet,
// and the one it shared with is as it was.
TEST_F(SpriteMemoryTest, SharingWithoutMemoryGivesASpriteWithoutASheet)
{
    for (Shortage shortage : shortages) {
        for (const bool own_key : {false, true}) {
            long passes = 0;
            for (bool refused = true; refused && passes < most_passes; ++passes) {
                SCOPED_TRACE(testing::Message()
                             << "refused after " << passes << " allocations, " << name_of(shortage)
                             << (own_key ? ", own key" : ""));
                SpriteProbe source(sheet.c_str(), 2, 2);
                source.set_transparent_colour(0, 0, 0);
                // In place, so that the test's own allocation is not one
                // that fails.
                std::optional<SpriteProbe> shared;
                if (own_key) {
                    shared.emplace(&source);
                }
                MemoryShortage short_of_memory(shortage, passes);
                if (own_key) {
                    shared->set_transparent_colour(255, 255, 255);
                } else {
                    shared.emplace(&source);
                }
                refused = short_of_memory.stop();
                if (refused) {
                    expect_without_a_sheet(*shared);
                } else {
                    expect_cut_right(*shared);
                }
                expect_cut_right(source);
            }
            EXPECT_LT(passes, most_passes);
            EXPECT_GT(passes, 1) << "the frame array and the masks are allocated";
        }
    }
}

// A sprite whose derived class cuts its frames again.
struct Recut : SpriteProbe {
    using SpriteProbe::SpriteProbe;
    void cut(unsigned columns, unsigned rows) { create_frames(columns, rows); }
};

// What runs short of memory: the sprite made whole or not at all, and what
// it holds after an operation that ran with nothing refused. Each is run
// with the first 0, 1, 2, ... allocations succeeding under each shortage,
// until a pass refuses none: a refused one must leave the sprite without a
// sheet, never with blank or missing frames.
TEST_F(SpriteMemoryTest, WithoutMemoryASpriteIsLeftWholeOrWithoutASheet)
{
    struct Case {
        const char* what;
        // Makes the sprite before the shortage (nothing when the making is
        // what runs short)...
        std::function<void(std::optional<Recut>&)> before;
        // ...and runs short of memory.
        std::function<void(std::optional<Recut>&)> during;
        // The sprite after a pass with nothing refused.
        std::function<void(Recut&)> expect_done;
        long fewest_passes;
        // The sprite after any pass, refused or not (none when empty).
        std::function<void(Recut&)> expect_after_any = {};
    };
    const auto make = [this](std::optional<Recut>& sprite) { sprite.emplace(sheet.c_str(), 2, 2); };
    const auto cut_right = [this](Recut& sprite) { expect_cut_right(sprite); };
    const Case cases[] = {
        {"construction", [](std::optional<Recut>&) {}, make, cut_right,
         3},  // the frames and masks are allocated
        // Saved entries on frames 1 to 3 whose masks are built again: without
        // memory for them the sheet goes, and nothing saved points past its
        // one frame.
        {"new masks",
         [this](std::optional<Recut>& sprite) {
             sprite.emplace(sheet.c_str(), 2, 2);
             sprite->set_transparent_colour(0, 0, 0);
             sprite->set_animation_subset(1, 3);
             sprite->set_auto_animate(10, 3);
             sprite->set_currentFrame(2);
             sprite->push_animation_stack();
             sprite->set_world_position(5, 6);
         },
         [](std::optional<Recut>& sprite) { sprite->set_transparent_colour(255, 255, 255); },
         [](Recut& sprite) {
             EXPECT_TRUE(sprite.is_loaded());
             EXPECT_EQ(sprite.get_currentFrame(), 2u);
         },
         1, [](Recut& sprite) { EXPECT_EQ(sprite.get_x(), 5) << "the position stays"; }},
        {"frames cut again", make, [](std::optional<Recut>& sprite) { sprite->cut(2, 2); },
         cut_right, 1},
        {"masks built again", make, [](std::optional<Recut>& sprite) { sprite->build_masks(); },
         cut_right, 1},
    };
    for (const Case& c : cases) {
        for (Shortage shortage : shortages) {
            long passes = 0;
            for (bool refused = true; refused && passes < most_passes; ++passes) {
                SCOPED_TRACE(testing::Message() << c.what << ", refused after " << passes
                                                << " allocations, " << name_of(shortage));
                std::optional<Recut> sprite;
                c.before(sprite);
                MemoryShortage short_of_memory(shortage, passes);
                c.during(sprite);
                refused = short_of_memory.stop();
                ASSERT_TRUE(sprite.has_value());
                if (c.expect_after_any) {
                    c.expect_after_any(*sprite);
                }
                if (refused) {
                    expect_without_a_sheet(*sprite);
                } else {
                    c.expect_done(*sprite);
                }
            }
            EXPECT_LT(passes, most_passes) << c.what;
            EXPECT_GE(passes, c.fewest_passes) << c.what;
        }
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif

// The process's address space in bytes, from /proc/self/statm.
long address_space()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// Run in a child process: a sheet of 65,536 frames cut where the address
// space ends `spare` bytes above what the process holds now, so that SDL's
// allocations and the library's run short somewhere along the way. Exits 0
// when the sprite came out whole or without a sheet, 1 when it came out
// otherwise; an exception that escapes ends it with SIGABRT.
void cut_short_of_address_space(const std::string& sheet_path, long spare)
{
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(address_space() + spare);
    setrlimit(RLIMIT_AS, &limit);
    bool whole = false;
    bool without_a_sheet = false;
    {
        SpriteProbe sprite(sheet_path.c_str(), 256, 256);
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_AS, &limit);
        without_a_sheet = !sprite.is_loaded() && sprite.get_frame_count() == 1 &&
                          sprite.get_width() == 0 && sprite.shown_surface() == nullptr;
        whole = sprite.is_loaded() && sprite.get_frame_count() == 65536;
        for (Uint32 frame = 0; whole && frame < 65536; ++frame) {
            sprite.set_currentFrame(frame);
            SDL_Surface* surface = sprite.shown_surface();
            const Rgb expected = {static_cast<Uint8>(frame % 256 * 2),
                                  static_cast<Uint8>(frame / 256 * 2), 77};
            whole = surface != nullptr && fixtures::unchecked_pixel_at(surface, 0, 0) == expected;
        }
    }
    if (!whole && !without_a_sheet) {
        std::fprintf(stderr, "neither whole nor without a sheet\n");
    }
    std::exit(whole || without_a_sheet ? 0 : 1);
}

TEST_F(SpriteMemoryTest, SdlWithoutMemoryGivesASpriteWithoutASheet)
{
    if (address_sanitizer) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit of it leaves";
    }
    // A fork without an exec: the ARM suites run under user-mode emulation,
    // where executing the test's own file again fails.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string sheet_path = gradient(512, 512);
    const long megabyte = 1 << 20;
    for (long spare : {1, 2, 4, 8, 12, 16, 24, 32, 48}) {
        SCOPED_TRACE(testing::Message() << spare << " MB to spare");
        EXPECT_EXIT(cut_short_of_address_space(sheet_path, spare * megabyte),
                    testing::ExitedWithCode(0), "");
    }
}

}  // namespace
