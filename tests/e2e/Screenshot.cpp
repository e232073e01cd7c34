// take_screenshot FILE.png: one real frame of the game, mid-rally, as a PNG.
//
// Runs tovo on a virtual X server of the device's size and depth, waits until
// the computer has scored its first point (when the game has its score font)
// and the ball is back in the middle of the table, and writes that frame as
// the X server holds it.
#include <cstdio>
#include <string>

#include "FramePng.h"
#include "RealWindow.h"

namespace {

using e2e::Frame;
using e2e::Picture;

const e2e::milliseconds start_timeout{30000};
const e2e::milliseconds rally_timeout{30000};

std::string run_file(const char* name)
{
    return std::string(TOVO_RUN_DIR) + "/" + name;
}

int fail(const std::string& reason)
{
    std::fprintf(stderr, "take_screenshot: %s\n", reason.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: take_screenshot FILE.png\n");
        return 2;
    }
    const Picture board(run_file("board.bmp"));
    const Picture ball(run_file("ball.bmp"));
    const Picture glyphs(run_file("vera.bmp"));
    if (!board.loaded() || !ball.loaded()) {
        return fail(board.loaded() ? ball.error() : board.error());
    }
    e2e::VirtualDisplay display(320, 240, 16);
    if (!display.ready()) {
        return fail(display.error());
    }
    e2e::GameProcess game(TOVO_RUN_DIR, display.name());
    e2e::GameWindow window(display, "Tovo");
    if (!window.wait_until_shown(start_timeout, game)) {
        return fail("the game's window never appeared");
    }

    const auto point_scored = [&](const Frame& frame) {
        return !glyphs.loaded() ||
               e2e::shows(frame, board, glyphs, e2e::glyph_cell('1'), 320 / 4, 5);
    };
    const auto ball_mid_table = [&](const Frame& frame) {
        for (int x = 110; x <= 160; ++x) {
            for (int y = 0; y + ball.height() <= frame.height(); ++y) {
                if (e2e::shows(frame, board, ball, e2e::whole(ball), x, y)) {
                    return true;
                }
            }
        }
        return false;
    };
    const bool taken = window.poll_frames(rally_timeout, [&](const Frame& frame) {
        return point_scored(frame) && ball_mid_table(frame);
    });
    if (!taken) {
        return fail("no frame with a point scored and the ball mid-table");
    }
    std::string reason;
    if (!e2e::write_frame_png(argv[1], *window.frame(), reason)) {
        return fail(std::string(argv[1]) + ": " + reason);
    }
    return 0;
}
