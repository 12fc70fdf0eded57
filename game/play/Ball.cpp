#include "game/play/Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/play/CamControl.h"
#include "game/play/GameController.h"
#include "game/play/StartPiece.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

constexpr float kPickRadius = 0.2f;  // how near the pointer's ray must pass the ball's collider
constexpr float kRestartLift = 0.4f;
constexpr double kStopSpeed = 0.1;
constexpr double kStrokeDelay = 0.1;
constexpr float kMarkSeconds = 0.4f;
constexpr float kMarkScale = 2.5f;

// UI rectangles are laid out from their anchors, so a screen point has to become an
// anchored position in the parent's space to put the element's pivot on it.
void PlaceAtScreenPoint(engine::RectTransform& rect, engine::Vec2 screen) {
    engine::RectTransform* parent = rect.parentRect();
    if (parent == nullptr) return;
    const std::optional<engine::Vec2> local = parent->ScreenToLocal(screen);
    if (!local) return;
    const engine::UiRect& pr = parent->rect();
    const engine::Vec2 size(pr.width, pr.height);
    const engine::Vec2 aMin = pr.min() + rect.anchorMin * size;
    const engine::Vec2 aMax = pr.min() + rect.anchorMax * size;
    rect.anchoredPosition = *local - (aMin + (aMax - aMin) * rect.pivot);
}

void PlaySE(const engine::World& world, SEID id) {
    if (SoundManager* sm = SoundManager::Instance(world)) sm->PlaySE(id);
}

// The ball is picked by a ray through the 3-D scene, which cannot see the UI drawn over
// it: a press on a menu card, a dialog or a button where the ball shows through is the
// UI's, and a shot that started there would count on the menu's release.
bool PressTakenByUi(const engine::World& world) {
    engine::UISystem* ui = world.GetSystem<engine::UISystem>();
    return ui != nullptr && ui->eventSystem().IsPressOverGameObject();
}

}  // namespace

void Ball::Configure(engine::Props& props) {
    props.Float("dynamicFriction", dynamicFriction);
    props.Float("staticFriction", staticFriction);
    props.Float("bounciness", bounciness);
    props.Bool("ballEdit", ballEdit);
    props.Float("fallLimit", fallLimit);
}

void Ball::Awake() {
    rb_ = gameObject().GetComponent<engine::Rigidbody>();
    KELVARIN_ASSERT(rb_ != nullptr, "every ball template carries a Rigidbody beside its Ball");
    if (auto* col = gameObject().GetComponent<engine::Collider>()) {
        col->material().bounciness = bounciness;
        col->material().dynamicFriction = dynamicFriction;
        col->material().staticFriction = staticFriction;
    } else {
        engine::Log::Line("Ball", "no collider on ", gameObject().name());
    }
}

void Ball::Start() {
    if (ballEdit) return;
    engine::World& w = world();
    if (engine::GameObject* tee = w.FindWithTag("start")) sscript = tee->GetComponent<StartPiece>();
    if (engine::GameObject* bar = w.FindWithTag("powerbar")) {
        pBar = bar->GetComponent<engine::Image>();
        if (pBar != nullptr) {
            pBarObjectId_ = bar->id();
            SetPowerBarVisible(false);
        }
    }
    if (engine::GameObject* mark = w.FindWithTag("ActiveMark")) {
        rectActiveMark = mark->GetComponent<engine::RectTransform>();
        canvGpActiveMark = mark->GetComponent<engine::CanvasGroup>();
        if (canvGpActiveMark != nullptr) canvGpActiveMark->alpha = 0;
    }
    if (engine::GameObject* gc = w.FindWithTag("GameController")) gmctrl = gc->GetComponent<GameController>();
}

void Ball::Update() {
    if (ballEdit || isNoControl) return;
    // The input sees the velocity recorded last frame, so a shot is judged on a ball
    // that was at rest for a whole frame.
    ShotInput();
    CheckOutOfBounds();
    GetBallVelocity();
}

bool Ball::CheckBallStop() const { return glm::dot(ballVelocity, ballVelocity) < 1e-10f; }

engine::Camera* Ball::FindCam() const {
    engine::GameObject* cam = world().FindWithTag("cam");
    return cam != nullptr ? cam->GetComponent<engine::Camera>() : nullptr;
}

CamControl* Ball::FindRig() const {
    engine::GameObject* cam = world().FindWithTag("cam");
    if (cam == nullptr) return nullptr;
    if (engine::Transform* parent = cam->transform().parent()) {
        return parent->gameObject().GetComponent<CamControl>();
    }
    return nullptr;
}

bool Ball::CheckClickObjTag(const std::string& checkTag) const {
    engine::Camera* cam = FindCam();
    auto* input = world().GetSystem<engine::Input>();
    auto* physics = world().GetSystem<engine::PhysicsWorld>();
    if (cam == nullptr || input == nullptr || physics == nullptr) return false;
    const engine::Ray ray = cam->ScreenPointToRay(input->pointerPosition());
    for (const engine::RaycastHit& hit : physics->SphereCastAll(ray.origin, kPickRadius, ray.direction)) {
        if (hit.collider != nullptr && hit.collider->gameObject().CompareTag(checkTag)) return true;
    }
    return false;
}

void Ball::ShotInput() {
    if ((sscript != nullptr && sscript->inHole) || !CheckBallStop()) {
        // A drag the ball was knocked out of (a moving piece bumped it) ends here;
        // left standing, a later tap anywhere would release a shot nobody aimed.
        CancelDrag();
        return;
    }
    auto* input = world().GetSystem<engine::Input>();
    if (input == nullptr) return;

    if (input->GetPointerDown() && !PressTakenByUi(world()) && CheckClickObjTag("ball")) {
        flagDragStart = true;
        ShowActiveMark();
    }
    if (input->GetPointer()) {
        if (CheckClickObjTag("ball")) {
            SetPowerBarVisible(false);
            if (CamControl* rig = FindRig()) rig->angle = 0;
            hitPower = 0;
        } else if (flagDragStart) {
            engine::Camera* cam = FindCam();
            if (cam != nullptr) {
                const engine::Vec3 ballVp = cam->WorldToViewportPoint(transform().position());
                const engine::Vec3 pointerVp = cam->ScreenToViewportPoint(engine::Vec3(input->pointerPosition(), 0));
                const float d = glm::length(engine::Vec2(ballVp) - engine::Vec2(pointerVp));
                const float a = std::max(std::min(d, kFullDrag) - kDeadZone, 0.0f);
                PlacePowerBar(a);
                hitPower = kPowerPerDrag * a;
            }
        }
        if (gmctrl != nullptr) gmctrl->DrawSupportPowerValue(hitPower);
    }
    if (input->GetPointerUp()) {
        if (CheckClickObjTag("ball")) {
            flagDragStart = false;
            SetPowerBarVisible(false);
            if (CamControl* rig = FindRig()) rig->angle = 0;
        } else if (flagDragStart) {
            SetPowerBarVisible(false);
            HitBall();
            flagDragStart = false;
            if (CamControl* rig = FindRig()) camEulerAngle = rig->GetCameraRotationEuler();
        }
    }
}

void Ball::CancelDrag() {
    if (!flagDragStart) return;
    flagDragStart = false;
    hitPower = 0;
    SetPowerBarVisible(false);
}

void Ball::HitBall() {
    engine::Vec3 dir(0);
    if (engine::GameObject* cam = world().FindWithTag("cam")) {
        engine::Vec3 f = cam->transform().forward();
        f.y = 0;
        if (glm::length(f) > 1e-5f) dir = glm::normalize(f);
    }
    restSpot_ = transform().position();
    returnsSinceHit_ = 0;
    hitPosition = restSpot_ + engine::Vec3(0, kRestartLift, 0);
    rb_->AddForce(dir * hitPower, engine::ForceMode::Impulse);
    PlaySE(world(), SEID::BallHit);
    hitPower = 0;
    StartCoroutine(CountStroke());
    if (gmctrl != nullptr) gmctrl->ShotBall();
}

engine::Coroutine Ball::CountStroke() {
    // Counted a little after the hit, so the controller's rest test cannot see the
    // new stroke on a ball that has not started to move yet.
    co_await engine::WaitForSeconds(kStrokeDelay);
    if (sscript != nullptr) sscript->hits += 1;
}

void Ball::GetBallVelocity() {
    const engine::Vec3 v = rb_->velocity();
    const double speed =
        std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y + static_cast<double>(v.z) * v.z);
    if (speed < kStopSpeed) {
        rb_->SetVelocity(engine::Vec3(0));
        rb_->SetAngularVelocity(engine::Vec3(0));
    }
    ballVelocity = rb_->velocity();
}

void Ball::CheckOutOfBounds() {
    if (transform().position().y < fallLimit) ReturnToHitPosition();
}

void Ball::OnCollisionEnter(const engine::Collision& collision) {
    if (ballEdit || collision.collider == nullptr) return;
    const engine::GameObject& other = collision.gameObject();
    if (other.name() == "Terrain" || other.CompareTag("terrain")) ReturnToHitPosition();
}

// The first return drops the ball from hitPosition. A drop need not hold: on a spot near
// a floor edge beside rough ground the landing can bounce the ball off, and every return
// after it would do the same, for ever. So a ball out again before the next hit goes onto
// the very spot it rested on when hit, with no drop: it is known to stay there.
void Ball::ReturnToHitPosition() {
    transform().SetPosition(++returnsSinceHit_ > 1 ? restSpot_ : hitPosition);
    StopDead();
    PlaySE(world(), SEID::OB);
}

// The spin goes with the speed: a ball put back 0.4 up is still falling when the stop
// rule looks at it, and a rolling ball's spin would carry it off the spot on landing.
void Ball::StopDead() {
    rb_->SetVelocity(engine::Vec3(0));
    rb_->SetAngularVelocity(engine::Vec3(0));
}

void Ball::SwingRetry() {
    engine::Log::Line("Ball", "SwingRetry");
    transform().SetPosition(hitPosition);
    StopDead();
    if (sscript != nullptr) {
        if (sscript->hits > 0) sscript->hits -= 1;
        sscript->inHole = false;
    }
    if (CamControl* rig = FindRig()) rig->SetCameraRotationEuler(camEulerAngle);
}

void Ball::ShowActiveMark() {
    if (rectActiveMark == nullptr || canvGpActiveMark == nullptr) return;
    if (engine::Camera* cam = FindCam()) {
        PlaceAtScreenPoint(*rectActiveMark, engine::Vec2(cam->WorldToScreenPoint(transform().position())));
    }
    engine::Transform& t = rectActiveMark->transform();
    engine::CanvasGroup* group = canvGpActiveMark;
    engine::TweenManager& tweens = world().tweens();
    tweens.KillTarget(group);
    tweens.KillTarget(&t);
    t.SetLocalScale(engine::Vec3(0));
    group->alpha = 1;
    tweens.Scale(t, engine::Vec3(kMarkScale), kMarkSeconds).SetEase(engine::Ease::OutQuad);
    tweens.Float([group] { return group->alpha; }, [group](float v) { group->alpha = v; }, 0, kMarkSeconds, group)
        .SetEase(engine::Ease::OutQuad);
}

void Ball::SetPowerBarVisible(bool on) {
    if (pBar != nullptr && pBar->gameObject().activeSelf() != on) pBar->gameObject().SetActive(on);
}

void Ball::PlacePowerBar(float a) {
    if (pBar == nullptr) return;
    SetPowerBarVisible(true);
    if (engine::Camera* cam = FindCam()) {
        if (auto* rect = pBar->gameObject().GetComponent<engine::RectTransform>()) {
            PlaceAtScreenPoint(*rect, engine::Vec2(cam->WorldToScreenPoint(transform().position())));
        }
    }
    pBar->transform().SetLocalScale(engine::Vec3(10 * a, 30 * a, 30 * a));
}

void Ball::OnDestroy() {
    if (pBar == nullptr) return;
    // Tag lookups only find active objects, so the next ball must find the bar active.
    // The bar may have gone before the ball (scene unload), hence the look-up by id.
    if (engine::GameObject* bar = world().FindById(pBarObjectId_)) bar->SetActive(true);
}

}  // namespace game
