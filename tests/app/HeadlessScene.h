// A scene of the game binary (the showcases too) run headless through the game's own
// start-up (null window, GPU and sound), driven by injected pointer events as a player's
// clicks would be.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ShowcaseScenes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/boot/Boot.h"
#include "tests/game/play/GameSceneFixture.h"

struct HeadlessScene : ::testing::Test {
    playtest::TempDir dir;
    boot::Game app{Options(dir.path() / "data")};
    engine::World& world = app.world();
    engine::Input* input = nullptr;

    static boot::BootOptions Options(const std::filesystem::path& dataDir) {
        boot::BootOptions o = playtest::HeadlessIn(dataDir);
        o.platform.lang.reset();  // the platform's own language, as a player's run has it
        o.registerMoreScenes = app::RegisterShowcaseScenes;
        return o;
    }
    /// Starts the game and opens the scene, then runs two frames so it has laid itself out.
    void Open(const char* scene) {
        ASSERT_TRUE(app.Start()) << app.error();
        ASSERT_TRUE(world.LoadSceneImmediate(scene));
        input = world.GetSystem<engine::Input>();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    /// The string of the Text at a path, or "<missing>".
    std::string TextAt(const char* path) {
        engine::GameObject* go = world.Find(path);
        return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->text : "<missing>";
    }
};
