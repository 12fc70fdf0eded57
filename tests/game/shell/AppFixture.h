// A headless world with the UI, a DeviceInfo the test sets, and the application
// manager on its persistent object with the player data (in a memory store) and
// two small scenes to change between.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiBuild.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/DeviceInfo.h"

struct AppFixture : ::testing::Test {
    engine::PlayerPrefs prefs;  // outlives the World and the Data kept in it
    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::RenderSystem& render = world.AddSystem<engine::RenderSystem>(nullptr, 540, 960);
    engine::UISystem& ui = world.AddSystem<engine::UISystem>(world);
    game::DeviceInfo& device = world.AddSystem<game::DeviceInfo>();
    game::AppManager& app = CreateManager(world, prefs);
    int buildsOfB = 0;

    AppFixture() {
        world.RegisterScene("A", [](engine::World& w) { w.CreateGameObject("MarkerA"); });
        world.RegisterScene("B", [this](engine::World& w) {
            ++buildsOfB;
            w.CreateGameObject("MarkerB");
        });
        world.LoadSceneImmediate("A");
    }
    static game::AppManager& CreateManager(engine::World& w, engine::PlayerPrefs& p) {
        engine::GameObject& go = w.CreateGameObject("AppManager");
        go.AddComponent<game::Data>(p);
        return go.AddComponent<game::AppManager>();
    }
    void Frame(double dt = 1.0 / 60) { world.Tick(dt); }
    void RunFor(double seconds, double dt = 1.0 / 60) {
        const double end = world.time().unscaledTime() + seconds;
        while (world.time().unscaledTime() < end - 1e-9) Frame(dt);
    }
};
