// The game binary's command line and its main loop. The loop itself is
// engine::World::Tick; the runner decides how long each frame lasts (a virtual
// clock when headless) and when the run ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace app {

struct RunnerOptions {
    bool headless = false;
    std::optional<int64_t> frames;  ///< stop after this many frames
    uint64_t seed = 0;
    std::string scene;                   ///< first scene; empty: the default scene
    std::optional<int64_t> dumpSceneAt;  ///< frame whose end is dumped as JSON
    std::filesystem::path dumpSceneFile;
    double fixedDt = 1.0 / 60.0;  ///< virtual frame time of a headless run
    std::optional<std::filesystem::path> contentDir;
    bool log = false;
    bool printSave = false;               ///< print the decoded save as JSON and end
    bool resetSave = false;               ///< set the save aside and end
    std::optional<int64_t> screenshotAt;  ///< windowed frame saved as PNG
    std::filesystem::path screenshotFile;
    engine::PlatformOptions platform;
    std::optional<int> level;                ///< --level: course number 1..100 of the game scene
    std::optional<int> ball;                 ///< --ball: ball number 0..35 to play with
    std::optional<std::string> courseTable;  ///< --course-table FILE: the table play reads
    bool editor = false;                     ///< --editor: start in the developer menu
    std::optional<std::string> shots;        ///< --shots "YAW:POWER;...": the shot bot's list
    bool printResult = false;                ///< print the play's result as one JSON line at the end
    std::optional<std::string> server;       ///< --server URL: the game server instead of online.json's
    std::optional<std::string> exitOnScene;  ///< --exit-on-scene: end after the first frame showing it
    /// When the process began its work (main's entry): the start-up log lines count from here.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

/// Parses argv. On --help or a bad flag it prints (help to stdout, one error line to
/// stderr) and returns the exit code to end with; otherwise nullopt.
std::optional<int> ParseCommandLine(int argc, char** argv, RunnerOptions& out);

/// Runs the game with the parsed options; returns the process exit code.
int Run(const RunnerOptions& options, const char* argv0);

}  // namespace app
