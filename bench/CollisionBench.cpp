// The cost of pp_collision, set against the two costs it cannot avoid: the
// locks of the two frames and a scan of the overlap; and the cost of
// mask_collision, set against pp_collision and against reading the two
// masks once.
//
// Two keyed 256 x 256 frames, complementary checkerboards, overlap fully with
// no hit, so that the whole rectangle is scanned. SDL run-length encodes a
// keyed frame at its first blit; from then on a lock decodes it and the unlock
// encodes it again. So each case runs on frames never drawn (the locks nearly
// free, the scan is the cost) and on frames drawn once (the locks are the
// floor). At 16 and 32 bits per pixel, on SDL's dummy video driver:
//   pp_collision  the test itself;
//   lock_pair     the two locks and two unlocks of the same frames alone;
//   scan_floor    a plain loop over the same pixels copied to ordinary memory,
//                 always built at -O3 (ScanFloor.cpp);
//   memcmp_floor  memcmp row by row over as many bytes as the frames hold,
//                 two equal copies, so that it reads them to the end;
//   mask_collision the test on the frames' masks;
//   mask_floor    a plain loop that reads the words of two such masks once,
//                 packed here from the same pixels (ScanFloor.cpp);
//   game, game_mask  the game's case, the ball against a bat, both drawn:
//                 pp_collision and mask_collision.
// The machine is shared and its speed swings by a factor of two and more from
// one second to the next, and the load of others only ever adds time: each
// benchmark runs many short repetitions, all shuffled together, and its
// fastest repetition ("_min") stands for it. The ratios
// pp_collision / (lock_pair + scan_floor) printed at the end use those.
// clang leaves the floor's loop scalar even at -O3, so scripts/bench sets
// every build against the floor of its GCC -O3 build.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KzSprite.h"
#include "Pixels.h"
#include "TemporaryFolder.h"
#include "ScanFloor.h"

namespace {

const int frame_size = 256;

// Shows the frame a sprite is showing; the benchmark locks it itself.
class BenchSprite : public KzSprite {
public:
    using KzSprite::KzSprite;
    SDL_Surface* frame() const { return current_surface; }
};

using Sprite = std::unique_ptr<BenchSprite>;

// Where the checkerboards are written, in a folder that main() makes.
struct Pictures {
    std::string even;  // opaque where x + y is even
    std::string odd;   // opaque where x + y is odd
};

Pictures& pictures()
{
    static Pictures instance;
    return instance;
}

bool write_checkerboard(const std::string& path, int parity)
{
    return fixtures::try_write_bmp(path, frame_size, frame_size, [parity](int x, int y) {
        const Uint8 value = (x + y) % 2 == parity ? 255 : 0;  // white or the black key
        return fixtures::Rgb{value, value, value};
    });
}

bool write_pictures(const fixtures::TemporaryFolder& folder)
{
    Pictures& p = pictures();
    p.even = folder.file("even.bmp");
    p.odd = folder.file("odd.bmp");
    return write_checkerboard(p.even, 0) && write_checkerboard(p.odd, 1);
}

bool set_depth(benchmark::State& state, int bpp)
{
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, bpp, 0);
    if (screen == nullptr || screen->format->BitsPerPixel != bpp) {
        state.SkipWithError("no video mode at that depth");
        return false;
    }
    return true;
}

Sprite load(const std::string& path, float x, float y)
{
    Sprite sprite = std::make_unique<BenchSprite>(path.c_str(), 1);
    sprite->set_transparent_colour(0, 0, 0);
    sprite->x = x;
    sprite->y = y;
    return sprite;
}

// The two checkerboards on top of each other.
struct Boards {
    Sprite mine;
    Sprite theirs;

    bool ready() const { return mine->is_loaded() && theirs->is_loaded(); }

    // One blit each, which leaves both frames run-length encoded.
    void draw()
    {
        mine->draw();
        theirs->draw();
    }
};

Boards boards()
{
    return Boards{load(pictures().even, 0, 0), load(pictures().odd, 0, 0)};
}

// The depth and the boards of a benchmark whose arguments are the depth and
// whether the boards are drawn; false (the run marked skipped) when either
// cannot be had. Ends with one untimed pp_collision, which also checks that
// the boards do not collide: where SDL's buffers land in the first round of
// locks changes the cost of every later round of drawn frames, so every
// benchmark starts after that round.
bool set_up(benchmark::State& state, Boards& b, bool drawn)
{
    if (!set_depth(state, static_cast<int>(state.range(0)))) {
        return false;
    }
    b = boards();
    if (!b.ready()) {
        state.SkipWithError("the checkerboards did not load");
        return false;
    }
    if (drawn) {
        b.draw();
    }
    if (b.mine->pp_collision(b.theirs.get())) {
        state.SkipWithError("the checkerboards collide");
        return false;
    }
    return true;
}

// The locks and unlocks that pp_collision makes, in its order.
void lock_round(SDL_Surface* mine, SDL_Surface* theirs)
{
    SDL_LockSurface(mine);
    SDL_LockSurface(theirs);
    benchmark::DoNotOptimize(mine->pixels);
    benchmark::DoNotOptimize(theirs->pixels);
    SDL_UnlockSurface(mine);
    SDL_UnlockSurface(theirs);
}

// A frame's pixels copied to ordinary memory, row after row with no padding.
template <typename Pixel>
std::vector<Pixel> copy(SDL_Surface* frame)
{
    const size_t row_length = static_cast<size_t>(frame->w);
    std::vector<Pixel> pixels(row_length * static_cast<size_t>(frame->h));
    SDL_LockSurface(frame);
    for (int y = 0; y < frame->h; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * row_length],
                    static_cast<const Uint8*>(frame->pixels) + y * frame->pitch,
                    row_length * sizeof(Pixel));
    }
    SDL_UnlockSurface(frame);
    return pixels;
}

// The key of the checkerboards in the display's format.
template <typename Pixel>
Pixel black_key()
{
    return static_cast<Pixel>(SDL_MapRGB(SDL_GetVideoSurface()->format, 0, 0, 0));
}

// The scan floor: both frames' pixels copied to ordinary memory and scanned
// by the plain loop of ScanFloor.cpp. The size is known only at run time, as
// it is to pp_collision.
template <typename Pixel>
class Floor {
public:
    explicit Floor(const Boards& b)
        : mine(copy<Pixel>(b.mine->frame())),
          theirs(copy<Pixel>(b.theirs->frame())),
          key(black_key<Pixel>()),
          width(b.mine->get_width()),
          height(b.mine->get_height())
    {
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(height);
    }

    bool scan() const { return scan_floor(mine.data(), theirs.data(), key, width, height); }

private:
    std::vector<Pixel> mine;
    std::vector<Pixel> theirs;
    Pixel key;
    int width;
    int height;
};

// The memcmp floor: two equal copies of one frame's pixels, compared row by
// row, so that every byte of both is read.
template <typename Pixel>
class MemcmpFloor {
public:
    explicit MemcmpFloor(const Boards& b)
        : mine(copy<Pixel>(b.mine->frame())),
          again(mine),
          row_bytes(static_cast<size_t>(b.mine->get_width()) * sizeof(Pixel)),
          rows(static_cast<size_t>(b.mine->get_height()))
    {
        benchmark::DoNotOptimize(row_bytes);
        benchmark::DoNotOptimize(rows);
    }

    bool scan() const
    {
        return memcmp_floor(reinterpret_cast<const Uint8*>(mine.data()),
                            reinterpret_cast<const Uint8*>(again.data()), row_bytes, rows);
    }

private:
    std::vector<Pixel> mine;
    std::vector<Pixel> again;
    size_t row_bytes;
    size_t rows;
};

// The mask floor: a bit for every pixel of each frame that is not the key,
// packed into machine words row after row, and read once by the plain loop of
// ScanFloor.cpp.
template <typename Pixel>
class MaskFloor {
public:
    explicit MaskFloor(const Boards& b)
        : words(words_for(b.mine->get_width())),
          rows(static_cast<size_t>(b.mine->get_height())),
          mine(pack(b.mine->frame())),
          theirs(pack(b.theirs->frame()))
    {
        benchmark::DoNotOptimize(words);
        benchmark::DoNotOptimize(rows);
    }

    bool scan() const { return mask_floor(mine.data(), theirs.data(), words, rows); }

private:
    static constexpr size_t word_bits = sizeof(std::uintptr_t) * 8;

    static size_t words_for(int width)
    {
        return (static_cast<size_t>(width) + word_bits - 1) / word_bits;
    }

    std::vector<std::uintptr_t> pack(SDL_Surface* frame) const
    {
        const std::vector<Pixel> pixels = copy<Pixel>(frame);
        const size_t width = static_cast<size_t>(frame->w);
        const Pixel key = black_key<Pixel>();
        std::vector<std::uintptr_t> bits(words * rows, 0);
        for (size_t row = 0; row < rows; ++row) {
            for (size_t column = 0; column < width; ++column) {
                if (pixels[row * width + column] != key) {
                    bits[row * words + column / word_bits] |= std::uintptr_t(1)
                                                              << (column % word_bits);
                }
            }
        }
        return bits;
    }

    size_t words;
    size_t rows;
    std::vector<std::uintptr_t> mine;
    std::vector<std::uintptr_t> theirs;
};

void pp_collision(benchmark::State& state)
{
    Boards b;
    if (!set_up(state, b, state.range(1) != 0)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.mine->pp_collision(b.theirs.get()));
    }
}

void lock_pair(benchmark::State& state)
{
    Boards b;
    if (!set_up(state, b, state.range(1) != 0)) {
        return;
    }
    SDL_Surface* mine = b.mine->frame();
    SDL_Surface* theirs = b.theirs->frame();
    for (auto _ : state) {
        lock_round(mine, theirs);
    }
}

void mask_collision(benchmark::State& state)
{
    Boards b;
    if (!set_up(state, b, state.range(1) != 0)) {
        return;
    }
    if (b.mine->mask_collision(b.theirs.get())) {
        state.SkipWithError("the checkerboards' masks meet");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.mine->mask_collision(b.theirs.get()));
    }
}

// Runs one of the floors above, made from the never drawn boards at the
// benchmark's depth.
template <template <typename> class FloorOf>
void run_floor(benchmark::State& state)
{
    Boards b;
    if (!set_up(state, b, false)) {
        return;
    }
    const auto run = [&state](const auto& floor) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(floor.scan());
            benchmark::ClobberMemory();
        }
    };
    if (state.range(0) == 16) {
        run(FloorOf<Uint16>(b));
    } else {
        run(FloorOf<Uint32>(b));
    }
}

void scan_floor(benchmark::State& state)
{
    run_floor<Floor>(state);
}

void memcmp_floor(benchmark::State& state)
{
    run_floor<MemcmpFloor>(state);
}

void mask_floor(benchmark::State& state)
{
    run_floor<MaskFloor>(state);
}

// The bat with the ball against its face, both drawn: the test the game runs
// whenever the ball reaches a bat, by the test named.
void run_game(benchmark::State& state, bool (KzSprite::*test)(KzSprite*))
{
    if (!set_depth(state, static_cast<int>(state.range(0)))) {
        return;
    }
    const std::string assets = TOVO_ASSET_DIR;
    Sprite bat = load(assets + "/bat.bmp", 280, 100);
    Sprite ball = load(assets + "/ball.bmp", 276, 110);
    if (!bat->is_loaded() || !ball->is_loaded()) {
        state.SkipWithError("the game's pictures did not load");
        return;
    }
    bat->map_world_to_screen();
    ball->map_world_to_screen();
    bat->draw();
    ball->draw();
    if (!((*bat).*test)(ball.get())) {
        state.SkipWithError("the ball does not touch the bat");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(((*bat).*test)(ball.get()));
    }
}

void game(benchmark::State& state)
{
    run_game(state, &KzSprite::pp_collision);
}

void game_mask(benchmark::State& state)
{
    run_game(state, &KzSprite::mask_collision);
}

// The best estimate of a benchmark's own cost on a shared machine.
double fastest(const std::vector<double>& times)
{
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

void depths_and_drawing(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"bpp", "drawn"});
    for (const int bpp : {16, 32}) {
        for (const int drawn : {0, 1}) {
            b->Args({bpp, drawn});
        }
    }
}

void depths(benchmark::internal::Benchmark* b)
{
    b->ArgName("bpp")->Arg(16)->Arg(32);
}

BENCHMARK(pp_collision)
    ->Apply(depths_and_drawing)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(lock_pair)
    ->Apply(depths_and_drawing)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(scan_floor)
    ->Apply(depths)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(memcmp_floor)
    ->Apply(depths)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(mask_collision)
    ->Apply(depths_and_drawing)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(mask_floor)
    ->Apply(depths)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(game)->Apply(depths)->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);
BENCHMARK(game_mask)
    ->Apply(depths)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

// The console report, followed by the ratios pp_collision / (lock_pair +
// scan_floor) of the fastest repetitions, against their targets.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "min") {
                fastest_times[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratios() const
    {
        std::printf("\npp_collision / (lock_pair + scan_floor), fastest runs:\n");
        for (const int bpp : {16, 32}) {
            for (const int drawn : {0, 1}) {
                const std::string args =
                    "/bpp:" + std::to_string(bpp) + "/drawn:" + std::to_string(drawn);
                const double test = time("pp_collision" + args);
                const double locks = time("lock_pair" + args);
                const double floor = time("scan_floor/bpp:" + std::to_string(bpp));
                if (test < 0 || locks < 0 || floor < 0) {
                    continue;
                }
                const std::string label =
                    std::to_string(bpp) + " bpp, " + (drawn ? "drawn:" : "never drawn:");
                std::printf("  %-21s %.2f  (target <= %.2f)\n", label.c_str(),
                            test / (locks + floor), drawn ? 1.15 : 1.5);
            }
        }
        const Ratio ratios[] = {
            {"pp_collision / mask_collision, drawn", "pp_collision", "mask_collision", "/drawn:1",
             ">=", 1000},
            {"mask_collision / mask_floor, drawn", "mask_collision", "mask_floor", "/drawn:1",
             "<=", 2},
            {"game / game_mask", "game", "game_mask", "", ">=", 20},
            {"pp_collision / memcmp_floor, never drawn", "pp_collision", "memcmp_floor", "/drawn:0",
             "<=", 1.3},
        };
        std::printf("\n%-42s %9s %9s\n", "Ratios of the fastest runs:", "16 bpp", "32 bpp");
        for (const Ratio& ratio : ratios) {
            std::printf("  %-40s", ratio.label);
            for (const int bpp : {16, 32}) {
                const std::string depth = "/bpp:" + std::to_string(bpp);
                const double top = time(ratio.numerator + depth + ratio.drawn);
                const double bottom = time(ratio.denominator + depth +
                                           (has_drawing(ratio.denominator) ? ratio.drawn : ""));
                if (top < 0 || bottom <= 0) {
                    std::printf(" %9s", "-");
                } else {
                    std::printf(" %9.2f", top / bottom);
                }
            }
            std::printf("  (target %s %g)\n", ratio.comparison, ratio.target);
        }
    }

private:
    // numerator / denominator, each at a depth, with the drawing named by
    // `drawn` where the benchmark has that argument.
    struct Ratio {
        const char* label;
        std::string numerator;
        std::string denominator;
        const char* drawn;
        const char* comparison;
        double target;
    };

    // Whether a benchmark's arguments say whether the frames are drawn.
    static bool has_drawing(const std::string& name)
    {
        return name == "pp_collision" || name == "mask_collision" || name == "lock_pair";
    }

    double time(const std::string& name) const
    {
        const auto found = fastest_times.find(name);
        return found == fastest_times.end() ? -1.0 : found->second;
    }

    std::map<std::string, double> fastest_times;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // By default each benchmark runs 30 short times, the runs of all of them
    // shuffled together. Options given on the command line come later and win.
    std::vector<char*> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=30";
    char min_time[] = "--benchmark_min_time=0.05";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions, min_time, interleaving, aggregates});
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "collision_bench: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // Removed, with the checkerboards, when main() returns.
    const fixtures::TemporaryFolder folder("bench");
    if (!folder.made() || !write_pictures(folder)) {
        std::fprintf(stderr, "collision_bench: cannot write the checkerboards: %s\n",
                     folder.made() ? SDL_GetError() : folder.error().c_str());
        SDL_Quit();
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    SDL_Quit();
    return 0;
}
