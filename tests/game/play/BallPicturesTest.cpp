// The shared ball pictures: the same pixels as drawing them anew, drawn once and handed
// out again, whether a prefetch ran or not.
#include <gtest/gtest.h>

#include "game/play/BallPictures.h"
#include "game/play/HudArt.h"

namespace {

TEST(BallPictures, SameAsDrawingAnewAndDrawnOnce) {
    for (bool prefetch : {true, false}) {
        game::BallPictures pictures;
        if (prefetch) pictures.Prefetch();
        for (int n : {0, 7, 35}) {
            const engine::Sprite kept = pictures.Get(n);
            ASSERT_TRUE(kept.texture) << n;
            EXPECT_EQ(kept.texture->image().pixels, game::HudArt::BallPicture(n).texture->image().pixels) << n;
            EXPECT_EQ(pictures.Get(n).texture, kept.texture) << "ball " << n << " drawn twice";
        }
        EXPECT_NE(pictures.Get(1).texture->image().pixels, pictures.Get(2).texture->image().pixels);
    }
}

TEST(BallPictures, NumbersPastTheBallsGetTheUnknownBall) {
    game::BallPictures pictures;
    pictures.Prefetch();
    EXPECT_EQ(pictures.Get(36).texture->image().pixels, game::HudArt::BallPicture(99).texture->image().pixels);
    EXPECT_EQ(pictures.Get(-1).texture->image().pixels, game::HudArt::BallPicture(36).texture->image().pixels);
}

}  // namespace
