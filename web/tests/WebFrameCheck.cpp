// web_frame_check: the web page's frames against the native game's, for the
// browser test (web/tests/page-test.js).
//
//   web_frame_check RUN_FOLDER [--depth 32] FRAME.ppm...   checks each frame
//   web_frame_check RUN_FOLDER --fps                       the native frame rate
//
// The native game starts from RUN_FOLDER at 16 bits per pixel (or 32) on
// SDL's dummy video driver, as the frame benchmarks start it. For each frame (a binary
// PPM of 320 x 240, as the page showed it) it finds the state of play that
// the frame shows: the bats in their columns and the ball, each where its
// picture lies whole, and the two scores, 0 to 9. It draws that state as the
// frame loop does (the board, the scores, the ball, the player's bat, the
// computer's bat) and compares the whole screen with the frame, pixel for
// pixel, colours taken through SDL_GetRGB as the page's driver takes them.
// One line per frame:
//   FILE match ball X Y player Y computer Y scores C P limit L
//   FILE mismatch N pixels, first at (X, Y): page R G B, native R G B (and the state)
//   FILE no-state REASON     (the ball is not whole on the screen, say)
// L is the lowest top of the player's bat. The exit status is 0 when every
// frame matched or had no state, 1 when one did not match, 2 on a failure.
//
// --fps runs the real frame loop, with its real 5 ms sleeps, for one second
// and prints "native-fps N".
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "FrameLoop.h"  // Required for: run_frame, draw_board
#include "GameState.h"
#include "Platform.h"
#include "Ppm.h"
#include "Rules.h"    // Required for: print_scores
#include "StartUp.h"  // Required for: start_up

namespace {

const int width = 320;
const int height = 240;

// The columns of the bats, as start-up places them.
const int player_bat_x = 280;
const int computer_bat_x = 40;

using fixtures::Rgb;

// A frame of 320 x 240 RGB pixels.
using Frame = fixtures::PpmPicture;

bool read_frame(const std::string& path, Frame& frame, std::string& reason)
{
    std::optional<Frame> picture = fixtures::read_ppm(path, reason);
    if (!picture) {
        return false;
    }
    if (picture->width != width || picture->height != height) {
        reason = "not a frame of 320 x 240";
        return false;
    }
    frame = std::move(*picture);
    return true;
}

// The colour of a pixel of a surface of any depth, as SDL_GetRGB gives it.
Rgb colour_at(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    switch (surface->format->BytesPerPixel) {
    case 1:
        value = row[x];
        break;
    case 2:
        value = reinterpret_cast<const Uint16*>(row)[x];
        break;
    case 3:
        value = static_cast<Uint32>(row[x * 3]) | static_cast<Uint32>(row[x * 3 + 1]) << 8 |
                static_cast<Uint32>(row[x * 3 + 2]) << 16;
        break;
    default:
        value = reinterpret_cast<const Uint32*>(row)[x];
        break;
    }
    SDL_UnlockSurface(surface);
    Rgb colour;
    SDL_GetRGB(value, surface->format, &colour.red, &colour.green, &colour.blue);
    return colour;
}

// A picture as the screen shows it: its colours converted to the screen's
// format and back, black (its colour key) left out.
struct Shape {
    int w = 0;
    int h = 0;
    std::vector<Rgb> colours;
    std::vector<bool> opaque;
};

Shape shape_of(const char* file, SDL_Surface* screen)
{
    Shape shape;
    SDL_Surface* loaded = SDL_LoadBMP(file);
    if (loaded == nullptr) {
        return shape;
    }
    SDL_Surface* converted = SDL_ConvertSurface(loaded, screen->format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        return shape;
    }
    shape.w = converted->w;
    shape.h = converted->h;
    const Rgb black = {0, 0, 0};
    for (int y = 0; y < shape.h; ++y) {
        for (int x = 0; x < shape.w; ++x) {
            const Rgb colour = colour_at(converted, x, y);
            shape.colours.push_back(colour);
            shape.opaque.push_back(!(colour == black));
        }
    }
    SDL_FreeSurface(converted);
    return shape;
}

// Whether the frame shows the shape's opaque pixels whole at (x, y).
bool shows(const Frame& frame, const Shape& shape, int x, int y)
{
    if (x < 0 || y < 0 || x + shape.w > width || y + shape.h > height) {
        return false;
    }
    for (int j = 0; j < shape.h; ++j) {
        for (int i = 0; i < shape.w; ++i) {
            const std::size_t k = static_cast<std::size_t>(j * shape.w + i);
            if (shape.opaque[k] && !(frame.at(x + i, y + j) == shape.colours[k])) {
                return false;
            }
        }
    }
    return true;
}

// The top row at which the frame shows the shape whole in column x, or -1.
int row_showing(const Frame& frame, const Shape& shape, int x)
{
    for (int y = 0; y + shape.h <= height; ++y) {
        if (shows(frame, shape, x, y)) {
            return y;
        }
    }
    return -1;
}

struct State {
    int ball_x = 0, ball_y = 0, player_y = 0, computer_y = 0;
    int computer_score = 0, player_score = 0;
};

// Draws the state as a frame of the game draws it, without moving anything.
void draw_state(tovo::Game& game, const State& state)
{
    game.computer_score = state.computer_score;
    game.player_score = state.player_score;
    game.ball->set_world_position(state.ball_x, state.ball_y);
    game.player_bat->set_world_position(player_bat_x, state.player_y);
    game.computer_bat->set_world_position(computer_bat_x, state.computer_y);
    tovo::draw_board(game);
    tovo::print_scores(game);
    for (KzSprite* sprite : {game.ball.get(), game.player_bat.get(), game.computer_bat.get()}) {
        sprite->map_world_to_screen(0, 0);
        sprite->draw();
    }
}

// The pixels where the screen differs from the frame, and the first of them.
int differences(SDL_Surface* screen, const Frame& frame, int& first_x, int& first_y)
{
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!(colour_at(screen, x, y) == frame.at(x, y))) {
                if (count == 0) {
                    first_x = x;
                    first_y = y;
                }
                ++count;
            }
        }
    }
    return count;
}

std::string describe(const State& state, int limit)
{
    char text[160];
    std::snprintf(text, sizeof text, "ball %d %d player %d computer %d scores %d %d limit %d",
                  state.ball_x, state.ball_y, state.player_y, state.computer_y,
                  state.computer_score, state.player_score, limit);
    return text;
}

// Checks one frame; false when it shows a state that the native game draws
// otherwise.
bool check_frame(tovo::Game& game, const Shape& ball, const Shape& bat, const std::string& path,
                 int& failures)
{
    Frame frame;
    std::string reason;
    if (!read_frame(path, frame, reason)) {
        std::printf("%s error %s\n", path.c_str(), reason.c_str());
        ++failures;
        return false;
    }
    State state;
    state.player_y = row_showing(frame, bat, player_bat_x);
    state.computer_y = row_showing(frame, bat, computer_bat_x);
    if (state.player_y < 0 || state.computer_y < 0) {
        std::printf("%s no-state a bat is not whole in its column\n", path.c_str());
        return true;
    }
    bool found = false;
    for (int y = 0; y + ball.h <= height && !found; ++y) {
        for (int x = 0; x + ball.w <= width && !found; ++x) {
            if (shows(frame, ball, x, y)) {
                state.ball_x = x;
                state.ball_y = y;
                found = true;
            }
        }
    }
    if (!found) {
        std::printf("%s no-state the ball is not whole on the screen\n", path.c_str());
        return true;
    }
    const int limit = height - bat.h - 1;
    int best = width * height + 1;
    State best_state = state;
    int first_x = 0;
    int first_y = 0;
    for (int computer = 0; computer <= 9 && best != 0; ++computer) {
        for (int player = 0; player <= 9 && best != 0; ++player) {
            state.computer_score = computer;
            state.player_score = player;
            draw_state(game, state);
            int x = 0;
            int y = 0;
            const int count = differences(game.screen, frame, x, y);
            if (count < best) {
                best = count;
                best_state = state;
                first_x = x;
                first_y = y;
            }
        }
    }
    if (best == 0) {
        std::printf("%s match %s\n", path.c_str(), describe(best_state, limit).c_str());
        return true;
    }
    draw_state(game, best_state);
    const Rgb page = frame.at(first_x, first_y);
    const Rgb native = colour_at(game.screen, first_x, first_y);
    std::printf("%s mismatch %d pixels, first at (%d, %d): page %d %d %d, native %d %d %d (%s)\n",
                path.c_str(), best, first_x, first_y, page.red, page.green, page.blue, native.red,
                native.green, native.blue, describe(best_state, limit).c_str());
    ++failures;
    return false;
}

// The real frame loop for one second: frames per second.
int native_fps(tovo::Game& game, tovo::Platform& platform)
{
    const Uint32 start = SDL_GetTicks();
    int frames = 0;
    while (SDL_GetTicks() - start < 1000) {
        tovo::run_frame(game, platform);
        ++frames;
    }
    return frames;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: web_frame_check RUN_FOLDER [--depth 32] FRAME.ppm... | --fps\n");
        return 2;
    }
    int first_frame = 2;
    int depth = 16;
    if (argc >= 5 && std::string(argv[2]) == "--depth") {
        depth = std::atoi(argv[3]);
        first_frame = 4;
    }
    if (depth != 16 && depth != 32) {
        std::fprintf(stderr, "web_frame_check: --depth is 16 or 32\n");
        return 2;
    }
    std::vector<std::string> frames;
    for (int i = first_frame; i < argc; ++i) {
        char* resolved = realpath(argv[i], nullptr);
        frames.push_back(resolved != nullptr ? resolved : argv[i]);
        std::free(resolved);
    }
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "web_frame_check: %s: cannot enter the folder\n", argv[1]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The device's depth, or the one asked for: the game asks for the
    // display's current one.
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || SDL_SetVideoMode(width, height, depth, 0) == nullptr) {
        std::fprintf(stderr, "web_frame_check: SDL at %d bits per pixel: %s\n", depth,
                     SDL_GetError());
        return 2;
    }
    tovo::Game game;
    tovo::Platform platform;
    char name[] = "tovo";
    char* game_argv[] = {name, nullptr};
    if (!tovo::start_up(game, platform, 1, game_argv)) {
        return 2;
    }
    if (frames.size() == 1 && frames[0] == "--fps") {
        std::printf("native-fps %d\n", native_fps(game, platform));
        tovo::shut_down(game, platform);
        return 0;
    }
    const Shape ball = shape_of("ball.bmp", game.screen);
    const Shape bat = shape_of("bat.bmp", game.screen);
    if (ball.w == 0 || bat.w == 0) {
        std::fprintf(stderr, "web_frame_check: ball.bmp or bat.bmp: %s\n", SDL_GetError());
        tovo::shut_down(game, platform);
        return 2;
    }
    int failures = 0;
    for (const std::string& path : frames) {
        check_frame(game, ball, bat, path, failures);
    }
    tovo::shut_down(game, platform);
    return failures == 0 ? 0 : 1;
}
