#include "game/boot/Boot.h"

#include <iostream>
#include <sstream>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/EncryptedPrefsFile.h"
#include "game/boot/GameScenes.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/Support.h"
#include "game/play/PlaySession.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"

namespace boot {

const char* const kVersion = KELVARIN_VERSION;

namespace {

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

Game::Game(BootOptions options) : options_(std::move(options)), platform_(options_.platform), world_(options_.seed) {}

Game::~Game() {
    // The presentation's systems belong to the World but its window and devices to the
    // presentation: the scenes go first, while both are whole.
    presentation_.reset();
}

bool Game::Fail(int exitCode, std::string why) {
    exitCode_ = exitCode;
    error_ = std::move(why);
    return false;
}

bool Game::Start() { return Start(std::cerr); }

bool Game::Start(std::ostream& messages) {
    if (started_) return ok();
    started_ = true;
    const BootOptions& o = options_;
    if (o.recordDesktopCalls) platform_.RecordDesktopCalls();
    world_.resources().SetRoot(o.contentRoot);
    world_.AddSystem<engine::PhysicsWorld>();
    engine::RegisterPhysicsComponents(world_.componentRegistry());
    RegisterGameScenes(world_, o.version.empty() ? kVersion : o.version);
    if (o.registerMoreScenes) o.registerMoreScenes(world_);

    // Broken start-up data stops the game here with the file named, not later mid-play.
    if (o.checkContent) {
        std::string problems;
        for (const auto& p : world_.resources().ValidateAllPrefabs()) problems += (problems.empty() ? "" : "\n") + p;
        if (!problems.empty()) return Fail(2, problems);
    }
    if (o.courseTable) {
        std::string why;
        if (!Support::LoadFromBinaryFile(*o.courseTable, &why)) {
            return Fail(2, "--course-table: " + (why.empty() ? o.courseTable->string() + ": no such file" : why));
        }
        CourseMakeController::courseTableFile(world_) = *o.courseTable;
    }
    if (!o.firstScene.empty() && !world_.HasScene(o.firstScene)) {
        std::string known;
        for (const auto& n : world_.SceneNames()) known += (known.empty() ? "" : ", ") + n;
        return Fail(2, "--scene: unknown scene '" + o.firstScene + "' (known: " + known + ")");
    }

    // The window, renderer, input, UI and audio come before any scene, so every component
    // finds its systems when it wakes.
    PresentationOptions po = o.presentation;
    po.width = o.platform.screenWidth;
    po.height = o.platform.screenHeight;
    std::string presentationError;
    presentation_ = Presentation::Create(world_, platform_, po, presentationError);
    if (!presentation_) return Fail(1, presentationError);
    engine::Log::Line("startup", "window, renderer, input, UI and sound systems ready at ", MsSince(o.startedAt),
                      " ms");

    game::ProgressNotice::Status storeStatus;
    if (o.storeInMemory) {
        prefs_ = std::make_unique<engine::PlayerPrefs>();
    } else {
        std::ostringstream prefsMessages;
        prefs_ = OpenPlayerPrefs(platform_, prefsMessages, &storeStatus);
        if (!prefsMessages.str().empty()) {
            presentation_->SettleAudio();  // its probe may be silencing stderr right now
            messages << prefsMessages.str();
        }
    }
    game::CreateAppServices(world_, *prefs_, platform_, o.online);
    // The player hears of lost or unsavable progress at the title, not only on stderr; a
    // store in memory is the solver's and has no player.
    if (!o.storeInMemory) {
        auto& notice = world_.AddSystem<game::ProgressNotice>();
        notice.status = storeStatus;
        notice.prefs = prefs_.get();
    }

    // What the game scene needs of this run: the store links, how links open (through the
    // platform, which records them when there is no player), whether a damaged course ends
    // the run, the chosen course and ball.
    // Developer scenes (the course editor) reach the data folder and the clipboard through it.
    world_.SetService<engine::Platform>(&platform_);
    session_ = &world_.AddSystem<game::PlaySession>();
    session_->LoadLinks(world_.resources());
    session_->openURL = [this](const std::string& url) { return platform_.OpenURL(url); };
    session_->exitOnCourseError = o.exitOnCourseError;
    if (o.level) game::AppManager::currentSelectLevel(world_) = *o.level - 1;
    if (o.ball) data().SetBallSelectNum(*o.ball);

    if (!o.firstScene.empty()) {
        world_.LoadSceneImmediate(o.firstScene);
        engine::Log::Line("startup", "services and scene \"", o.firstScene, "\" ready at ", MsSince(o.startedAt),
                          " ms");
    }
    return true;
}

game::AppManager& Game::app() {
    game::AppManager* app = game::AppManager::Instance(world_);
    KELVARIN_ASSERT(app != nullptr, "a started game has its application manager");
    return *app;
}

game::Data& Game::data() {
    game::Data* data = app().Data;
    KELVARIN_ASSERT(data != nullptr, "the application manager's Data is made with it");
    return *data;
}

bool Game::Frame(double virtualFrameSeconds) { return Frame(virtualFrameSeconds, {}); }

bool Game::Frame(double virtualFrameSeconds, const std::function<void()>& beforeShown) {
    world_.Tick(presentation_->BeginFrame(virtualFrameSeconds));
    if (beforeShown) beforeShown();
    return presentation_->EndFrame(frame_++);
}

game::ShotBot& Game::StartShotBot(std::vector<game::ShotBot::Shot> shots, int64_t frameLimit,
                                  int64_t keepRunningUntilFrame) {
    auto& bot = world_.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
    bot.shots = std::move(shots);
    bot.frameLimit = frameLimit;
    bot.keepRunningUntilFrame = keepRunningUntilFrame;
    return bot;
}

bool Game::Shutdown() {
    world_.NotifyApplicationQuit();
    presentation_->SettleAudio();  // the closing messages must reach stderr
    return prefs_->Save() || prefs_->readOnly();
}

std::unique_ptr<engine::PlayerPrefs> OpenPlayerPrefs(const engine::Platform& platform, std::ostream& err,
                                                     game::ProgressNotice::Status* status) {
    platform.EnsureFolders();
    auto file = engine::EncryptedPrefsFile::Open(platform.persistentDataPath());
    if (file->lockedByOther()) {
        err << "kelvarin: another kelvarin is using " << platform.persistentDataPath().string()
            << "; this one will not save progress\n";
    }
    if (status != nullptr) {
        status->lockedByOther = file->lockedByOther();
        status->cannotSave = !file->lockedByOther() && !file->CanWrite();
        status->restoredFromBackup = file->loadedFrom() == engine::PrefsOrigin::Backup;
        status->startedOver = file->loadedFrom() == engine::PrefsOrigin::Nothing && file->damagedAtOpen();
    }
    return std::make_unique<engine::PlayerPrefs>(std::move(file));
}

}  // namespace boot
