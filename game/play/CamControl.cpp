/*
 * Keeps a camera rig on the ball and clears the view to it. Start gathers the tee and the tagged
 * pieces and caches their objects, renderers and colliders; Update then moves the rig, runs the
 * fade and turns the rig, in that order, so a turn reaches the fade one frame later. The caches
 * hold raw pointers, so HideCourseObjects first compares the World's destroyed-object count and
 * rebuilds them when it changed. Update does nothing without a ball or while the tee reports
 * inHole.
 */
#include "game/play/CamControl.h"

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/StartPiece.h"

namespace game {

namespace {

constexpr float kSweepRadius = 0.05f;
constexpr float kSweepShare = 0.9f;  // stops short of the ball so the ball's own floor is never hit
constexpr float kDeadAngle = 1.0f;

// Only the alpha is written: the pieces carry their look in their material colour, and
// the fade is about seeing through them, not about repainting them white.
void SetAlphaInChildren(engine::GameObject& go, float alpha) {
    for (engine::MeshRenderer* r : go.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        r->material.color.a = alpha;
    }
}

// A hit collider may sit on a piece or one level below it. The parent test knows only
// CoursePrefab, so a child of the tee counts only through a tag of its own.
bool IsCoursePiece(const engine::GameObject& go) {
    if (go.CompareTag("CoursePrefab") || go.CompareTag("start")) return true;
    const engine::Transform* parent = go.transform().parent();
    return parent != nullptr && parent->gameObject().CompareTag("CoursePrefab");
}

}  // namespace

void CamControl::Configure(engine::Props& props) { props.Float("sensitivity", sensitivity); }

void CamControl::Awake() {
    // A transform assigned beforehand is kept; otherwise a direct child tagged "cam" comes first
    // and a Camera found in the hierarchy second.
    if (myCameraTransform != nullptr) return;
    for (engine::Transform* child : transform().children()) {
        if (child->gameObject().CompareTag("cam")) {
            myCameraTransform = child;
            return;
        }
    }
    if (auto* cam = gameObject().GetComponentInChildren<engine::Camera>(true)) myCameraTransform = &cam->transform();
    KELVARIN_ASSERT(myCameraTransform != nullptr, "the camera rig template has a camera child");
}

void CamControl::Start() {
    engine::World& w = world();
    if (ballObject == nullptr) ballObject = w.FindWithTag("ball");
    ballLink_ = engine::ObjectLink(ballObject);
    if (engine::GameObject* point = w.Find("BallPoint")) transform().SetRotation(point->transform().rotation());
    courseObjList.clear();
    courseObjIds_.clear();
    if (engine::GameObject* tee = w.FindWithTag("start")) {
        sscript = tee->GetComponent<StartPiece>();
        courseObjList.push_back(tee);
    }
    for (engine::GameObject* piece : w.FindGameObjectsWithTag("CoursePrefab")) courseObjList.push_back(piece);
    // Ids are taken once the list is complete, so index i names the same object in both vectors,
    // as PruneCourseObjects requires.
    for (engine::GameObject* go : courseObjList) courseObjIds_.push_back(go->id());
    CollectPieceParts();
    fadeDone_ = false;
}

void CamControl::CollectPieceParts() {
    pieceObjects_.clear();
    pieceRenderers_.clear();
    pieceColliders_.clear();
    std::vector<engine::GameObject*> stack;
    for (engine::GameObject* piece : courseObjList) {
        stack.push_back(piece);
        while (!stack.empty()) {
            engine::GameObject* go = stack.back();
            stack.pop_back();
            // Objects with no renderer or collider are recorded too, so a part added to them later
            // shows up as a changed version.
            pieceObjects_.push_back({go, go->componentsVersion()});
            for (const auto& c : go->components()) {
                if (c->isDestroyed()) continue;
                if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) pieceRenderers_.push_back(r);
                // A fresh entry never matches, so the next fade looks again.
                if (auto* col = dynamic_cast<engine::Collider*>(c.get())) pieceColliders_.push_back({col, 0, false});
            }
            for (engine::Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
        }
    }
    seenDestroyed_ = world().destroyedObjectCount();
}

bool CamControl::PieceCollidersChanged() {
    bool changed = false;
    // The loop runs on after the first difference because every entry must take its new stamp; one
    // left stale would trigger another fade next frame.
    for (PieceCollider& p : pieceColliders_) {
        const uint64_t stamp = p.collider->transform().changeStamp();
        const bool active = p.collider->isActiveAndEnabled();
        if (stamp == p.poseStamp && active == p.active) continue;
        p.poseStamp = stamp;
        p.active = active;
        changed = true;
    }
    return changed;
}

engine::GameObject* CamControl::LiveBall() {
    ballObject = ballLink_.GetOrFindWithTag(world(), "ball");
    return ballObject;
}

// Looks each id up instead of touching the stored pointer, which may be freed, and closes the gaps
// in place. With ids 4, 7, 9 and 7 gone, 9 moves to index 1 and both vectors shrink to two.
void CamControl::PruneCourseObjects() {
    size_t keep = 0;
    for (size_t i = 0; i < courseObjIds_.size(); ++i) {
        engine::GameObject* go = world().FindById(courseObjIds_[i]);
        if (go == nullptr) continue;
        courseObjIds_[keep] = courseObjIds_[i];
        courseObjList[keep] = go;
        ++keep;
    }
    courseObjIds_.resize(keep);
    courseObjList.resize(keep);
}

void CamControl::Update() {
    engine::GameObject* ball = LiveBall();
    if (ball == nullptr) return;
    if (sscript != nullptr && sscript->inHole) return;
    transform().SetPosition(ball->transform().position());
    HideCourseObjects();
    if (std::fabs(angle) > kDeadAngle) {
        // With angle 30, sensitivity 1 and a frame of 0.02 s the rig turns by -0.6 degrees, so a
        // positive angle turns it the negative way about its own up axis.
        const float dt = static_cast<float>(world().time().deltaTime());
        transform().Rotate(engine::Vec3(0, -angle * sensitivity * dt, 0), engine::Transform::Space::Self);
    }
}

void CamControl::HideCourseObjects() {
    // The fade is a sphere cast and a pass over every piece renderer; most frames of a
    // resting ball change nothing it depends on, so it is done again only when the
    // camera, the ball or a piece moved, or the pieces themselves changed.
    bool piecesChanged = false;
    // The count is tested first because the other branch reads through p.object, a pointer that a
    // destroyed object would leave dangling.
    if (world().destroyedObjectCount() != seenDestroyed_) {
        PruneCourseObjects();
        piecesChanged = true;
    } else {
        for (const PieceObject& p : pieceObjects_) {
            if (p.object->componentsVersion() != p.componentsVersion) {
                piecesChanged = true;  // a piece gained or lost a part: look again
                break;
            }
        }
    }
    if (piecesChanged) CollectPieceParts();
    engine::GameObject* ball = ballObject;
    const engine::Vec3 from = myCameraTransform->position();
    const engine::Vec3 ballAt = ball != nullptr ? ball->transform().position() : engine::Vec3(0);
    // Called on its own line, not inside the condition, where short-circuiting could skip it and
    // leave old stamps that force a further fade.
    const bool collidersChanged = PieceCollidersChanged();
    if (fadeDone_ && !piecesChanged && !collidersChanged && ball == fadeBall_ && from == fadeFrom_ &&
        ballAt == fadeBallAt_)
        return;
    fadeDone_ = true;
    fadeBall_ = ball;
    fadeFrom_ = from;
    fadeBallAt_ = ballAt;
    // Everything returns to opaque first, so a piece that no longer blocks the view reappears,
    // also when there is no ball and no cast follows.
    for (engine::MeshRenderer* r : pieceRenderers_) r->material.color.a = 1;
    auto* physics = world().GetSystem<engine::PhysicsWorld>();
    if (ball == nullptr || physics == nullptr) return;
    const engine::Vec3 toBall = ballAt - from;
    const float distance = glm::length(toBall);
    if (distance < 1e-5f) return;
    // With the camera 10 units away the sphere travels 9. What is cleared is the hit object and
    // its children, not the whole piece when a child was hit.
    for (const engine::RaycastHit& hit :
         physics->SphereCastAll(from, kSweepRadius, toBall / distance, distance * kSweepShare)) {
        if (hit.collider == nullptr) continue;
        engine::GameObject& go = hit.collider->gameObject();
        if (!IsCoursePiece(go)) continue;
        SetAlphaInChildren(go, 0);
        engine::Log::Line("CamControl", "Hide Item : ", go.name());
    }
}

float CamControl::AngleY() const { return transform().eulerAngles().y; }

engine::Vec3 CamControl::GetCameraRotationEuler() const { return transform().eulerAngles(); }

void CamControl::SetCameraRotationEuler(engine::Vec3 euler) { transform().SetEulerAngles(euler); }

void CamControl::SetCameraEnabled(bool on) {
    engine::Camera* cam = gameObject().GetComponent<engine::Camera>();
    if (cam == nullptr) cam = myCameraTransform->gameObject().GetComponent<engine::Camera>();
    if (cam != nullptr) cam->SetEnabled(on);
}

}  // namespace game
