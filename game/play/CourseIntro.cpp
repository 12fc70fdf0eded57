#include "game/play/CourseIntro.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/play/CameraController.h"
#include "game/play/GameController.h"
#include "game/play/HudKit.h"
#include "game/play/Pole.h"
#include "game/shell/AppManager.h"

namespace game {

namespace {

// The frame's edges are left out: a flag half under the top bar or a screen corner is not
// one a player notices.
constexpr float kFrameMargin = 0.04f;
// The ray to a flag point stops this short of it, so the flag's own cloth never hides it.
constexpr float kRayShortfall = 0.05f;

// Every key the play answers to ends the look, so no one presses a key and waits.
constexpr engine::Key kSkipKeys[] = {engine::Key::Space, engine::Key::Return, engine::Key::Escape, engine::Key::Left,
                                     engine::Key::Right, engine::Key::A,      engine::Key::D,      engine::Key::P};

bool InFrame(engine::Vec3 vp) {
    return vp.z > 0 && vp.x >= kFrameMargin && vp.x <= 1 - kFrameMargin && vp.y >= kFrameMargin &&
           vp.y <= 1 - kFrameMargin;
}

bool Unblocked(engine::PhysicsWorld& physics, engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    const float distance = glm::length(d);
    if (distance <= kRayShortfall) return true;
    for (const engine::RaycastHit& hit :
         physics.RaycastAll(from, d / distance, distance - kRayShortfall, engine::kAllLayers, false)) {
        if (hit.collider != nullptr && !hit.collider->gameObject().CompareTag("ball")) return false;
    }
    return true;
}

// Smooth start and a gentle arrival on the framing the course view keeps.
float EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

bool CourseIntro::FlagInSight(engine::World& world, const engine::Camera& cam, float minHeight) {
    auto* physics = world.GetSystem<engine::PhysicsWorld>();
    const engine::Vec3 eye = cam.transform().position();
    for (Pole* pole : world.FindObjectsOfType<Pole>()) {
        const engine::Transform& t = pole->transform();
        const engine::Transform* knob = t.Find("Knob");
        const engine::Transform* cloth = t.Find("Flag/Cloth");
        const engine::Vec3 top = knob != nullptr ? knob->position() : t.position();
        for (const engine::Transform* p : {knob, cloth}) {
            if (p == nullptr) continue;
            if (!InFrame(cam.WorldToViewportPoint(p->position()))) return false;
            if (physics != nullptr && !Unblocked(*physics, eye, p->position())) return false;
        }
        // The pole's foot is the cup: how tall the whole flag stands on the screen.
        const engine::Vec3 foot(top.x, t.parent() != nullptr ? t.parent()->position().y : t.position().y, top.z);
        const float height = cam.WorldToViewportPoint(top).y - cam.WorldToViewportPoint(foot).y;
        engine::Log::Line("CourseIntro", "the flag spans ", height, " of the view's height");
        if (height < minHeight) return false;
    }
    return true;
}

bool CourseIntro::Begin(GameController& gc) {
    engine::World& w = world();
    engine::GameObject* rig = gc.cameraArray[0];
    engine::GameObject* courseCam = gc.cameraArray[1];
    CameraController* orbit = courseCam != nullptr ? courseCam->GetComponent<CameraController>() : nullptr;
    if (rig == nullptr || orbit == nullptr || orbit->targetTransform == nullptr) return false;
    // The rig takes the tee's aim when it starts; it has not run yet, so the view it will
    // open on is set here the same way to be judged.
    if (engine::GameObject* point = w.Find("BallPoint")) rig->transform().SetRotation(point->transform().rotation());
    const engine::Camera* ballCam = rig->GetComponentInChildren<engine::Camera>(true);
    if (ballCam == nullptr || FlagInSight(w, *ballCam)) return false;

    engine::Log::Line("CourseIntro", "the flag is out of sight from the tee; showing the course");
    gc_ = &gc;
    playing_ = true;
    elapsed_ = 0;
    endAzimuth_ = orbit->azimuth;
    endRadius_ = orbit->radius;
    endCameraY_ = orbit->cameraY;
    endTarget_ = orbit->targetTransform;
    const std::vector<Pole*> poles = w.FindObjectsOfType<Pole>();
    cup_ = poles.empty() ? endTarget_->position() : poles.front()->transform().position();
    if (!poles.empty() && poles.front()->transform().parent() != nullptr)
        cup_.y = poles.front()->transform().parent()->position().y;
    focus_ = &w.CreateGameObject("CourseIntroFocus");
    orbit->targetTransform = &focus_->transform();
    rig->SetActive(false);
    courseCam->SetActive(true);
    if (gc.panelCameraSwitch != nullptr) gc.panelCameraSwitch->SetActive(false);
    catcher_ = &BuildCatcher();
    PlaceCourseCamera();
    return true;
}

// One button over the whole screen, above every other control: a press anywhere is the
// look's, so it can neither start a shot nor press a button it hides.
engine::GameObject& CourseIntro::BuildCatcher() {
    engine::World& w = world();
    engine::GameObject* hud = w.Find("HUD");
    engine::GameObject& parent = hud != nullptr ? *hud : gameObject();
    engine::GameObject& go = engine::CreateStretchedUiObject(w, "CourseIntro", parent);
    auto& image = go.AddComponent<engine::Image>();
    image.color = engine::Vec4(0, 0, 0, 0);
    auto& button = go.AddComponent<engine::Button>();
    button.onClick.AddListener([this] { Skip(); });
    const AppManager* app = AppManager::Instance(w);
    const bool jp = app != nullptr && app->IsJP();
    engine::GameObject& hint =
        engine::CreateUiObject(w, "Hint", go, engine::Vec2(0.5f, 0), engine::Vec2(0, 230), engine::Vec2(480, 60));
    engine::Text& text = HudKit::TextOn(hint, jp ? "タップしてスタート" : "Tap to play", 30, HudKit::kWhite,
                                        engine::TextAnchor::MiddleCenter, true);
    text.raycastTarget = false;
    return go;
}

void CourseIntro::PlaceCourseCamera() {
    CameraController* orbit = gc_->cameraArray[1]->GetComponent<CameraController>();
    const float t = EaseInOut((elapsed_ - kFlagSeconds) / kSwingSeconds);
    focus_->transform().SetPosition(glm::mix(cup_, endTarget_->position(), t));
    orbit->azimuth = endAzimuth_ - kSwingDegrees * (1 - t);
    orbit->radius = kFlagRadius + (endRadius_ - kFlagRadius) * t;
    const float flagY = cup_.y + kFlagHeightAbove;
    orbit->cameraY = flagY + (endCameraY_ - flagY) * t;
    orbit->SetCameraPosition();
    if (orbit->isLookTarget) orbit->LookTarget();
}

void CourseIntro::Update() {
    if (!playing_) return;
    if (engine::Input* input = world().GetSystem<engine::Input>()) {
        for (engine::Key k : kSkipKeys) {
            if (input->GetKeyDown(k)) {
                Skip();
                return;
            }
        }
    }
    elapsed_ += static_cast<float>(world().time().deltaTime());
    if (elapsed_ >= kFlagSeconds + kSwingSeconds + kHoldSeconds) {
        Finish();
        return;
    }
    PlaceCourseCamera();
}

void CourseIntro::Skip() {
    if (!playing_) return;
    engine::Log::Line("CourseIntro", "skipped after ", elapsed_, " s");
    Finish();
}

// The course view opens on the course framing the next time it is switched to, whatever
// point of the look it ended on.
void CourseIntro::Finish() {
    playing_ = false;
    GameController& gc = *gc_;
    CameraController* orbit = gc.cameraArray[1]->GetComponent<CameraController>();
    orbit->azimuth = endAzimuth_;
    orbit->radius = endRadius_;
    orbit->cameraY = endCameraY_;
    orbit->targetTransform = endTarget_;
    if (focus_ != nullptr) {
        world().Destroy(*focus_);
        focus_ = nullptr;
    }
    gc.cameraArray[1]->SetActive(gc.flagCameraSwitch);
    if (gc.cameraArray[0] != nullptr) gc.cameraArray[0]->SetActive(!gc.flagCameraSwitch);
    if (gc.panelCameraSwitch != nullptr) gc.panelCameraSwitch->SetActive(true);
    if (catcher_ != nullptr) {
        // Destroyed at the end of this frame: the keys and the ball still find it covering
        // the play in this frame, so the press that ended the look does nothing else.
        world().Destroy(*catcher_);
        catcher_ = nullptr;
    }
}

}  // namespace game
