// The one way the game starts, for everyone who plays real scenes: the game binary,
// the tests, the benchmarks and kelvarin-course's solver. A boot::Game is one running
// game in a World of its own: physics, the content folder, the game's scenes, the
// presentation (a window, or the null systems with --headless), the player's store,
// the long-lived application services and the play session, always in this order.
// Nothing in it is process-wide, so several can run side by side, each on its own
// thread (the solver's workers do).
//
// Start stops at the first failure with error() set: a content folder whose
// templates do not load (when asked to check them), an unknown first scene, or a
// presentation that cannot start (no display for a window). The player's store is
// opened only once the checks have passed, so a failed start is never a first run.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/boot/Presentation.h"
#include "game/play/ShotBot.h"
#include "game/shell/AppServices.h"
#include "game/shell/ProgressNotice.h"

namespace game {
class AppManager;
class Data;
class PlaySession;
}  // namespace game

namespace boot {

/// The version the title shows when the caller gives none.
extern const char* const kVersion;

struct BootOptions {
    std::filesystem::path contentRoot;  ///< the game's data files (templates, course table)
    engine::PlatformOptions platform;   ///< data folder, language, screen and safe area
    PresentationOptions presentation;   ///< window or headless; its size follows `platform`'s screen
    uint64_t seed = 0;                  ///< seed of the World's random source
    /// Where the player's store lives: in the platform's data folder (as a player's game keeps
    /// it), or in memory only (the solver's plays, which must leave nothing behind).
    bool storeInMemory = false;
    /// Load every template before anything else and stop with the files named when one is broken.
    bool checkContent = false;
    /// Links, the clipboard and the file manager are recorded instead of opened (no player).
    bool recordDesktopCalls = false;
    game::OnlineOptions online;  ///< the game server and whether requests reach the network
    /// A damaged course ends the run (nothing to go back to when the run started in "Game").
    bool exitOnCourseError = false;
    std::optional<int> level;  ///< course number 1..100 the game scene plays
    std::optional<int> ball;   ///< ball number 0..35, kept as the player's choice
    /// A course table file that play reads instead of the shipped one (the course editor's);
    /// the start fails when it cannot be read.
    std::optional<std::filesystem::path> courseTable;
    /// The scene loaded at the end of the start; empty: none (the caller loads one).
    std::string firstScene;
    /// Registers further scenes after the game's own (the binary's showcases); may be empty.
    std::function<void(engine::World&)> registerMoreScenes;
    /// The title's version text; empty: kVersion.
    std::string version;
    /// When the process began its work: the start-up log lines count from here.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

class Game {
public:
    /// Makes the platform and the empty World; nothing starts until Start.
    explicit Game(BootOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Starts the game once: true when the whole start succeeded (else see error()). Messages
    /// a player must see (another process holds the store) go to `messages`.
    bool Start(std::ostream& messages);
    /// As above with the messages on stderr.
    bool Start();
    /// True when Start succeeded.
    bool ok() const { return started_ && error_.empty(); }
    /// Why the start stopped: one problem a line; empty when ok().
    const std::string& error() const { return error_; }
    /// The process exit code that fits the failure: 2 for bad content or an unknown scene,
    /// 1 for a presentation that could not start; 0 when ok().
    int exitCode() const { return exitCode_; }

    engine::World& world() { return world_; }
    const engine::World& world() const { return world_; }
    engine::Platform& platform() { return platform_; }
    /// The options the game was made with.
    const BootOptions& options() const { return options_; }
    /// The presentation; valid only when ok().
    Presentation& presentation() {
        KELVARIN_ASSERT(presentation_ != nullptr, "the presentation is used only after a successful Start");
        return *presentation_;
    }
    /// The player's store; valid only when ok().
    engine::PlayerPrefs& prefs() {
        KELVARIN_ASSERT(prefs_ != nullptr, "the store is used only after a successful Start");
        return *prefs_;
    }
    /// The play session system; valid only when ok().
    game::PlaySession& session() {
        KELVARIN_ASSERT(session_ != nullptr, "the play session is used only after a successful Start");
        return *session_;
    }
    /// The application manager; valid only when ok().
    game::AppManager& app();
    /// The player's record; valid only when ok().
    game::Data& data();

    /// One frame: events and pacing, the World's tick of `virtualFrameSeconds` when headless
    /// (the window's own clock otherwise), the due screenshot and the shown frame. False
    /// (with a message on stderr) when a due screenshot could not be written.
    bool Frame(double virtualFrameSeconds = 1.0 / 60.0);
    /// As Frame, with `beforeShown` called after the tick, before the frame is shown (a
    /// capture or a dump of exactly what the frame draws).
    bool Frame(double virtualFrameSeconds, const std::function<void()>& beforeShown);
    /// Frames run so far.
    int64_t frames() const { return frame_; }

    /// A new shot bot in the current scene playing `shots`; it stops itself at frame
    /// `frameLimit` and keeps the run going at least until `keepRunningUntilFrame`.
    game::ShotBot& StartShotBot(std::vector<game::ShotBot::Shot> shots, int64_t frameLimit = game::ShotBot::kFrameLimit,
                                int64_t keepRunningUntilFrame = 2);

    /// Sends the quit notice, waits for the sound device and saves the store. False when the
    /// store could not be written (a read-only store is not a failure).
    bool Shutdown();

private:
    bool Fail(int exitCode, std::string why);

    BootOptions options_;
    engine::Platform platform_;
    // The store outlives the World (declared first, destroyed last), as the record the
    // application manager keeps in it outlives every scene.
    std::unique_ptr<engine::PlayerPrefs> prefs_;
    engine::World world_;
    std::unique_ptr<Presentation> presentation_;
    game::PlaySession* session_ = nullptr;
    std::string error_;
    int exitCode_ = 0;
    int64_t frame_ = 0;
    bool started_ = false;
};

/// Opens the store in the platform's data folder for this run (creating the folder).
/// When another process holds it, says so once on `err`; the store then never writes.
/// `status`, when given, gets what the player must be told about the store.
std::unique_ptr<engine::PlayerPrefs> OpenPlayerPrefs(const engine::Platform& platform, std::ostream& err,
                                                     game::ProgressNotice::Status* status = nullptr);

}  // namespace boot
