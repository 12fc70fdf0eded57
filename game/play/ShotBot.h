// Plays the game scene from a list of shots, for bots, tests and benchmarks: before
// each shot, once the ball rests and its last stroke has been counted, the ball
// camera rig is turned to an absolute yaw and a real drag is injected through the
// pointer, from the ball's screen position to the point whose viewport distance
// gives the wanted strength. The first-play help is closed through its button, as a
// player would. The bot ends the run when the play has ended and its result panel
// is up, when the ball rests after the last shot, or at its frame limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace game {

class GameController;

class ShotBot : public engine::Component {
public:
    struct Shot {
        float yaw = 0;    ///< absolute yaw of the rig, degrees
        float power = 0;  ///< hitPower of the drag, 0..17.5
    };

    /// "YAW:POWER;YAW:POWER;..." (an empty list is allowed); nullopt with `error` naming the bad entry.
    static std::optional<std::vector<Shot>> ParseShots(std::string_view text, std::string& error);
    /// The play's state as one JSON line: {"level":N,"phase":...,"hits":...,"hitsResult":...,"stars":...,"frames":...}.
    static std::string ResultJson(engine::World& world);

    std::vector<Shot> shots;
    /// Ten minutes of play at 60 frames a second: where a run ends unless told otherwise.
    static constexpr int64_t kPlayFrameLimit = 36000;

    /// The run ends at this frame whatever the play does.
    int64_t frameLimit = kPlayFrameLimit;
    /// Once done, the run goes on to this frame (a screenshot or dump that is due later).
    int64_t keepRunningUntilFrame = 0;

    /// Shots injected so far.
    int shotsDone() const { return shotsDone_; }
    bool finished() const { return finished_; }

protected:
    void Update() override;

private:
    enum class Step { WaitRest, Press, Drag, Release };
    void Finish();
    bool StartShot(GameController& gc);

    GameController* gc_ = nullptr;  ///< the scene's controller, looked up once
    Step step_ = Step::WaitRest;
    int shotsDone_ = 0;
    int restFrames_ = 0;
    int hitsBefore_ = 0;
    int64_t releaseFrame_ = 0;
    bool awaitingStroke_ = false;
    int64_t nextHelpClick_ = 20;
    bool finished_ = false;
    float targetX_ = 0, targetY_ = 0;
};

}  // namespace game
