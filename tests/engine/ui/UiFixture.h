// A headless world with input, a null renderer and the UI, for UI tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiBuild.h"

struct UiFixture : ::testing::Test {
    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::RenderSystem& render = world.AddSystem<engine::RenderSystem>(nullptr, 540, 960);
    engine::UISystem& ui = world.AddSystem<engine::UISystem>(world);

    void Frame() { world.Tick(1.0 / 60.0); }
    static engine::RectTransform& Rt(engine::GameObject& go) { return *go.GetComponent<engine::RectTransform>(); }
};
