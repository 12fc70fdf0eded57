// The real "Game" scene run headless in process, with the application services of a
// real start (player data in a temporary folder, sound and ads managers), the shipped
// content and the shot bot that --shots drives. Shots are found by calibration (the
// strength that sinks a course's ball in one), so the tests follow the shipped
// courses when their layouts are tuned.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/boot/Boot.h"
#include "game/play/Ball.h"
#include "game/play/GameController.h"
#include "game/play/PlaySession.h"
#include "game/play/ShotBot.h"
#include "game/play/StartPiece.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"

namespace playtest {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "kelvarin-game-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline engine::PlatformOptions DataIn(const fs::path& dir) {
    engine::PlatformOptions o;
    o.dataDir = dir;
    o.lang = "en";
    return o;
}

/// Fills `folder` with the shipped content (linked) but a course table that cannot be read.
inline void MakeDamagedContent(const fs::path& folder) {
    const fs::path built = KELVARIN_CONTENT_BUILD_DIR;
    for (const char* sub : {"prefabs", "meshes", "textures", "sound", "settings"}) {
        if (fs::exists(built / sub)) fs::create_directory_symlink(built / sub, folder / sub);
    }
    std::ofstream(folder / "course110.bin") << "not a course table";
}

/// How a test starts the game headless: the shipped content (or `content`), player data in `dataDir`.
inline boot::BootOptions HeadlessIn(const fs::path& dataDir, const fs::path& content = KELVARIN_CONTENT_BUILD_DIR) {
    boot::BootOptions o;
    o.contentRoot = content;
    o.platform = DataIn(dataDir);
    o.presentation.headless = true;
    return o;
}

/// One headless game run through the game's own start-up, with the links it opens recorded.
struct GameRun {
    TempDir dir;
    boot::Game app;
    engine::World& world = app.world();
    engine::Platform& platform = app.platform();
    engine::Input* input = nullptr;
    game::PlaySession* session = nullptr;
    std::vector<std::string> openedLinks;

    explicit GameRun(const fs::path& content = KELVARIN_CONTENT_BUILD_DIR)
        : app(HeadlessIn(dir.path() / "data", content)) {
        EXPECT_TRUE(app.Start()) << app.error();
        input = world.GetSystem<engine::Input>();
        session = &app.session();
        session->openURL = [this](const std::string& url) {
            openedLinks.push_back(url);
            return true;
        };
    }

    game::Data& data() { return *game::AppManager::Instance(world)->Data; }
    game::GameController& gc() { return *world.FindObjectOfType<game::GameController>(); }

    /// Starts course `levelIndex` (0..99) and lets it lay itself out.
    void Play(int levelIndex) {
        game::AppManager::currentSelectLevel(world) = levelIndex;
        ASSERT_TRUE(world.LoadSceneImmediate("Game"));
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    /// Plays the shots with the bot until it is done (the play ended and its panel is up,
    /// or the ball rests after the last shot); false when it was still going after `limit` frames.
    bool Shoot(const std::vector<game::ShotBot::Shot>& shots, int limit = 3000) {
        auto& bot = world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        bot.shots = shots;
        bot.frameLimit = world.time().frameCount() + limit;
        for (int i = 0; i < limit && !bot.finished(); ++i) Frames(1);
        const bool done = bot.finished() && world.time().frameCount() < bot.frameLimit;
        world.Destroy(bot.gameObject());
        Frames(1);
        return done;
    }
};

/// A yaw-0 strength that sinks course `levelIndex` in one stroke on a fresh save, found once per course.
inline std::optional<float> SinkingPower(int levelIndex) {
    static std::map<int, std::optional<float>> found;
    if (auto it = found.find(levelIndex); it != found.end()) return it->second;
    std::optional<float> power;
    for (float p = 6.0f; p <= 17.5f && !power; p += 0.5f) {
        GameRun run;
        run.data().SetCourseScore(0, 1);  // no first-play help
        run.Play(levelIndex);
        run.Shoot({{0, p}});
        if (run.gc().flagGameClear) power = p;
    }
    found[levelIndex] = power;
    return power;
}

/// A shot that sinks course `levelIndex` in one stroke on a fresh save: the course's stored
/// solution when it is a hole in one (courses with moving pieces need their own yaw and
/// strength), otherwise a straight one found by SinkingPower.
inline std::optional<game::ShotBot::Shot> HoleInOneShot(int levelIndex) {
    char name[32];
    std::snprintf(name, sizeof name, "/%03d.txt", levelIndex + 1);
    std::ifstream in(std::string(KELVARIN_SOLUTIONS_DIR) + name);
    std::string line, error;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto shots = game::ShotBot::ParseShots(line, error);
        if (shots && shots->size() == 1) return shots->front();
        break;
    }
    const auto power = SinkingPower(levelIndex);
    if (!power) return std::nullopt;
    return game::ShotBot::Shot{0, *power};
}

/// Shots that clear course `levelIndex` on a fresh save: the course's stored solution when
/// there is one (a designed course seldom falls to one straight putt), otherwise a straight
/// putt found by SinkingPower.
inline std::optional<std::vector<game::ShotBot::Shot>> ClearingShots(int levelIndex) {
    char name[32];
    std::snprintf(name, sizeof name, "/%03d.txt", levelIndex + 1);
    std::ifstream in(std::string(KELVARIN_SOLUTIONS_DIR) + name);
    std::string line, error;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        return game::ShotBot::ParseShots(line, error);
    }
    const auto power = SinkingPower(levelIndex);
    if (!power) return std::nullopt;
    return std::vector<game::ShotBot::Shot>{{0, *power}};
}

/// A short push that moves the ball a little and counts a stroke.
inline game::ShotBot::Shot Tap() { return {0, 0.3f}; }

}  // namespace playtest
