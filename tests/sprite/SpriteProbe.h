// A sprite class for tests: it counts its hooks, can run code inside the
// animation hook, and shows the protected state that the tests check.
#ifndef TOVO_SPRITE_PROBE_H
#define TOVO_SPRITE_PROBE_H

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "KzSprite.h"
#include "TestClock.h"

class SpriteProbe : public KzSprite {
public:
    using KzSprite::KzSprite;

    int moves = 0;
    int animations = 0;
    int accelerations = 0;
    std::function<void(SpriteProbe&)> during_animation;

    void movement_callback() override { ++moves; }
    void animation_callback() override
    {
        ++animations;
        if (during_animation) {
            during_animation(*this);
        }
    }
    void acceleration_callback() override { ++accelerations; }

    Uint32 first() const { return first_frame; }
    Uint32 last() const { return last_frame; }
    Uint32 count() const { return frame_count; }
    Uint32 raw_frame() const { return current_frame; }
    void set_raw_frame(Uint32 frame) { current_frame = frame; }
    bool looping() const { return loop_forever; }
    Uint32 loops() const { return loops_left; }
    bool destructing() const { return auto_destruct; }
    Uint32 animate_interval() const { return auto_animate_interval; }
    Uint32 move_interval() const { return auto_move_interval; }
    Uint32 accelerate_interval() const { return auto_accelerate_interval; }
    Uint32 move_stamp() const { return last_move_ticks; }
    Uint32 animate_stamp() const { return last_animate_ticks; }
    Uint32 accelerate_stamp() const { return last_accelerate_ticks; }
    int top() const { return stack_top; }
    const AnimationState& entry(int index) const { return animation_stack[index]; }
    SDL_Surface* surface() const { return current_surface; }
    SDL_Surface* frame(Uint32 index) const { return frames[index]; }
    float screen_left() const { return screen_x; }
    float screen_top() const { return screen_y; }
    int margin_left() const { return margin_x; }
    int margin_top() const { return margin_y; }
    Uint32 key() const { return transparent_colour; }
};

// A 320 x 240 display at a chosen depth, the test clock at 1000 and a folder
// for fixture pictures. Sprites made in a test must be gone before TearDown.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { start(32); }
    void TearDown() override { fixtures::stop_video(); }

    void start(int bpp)
    {
        test_clock::reset();
        test_clock::set(1000);
        screen = fixtures::start_video(320, 240, bpp);
        ASSERT_NE(screen, nullptr);
        folder = fixtures::temporary_folder();
    }

    // A picture whose pixel (x, y) has the colour (x, y, 77): the top-left
    // pixel of a frame tells where its cell was cut.
    std::string gradient(int width, int height)
    {
        const std::string path = folder + "/gradient.bmp";
        fixtures::write_bmp(path, width, height, [](int x, int y) {
            return fixtures::Rgb{static_cast<Uint8>(x), static_cast<Uint8>(y), 77};
        });
        return path;
    }

    // A picture of one colour.
    std::string plain(int width, int height, fixtures::Rgb colour, const char* name = "plain.bmp")
    {
        const std::string path = folder + "/" + name;
        fixtures::write_bmp(path, width, height, [colour](int, int) { return colour; });
        return path;
    }

    SDL_Surface* screen = nullptr;
    std::string folder;
};

#endif
