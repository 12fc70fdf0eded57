// The pictures painted in code: each painted once per process and shared, blank (same size,
// no pixels) for a World that draws nothing, and the planet sky kept in the cache folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/play/HudArt.h"
#include "game/play/PaintScope.h"
#include "game/play/Skies.h"

namespace {

using game::HudArt;
using game::PaintScope;

// An empty pixel list also counts as all zero, so a false result proves that the picture has
// pixels and that at least one byte is set.
bool AllZero(const engine::Bitmap& b) {
    return std::all_of(b.pixels.begin(), b.pixels.end(), [](uint8_t v) { return v == 0; });
}

struct Picture {
    const char* name;
    // Held as a call, not as a finished sprite, because the test makes each picture several times,
    // with painting on and off, and compares what comes back.
    std::function<engine::Sprite()> make;
};

const std::vector<Picture>& Pictures() {
    // The table holds only callables, so building it paints nothing; a picture is made when its
    // entry is called.
    static const std::vector<Picture> all = {
        {"Frame", [] { return HudArt::Frame(); }},
        {"Disc", [] { return HudArt::Disc(); }},
        {"Star", [] { return HudArt::Star(); }},
        {"StarRow 2", [] { return HudArt::StarRow(2); }},
        {"StarRow 3", [] { return HudArt::StarRow(3); }},
        {"Skull", [] { return HudArt::Skull(); }},
        {"RotateArrow right", [] { return HudArt::RotateArrow(true); }},
        {"RotateArrow left", [] { return HudArt::RotateArrow(false); }},
        {"PowerBar", [] { return HudArt::PowerBar(); }},
        {"Ball 3", [] { return HudArt::BallPicture(3); }},
        {"Ball 4", [] { return HudArt::BallPicture(4); }},
    };
    return all;
}

TEST(PaintedArt, EachPictureIsPaintedOnceAndBlankOnesKeepItsShape) {
    for (const Picture& p : Pictures()) {
        SCOPED_TRACE(p.name);
        const engine::Sprite painted = p.make();
        ASSERT_TRUE(painted.texture);
        EXPECT_FALSE(AllZero(painted.texture->image()));
        // This compares the textures themselves, not their pixels, so a second painting with
        // identical pixels would still fail.
        EXPECT_EQ(p.make().texture, painted.texture) << "painted again";
        // Declared outside the block so that the blank sprite can still be checked after painting
        // is back on.
        engine::Sprite blank;
        {
            const PaintScope off(false);
            EXPECT_FALSE(PaintScope::Painting());
            blank = p.make();
        }
        EXPECT_TRUE(PaintScope::Painting()) << "the scope's end gives painting back";
        ASSERT_TRUE(blank.texture);
        EXPECT_NE(blank.texture, painted.texture);
        EXPECT_TRUE(AllZero(blank.texture->image()));
        EXPECT_EQ(blank.texture->width(), painted.texture->width());
        EXPECT_EQ(blank.texture->height(), painted.texture->height());
        EXPECT_EQ(blank.border, painted.border);
        // By now the same picture has been made blank. Sharing that ignored the painting switch
        // could return that blank here.
        EXPECT_EQ(p.make().texture, painted.texture) << "a blank picture must never be handed out as the painted one";
    }
    // Two pictures under different names are not mixed up by the sharing.
    EXPECT_NE(HudArt::RotateArrow(true).texture->image().pixels, HudArt::RotateArrow(false).texture->image().pixels);
    // Pixels are compared here because two separate textures could still hold the same picture.
    EXPECT_NE(HudArt::StarRow(2).texture->image().pixels, HudArt::StarRow(3).texture->image().pixels);
}

// The switch is per thread: a headless World building its scene on a worker thread must not
// blank the pictures of a windowed World on another.
TEST(PaintedArt, SwitchingPaintingOffHoldsForItsOwnThreadOnly) {
    const PaintScope off(false);
    bool otherThreadPaints = false;
    // The join ends the thread before the flag is read, so a plain bool is enough.
    std::thread([&] { otherThreadPaints = PaintScope::Painting(); }).join();
    EXPECT_TRUE(otherThreadPaints);
    {
        const PaintScope on(true);
        EXPECT_TRUE(PaintScope::Painting());
    }
    // The inner scope gives back the state it found, which is off here, and not simply the default
    // of on.
    EXPECT_FALSE(PaintScope::Painting());
}

TEST(PaintedArt, OnlyAWorldWithTheNullRendererShowsNoPictures) {
    // A World with no render system at all still counts as showing pictures; the null backend is
    // what turns them off.
    engine::World none;
    EXPECT_TRUE(PaintScope::WorldShowsPictures(none));
    engine::World headless;
    headless.AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>());
    EXPECT_FALSE(PaintScope::WorldShowsPictures(headless));
}

class SkyCacheTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // in one process share the name, so TearDown must empty it for the next.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kelvarin-sky-" + std::to_string(::getpid()));
    static constexpr int kSize = 24;
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path file() const { return dir / game::EarthSkyCacheFileName(kSize); }
};

TEST_F(SkyCacheTest, TheSkyIsWrittenOnceAndReadBackAsPainted) {
    // An empty folder path means no cache, so this sky is the reference for the cached ones.
    const auto painted = game::EarthSkyCubeMap(kSize, {});
    ASSERT_TRUE(painted);
    EXPECT_FALSE(std::filesystem::exists(file()));
    const auto first = game::EarthSkyCubeMap(kSize, dir);
    ASSERT_TRUE(std::filesystem::exists(file()));
    const auto mtime = std::filesystem::last_write_time(file());
    const auto second = game::EarthSkyCubeMap(kSize, dir);
    EXPECT_EQ(std::filesystem::last_write_time(file()), mtime) << "read, not painted and written again";
    for (size_t f = 0; f < 6; ++f) {
        EXPECT_EQ(first->faces[f].pixels, painted->faces[f].pixels) << f;
        EXPECT_EQ(second->faces[f].pixels, painted->faces[f].pixels) << f;
        EXPECT_EQ(second->faces[f].width, kSize);
    }
    // Each regular file adds one, and the cache file itself is the one expected.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1u) << "no temporary file left behind";
}

TEST_F(SkyCacheTest, ASizeChangeNamesAnotherFile) {
    EXPECT_NE(game::EarthSkyCacheFileName(kSize), game::EarthSkyCacheFileName(kSize + 1));
    EXPECT_EQ(game::EarthSkyCacheFileName(kSize), game::EarthSkyCacheFileName(kSize));
}

// A damaged or foreign file in the cache folder is never shown: the sky is painted again and
// the file replaced.
TEST_F(SkyCacheTest, ADamagedFileIsPaintedAgainAndReplaced) {
    const auto painted = game::EarthSkyCubeMap(kSize, {});
    // Eight bytes of magic and size field, then six faces at four bytes a pixel: 8 + 6 x 24 x 24 x
    // 4 = 13832.
    const size_t whole = 8 + 6 * size_t(kSize) * kSize * 4;
    // The last two entries have the full length, so a check of the file size alone would accept
    // them. The explicit 8 keeps the zero bytes of the size field, where a plain C string would
    // stop.
    const std::vector<std::pair<const char*, std::string>> damage = {
        {"short", "KSKY"},
        {"wrong magic", std::string("XXXX") + std::string(whole - 4, '\x7f')},
        {"wrong size field", std::string("KSKY\x05\x00\x00\x00", 8) + std::string(whole - 8, '\x7f')},
    };
    for (const auto& [name, bytes] : damage) {
        SCOPED_TRACE(name);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the sky is asked for. Truncating drops the good file left by the previous round.
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
        const auto sky = game::EarthSkyCubeMap(kSize, dir);
        for (size_t f = 0; f < 6; ++f) EXPECT_EQ(sky->faces[f].pixels, painted->faces[f].pixels) << f;
        EXPECT_EQ(std::filesystem::file_size(file()), whole);
    }
}

TEST(Skies, ASceneThatShowsNothingGetsNoPlanetPainted) {
    const PaintScope off(false);
    const engine::SkySettings sky = game::EarthSky(true);
    EXPECT_EQ(sky.kind, engine::SkyKind::CubeMap);
    // The kind stays CubeMap while the map is null, so code that reads these settings cannot take
    // the kind as proof of a map.
    EXPECT_FALSE(sky.cubeMap);
}

}  // namespace
