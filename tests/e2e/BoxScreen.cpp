// box_screen [--panel SCALE] SHOT.ppm RUN_FOLDER up|down|text [COPY.png]:
// checks a screenshot of the emulated handheld (a binary PPM, as qemu's
// screendump writes it) against the game's pictures in RUN_FOLDER, and
// prints what it shows in one line; status 1, with the reason, when it does
// not show what was asked:
//   up, down  the game, unscaled at the screen's top-left corner at 16 bits
//             per pixel: its board wherever no sprite or score lies, the
//             player's bat drawn whole at its upper limit (y = 1) or its
//             lower one (its bottom row just above the last row), the
//             computer's bat whole somewhere in its column
//   text      no game: the console is back, showing text (light pixels) and
//             not the board
// With --panel (the emulated aarch64 handheld of today, scripts/test-handheld)
// the game fills the panel instead: its board at the whole-number SCALE,
// centred, each pixel a SCALE x SCALE square of one colour, and every pixel
// around it black; the board at its scale is then checked as above.
// COPY.png, when given, receives the screenshot as a PNG.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "FramePng.h"
#include "Ppm.h"
#include "RealWindow.h"

namespace {

using e2e::Frame;
using e2e::Picture;

const int game_width = 320;
const int game_height = 240;
const int player_bat_x = game_width - 40;
const int computer_bat_x = 40;
// The share of the game's area that must show the board: the sprites and the
// score cover far less.
const double board_share = 0.8;

int fail(const std::string& reason)
{
    std::printf("box_screen: %s\n", reason.c_str());
    return 1;
}

// The screenshot, each channel cut to the bits of a 16-bit (5-6-5) display.
std::optional<Frame> read_screenshot(const std::string& path, std::string& reason)
{
    const std::optional<fixtures::PpmPicture> picture = fixtures::read_ppm(path, reason);
    if (!picture) {
        return std::nullopt;
    }
    Frame frame(picture->width, picture->height, 5, 6, 5);
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            frame.set(x, y, frame.shown(picture->at(x, y)));
        }
    }
    return frame;
}

// The share of the game's area where the frame shows the board.
double board_shown(const Frame& frame, const Picture& board)
{
    int same = 0;
    for (int y = 0; y < game_height; ++y) {
        for (int x = 0; x < game_width; ++x) {
            same += frame.at(x, y) == frame.shown(board.at(x, y)) ? 1 : 0;
        }
    }
    return static_cast<double>(same) / (game_width * game_height);
}

std::optional<int> bat_top(const Frame& frame, const Picture& board, const Picture& bat, int x)
{
    for (int y = 0; y + bat.height() <= game_height; ++y) {
        if (e2e::shows(frame, board, bat, e2e::whole(bat), x, y)) {
            return y;
        }
    }
    return std::nullopt;
}

int check_game(const Frame& frame, const Picture& board, const Picture& bat, int expected_top)
{
    const double share = board_shown(frame, board);
    if (share < board_share) {
        return fail("the game's board is not at the screen's top-left corner at 16 bpp (" +
                    std::to_string(static_cast<int>(share * 100)) + "% of its pixels match)");
    }
    const std::optional<int> player = bat_top(frame, board, bat, player_bat_x);
    if (!player) {
        return fail("the player's bat is not drawn whole in its column");
    }
    if (*player != expected_top) {
        return fail("the player's bat is at y = " + std::to_string(*player) + ", not " +
                    std::to_string(expected_top));
    }
    if (!bat_top(frame, board, bat, computer_bat_x)) {
        return fail("the computer's bat is not drawn whole in its column");
    }
    std::printf(
        "screen %d x %d shows the game at its top-left corner, the player's bat at y = %d\n",
        frame.width(), frame.height(), *player);
    return 0;
}

int check_text(const Frame& frame, const Picture& board)
{
    if (board_shown(frame, board) >= board_share) {
        return fail("the game's board is still on the screen");
    }
    int light = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const e2e::Rgb colour = frame.at(x, y);
            light += colour.red + colour.green + colour.blue > 3 * 128 ? 1 : 0;
        }
    }
    if (light == 0) {
        return fail("the screen is blank, with no text");
    }
    std::printf("screen %d x %d shows the console's text, not the game\n", frame.width(),
                frame.height());
    return 0;
}

// The board as the panel shows it at scale, centred with black borders,
// brought back to its own size; nullopt, with the reason, when the panel
// shows anything else.
std::optional<Frame> unscaled_board(const Frame& panel, int scale, std::string& reason)
{
    const int left = (panel.width() - game_width * scale) / 2;
    const int top = (panel.height() - game_height * scale) / 2;
    if (scale < 1 || left < 0 || top < 0) {
        reason = "the board does not fit the panel at scale " + std::to_string(scale);
        return std::nullopt;
    }
    const e2e::Rgb black = panel.shown({0, 0, 0});
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x) {
            const bool inside = x >= left && x < left + game_width * scale && y >= top &&
                                y < top + game_height * scale;
            if (!inside && !(panel.at(x, y) == black)) {
                reason = "the border is not black at (" + std::to_string(x) + ", " +
                         std::to_string(y) + ")";
                return std::nullopt;
            }
        }
    }
    Frame board(game_width, game_height, 5, 6, 5);
    for (int y = 0; y < game_height; ++y) {
        for (int x = 0; x < game_width; ++x) {
            const e2e::Rgb colour = panel.at(left + x * scale, top + y * scale);
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    if (!(panel.at(left + x * scale + dx, top + y * scale + dy) == colour)) {
                        reason = "the board's pixel (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ") is not one colour at scale " +
                                 std::to_string(scale);
                        return std::nullopt;
                    }
                }
            }
            board.set(x, y, colour);
        }
    }
    return board;
}

}  // namespace

int main(int argc, char** argv)
{
    int scale = 0;
    if (argc > 2 && std::string(argv[1]) == "--panel") {
        scale = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    const std::string what = argc > 3 ? argv[3] : "";
    if ((what != "up" && what != "down" && what != "text") || argc > 5 ||
        (scale != 0 && what == "text")) {
        std::fprintf(
            stderr,
            "usage: box_screen [--panel SCALE] SHOT.ppm RUN_FOLDER up|down|text [COPY.png]\n");
        return 2;
    }
    const std::string folder = argv[2];
    const Picture board(folder + "/board.bmp");
    const Picture bat_picture(folder + "/bat.bmp");
    if (!board.loaded() || !bat_picture.loaded()) {
        return fail(board.loaded() ? bat_picture.error() : board.error());
    }
    std::string reason;
    const std::optional<Frame> frame = read_screenshot(argv[1], reason);
    if (!frame) {
        return fail(std::string(argv[1]) + ": " + reason);
    }
    if (frame->width() < game_width || frame->height() < game_height) {
        return fail("the screen is smaller than the game");
    }
    if (argc == 5) {
        if (!e2e::write_frame_png(argv[4], *frame, reason)) {
            return fail(reason);
        }
    }
    if (what == "text") {
        return check_text(*frame, board);
    }
    const int lowest_top = game_height - bat_picture.height() - 1;
    const int expected_top = what == "up" ? 1 : lowest_top;
    if (scale != 0) {
        const std::optional<Frame> unscaled = unscaled_board(*frame, scale, reason);
        if (!unscaled) {
            return fail(reason);
        }
        std::printf("panel %d x %d shows the board at scale %d, centred with black borders; ",
                    frame->width(), frame->height(), scale);
        return check_game(*unscaled, board, bat_picture, expected_top);
    }
    return check_game(*frame, board, bat_picture, expected_top);
}
