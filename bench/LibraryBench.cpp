// The libraries' costs that their guide states, as printed figures:
//
//   colour text     a line of 40 glyphs printed with the font made in a
//                   colour (KzFont(font, red, green, blue)) against the same
//                   line printed with the font itself, onto a 320 x 240
//                   surface of the display's format;
//   shared sheets   the heap that 48 sprites cut from one sheet take, made
//                   with KzSprite(const KzSprite*) from one loaded sprite,
//                   against 48 sprites that each load the sheet: a breakout's
//                   bricks, six frames of 32 x 16 side by side;
//   where they meet mask_collision_at() and mask_collision_count() against
//                   mask_collision() on the same pairs: the game's ball on a
//                   bat (a hit), and two 256 x 256 checkerboards that do not
//                   meet (each reads the whole overlap) and that meet
//                   everywhere (the first two stop at the first row).
//
// At 16 and 32 bits per pixel, on SDL's dummy video driver. The machine is
// shared and others' load only adds time: each time is the fastest of many
// short batches, the two sides of a ratio interleaved.
//
//   library_bench [--batches=N]   (15 batches)
#include <SDL/SDL.h>
#include <malloc.h>  // Required for: mallinfo2

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KzFont.h"
#include "KzSprite.h"
#include "Pixels.h"
#include "TemporaryFolder.h"

namespace {

volatile long sink = 0;

// The calls of one batch: as many as take at least 200 us.
long calls_for(const std::function<long()>& call)
{
    using Clock = std::chrono::steady_clock;
    for (long calls = 1;; calls *= 2) {
        const auto start = Clock::now();
        for (long i = 0; i < calls; ++i) {
            sink = sink + call();
        }
        if (Clock::now() - start >= std::chrono::microseconds(200) || calls >= (1L << 24)) {
            return calls;
        }
    }
}

// The fastest time of one call of each function in ns, batches of each in
// turn.
std::vector<double> fastest(const std::vector<std::function<long()>>& calls, int batches)
{
    using Clock = std::chrono::steady_clock;
    std::vector<long> counts;
    for (const auto& call : calls) {
        counts.push_back(calls_for(call));
    }
    std::vector<double> best(calls.size(), 1e300);
    for (int batch = 0; batch < batches; ++batch) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const auto start = Clock::now();
            for (long n = 0; n < counts[i]; ++n) {
                sink = sink + calls[i]();
            }
            const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
            best[i] = std::min(best[i], spent.count() / static_cast<double>(counts[i]));
        }
    }
    return best;
}

// The bytes of the heap in use, mapped blocks included.
long heap_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

bool colour_text(const fixtures::TemporaryFolder& folder, int batches)
{
    const std::string sheet = folder.file("glyphs.bmp");
    const std::string widths = folder.file("widths.dat");
    // Light glyphs with soft edges on black, as kzfont-make draws them.
    if (!fixtures::try_write_bmp(sheet, 256, 256, [](int x, int y) {
            const int column = x % 16;
            const int row = y % 16;
            const Uint8 light = column > 2 && column < 11 && row > 2 && row < 13
                                    ? static_cast<Uint8>(column == 3 || row == 3 ? 128 : 255)
                                    : 0;
            return fixtures::Rgb{light, light, light};
        })) {
        std::fprintf(stderr, "library_bench: %s: %s\n", sheet.c_str(), SDL_GetError());
        return false;
    }
    std::FILE* file = std::fopen(widths.c_str(), "wb");
    if (file == nullptr) {
        std::perror(widths.c_str());
        return false;
    }
    const std::vector<unsigned char> advance(256, 11);
    std::fwrite(advance.data(), 1, advance.size(), file);
    std::fclose(file);
    const KzFont plain(sheet.c_str(), widths.c_str());
    const KzFont red(plain, 255, 40, 40);
    SDL_Surface* display = SDL_GetVideoSurface();
    SDL_Surface* target = SDL_DisplayFormat(display);
    if (!plain.is_loaded() || !red.is_loaded() || target == nullptr) {
        std::fprintf(stderr, "library_bench: the font did not load: %s\n", SDL_GetError());
        SDL_FreeSurface(target);
        return false;
    }
    const char* line = "Score 1234  Lives 3  Level 12  Game over";
    const std::vector<double> times =
        fastest({[&] { return long(plain.print_string(line, 4, 100, target)); },
                 [&] { return long(red.print_string(line, 4, 100, target)); }},
                batches);
    std::printf("  colour text: a line of 40 glyphs, %.2f us in the sheet's own colours, "
                "%.2f us in a colour: ratio %.2f (target at most 1.5)\n",
                times[0] / 1000, times[1] / 1000, times[1] / times[0]);
    SDL_FreeSurface(target);
    return true;
}

bool shared_sheets(const fixtures::TemporaryFolder& folder)
{
    const std::string sheet = folder.file("bricks.bmp");
    if (!fixtures::try_write_bmp(sheet, 192, 16, [](int x, int y) {
            const bool edge = x % 32 == 0 || y == 0 || y == 15;
            return edge ? fixtures::Rgb{0, 0, 0}
                        : fixtures::Rgb{static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 9), 90};
        })) {
        std::fprintf(stderr, "library_bench: %s: %s\n", sheet.c_str(), SDL_GetError());
        return false;
    }
    const int count = 48;
    const long before_one = heap_in_use();
    auto first = std::make_unique<KzSprite>(sheet.c_str(), 6);
    first->set_transparent_colour(0, 0, 0);
    const long one = heap_in_use() - before_one;
    std::vector<std::unique_ptr<KzSprite>> sprites;
    const long before_shared = heap_in_use();
    for (int i = 1; i < count; ++i) {
        sprites.push_back(std::make_unique<KzSprite>(first.get()));
        sprites.back()->set_transparent_colour(0, 0, 0);
    }
    const long shared = heap_in_use() - before_shared;
    sprites.clear();
    first.reset();
    const long before_loaded = heap_in_use();
    for (int i = 0; i < count; ++i) {
        sprites.push_back(std::make_unique<KzSprite>(sheet.c_str(), 6));
        sprites.back()->set_transparent_colour(0, 0, 0);
    }
    const long loaded = heap_in_use() - before_loaded;
    const bool all_loaded = std::all_of(sprites.begin(), sprites.end(),
                                        [](const auto& sprite) { return sprite->is_loaded(); });
    sprites.clear();
    if (!all_loaded) {
        std::fprintf(stderr, "library_bench: %s did not load\n", sheet.c_str());
        return false;
    }
    std::printf("  shared sheets: 48 sprites of six 32 x 16 frames from one sheet take %ld bytes "
                "(%ld for the first, %ld a sprite after it); 48 that each load it take %ld bytes "
                "(%.1f times as much)\n",
                one + shared, one, shared / (count - 1), loaded,
                static_cast<double>(loaded) / static_cast<double>(one + shared));
    return true;
}

// A keyed sprite of width x height whose pixel is opaque where `opaque` says.
std::unique_ptr<KzSprite> shape(const fixtures::TemporaryFolder& folder, const char* name,
                                int width, int height, const std::function<bool(int, int)>& opaque)
{
    const std::string path = folder.file(std::string(name) + ".bmp");
    if (!fixtures::try_write_bmp(path, width, height, [&](int x, int y) {
            const Uint8 value = opaque(x, y) ? 255 : 0;
            return fixtures::Rgb{value, value, value};
        })) {
        return nullptr;
    }
    auto sprite = std::make_unique<KzSprite>(path.c_str(), 1);
    if (!sprite->is_loaded()) {
        return nullptr;
    }
    sprite->set_transparent_colour(0, 0, 0);
    return sprite;
}

bool where_they_meet(const fixtures::TemporaryFolder& folder, int batches)
{
    struct Case {
        const char* name;
        std::unique_ptr<KzSprite> mine, theirs;
    };
    const std::string assets = TOVO_ASSET_DIR;
    std::vector<Case> cases;
    cases.push_back({"ball on bat", std::make_unique<KzSprite>((assets + "/bat.bmp").c_str(), 1),
                     std::make_unique<KzSprite>((assets + "/ball.bmp").c_str(), 1)});
    // Placed as collision_bench places them: the ball's left edge on the bat.
    cases.back().mine->x = 280;
    cases.back().mine->y = 100;
    cases.back().theirs->x = 276;
    cases.back().theirs->y = 110;
    cases.push_back(
        {"checkerboards, no hit",
         shape(folder, "even", 256, 256, [](int x, int y) { return (x + y) % 2 == 0; }),
         shape(folder, "odd", 256, 256, [](int x, int y) { return (x + y) % 2 == 1; })});
    cases.push_back(
        {"checkerboards, all hit",
         shape(folder, "even2", 256, 256, [](int x, int y) { return (x + y) % 2 == 0; }),
         shape(folder, "even3", 256, 256, [](int x, int y) { return (x + y) % 2 == 0; })});
    for (Case& c : cases) {
        if (!c.mine || !c.theirs || !c.mine->is_loaded() || !c.theirs->is_loaded()) {
            std::fprintf(stderr, "library_bench: the pictures of %s did not load\n", c.name);
            return false;
        }
        c.mine->set_transparent_colour(0, 0, 0);
        c.theirs->set_transparent_colour(0, 0, 0);
        KzSprite& mine = *c.mine;
        KzSprite& theirs = *c.theirs;
        int column = 0;
        int row = 0;
        const std::vector<double> times =
            fastest({[&] { return long(mine.mask_collision(&theirs)); },
                     [&] { return long(mine.mask_collision_at(&theirs, column, row)); },
                     [&] { return long(mine.mask_collision_count(&theirs)); }},
                    batches);
        std::printf("  where they meet, %s (%u pixels meet): mask_collision %.0f ns, "
                    "mask_collision_at %.0f ns (%.2f times), mask_collision_count %.0f ns "
                    "(%.2f times)\n",
                    c.name, static_cast<unsigned>(mine.mask_collision_count(&theirs)), times[0],
                    times[1], times[1] / times[0], times[2], times[2] / times[0]);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int batches = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--batches=", 10) == 0 && std::atoi(argv[i] + 10) > 0) {
            batches = std::atoi(argv[i] + 10);
        } else {
            std::fprintf(stderr, "usage: library_bench [--batches=N]\n");
            return 2;
        }
    }
    const fixtures::TemporaryFolder folder("library-bench");
    if (!folder.made()) {
        std::fprintf(stderr, "library_bench: %s\n", folder.error().c_str());
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "library_bench: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    for (const int bpp : {16, 32}) {
        if (SDL_SetVideoMode(320, 240, bpp, SDL_SWSURFACE) == nullptr) {
            std::fprintf(stderr, "library_bench: SDL_SetVideoMode: %s\n", SDL_GetError());
            SDL_Quit();
            return 1;
        }
        std::printf("%d bpp\n", bpp);
        if (!colour_text(folder, batches) || !shared_sheets(folder) ||
            !where_they_meet(folder, batches)) {
            SDL_Quit();
            return 1;
        }
    }
    SDL_Quit();
    return 0;
}
