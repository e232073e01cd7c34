// Sprites that share a sheet: made from another sprite, or from a surface
// that the game holds; who frees what, and a sprite that changes its frames.
#include <memory>
#include <string>
#include <vector>

#include "SpriteProbe.h"

namespace {

using fixtures::Rgb;
using Sprite = std::unique_ptr<SpriteProbe>;

const Rgb black = {0, 0, 0};
const Rgb white = {255, 255, 255};

// Frame n of a 3 x 2 sheet of 8 x 8 frames: white with a black left column,
// and the red of 40 (n + 1) in its pixel (4, 4).
Rgb sheet_pixel(int x, int y)
{
    const int frame = y / 8 * 3 + x / 8;
    if (x % 8 == 0) {
        return black;
    }
    if (x % 8 == 4 && y % 8 == 4) {
        return Rgb{static_cast<Uint8>(40 * (frame + 1)), 0, 0};
    }
    return white;
}

class SpriteShareTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        path = folder + "/sheet.bmp";
        fixtures::write_bmp(path, 24, 16, sheet_pixel);
    }

    // A sprite on the sheet, cut 3 x 2 and keyed black.
    Sprite loaded()
    {
        Sprite sprite = std::make_unique<SpriteProbe>(path.c_str(), 3u, 2u);
        sprite->set_transparent_colour(0, 0, 0);
        return sprite;
    }

    // The frame shown as drawn at (0, 0) on white: frame n's marker and
    // whether its left column is transparent.
    void expect_draws_frame(KzSprite& sprite, int frame, bool black_transparent)
    {
        fixtures::clear(screen, Rgb{0, 0, 200});
        sprite.set_world_position(0, 0);
        sprite.map_world_to_screen();
        sprite.draw();
        EXPECT_EQ(fixtures::pixel_at(screen, 4, 4),
                  fixtures::displayed(Rgb{static_cast<Uint8>(40 * (frame + 1)), 0, 0}));
        EXPECT_EQ(fixtures::pixel_at(screen, 0, 2),
                  fixtures::displayed(black_transparent ? Rgb{0, 0, 200} : black));
    }

    std::string path;
};

TEST_F(SpriteShareTest, ASpriteFromAnotherSharesItsSheetFramesAndKey)
{
    Sprite source = loaded();
    source->set_world_position(50, 60);
    source->set_currentFrame(4);
    source->hide();
    const KzSprite shared_from(source.get());
    SpriteProbe shared(source.get());
    ASSERT_TRUE(shared.is_loaded());
    EXPECT_EQ(shared.get_frame_count(), 6u);
    EXPECT_EQ(shared.get_width(), 8);
    EXPECT_EQ(shared.get_height(), 8);
    // A new sprite's starting values, not the source's state.
    EXPECT_TRUE(shared.is_visible());
    EXPECT_EQ(shared.get_currentFrame(), 0u);
    EXPECT_EQ(shared.subset_first(), 0u);
    EXPECT_EQ(shared.subset_last(), 5u);
    EXPECT_EQ(shared.get_x(), 0);
    for (Uint32 frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        shared.set_currentFrame(frame);
        source->set_currentFrame(frame);
        EXPECT_EQ(shared.shown_surface(), source->shown_surface()) << "the same frame surface";
        expect_draws_frame(shared, static_cast<int>(frame), true);
    }
    // The masks answer for both as for either.
    source->make_visible();
    source->set_world_position(3, 0);
    shared.set_world_position(0, 0);
    int column = 0;
    int row = 0;
    EXPECT_TRUE(shared.mask_collision(source.get()));
    ASSERT_TRUE(shared.mask_collision_at(source.get(), column, row));
    EXPECT_EQ(column, 4);  // the source's column 0 at 3 is transparent
    EXPECT_EQ(row, 0);
}

TEST_F(SpriteShareTest, ASpriteFromNoneOrFromOneWithoutASheetHasNoSheetAndSaysWhy)
{
    const SpriteProbe without_a_sheet((folder + "/missing.bmp").c_str(), 1);
    const struct {
        const KzSprite* source;
        const char* error;
    } cases[] = {{nullptr, "no sprite to share a sheet with: the sprite is null"},
                 {&without_a_sheet, "the sprite shared with has no sheet"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        SDL_ClearError();
        SpriteProbe shared(c.source);
        EXPECT_FALSE(shared.is_loaded());
        EXPECT_EQ(shared.get_frame_count(), 1u);
        EXPECT_EQ(shared.get_width(), 0);
        EXPECT_STREQ(SDL_GetError(), c.error);
    }
}

TEST_F(SpriteShareTest, EachSpriteLetsGoOfItsOwnHoldInAnyOrder)
{
    Sprite source = loaded();
    SDL_Surface* first_frame = source->shown_surface();
    std::vector<Sprite> bricks;
    for (int i = 0; i < 48; ++i) {
        bricks.push_back(std::make_unique<SpriteProbe>(source.get()));
    }
    EXPECT_EQ(first_frame->refcount, 49);
    // The first goes first; a sprite made from a sprite made from it shares
    // the same frames.
    source.reset();
    Sprite grandchild = std::make_unique<SpriteProbe>(bricks[47].get());
    EXPECT_EQ(grandchild->shown_surface(), first_frame);
    bricks.erase(bricks.begin(), bricks.begin() + 40);
    EXPECT_EQ(first_frame->refcount, 9);
    for (Sprite& brick : bricks) {
        brick->set_currentFrame(2);
        expect_draws_frame(*brick, 2, true);
    }
    bricks.clear();
    expect_draws_frame(*grandchild, 0, true);
    grandchild->set_world_position(0, 0);
    Sprite other = loaded();
    other->set_world_position(2, 2);
    EXPECT_TRUE(grandchild->mask_collision(other.get()));
}

TEST_F(SpriteShareTest, AnotherKeyGivesTheSpriteFramesOfItsOwnAndLeavesTheOthers)
{
    Sprite source = loaded();
    SpriteProbe same_key(source.get());
    SpriteProbe other_key(source.get());
    same_key.set_transparent_colour(0, 0, 0);  // the key the frames carry: still shared
    EXPECT_EQ(same_key.shown_surface(), source->shown_surface());
    other_key.set_transparent_colour(255, 255, 255);
    EXPECT_NE(other_key.shown_surface(), source->shown_surface());
    // The others draw and collide as before; the one with its own frames
    // draws black, and white is its transparent colour.
    expect_draws_frame(*source, 0, true);
    expect_draws_frame(same_key, 0, true);
    fixtures::clear(screen, Rgb{0, 0, 200});
    other_key.set_world_position(0, 0);
    other_key.map_world_to_screen();
    other_key.draw();
    EXPECT_EQ(fixtures::pixel_at(screen, 0, 2), fixtures::displayed(black));
    EXPECT_EQ(fixtures::pixel_at(screen, 2, 2), fixtures::displayed(Rgb{0, 0, 200}));
    other_key.set_world_position(0, 0);
    source->set_world_position(0, 0);
    int column = 0;
    int row = 0;
    ASSERT_TRUE(other_key.mask_collision_at(source.get(), column, row));
    // Its opaque pixels: the black column 0 and the marker at (4, 4).
    EXPECT_EQ(column, 4);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(other_key.mask_collision_count(source.get()), 1u);
    EXPECT_EQ(source->mask_collision_count(&same_key), 7u * 8u);
    // Frames that carry no key yet, whose key field reads 0 as black does: a
    // sprite that shares them keyed black takes frames of its own.
    SpriteProbe unkeyed(path.c_str(), 3u, 2u);
    SpriteProbe keyed_black(&unkeyed);
    keyed_black.set_transparent_colour(0, 0, 0);
    EXPECT_NE(keyed_black.shown_surface(), unkeyed.shown_surface());
    expect_draws_frame(keyed_black, 0, true);
    expect_draws_frame(unkeyed, 0, false);
    // Two sprites, one sharing the other's frames keyed black: the same key
    // keeps them shared.
    SpriteProbe pair(&keyed_black);
    pair.set_transparent_colour(0, 0, 0);
    EXPECT_EQ(pair.shown_surface(), keyed_black.shown_surface());
}

TEST_F(SpriteShareTest, ASpriteFromTheGamesSurfaceHoldsItAndLeavesItAsItWas)
{
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 24, 16, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(SDL_LockSurface(picture), 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const Rgb colour = sheet_pixel(x, y);
            Uint8* pixel = static_cast<Uint8*>(picture->pixels) + y * picture->pitch + x * 3;
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
    SDL_UnlockSurface(picture);
    {
        SpriteProbe sprite(*picture, 3, 2);
        ASSERT_TRUE(sprite.is_loaded());
        EXPECT_EQ(sprite.get_frame_count(), 6u);
        EXPECT_EQ(picture->refcount, 2);
        sprite.set_transparent_colour(0, 0, 0);
        EXPECT_EQ(picture->flags & SDL_SRCCOLORKEY, 0u) << "the game's surface keeps no key";
        SpriteProbe one_row(*picture, 3);
        EXPECT_EQ(one_row.get_height(), 16);
        SDL_FreeSurface(picture);  // the game lets go of its own hold first
        sprite.set_currentFrame(5);
        expect_draws_frame(sprite, 5, true);
    }
    // An 8-bit picture with its own palette cuts as well.
    SDL_Surface* indexed = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 8, 0, 0, 0, 0);
    ASSERT_NE(indexed, nullptr);
    SDL_Color colours[2] = {{0, 0, 0, 0}, {10, 200, 30, 0}};
    SDL_SetColors(indexed, colours, 0, 2);
    SDL_FillRect(indexed, nullptr, 1);
    {
        const KzSprite sprite(*indexed, 2);
        EXPECT_TRUE(sprite.is_loaded());
        EXPECT_EQ(sprite.get_width(), 2);
    }
    EXPECT_EQ(indexed->refcount, 1);
    SDL_FreeSurface(indexed);
    // One of fewer bits per pixel, packed several to a byte, gives no sheet;
    // sdl12-compat makes such a surface 8 bits a pixel, which cuts.
    SDL_Surface* packed = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 2, 1, 0, 0, 0, 0);
    ASSERT_NE(packed, nullptr);
    {
        const KzSprite sprite(*packed, 2);
        EXPECT_EQ(sprite.is_loaded(), packed->format->BitsPerPixel >= 8)
            << int(packed->format->BitsPerPixel) << " bits a pixel";
    }
    EXPECT_EQ(packed->refcount, 1);
    SDL_FreeSurface(packed);
}

TEST_F(SpriteShareTest, WithoutAVideoModeTheGamesSurfaceGivesNoSheet)
{
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0, 0, 0, 0);
    ASSERT_NE(picture, nullptr);
    fixtures::stop_video();
    {
        const KzSprite sprite(*picture, 1);
        EXPECT_FALSE(sprite.is_loaded());
    }
    EXPECT_EQ(picture->refcount, 1);
    SDL_FreeSurface(picture);
    start(32);
}

}  // namespace
