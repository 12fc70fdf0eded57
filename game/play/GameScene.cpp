/*
 * Fills the world with the objects of the "Game" scene. Register hands the world a loader that
 * holds a PaintScope open around Build. Build makes the controller first, since the later steps
 * store their results on it: ball template paths, course maker, camera, grounds, skies and cup
 * bursts. The two interface builders run after those and get the same controller.
 */
#include "game/play/GameScene.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Sky.h"
#include "game/courses/CourseMakeController.h"
#include "game/play/CameraController.h"
#include "game/play/ExtrasHudBuilder.h"
#include "game/play/GameController.h"
#include "game/play/GameHudBuilder.h"
#include "game/play/PaintScope.h"
#include "game/play/Skies.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/CameraScreenAutoFix.h"

namespace game {

namespace {

using engine::Vec3;
using engine::Vec4;

// Makes three bursts that grow with the index and stores them in the controller's slots 0 to 2.
// For the last one, i = 2, speed runs from 4 to 7.5, lifetime is 2.0, size 0.13 and spread 51
// degrees.
void CupParticles(engine::World& w, GameController& gc) {
    const Vec4 colours[3][2] = {{Vec4(1, 0.9f, 0.3f, 1), Vec4(1, 1, 1, 1)},
                                {Vec4(1, 0.85f, 0.2f, 1), Vec4(0.3f, 0.8f, 1, 1)},
                                {Vec4(1, 0.3f, 0.6f, 1), Vec4(0.4f, 1, 0.5f, 1)}};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& go = w.CreateGameObject("CupInParticle" + std::to_string(i + 1));
        auto& p = go.AddComponent<engine::ParticleBurst>();
        p.colorA = colours[i][0];
        p.colorB = colours[i][1];
        p.speedMin = 2.0f + static_cast<float>(i);
        p.speedMax = 4.5f + 1.5f * static_cast<float>(i);
        p.lifetime = 1.4f + 0.3f * static_cast<float>(i);
        p.size = 0.09f + 0.02f * static_cast<float>(i);
        p.spreadDegrees = 35.0f + 8.0f * static_cast<float>(i);
        gc.cupInParticle[size_t(i)] = &p;
    }
}

}  // namespace

void GameScene::Register(engine::World& world) {
    world.RegisterScene("Game", [](engine::World& w) {
        // Must stay a named local: it has to live until Build returns, because the pictures
        // painted meanwhile depend on it.
        const PaintScope paint(PaintScope::WorldShowsPictures(w));
        Build(w);
    });
}

void GameScene::Build(engine::World& w) {
    engine::GameObject& root = w.CreateGameObject("GameController");
    root.SetTag("GameController");
    auto& gc = root.AddComponent<GameController>();
    gc.camControlTemplate = kCamControlTemplate;
    for (int n = 0; n < Data::BallMaxNum; ++n) {
        // Ball n's path sits at index n of ballTemplates. The buffer leaves ample room for the
        // prefix, two digits and the terminator.
        char path[32];
        std::snprintf(path, sizeof path, "%s%02d", kBallTemplatePrefix, n);
        gc.ballTemplates.emplace_back(path);
    }
    engine::GameObject& maker = w.CreateGameObject("CourseMakeController");
    gc.courseMakeController = &maker.AddComponent<CourseMakeController>(false);

    engine::GameObject& sun = w.CreateGameObject("Directional Light");
    sun.transform().SetEulerAngles(Vec3(52, -35, 0));
    auto& light = sun.AddComponent<engine::Light>();
    light.intensity = 1.05f;
    light.shadowStrength = 0.55f;

    engine::GameObject& courseCam = w.CreateGameObject("CourseCamera");
    courseCam.transform().SetPosition(Vec3(0, 6, -10));
    auto& cam = courseCam.AddComponent<engine::Camera>();
    cam.fieldOfView = 62;
    courseCam.AddComponent<CameraScreenAutoFix>();  // a tall screen still shows the course's sides
    auto& orbit = courseCam.AddComponent<CameraController>();
    orbit.elevation = 0;
    orbit.isLookTarget = true;
    orbit.isPositionLerp = false;
    orbit.azimuth = 180;
    gc.cameraArray[1] = &courseCam;

    for (int i = 0; i < 4; ++i) {
        const std::string path = "Ground/Ground" + std::to_string(i);
        const engine::Prefab* prefab = w.resources().LoadPrefab(path);
        // A backdrop that fails to load is logged and still takes its slot as null, so index i
        // keeps meaning "Ground" + i. Code reading groundObj has to check for null.
        if (prefab == nullptr) engine::Log::Line("GameScene", "no ground backdrop \"", path, "\"");
        gc.groundObj.push_back(prefab != nullptr ? &w.Instantiate(*prefab) : nullptr);
    }
    gc.normalSkyBox = NormalSky();
    const AppManager* app = AppManager::Instance(w);
    // Integer division puts the switch at level 80: 79 / 10 is 7 and gives false, 80 / 10 is 8 and
    // gives true. Without an AppManager the cache path is empty.
    gc.earthSkyBox = EarthSky(AppManager::currentSelectLevel(w) / 10 >= 8,
                              app ? app->temporaryCachePath() : std::filesystem::path());
    CupParticles(w, gc);
    GameHudBuilder::Build(w, gc);
    ExtrasHudBuilder::Build(w, gc);
    courseCam.SetActive(false);
}

}  // namespace game
