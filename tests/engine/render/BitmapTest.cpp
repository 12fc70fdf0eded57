// The CPU side of pictures: the mipmap step the renderer uploads level by level.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Bitmap.h"

namespace {

// Repeats each value in all three channels, so a case needs one number per pixel, row by row, and
// can check the first channel alone.
engine::Bitmap Gray(int w, int h, const std::vector<uint8_t>& values) {
    engine::Bitmap b;
    b.width = w;
    b.height = h;
    b.channels = 3;
    for (uint8_t v : values) b.pixels.insert(b.pixels.end(), {v, v, v});
    return b;
}

TEST(Bitmap, HalvedBoxAveragesEachTwoByTwoBlock) {
    struct Case {
        const char* what;
        engine::Bitmap in;
        int w, h;
        std::vector<uint8_t> out;
    };
    // In the even case the first block holds 0, 255, 255 and 0; the mean 127.5 must round up to
    // 128. The 3x3 case gives the mean of 100, 200, 100 and 200.
    const std::vector<Case> cases = {
        {"even", Gray(4, 2, {0, 255, 10, 20, 255, 0, 30, 40}), 2, 1, {128, 25}},
        {"odd edges repeat", Gray(3, 3, {100, 200, 9, 100, 200, 9, 7, 7, 7}), 1, 1, {150}},
        {"one wide", Gray(1, 4, {0, 100, 50, 50}), 1, 2, {50, 50}},
        {"one pixel", Gray(1, 1, {77}), 1, 1, {77}},
    };
    for (const Case& c : cases) {
        const engine::Bitmap half = c.in.HalvedBox();
        ASSERT_EQ(half.width, c.w) << c.what;
        ASSERT_EQ(half.height, c.h) << c.what;
        ASSERT_EQ(half.pixels.size(), c.out.size() * 3) << c.what;
        for (size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(half.pixels[i * 3], c.out[i]) << c.what << " pixel " << i;
    }
}

TEST(Bitmap, HalvedBoxKeepsAlphaApart) {
    engine::Bitmap b(2, 2, 4, engine::Vec4(1, 0, 0, 1));
    b.Set(1, 1, engine::Vec4(0, 0, 1, 0));
    const engine::Bitmap half = b.HalvedBox();
    ASSERT_EQ(half.channels, 4);
    // Colour is not weighted by alpha: the fully transparent blue pixel still adds 255 / 4,
    // rounded to 64, and red keeps 765 / 4, rounded to 191.
    EXPECT_EQ(half.pixels, (std::vector<uint8_t>{191, 0, 64, 191}));
}

}  // namespace
