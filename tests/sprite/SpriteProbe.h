// The sprite fixture: a sprite class made as a game's subclass is, and a
// display, a clock and fixture pictures for it.
#ifndef TOVO_SPRITE_PROBE_H
#define TOVO_SPRITE_PROBE_H

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "KzSprite.h"
#include "TestClock.h"

// A sprite class for tests, made as a game's subclass is: it counts its
// hooks, can run code inside the animation hook, and uses the protected
// fields that subclasses rely on.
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

    // A subclass's animation hook may choose the next frame itself.
    void choose_frame(Uint32 frame) { current_frame = frame; }
    // The passes a counted mode has left.
    Uint32 passes_left() const { return loops_left; }
    // The surface of the frame shown, the one the pixel tests lock.
    SDL_Surface* shown_surface() const { return current_surface; }
    // A subclass that draws into its frames builds their masks again.
    using KzSprite::build_masks;
    // A subclass may cut its frames again.
    using KzSprite::create_frames;
    // The animation subset.
    Uint32 subset_first() const { return first_frame; }
    Uint32 subset_last() const { return last_frame; }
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
    // pixel of a frame tells where its cell was cut. Cut into frames 4 wide,
    // frame n starts with red 4 n.
    std::string gradient(int width, int height)
    {
        const std::string path = folder + "/gradient.bmp";
        fixtures::write_bmp(path, width, height, [](int x, int y) {
            return fixtures::Rgb{static_cast<Uint8>(x), static_cast<Uint8>(y), 77};
        });
        return path;
    }

    // The colour that the sprite draws at (x, y) of the screen, on black.
    fixtures::Rgb drawn_at(KzSprite& sprite, int x, int y)
    {
        fixtures::clear(screen, fixtures::Rgb{0, 0, 0});
        sprite.draw_onto(screen);
        return fixtures::pixel_at(screen, x, y);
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
