// A game scene run headless with the real presentation systems (null window, GPU
// and sound), driven by injected pointer events as a player's clicks would be.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Presentation.h"
#include "app/Scenes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

struct HeadlessScene : ::testing::Test {
    engine::Platform platform;
    engine::World world;
    std::unique_ptr<app::Presentation> presentation;
    engine::Input* input = nullptr;

    /// Builds the presentation and opens the scene, then runs two frames so it has laid itself out.
    void Open(const char* scene) {
        app::PresentationOptions o;
        o.headless = true;
        std::string error;
        presentation = app::Presentation::Create(world, platform, o, error);
        ASSERT_TRUE(presentation) << error;
        world.resources().SetRoot(KELVARIN_CONTENT_BUILD_DIR);
        app::RegisterScenes(world);
        ASSERT_TRUE(world.LoadSceneImmediate(scene));
        input = world.GetSystem<engine::Input>();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(presentation->BeginFrame(1.0 / 60.0));
    }
    /// The string of the Text at a path, or "<missing>".
    std::string TextAt(const char* path) {
        engine::GameObject* go = world.Find(path);
        return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->text : "<missing>";
    }
};
