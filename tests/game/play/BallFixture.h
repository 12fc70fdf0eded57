// A small play scene built in code for the ball, arrow and camera tests: a flat floor,
// a tee with its createPoint, the ball and the rig from their templates, a power bar
// and touch mark on a canvas, and the pointer driven through Input injection. The
// screen is a 540 x 960 portrait one; nothing is drawn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiComponents.h"
#include "game/play/Arrow.h"
#include "game/play/Ball.h"
#include "game/play/CamControl.h"
#include "game/play/PlayComponents.h"
#include "game/play/StartPiece.h"

struct BallScene : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;

    engine::World world;
    engine::PhysicsWorld* physics = nullptr;
    engine::Input* input = nullptr;
    game::StartPiece* tee = nullptr;
    engine::GameObject* ballObject = nullptr;
    game::Ball* ball = nullptr;
    engine::Rigidbody* body = nullptr;
    game::CamControl* rig = nullptr;
    engine::Camera* cam = nullptr;
    game::Arrow* arrow = nullptr;
    engine::GameObject* powerBar = nullptr;
    engine::GameObject* activeMark = nullptr;

    void SetUp() override {
        world.resources().SetRoot(KELVARIN_CONTENT_BUILD_DIR);
        physics = &world.AddSystem<engine::PhysicsWorld>();
        input = &world.AddSystem<engine::Input>();
        world.AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>(), 540, 960);
        world.AddSystem<engine::UISystem>(world, 540, 960);
        engine::RegisterPhysicsComponents(world.componentRegistry());
        engine::RegisterRenderComponents(world.componentRegistry());
        engine::RegisterUiComponents(world.componentRegistry());
        game::RegisterPlayComponents(world.componentRegistry());
        world.time().SetFixedDeltaTime(0.006);
    }

    /// A static box with a renderer, top face or centre where asked.
    engine::GameObject& Box(const std::string& name, engine::Vec3 center, engine::Vec3 size,
                            const std::string& tag = "Untagged", engine::Transform* parent = nullptr) {
        engine::GameObject& go = world.CreateGameObject(name, parent);
        go.SetTag(tag);
        go.transform().SetPosition(center);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        go.AddComponent<engine::MeshRenderer>().SetPrimitive("box");
        return go;
    }

    /// Floor (top at y = 0), tee, UI, then the ball and rig from their templates.
    void Build(const std::string& ballTemplate = "Ball/Ball00", float floorSize = 80) {
        // Felt, as the course floors have it.
        engine::GameObject& floor = Box("Floor", {0, -0.5f, 0}, {floorSize, 1, floorSize}, "CoursePrefab");
        floor.GetComponent<engine::BoxCollider>()->material() = engine::PhysicMaterial{0.5f, 0.5f, 0.0f};
        engine::GameObject& teeObject = world.CreateGameObject("StartPiece");
        teeObject.SetTag("start");
        engine::GameObject& point = world.CreateGameObject("createPoint", &teeObject.transform());
        point.transform().SetLocalPosition({0, 0.15f, 0});
        tee = &teeObject.AddComponent<game::StartPiece>();
        tee->createPoint = &point;

        engine::GameObject& canvas = engine::CreateCanvas(world, "Canvas", {540, 960}, 0.5f);
        powerBar = &engine::CreateUiObject(world, "PowerBar", canvas, {0.5f, 0.5f}, {0, 0}, {20, 4});
        powerBar->SetTag("powerbar");
        // As on the play's HUD, bar and mark sit on the ball without taking the pointer:
        // a press on UI that does never starts a shot.
        powerBar->AddComponent<engine::Image>().raycastTarget = false;
        activeMark = &engine::CreateUiObject(world, "ActiveMark", canvas, {0.5f, 0.5f}, {0, 0}, {40, 40});
        activeMark->SetTag("ActiveMark");
        activeMark->AddComponent<engine::Image>().raycastTarget = false;
        activeMark->AddComponent<engine::CanvasGroup>().blocksRaycasts = false;

        ballObject = world.Instantiate(ballTemplate, point.transform().position(), engine::Quat(1, 0, 0, 0));
        ASSERT_NE(ballObject, nullptr) << world.resources().lastError();
        ball = ballObject->GetComponent<game::Ball>();
        body = ballObject->GetComponent<engine::Rigidbody>();
        engine::GameObject* rigObject =
            world.Instantiate("Play/CamControl", ballObject->transform().position(), engine::Quat(1, 0, 0, 0));
        ASSERT_NE(rigObject, nullptr) << world.resources().lastError();
        rig = rigObject->GetComponent<game::CamControl>();
        cam = world.FindWithTag("cam")->GetComponent<engine::Camera>();
        arrow = rigObject->GetComponentInChildren<game::Arrow>();
        ASSERT_TRUE(ball && body && rig && cam && arrow);
        Frames(30);  // lets the ball settle on the floor
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
    /// Runs frames until the ball's recorded velocity is zero; false if it never stops.
    bool UntilRest(int maxFrames = 60 * 30) {
        Frames(2);
        for (int i = 0; i < maxFrames; ++i) {
            if (ball->CheckBallStop()) return true;
            Frames(1);
        }
        return false;
    }

    engine::Vec2 BallScreen() const {
        return engine::Vec2(cam->WorldToScreenPoint(ballObject->transform().position()));
    }
    /// The screen point this far (viewport units) from the ball's screen position.
    engine::Vec2 OffBall(engine::Vec2 viewportOffset) const {
        const engine::Vec3 vp = cam->WorldToViewportPoint(ballObject->transform().position());
        return engine::Vec2(cam->ViewportToScreenPoint(engine::Vec3(engine::Vec2(vp) + viewportOffset, vp.z)));
    }
    void Press(engine::Vec2 at) {
        input->InjectPointerDown(at);
        Frames(1);
    }
    void MoveTo(engine::Vec2 at) {
        input->InjectPointerMove(at);
        Frames(1);
    }
    void Release(engine::Vec2 at) {
        input->InjectPointerMove(at);
        input->InjectPointerUp(at);
        Frames(1);
    }
    /// Press on the ball, pull to `to`, release there.
    void Drag(engine::Vec2 to) {
        Press(BallScreen());
        MoveTo(to);
        Release(to);
    }
};
