// Two balls fly across the table, turn as they go, bounce off its edges, and
// flash and part when they touch: KzSprite's timed motion, frame animation
// with its stack of saved settings, and the pixel-exact collision test on the
// frames' bit masks.
//
//   sprites [DATA_FOLDER]
//
// DATA_FOLDER (by default the current folder) holds board.bmp and
// ball_sheet.bmp, six frames of 16 x 16: 0 to 3 turn the ball, 4 and 5 flash
// it. It runs until the window is closed, Escape is pressed, or SIGINT or
// SIGTERM arrives (SDL turns those into a quit event), then says how many
// frames it drew.
#include <KzSprite.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <string>

namespace {

const int screen_width = 320;
const int screen_height = 240;

// A ball that moves by the clock and bounces off the screen's edges.
class Ball : public KzSprite {
public:
    Ball(const std::string& sheet, float start_x, float start_y, float step_x, float step_y)
        : KzSprite(sheet.c_str(), 6)  // six frames side by side
    {
        x = start_x;  // the public position, in pixels
        y = start_y;
        set_transparent_colour(0, 0, 0);  // black around the disc is see-through
        set_velocities(step_x, step_y);   // pixels per motion step
        set_auto_move(10);                // a motion step every 10 ms
        set_animation_subset(0, 3);       // turning: frames 0 to 3,
        set_auto_animate(100);            // the next every 100 ms, for ever
    }

    // Flashes three times (frames 4 and 5), then turns again: the counted
    // setting goes on the stack above the looping one, which comes back when
    // its passes run out.
    void flash()
    {
        if (get_currentFrame() < 4u) {
            set_animation_subset(4, 5);
            set_auto_animate(60, 3);
        }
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

// True once the window is closed, Escape is pressed or a signal asks to quit.
bool quit_requested()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
            return true;
        }
    }
    return false;
}

// False, and says which file and why, when the sprite has no picture.
bool loaded(const KzSprite& sprite, const std::string& path)
{
    if (!sprite.is_loaded()) {
        std::fprintf(stderr, "sprites: %s: %s\n", path.c_str(), SDL_GetError());
    }
    return sprite.is_loaded();
}

int play(const std::string& folder)
{
    const std::string board_path = folder + "/board.bmp";
    KzSprite board(board_path.c_str(), 1);
    if (!loaded(board, board_path)) {
        return 1;
    }
    const std::string sheet_path = folder + "/ball_sheet.bmp";
    Ball one(sheet_path, 40.0f, 100.0f, 1.5f, 0.5f);  // these two meet at once
    Ball other(sheet_path, 264.0f, 100.0f, -1.5f, 0.5f);
    if (!loaded(one, sheet_path) || !loaded(other, sheet_path)) {
        return 1;
    }

    unsigned long frames = 0;
    bool touching = false;
    while (!quit_requested()) {
        board.update_everything();  // the whole screen redrawn, under the balls
        one.update_everything();    // due steps, then drawn onto the screen
        other.update_everything();
        // Pixel-exact, read from the bit masks made when the frames were cut:
        // no surface lock, cheap enough for every pair in every frame.
        const bool now = one.mask_collision(&other);
        if (now && !touching) {  // they have just met: flash, and swap speeds to part
            one.flash();
            other.flash();
            const float x_velocity = one.x_velocity;
            const float y_velocity = one.y_velocity;
            one.set_velocities(other.x_velocity, other.y_velocity);
            other.set_velocities(x_velocity, y_velocity);
        }
        touching = now;
        SDL_Flip(SDL_GetVideoSurface());
        ++frames;
        SDL_Delay(16);
    }
    std::printf("sprites: %lu frames\n", frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: sprites [DATA_FOLDER]\n");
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
    const int status = play(argc == 2 ? argv[1] : ".");  // the sprites go before SDL_Quit
    SDL_Quit();
    return status;
}
