// A derived class's hooks: balls that fall under gravity and bounce. Each
// step of the timers calls a hook of the class, after the step's own
// change: movement_callback() keeps the ball inside the screen and bounces
// it, acceleration_callback() holds the falling speed below a limit, and
// animation_callback() turns the ball the way it rolls.
#include <KzSprite.h>

#include <memory>
#include <vector>

#include "Gallery.h"

namespace {

class BouncingBall : public KzSprite {
public:
    BouncingBall(const KzSprite& sheet, float start_x, float start_y, float speed_x)
        : KzSprite(&sheet)  // the sheet, frames and masks of another sprite
    {
        x = start_x;
        y = start_y;
        set_velocities(speed_x, 0.0f);
        set_accelerations(0.0f, 0.05f);  // gravity, added at each acceleration step
        set_auto_move(10);
        set_auto_accelerate(10);
        set_animation_subset(0, 3);
        set_auto_animate(90);
    }

    // After x and y have moved: off an edge, back inside and turned round,
    // losing a fifth of its speed on the floor.
    void movement_callback() override
    {
        const float right = static_cast<float>(320 - get_width());
        const float floor = static_cast<float>(240 - get_height());
        if (x < 0.0f || x > right) {
            x = x < 0.0f ? 0.0f : right;
            x_velocity = -x_velocity;
        }
        if (y > floor) {
            y = floor;
            y_velocity = -0.8f * y_velocity;
        }
    }

    // After the velocities have changed: never faster than 4 pixels a step.
    void acceleration_callback() override
    {
        if (y_velocity > 4.0f) {
            y_velocity = 4.0f;
        }
    }

    // After each animation step, before the frame is shown: the hook
    // chooses the frame itself, the next of the turn the way the ball
    // rolls (0, 1, 2, 3 to the right; 3, 2, 1, 0 to the left).
    void animation_callback() override
    {
        turn = (turn + (x_velocity < 0.0f ? 3u : 1u)) % 4u;
        set_currentFrame(turn);
    }

private:
    unsigned int turn = 0;
};

int show(const gallery::Arguments& arguments)
{
    const char* name = "hooks";
    const std::string board_path = gallery::file(arguments, "board.bmp");
    const std::string sheet_path = gallery::file(arguments, "ball_sheet.bmp");
    KzSprite board(board_path.c_str(), 1);
    KzSprite sheet(sheet_path.c_str(), 6);
    if (!gallery::loaded(name, board, board_path) || !gallery::loaded(name, sheet, sheet_path)) {
        return 1;
    }
    sheet.set_transparent_colour(0, 0, 0);
    std::vector<std::unique_ptr<BouncingBall>> balls;
    for (int i = 0; i < 5; ++i) {
        const float place = static_cast<float>(i);
        balls.push_back(std::make_unique<BouncingBall>(
            sheet, 20.0f + 60.0f * place, 10.0f + 35.0f * place, i % 2 == 0 ? 1.2f : -0.8f));
    }
    return gallery::run(name, arguments, [&](int) {
        board.update_everything();
        for (auto& ball : balls) {
            ball->update_everything();
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    gallery::Arguments arguments;
    if (!gallery::start("hooks", argc, argv, arguments)) {
        return 1;
    }
    const int status = show(arguments);
    SDL_Quit();
    return status;
}
