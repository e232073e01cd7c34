// Sprites bouncing inside the window: timed motion, an animation subset, the
// stack of saved animation settings and pixel-exact collision. Three balls
// turn as they fly; two that touch flash three times and bounce apart.
//
//   sprites DATA_FOLDER [FRAMES]
//
// DATA_FOLDER holds board.bmp and ball_sheet.bmp, as the asset generator
// writes them. Without FRAMES it runs until a key is pressed or the window is
// closed; with FRAMES it ends by itself after that many frames.
#include <KzSprite.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int screen_width = 320;
const int screen_height = 240;

// ball_sheet.bmp: six frames side by side; 0 to 3 turn the ball, 4 and 5 flash it.
const unsigned int sheet_frames = 6;
const unsigned int turning_first = 0;
const unsigned int turning_last = 3;
const unsigned int flashing_first = 4;
const unsigned int flashing_last = 5;

// A ball that moves by the clock and bounces off the window's edges.
class Ball : public KzSprite {
public:
    Ball(const std::string& sheet, float start_x, float start_y, float step_x, float step_y)
        : KzSprite(sheet.c_str(), sheet_frames)
    {
        x = start_x;
        y = start_y;
        set_transparent_colour(0, 0, 0);  // black around the disc is see-through
        set_velocities(step_x, step_y);   // pixels per motion step
        set_auto_move(10);                // a motion step every 10 ms
        // Turning for ever, a frame every 100 ms: a looping mode, which the
        // animation stack keeps as its only entry.
        set_animation_subset(turning_first, turning_last);
        set_auto_animate(100);
    }

    // Flashes three times, then turns again: the counted mode goes on the
    // stack above the turning one, and when its passes run out the sprite
    // returns to the mode beneath it. A ball already flashing goes on.
    void flash()
    {
        if (get_currentFrame() >= flashing_first) {
            return;
        }
        set_animation_subset(flashing_first, flashing_last);
        set_auto_animate(60, 3);
    }

    // Called after every motion step: off an edge, back inside and turned round.
    void movement_callback() override
    {
        const float right = static_cast<float>(screen_width - get_width());
        const float bottom = static_cast<float>(screen_height - get_height());
        if (x < 0.0f || x > right) {
            x = x < 0.0f ? 0.0f : right;
            x_velocity = -x_velocity;
        }
        if (y < 0.0f || y > bottom) {
            y = y < 0.0f ? 0.0f : bottom;
            y_velocity = -y_velocity;
        }
    }
};

// Two balls that have just started to touch, pixel for pixel, flash and
// swap their velocities, which sends them apart.
void touch(Ball& one, Ball& other)
{
    one.flash();
    other.flash();
    const float x_velocity = one.x_velocity;
    const float y_velocity = one.y_velocity;
    one.set_velocities(other.x_velocity, other.y_velocity);
    other.set_velocities(x_velocity, y_velocity);
}

// True once a key is pressed or the window is closed.
bool quit_requested()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN) {
            return true;
        }
    }
    return false;
}

int run(const std::string& folder, long frames)
{
    const std::string board_path = folder + "/board.bmp";
    const std::string sheet_path = folder + "/ball_sheet.bmp";
    KzSprite board(board_path.c_str(), 1);
    // The first two meet within the first two seconds.
    Ball balls[] = {{sheet_path, 40.0f, 100.0f, 1.5f, 0.5f},
                    {sheet_path, 264.0f, 100.0f, -1.5f, 0.5f},
                    {sheet_path, 120.0f, 200.0f, 1.0f, -1.6f}};
    if (!board.is_loaded() || !balls[0].is_loaded()) {
        const std::string& path = board.is_loaded() ? sheet_path : board_path;
        std::fprintf(stderr, "sprites: %s: %s\n", path.c_str(), SDL_GetError());
        return 1;
    }

    const int count = sizeof balls / sizeof balls[0];
    bool touching[count][count] = {};
    for (long frame = 0; (frames < 0 || frame < frames) && !quit_requested(); ++frame) {
        board.update_everything();  // the board first, under the balls
        for (Ball& ball : balls) {
            ball.update_everything();  // due steps, then drawn
        }
        for (int one = 0; one < count; ++one) {
            for (int other = one + 1; other < count; ++other) {
                const bool now = balls[one].pp_collision(&balls[other]);
                if (now && !touching[one][other]) {
                    touch(balls[one], balls[other]);
                }
                touching[one][other] = now;
            }
        }
        SDL_Flip(SDL_GetVideoSurface());
        SDL_Delay(16);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const long frames = argc == 3 ? std::strtol(argv[2], &end, 10) : -1;
    if (argc < 2 || argc > 3 || (argc == 3 && (*end != '\0' || frames < 0))) {
        std::fprintf(stderr, "usage: sprites DATA_FOLDER [FRAMES]\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sprites: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // The video mode comes first: sprites take the display's pixel format.
    if (SDL_SetVideoMode(screen_width, screen_height, 0, SDL_SWSURFACE) == nullptr) {
        std::fprintf(stderr, "sprites: SDL_SetVideoMode: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_WM_SetCaption("KzSprite example", nullptr);
    const int status = run(argv[1], frames);  // the sprites are gone before SDL_Quit
    SDL_Quit();
    return status;
}
