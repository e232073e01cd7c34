// Where two sprites meet (mask_collision_at) and how much of them does
// (mask_collision_count), against a pixel-by-pixel reference; and the null
// arguments of the sprite's tests and constructors.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SpriteProbe.h"

namespace {

using fixtures::Rgb;
using Sprite = std::unique_ptr<SpriteProbe>;

const Rgb black = {0, 0, 0};
const Rgb white = {255, 255, 255};
const Rgb green = {0, 255, 0};

// A sprite as the test knows it: the opaque pixels of the frame shown and the
// whole part of its place.
struct Shape {
    int width = 0, height = 0;
    std::vector<bool> opaque;  // row by row
    int whole_x = 0, whole_y = 0;

    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               opaque[static_cast<size_t>(y * width + x)];
    }
};

// What the reference finds, spot by spot: the first spot opaque in both, in
// this sprite's frame, rows from the top, and how many there are. This
// sprite counts a negative whole coordinate as 0; the other is out of reach
// at -1 or below.
struct Meeting {
    bool met = false;
    int column = -1, row = -1;
    Uint32 count = 0;
};

Meeting reference(const Shape& mine, const Shape& theirs)
{
    Meeting meeting;
    if (theirs.whole_x < 0 || theirs.whole_y < 0) {
        return meeting;
    }
    const int left = mine.whole_x < 0 ? 0 : mine.whole_x;
    const int top = mine.whole_y < 0 ? 0 : mine.whole_y;
    for (int y = 0; y < mine.height; ++y) {
        for (int x = 0; x < mine.width; ++x) {
            if (mine.at(x, y) && theirs.at(left + x - theirs.whole_x, top + y - theirs.whole_y)) {
                if (!meeting.met) {
                    meeting = Meeting{true, x, y, 0};
                }
                ++meeting.count;
            }
        }
    }
    return meeting;
}

class SpriteMeetTest : public SpriteTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override { start(GetParam()); }

    // A sprite of two frames of `shape`'s size: frame 0 the opposite of the
    // shape (a decoy), frame 1 the shape, shown; keyed black.
    Sprite make(const Shape& shape)
    {
        const std::string path = folder + "/shape" + std::to_string(pictures++) + ".bmp";
        fixtures::write_bmp(path, shape.width * 2, shape.height, [&](int x, int y) {
            const bool opaque = shape.at(x % shape.width, y);
            const bool shown = x >= shape.width;
            return opaque == shown ? (x % 3 == 0 ? green : white) : black;
        });
        Sprite sprite = std::make_unique<SpriteProbe>(path.c_str(), 2u);
        sprite->set_transparent_colour(0, 0, 0);
        sprite->set_currentFrame(1);
        return sprite;
    }

    int pictures = 0;
};

INSTANTIATE_TEST_SUITE_P(Depths, SpriteMeetTest, testing::Values(8, 16, 24, 32),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bpp";
                         });

TEST_P(SpriteMeetTest, FirstSpotAndCountAgreeWithAPixelByPixelReference)
{
    std::mt19937 random(4231u + static_cast<unsigned>(GetParam()));
    const auto below = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    const float fractions[] = {0.0f, 0.25f, 0.5f, 0.9f};
    int hits = 0;
    int misses = 0;
    for (int pair = 0; pair < 40; ++pair) {
        Shape shapes[2];
        Sprite sprites[2];
        for (int which = 0; which < 2; ++which) {
            Shape& shape = shapes[which];
            // Up to three machine words wide and more, so that the scans
            // cross words and rows.
            shape.width = 1 + below(which == 0 ? 150 : 80);
            shape.height = 1 + below(12);
            const int density = below(10);  // in tenths
            shape.opaque.resize(static_cast<size_t>(shape.width * shape.height));
            for (size_t i = 0; i < shape.opaque.size(); ++i) {
                shape.opaque[i] = below(10) < density;
            }
            sprites[which] = make(shape);
            if (below(2) == 0) {
                sprites[which]->draw();  // run-length encoded from now on
            }
        }
        for (int placing = 0; placing < 25; ++placing) {
            for (int which = 0; which < 2; ++which) {
                Shape& shape = shapes[which];
                shape.whole_x = below(which == 0 ? 20 : 160) - 3;
                shape.whole_y = below(15) - 3;
                const float x = fractions[below(4)];
                const float y = fractions[below(4)];
                sprites[which]->x =
                    static_cast<float>(shape.whole_x) + (shape.whole_x < 0 ? -x : x);
                sprites[which]->y =
                    static_cast<float>(shape.whole_y) + (shape.whole_y < 0 ? -y : y);
            }
            const Meeting expected = reference(shapes[0], shapes[1]);
            SCOPED_TRACE(testing::Message()
                         << "pair " << pair << ": " << shapes[0].width << "x" << shapes[0].height
                         << " at (" << sprites[0]->x << ", " << sprites[0]->y << "), "
                         << shapes[1].width << "x" << shapes[1].height << " at (" << sprites[1]->x
                         << ", " << sprites[1]->y << ")");
            int column = -7;
            int row = -7;
            ASSERT_EQ(sprites[0]->mask_collision_at(sprites[1].get(), column, row), expected.met);
            ASSERT_EQ(sprites[0]->mask_collision(sprites[1].get()), expected.met);
            if (expected.met) {
                ASSERT_EQ(column, expected.column);
                ASSERT_EQ(row, expected.row);
            } else {
                ASSERT_EQ(column, -7) << "left alone without a meeting";
                ASSERT_EQ(row, -7);
            }
            ASSERT_EQ(sprites[0]->mask_collision_count(sprites[1].get()), expected.count);
            ++(expected.met ? hits : misses);
        }
    }
    EXPECT_GT(hits, 150);
    EXPECT_GT(misses, 150);
}

// A ball coming down onto a bat: where it meets tells the side that was hit.
TEST_P(SpriteMeetTest, TheSpotOfAHitIsInThisSpritesFrame)
{
    Shape bat;
    bat.width = 40;
    bat.height = 8;
    bat.opaque.assign(40 * 8, true);
    Shape ball;
    ball.width = 6;
    ball.height = 6;
    ball.opaque.assign(36, true);
    ball.opaque[0] = ball.opaque[5] = ball.opaque[30] = ball.opaque[35] = false;  // round corners
    Sprite bat_sprite = make(bat);
    Sprite ball_sprite = make(ball);
    bat_sprite->set_world_position(100, 100);
    ball_sprite->set_world_position(120, 95);  // its lowest row on the bat's top row
    int column = 0;
    int row = 0;
    ASSERT_TRUE(bat_sprite->mask_collision_at(ball_sprite.get(), column, row));
    EXPECT_EQ(row, 0) << "the bat's top row";
    EXPECT_EQ(column, 21) << "the ball's round corner leaves column 20 of the bat alone";
    EXPECT_EQ(bat_sprite->mask_collision_count(ball_sprite.get()), 4u);
    ASSERT_TRUE(ball_sprite->mask_collision_at(bat_sprite.get(), column, row));
    EXPECT_EQ(row, 5) << "the ball's bottom row";
    EXPECT_EQ(column, 1);
    ball_sprite->hide();
    EXPECT_FALSE(bat_sprite->mask_collision_at(ball_sprite.get(), column, row));
    EXPECT_EQ(bat_sprite->mask_collision_count(ball_sprite.get()), 0u);
}

TEST_P(SpriteMeetTest, ANullOtherSpriteMeetsNothing)
{
    Shape square;
    square.width = 10;
    square.height = 10;
    square.opaque.assign(100, true);
    Sprite mine = make(square);
    int column = -1;
    int row = -1;
    EXPECT_FALSE(mine->bb_collision(nullptr));
    EXPECT_FALSE(mine->bb_80_collision(nullptr));
    EXPECT_FALSE(mine->pp_slow_collision(nullptr));
    EXPECT_FALSE(mine->pp_collision(nullptr));
    EXPECT_FALSE(mine->mask_collision(nullptr));
    EXPECT_FALSE(mine->mask_collision_at(nullptr, column, row));
    EXPECT_EQ(mine->mask_collision_count(nullptr), 0u);
    EXPECT_EQ(column, -1);
}

TEST_P(SpriteMeetTest, ANullPathOrSourceIsASheetThatCannotLoad)
{
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        Sprite sprite = form == 0 ? std::make_unique<SpriteProbe>(nullptr, 3u)
                        : form == 1
                            ? std::make_unique<SpriteProbe>(nullptr, 2u, 2u)
                            : std::make_unique<SpriteProbe>(static_cast<const KzSprite*>(nullptr));
        EXPECT_FALSE(sprite->is_loaded());
        EXPECT_EQ(sprite->get_frame_count(), 1u);
        EXPECT_EQ(sprite->get_width(), 0);
        sprite->set_transparent_colour(0, 0, 0);
        sprite->draw();
        sprite->animate();
        EXPECT_FALSE(sprite->mask_collision(sprite.get()));
    }
}

}  // namespace
