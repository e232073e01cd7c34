// The collision tests set against their floors, over the memory layouts and
// the drawings they meet:
//
//   pp / memcmp   pp_collision on frames never drawn, against memcmp row by
//                 row over as many bytes at the same alignments (two equal
//                 copies, so that it reads them to the end): the C library's
//                 fastest reading of the bytes. The frames' rows are laid
//                 out at each pair of offsets of `layouts` from a 64-byte
//                 boundary (both sides' rows alike, the pitch a multiple of
//                 64), so that the figure does not rest on where malloc puts
//                 a frame.
//   mask / floor  mask_collision against a plain loop that ANDs the words of
//                 two masks packed from the same pixels, each word read once
//                 and each row tested, unrolled (the compiler knows the count
//                 of words a row), for every relative bit shift of the
//                 two masks (their frame placed that many columns left of
//                 mine); and against the same loop in one pass over the whole
//                 area with one test, the least any scan can do.
//   pp / mask     pp_collision against mask_collision on the same frames,
//                 drawn once (SDL run-length encodes a keyed frame at its
//                 first blit; from then on each lock decodes it): 256 x 256,
//                 and the game's case, its ball against a bat.
//
// Drawings: complementary checkerboards, left and right halves, and sparse
// dots on rows apart, each pair with no hit, so that the whole overlap is
// read; the game's case hits. At 16 and 32 bits per pixel, on SDL's dummy
// video driver. The machine is shared and others' load only ever adds time:
// each time is the fastest of many short batches, the test's and its floor's
// interleaved, and each case is measured in three runs. For each figure the
// program prints the minimum, the median and the worst ratio over the cases
// and runs, naming the worst, and the absolute times of the first case.
//
//   collision_bench [--runs=N] [--batches=N] [--cases]   (3 runs of 15 batches)
#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KzSprite.h"
#include "Pixels.h"
#include "ScanFloor.h"
#include "TemporaryFolder.h"

namespace {

const int frame_size = 256;
// Their frames are this much wider, so that the overlap keeps frame_size
// columns at every relative shift of the masks.
const int widest_shift = 64;

// Shows the frame a sprite is showing, or another surface in its place.
class BenchSprite : public KzSprite {
public:
    using KzSprite::KzSprite;
    SDL_Surface* frame() const { return current_surface; }
    void show(SDL_Surface* surface) { current_surface = surface; }
};

using Sprite = std::unique_ptr<BenchSprite>;

// --- Timing -----------------------------------------------------------------------

// What the timed calls return, so that none is left out.
volatile long sink = 0;

struct Settings {
    int runs = 3;
    int batches = 15;
    bool cases = false;  // print every case's times as it is measured
};

// Whether every case's times are printed (--cases).
bool& print_cases()
{
    static bool print = false;
    return print;
}

// The calls of one batch: as many as take at least 100 us, so that the
// clock's own cost and resolution do not count.
long calls_for(const std::function<bool()>& call)
{
    using Clock = std::chrono::steady_clock;
    for (long calls = 1;; calls *= 2) {
        const auto start = Clock::now();
        for (long i = 0; i < calls; ++i) {
            sink = sink + call();
        }
        if (Clock::now() - start >= std::chrono::microseconds(100) || calls >= (1L << 24)) {
            return calls;
        }
    }
}

// The fastest time of one call of each of two functions in ns, over batches
// of the one and the other in turn.
struct Pair {
    double test;
    double floor;
};

Pair fastest_pair(const std::function<bool()>& test, const std::function<bool()>& floor,
                  int batches)
{
    using Clock = std::chrono::steady_clock;
    const long test_calls = calls_for(test);
    const long floor_calls = calls_for(floor);
    const auto batch = [](const std::function<bool()>& call, long calls) {
        const auto start = Clock::now();
        for (long i = 0; i < calls; ++i) {
            sink = sink + call();
        }
        const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
        return spent.count() / static_cast<double>(calls);
    };
    Pair best{1e300, 1e300};
    for (int i = 0; i < batches; ++i) {
        best.test = std::min(best.test, batch(test, test_calls));
        best.floor = std::min(best.floor, batch(floor, floor_calls));
    }
    return best;
}

// The ratios of one figure at one depth, with the case of each.
class Figure {
public:
    Figure(std::string label, std::string target)
        : name(std::move(label)),
          goal(std::move(target))
    {
    }

    void add(const std::string& where, const Pair& times)
    {
        if (cases.empty()) {
            first = times;
            first_case = where;
        }
        cases.push_back(Case{times.test / times.floor, where});
        if (print_cases()) {
            std::printf("    %-28s %-26s %9.3f us %9.3f us %8.2f\n", name.c_str(), where.c_str(),
                        times.test / 1000, times.floor / 1000, times.test / times.floor);
        }
    }

    // min, median, worst (the largest ratio, or the smallest where the
    // target is a lower bound), with the worst case named, and the times of
    // the first case.
    void print(int bpp) const
    {
        if (cases.empty()) {
            return;
        }
        std::vector<Case> sorted = cases;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Case& a, const Case& b) { return a.ratio < b.ratio; });
        const bool lower_bound = goal.rfind(">=", 0) == 0;
        const Case& worst = lower_bound ? sorted.front() : sorted.back();
        std::printf("  %2d bpp  %-28s min %8.2f  median %8.2f  worst %8.2f  (target %s)  "
                    "worst at %s\n",
                    bpp, name.c_str(), sorted.front().ratio, sorted[sorted.size() / 2].ratio,
                    worst.ratio, goal.c_str(), worst.where.c_str());
        std::printf("  %2d bpp  %-28s %zu cases; %s: %.3f us against %.3f us\n", bpp, "",
                    sorted.size(), first_case.c_str(), first.test / 1000, first.floor / 1000);
    }

    // The ratios of the cases whose name starts with `prefix`: min, median
    // and worst, for the table of one layout.
    void print_part(int bpp, const std::string& prefix) const
    {
        std::vector<double> ratios;
        for (const Case& c : cases) {
            if (c.where.rfind(prefix, 0) == 0) {
                ratios.push_back(c.ratio);
            }
        }
        if (ratios.empty()) {
            return;
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("  %2d bpp  %-28s %-14s min %6.2f  median %6.2f  worst %6.2f\n", bpp,
                    name.c_str(), prefix.c_str(), ratios.front(), ratios[ratios.size() / 2],
                    ratios.back());
    }

private:
    struct Case {
        double ratio;
        std::string where;
    };
    std::string name;
    std::string goal;
    std::vector<Case> cases;
    Pair first{0, 0};
    std::string first_case;
};

// --- Drawings -------------------------------------------------------------------

// A drawing: whether the pixel (x, y) of my frame, or of theirs, is opaque.
// Their frame lies `shift` columns left of mine; phase is shift % 2, the
// only part of the shift that a drawing may depend on.
struct Drawing {
    const char* name;
    bool (*mine)(int x, int y);
    bool (*theirs)(int x, int y, int phase);
};

const Drawing drawings[] = {
    {"checkerboard", [](int x, int y) { return (x + y) % 2 == 0; },
     [](int x, int y, int phase) { return (x + y + phase) % 2 == 1; }},
    // Their opaque half starts past every column that mine reaches.
    {"halves", [](int x, int) { return x < frame_size / 2; },
     [](int x, int, int) { return x >= frame_size / 2 + widest_shift; }},
    {"sparse", [](int x, int y) { return x % 8 == 0 && y % 8 == 0; },
     [](int x, int y, int) { return x % 8 == 0 && y % 8 == 4; }},
};

// The folder of the drawings' pictures, which main() makes.
std::string& picture_folder()
{
    static std::string folder;
    return folder;
}

// Writes one side of a drawing (white where opaque, the black key elsewhere)
// and loads it as a keyed sprite at (x, 0); null when that fails.
Sprite drawn_sprite(const std::string& name, int width, const std::function<bool(int, int)>& opaque,
                    float x)
{
    const std::string path = picture_folder() + "/" + name + ".bmp";
    const bool written =
        fixtures::try_write_bmp(path, width, frame_size, [&opaque](int px, int py) {
            const Uint8 value = opaque(px, py) ? 255 : 0;
            return fixtures::Rgb{value, value, value};
        });
    if (!written) {
        return nullptr;
    }
    Sprite sprite = std::make_unique<BenchSprite>(path.c_str(), 1);
    std::remove(path.c_str());
    if (!sprite->is_loaded()) {
        return nullptr;
    }
    sprite->set_transparent_colour(0, 0, 0);
    sprite->x = x;
    sprite->y = 0;
    return sprite;
}

// My frame and their two frames (one for each phase) of a drawing, at the
// display's depth, never drawn; theirs lie under mine until moved.
struct Frames {
    Sprite mine;
    Sprite theirs[2];

    bool loaded() const { return mine && theirs[0] && theirs[1]; }

    // Their frame for a shift, placed `shift` columns left of mine.
    BenchSprite& theirs_at(int shift)
    {
        BenchSprite& sprite = *theirs[shift % 2];
        sprite.x = mine->x - static_cast<float>(shift);
        return sprite;
    }
};

const float my_left = static_cast<float>(widest_shift);

Frames frames_of(const Drawing& drawing)
{
    Frames f;
    f.mine = drawn_sprite("mine", frame_size, drawing.mine, my_left);
    for (int phase = 0; phase < 2; ++phase) {
        f.theirs[phase] = drawn_sprite(
            "theirs", frame_size + widest_shift,
            [&drawing, phase](int x, int y) { return drawing.theirs(x, y, phase); }, my_left);
    }
    return f;
}

// --- Layouts ----------------------------------------------------------------------

// Where the first pixel of each side's rows lies past a 64-byte boundary.
struct Layout {
    std::size_t mine;
    std::size_t theirs;
};

// Every pair of 0, 16, 32 and 48 bytes, then rows an odd number of pixels
// off those boundaries (`pixel` bytes, one pixel, past them).
std::vector<Layout> layouts(std::size_t pixel)
{
    std::vector<Layout> all;
    for (std::size_t mine = 0; mine < 64; mine += 16) {
        for (std::size_t theirs = 0; theirs < 64; theirs += 16) {
            all.push_back(Layout{mine, theirs});
        }
    }
    all.push_back(Layout{pixel, 0});
    all.push_back(Layout{0, pixel});
    all.push_back(Layout{16 + pixel, 16 + pixel});
    all.push_back(Layout{48 + pixel, 32});
    all.push_back(Layout{32 + 3 * pixel, 48 + pixel});
    return all;
}

std::string name_of(const Layout& layout)
{
    return std::to_string(layout.mine) + "/" + std::to_string(layout.theirs);
}

// A copy of a frame's pixels whose rows start `offset` bytes past a 64-byte
// boundary and lie a multiple of 64 bytes apart, as a surface of the frame's
// format that owns no pixels: no lock of it decodes anything.
class PlacedFrame {
public:
    PlacedFrame(SDL_Surface* frame, std::size_t offset)
    {
        const std::size_t row_bytes =
            static_cast<std::size_t>(frame->w) * frame->format->BytesPerPixel;
        pitch = (row_bytes + 63) / 64 * 64;
        storage.reset(static_cast<Uint8*>(
            std::aligned_alloc(64, pitch * static_cast<std::size_t>(frame->h) + 64)));
        Uint8* pixels = storage.get() + offset;
        SDL_LockSurface(frame);
        for (int y = 0; y < frame->h; ++y) {
            std::memcpy(pixels + static_cast<std::size_t>(y) * pitch,
                        static_cast<const Uint8*>(frame->pixels) + y * frame->pitch, row_bytes);
        }
        SDL_UnlockSurface(frame);
        const SDL_PixelFormat* format = frame->format;
        surface = SDL_CreateRGBSurfaceFrom(pixels, frame->w, frame->h, format->BitsPerPixel,
                                           static_cast<int>(pitch), format->Rmask, format->Gmask,
                                           format->Bmask, format->Amask);
    }
    ~PlacedFrame() { SDL_FreeSurface(surface); }
    PlacedFrame(const PlacedFrame&) = delete;
    PlacedFrame& operator=(const PlacedFrame&) = delete;

    SDL_Surface* surface = nullptr;
    std::size_t pitch = 0;
    const Uint8* pixels() const { return static_cast<const Uint8*>(surface->pixels); }

private:
    struct Free {
        void operator()(Uint8* memory) const { std::free(memory); }
    };
    std::unique_ptr<Uint8, Free> storage;
};

// --- The figures ------------------------------------------------------------------

// pp_collision on frames never drawn, their rows laid out at `layout`, and
// memcmp over my rows and an equal copy of them laid out as theirs.
Pair pp_against_memcmp(Frames& f, const Layout& layout, int batches)
{
    BenchSprite& mine = *f.mine;
    BenchSprite& theirs = f.theirs_at(0);
    SDL_Surface* my_frame = mine.frame();
    SDL_Surface* their_frame = theirs.frame();
    const PlacedFrame my_copy(my_frame, layout.mine);
    const PlacedFrame their_copy(their_frame, layout.theirs);
    const PlacedFrame again(my_frame, layout.theirs);
    mine.show(my_copy.surface);
    theirs.show(their_copy.surface);
    const std::size_t row_bytes =
        static_cast<std::size_t>(my_frame->w) * my_frame->format->BytesPerPixel;
    const Pair times =
        fastest_pair([&mine, &theirs] { return mine.pp_collision(&theirs); },
                     [&] {
                         return memcmp_floor(my_copy.pixels(), again.pixels(), my_copy.pitch,
                                             row_bytes, static_cast<std::size_t>(my_frame->h));
                     },
                     batches);
    const bool hit = mine.pp_collision(&theirs);
    mine.show(my_frame);
    theirs.show(their_frame);
    if (hit) {
        std::fprintf(stderr, "collision_bench: the frames collide at %s\n",
                     name_of(layout).c_str());
        std::exit(1);
    }
    return times;
}

// Bits of a frame's pixels that are not the key, `columns` from `first` of
// each row, packed into words row after row.
std::vector<std::uintptr_t> packed_bits(SDL_Surface* frame, Uint32 key, int first, int columns,
                                        std::size_t words)
{
    constexpr int word_bits = static_cast<int>(sizeof(std::uintptr_t) * 8);
    std::vector<std::uintptr_t> bits(words * static_cast<std::size_t>(frame->h), 0);
    SDL_LockSurface(frame);
    for (int y = 0; y < frame->h; ++y) {
        for (int column = 0; column < columns; ++column) {
            if (fixtures::pixel_value(frame, first + column, y) != key) {
                bits[static_cast<std::size_t>(y) * words +
                     static_cast<std::size_t>(column / word_bits)] |= std::uintptr_t(1)
                                                                      << (column % word_bits);
            }
        }
    }
    SDL_UnlockSurface(frame);
    return bits;
}

// mask_collision with their frame `shift` columns left of mine, against the
// AND of the words of both masks of the overlap, aligned, row by row (the
// first pair) and in one pass (the second).
std::pair<Pair, Pair> mask_against_floors(Frames& f, int shift, int batches)
{
    BenchSprite& mine = *f.mine;
    BenchSprite& theirs = f.theirs_at(shift);
    constexpr std::size_t words = mask_floor_words;
    static_assert(words * sizeof(std::uintptr_t) * 8 == frame_size,
                  "the floor's rows are a frame's");
    const Uint32 key = SDL_MapRGB(mine.frame()->format, 0, 0, 0);
    const std::vector<std::uintptr_t> my_bits =
        packed_bits(mine.frame(), key, 0, frame_size, words);
    const std::vector<std::uintptr_t> their_bits =
        packed_bits(theirs.frame(), key, shift, frame_size, words);
    if (mine.mask_collision(&theirs) || !mine.bb_collision(&theirs)) {
        std::fprintf(stderr, "collision_bench: the masks meet at shift %d\n", shift);
        std::exit(1);
    }
    const auto test = [&mine, &theirs] { return mine.mask_collision(&theirs); };
    const auto rows = static_cast<std::size_t>(frame_size);
    return {fastest_pair(
                test, [&] { return mask_floor<words>(my_bits.data(), their_bits.data(), rows); },
                batches),
            fastest_pair(
                test,
                [&] { return mask_floor_one_pass<words>(my_bits.data(), their_bits.data(), rows); },
                batches)};
}

// pp_collision against mask_collision on drawn frames under each other.
Pair pp_against_mask(BenchSprite& mine, BenchSprite& theirs, int batches)
{
    mine.draw();
    theirs.draw();
    return fastest_pair([&mine, &theirs] { return mine.pp_collision(&theirs); },
                        [&mine, &theirs] { return mine.mask_collision(&theirs); }, batches);
}

// The ball against the face of a bat, both drawn, as the game tests them.
bool game_case(Figure& figure, int batches)
{
    const std::string assets = TOVO_ASSET_DIR;
    BenchSprite bat((assets + "/bat.bmp").c_str(), 1);
    BenchSprite ball((assets + "/ball.bmp").c_str(), 1);
    if (!bat.is_loaded() || !ball.is_loaded()) {
        std::fprintf(stderr, "collision_bench: the game's pictures did not load from %s\n",
                     assets.c_str());
        return false;
    }
    for (BenchSprite* sprite : {&bat, &ball}) {
        sprite->set_transparent_colour(0, 0, 0);
    }
    bat.x = 280;
    bat.y = 100;
    ball.x = 276;
    ball.y = 110;
    bat.map_world_to_screen();
    ball.map_world_to_screen();
    if (!bat.pp_collision(&ball)) {
        std::fprintf(stderr, "collision_bench: the ball does not touch the bat\n");
        return false;
    }
    figure.add("ball on bat", pp_against_mask(bat, ball, batches));
    return true;
}

int run_depth(int bpp, const Settings& settings)
{
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, bpp, 0);
    if (screen == nullptr || screen->format->BitsPerPixel != bpp) {
        std::fprintf(stderr, "collision_bench: no video mode at %d bpp\n", bpp);
        return 1;
    }
    const std::size_t pixel = static_cast<std::size_t>(bpp / 8);
    Figure memcmp_figure("pp never drawn / memcmp", "<= 1.3");
    Figure mask_figure("mask / AND of words", "<= 1.2");
    Figure one_pass_figure("mask / AND in one pass", "none");
    Figure drawn_figure("pp / mask, drawn, 256 x 256", ">= 1000");
    Figure game_figure("pp / mask, the game's case", ">= 20");
    for (const Drawing& drawing : drawings) {
        Frames f = frames_of(drawing);
        if (!f.loaded()) {
            std::fprintf(stderr, "collision_bench: the %s frames did not load: %s\n", drawing.name,
                         SDL_GetError());
            return 1;
        }
        for (int run = 0; run < settings.runs; ++run) {
            for (const Layout& layout : layouts(pixel)) {
                memcmp_figure.add(name_of(layout) + " " + drawing.name,
                                  pp_against_memcmp(f, layout, settings.batches));
            }
            for (int shift = 0; shift < widest_shift; ++shift) {
                const std::string where = "shift " + std::to_string(shift) + " " + drawing.name;
                const std::pair<Pair, Pair> times = mask_against_floors(f, shift, settings.batches);
                mask_figure.add(where, times.first);
                one_pass_figure.add(where, times.second);
            }
        }
    }
    // Drawn last: a frame once drawn stays run-length encoded.
    for (const Drawing& drawing : drawings) {
        Frames f = frames_of(drawing);
        if (!f.loaded()) {
            return 1;
        }
        for (int run = 0; run < settings.runs; ++run) {
            drawn_figure.add(drawing.name,
                             pp_against_mask(*f.mine, f.theirs_at(0), settings.batches));
        }
    }
    for (int run = 0; run < settings.runs; ++run) {
        if (!game_case(game_figure, settings.batches)) {
            return 1;
        }
    }
    std::printf("\nBy layout (my rows / their rows, bytes past a 64-byte boundary), over the "
                "drawings and runs:\n");
    for (const Layout& layout : layouts(pixel)) {
        memcmp_figure.print_part(bpp, name_of(layout) + " ");
    }
    std::printf("\nRatios, over every case and run (target: the figure's goal):\n");
    memcmp_figure.print(bpp);
    mask_figure.print(bpp);
    one_pass_figure.print(bpp);
    drawn_figure.print(bpp);
    game_figure.print(bpp);
    std::fflush(stdout);
    return 0;
}

bool parse(int argc, char** argv, Settings& settings)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--runs=", 0) == 0) {
            settings.runs = std::atoi(argument.c_str() + 7);
        } else if (argument.rfind("--batches=", 0) == 0) {
            settings.batches = std::atoi(argument.c_str() + 10);
        } else if (argument == "--cases") {
            settings.cases = true;
        } else {
            return false;
        }
    }
    return settings.runs > 0 && settings.batches > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr, "usage: collision_bench [--runs=N] [--batches=N] [--cases]\n");
        return 2;
    }
    print_cases() = settings.cases;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "collision_bench: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // Removed when main() returns; each picture is removed once loaded.
    const fixtures::TemporaryFolder folder("bench");
    if (!folder.made()) {
        std::fprintf(stderr, "collision_bench: cannot make a folder: %s\n", folder.error().c_str());
        SDL_Quit();
        return 1;
    }
    picture_folder() = folder.path();
    int status = 0;
    for (const int bpp : {16, 32}) {
        status = status != 0 ? status : run_depth(bpp, settings);
    }
    SDL_Quit();
    return status;
}
