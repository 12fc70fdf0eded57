/*
 * Follows the ball by polling it each frame, with no events between the two. The ball's drag flag
 * starts and ends an endless colour tween, while its speed and the tee's in-cup flag decide
 * whether the renderers are on. Colour and visibility are independent, and both are applied to all
 * the arrow's renderers alike.
 */
#include "game/play/Arrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/Ball.h"
#include "game/play/StartPiece.h"

namespace game {

namespace {

constexpr float kPulseSeconds = 0.6f;

}  // namespace

void Arrow::Configure(engine::Props& props) { props.Vec4("colorAnimeTo", colorAnimeTo); }

// The resting colour is taken here, before a pulse can change the material, because the end of a
// drag restores it.
void Arrow::Awake() {
    const auto renderers = gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
    if (!renderers.empty()) colorAnimeFrom = renderers.front()->material.color;
}

void Arrow::Start() {
    if (engine::GameObject* tee = world().FindWithTag("start")) sscript = tee->GetComponent<StartPiece>();
    LiveBall();
}

// Asked anew on each update, since the ball may be destroyed and replaced while the arrow lives
// on.
engine::GameObject* Arrow::LiveBall() {
    ballObject = ballLink_.GetOrFindWithTag(world(), "ball");
    return ballObject;
}

void Arrow::Update() {
    engine::GameObject* ball = LiveBall();
    if (ball == nullptr) return;
    const Ball* b = ball->GetComponent<Ball>();
    const bool dragging = b != nullptr && b->flagDragStart;
    engine::TweenManager& tweens = world().tweens();
    // flagAnimStart makes this act on changes only: one tween per drag, not a new one each frame.
    if (dragging && !flagAnimStart) {
        flagAnimStart = true;
        tweens.Kill(idTween);
        idTween = tweens
                      .Color([this] { return CurrentColor(); }, [this](engine::Vec4 c) { SetColor(c); }, colorAnimeTo,
                             kPulseSeconds, this)
                      .SetLoops(-1, engine::LoopType::Yoyo);
    } else if (!dragging && flagAnimStart) {
        flagAnimStart = false;
        // The tween goes first; still running, it would write its own colour over the restored
        // one.
        tweens.Kill(idTween);
        SetColor(colorAnimeFrom);
    }
    const auto* rb = ball->GetComponent<engine::Rigidbody>();
    const engine::Vec3 v = rb != nullptr ? rb->velocity() : engine::Vec3(0);
    const bool inCup = sscript != nullptr && sscript->inHole;
    // Compares squared speed, so still means below 0.00001 units per second. Ball sets speeds
    // under 0.1 to zero, which lets a slowing ball meet this limit. A ball without a rigid body
    // counts as still.
    SetShown(glm::dot(v, v) < 1e-10f && !inCup);
}

// The tween loops for ever and its callbacks hold this pointer, so it must not outlive the arrow.
void Arrow::OnDestroy() { world().tweens().Kill(idTween); }

engine::Vec4 Arrow::CurrentColor() const {
    const auto* r = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    return r != nullptr ? r->material.color : colorAnimeFrom;
}

void Arrow::SetColor(engine::Vec4 c) {
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        r->material.color = c;
    }
}

void Arrow::SetShown(bool on) {
    if (shown_ == on) return;
    shown_ = on;
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        r->SetEnabled(on);
    }
}

}  // namespace game
