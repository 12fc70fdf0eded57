// The headless demo's observer, on the demo ball: notes every trigger event the ball
// takes part in, decides when the ball has come to rest (then stops it dead, as the
// game's stop rule does), ends the run a little later, and prints what happened when
// the application quits.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Rigidbody;
}

namespace app {

class DemoReport : public engine::Component {
public:
    struct TriggerEvent {
        std::string kind;  ///< "Enter", "Stay" or "Exit"
        std::string name;  ///< the trigger's object
        double time;       ///< simulated seconds
    };

    /// Below this speed (m/s) the ball counts as at rest.
    static constexpr float kRestSpeed = 0.05f;
    /// Simulated seconds between coming to rest and ending the run.
    static constexpr double kQuitDelay = 0.5;
    /// Simulated seconds after which the run ends even if the ball still moves.
    static constexpr double kTimeLimit = 20.0;

    bool rested() const { return rested_; }
    double restTime() const { return restTime_; }
    engine::Vec3 restPosition() const { return restPosition_; }
    const std::vector<TriggerEvent>& events() const { return events_; }
    /// The lines printed at quit, without their line ends.
    std::vector<std::string> ReportLines() const;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnApplicationQuit() override;

private:
    void Note(const char* kind, const engine::Collider& other);

    engine::Rigidbody* ball_ = nullptr;
    bool moved_ = false;
    bool rested_ = false;
    bool timedOut_ = false;
    double restTime_ = 0;
    engine::Vec3 restPosition_{0, 0, 0};
    std::vector<TriggerEvent> events_;
};

}  // namespace app
