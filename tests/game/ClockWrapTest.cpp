// The game across the millisecond clock's wrap, from 2^32 - 1 to 0 after
// 49.7 days: the ball's timed flight, a point's serve pause and the serve
// that follows behave the same as anywhere else.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"

namespace {

class ClockWrapTest : public GameTest {
protected:
    // A run started at the given tick count, frame by frame, with time
    // relative to the start: the first serve's flight, the player's bat going
    // down, a point on the left at frame 20 with its 2 s pause, and the
    // flight of the serve that follows.
    std::vector<std::string> run_from(Uint32 start_ticks)
    {
        std::srand(1);
        test_clock::set(start_ticks);
        EXPECT_TRUE(start());
        std::vector<std::string> trace;
        for (int frame = 1; frame <= 80; ++frame) {
            if (frame == 5) {
                press(4);
            }
            if (frame == 20) {
                game.ball->x = 1.0f;
            }
            tovo::run_frame(game, platform);
            std::ostringstream line;
            line << frame << " at " << test_clock::now() - start_ticks << ": ball " << game.ball->x
                 << ", " << game.ball->y << " bat " << game.player_bat->get_y() << " score "
                 << game.player_score;
            trace.push_back(line.str());
        }
        tovo::shut_down(game, platform);
        started = false;
        return trace;
    }
};

TEST_F(ClockWrapTest, PlayAndTheServePauseBehaveTheSameAcrossTheWrap)
{
    const std::vector<std::string> at_zero = run_from(0);
    // The run at 0 is what the rules say: the ball's first move in frame 6,
    // the point in frame 20 with its 2 s pause, and the served ball moving at
    // once and then every 25 ms (13 moves by frame 80); the bat one pixel a
    // frame from frame 5.
    EXPECT_EQ(at_zero[5], "6 at 30: ball 9.3, 7.8 bat 112 score 0");
    EXPECT_EQ(at_zero[19], "20 at 2100: ball 9.3, 105.8 bat 126 score 1");
    EXPECT_EQ(at_zero[79], "80 at 2400: ball 60.9, 139.4 bat 186 score 1");

    const Uint32 wrap = 0xFFFFFFFFu;  // the last tick before the wrap
    for (Uint32 start :
         {wrap - 2100, wrap - 1000, wrap - 98, wrap - 25, wrap - 1, wrap, 0x7FFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << "started at " << start);
        const std::vector<std::string> run = run_from(start);
        for (std::size_t i = 0; i < run.size(); ++i) {
            ASSERT_EQ(run[i], at_zero[i]);
        }
    }
}

}  // namespace
