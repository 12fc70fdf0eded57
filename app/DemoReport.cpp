/*
 * Follows the Rigidbody on its own object step by step through three phases: waiting until it has
 * really moved, waiting until it has slowed down, then letting a short delay pass before quitting.
 * Meanwhile the trigger callbacks append to one list in order of arrival. The quit callback turns
 * that list and the rest data into lines. Times come from the fixed clock, so they do not depend
 * on how fast the run is played.
 */
#include "app/DemoReport.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace app {

namespace {

// Longer results are cut to 255 characters, as snprintf never writes past the buffer.
std::string Format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

std::string Position(engine::Vec3 p) { return Format("(%.3f, %.3f, %.3f)", p.x, p.y, p.z); }

}  // namespace

void DemoReport::Start() { ball_ = gameObject().GetComponent<engine::Rigidbody>(); }

void DemoReport::FixedUpdate() {
    if (!ball_) return;
    const double now = world().time().fixedTime();
    if (rested_) {
        if (now - restTime_ >= kQuitDelay) world().Quit();
        return;
    }
    const float speed = glm::length(ball_->velocity());
    // A ball that has hardly started must not count as resting, so it first has to exceed 10 *
    // 0.05 = 0.5 m/s once.
    if (speed > 10 * kRestSpeed) moved_ = true;
    // Tested before the time limit, so a ball that comes to rest on the very step that reaches the
    // limit is still reported as rested.
    if (moved_ && speed < kRestSpeed) {
        rested_ = true;
        restTime_ = now;
        restPosition_ = ball_->position();
        ball_->Sleep();
    } else if (now >= kTimeLimit) {
        timedOut_ = true;
        world().Quit();
    }
}

void DemoReport::Note(const char* kind, const engine::Collider& other) {
    // The name is stored as a copy, so the report does not depend on the other object still
    // existing at quit.
    events_.push_back({kind, other.gameObject().name(), world().time().fixedTime()});
}

void DemoReport::OnTriggerEnter(engine::Collider& other) { Note("Enter", other); }

void DemoReport::OnTriggerStay(engine::Collider& other) { Note("Stay", other); }

void DemoReport::OnTriggerExit(engine::Collider& other) { Note("Exit", other); }

std::vector<std::string> DemoReport::ReportLines() const {
    std::vector<std::string> lines;
    const double now = world().time().fixedTime();
    if (rested_) {
        lines.push_back("Demo: ball came to rest at " + Position(restPosition_) + Format(" after %.3f s", restTime_));
    } else {
        const engine::Vec3 p = ball_ ? ball_->position() : transform().position();
        lines.push_back("Demo: ball still moving at " + Position(p) + Format(" after %.3f s", now) +
                        (timedOut_ ? Format(" (time limit of %.0f s reached)", kTimeLimit) : ""));
    }
    // Enter and Exit one line each; the Stays in between, one summary line per run.
    for (size_t i = 0; i < events_.size(); ++i) {
        const TriggerEvent& e = events_[i];
        if (e.kind != "Stay") {
            lines.push_back(Format("Demo: trigger %s '%s' at t=%.3f", e.kind.c_str(), e.name.c_str(), e.time));
            continue;
        }
        // `j` moves on to the last Stay of an unbroken run for the same object. With Enter, Stay,
        // Stay, Stay, Exit, `i` is 1 and `j` ends at 3, which prints "3 times", and the loop goes
        // on at 4. A Stay of another object in between splits the run in two.
        size_t j = i;
        while (j + 1 < events_.size() && events_[j + 1].kind == "Stay" && events_[j + 1].name == e.name) ++j;
        lines.push_back(Format("Demo: trigger Stay '%s' %zu times from t=%.3f to t=%.3f", e.name.c_str(), j - i + 1,
                               e.time, events_[j].time));
        i = j;
    }
    if (events_.empty()) lines.push_back("Demo: no trigger events");
    return lines;
}

void DemoReport::OnApplicationQuit() {
    for (const std::string& line : ReportLines()) std::printf("%s\n", line.c_str());
}

}  // namespace app
