// A headless world with the UI and a DeviceInfo the test sets (screen, safe area,
// language), for the shell components.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiBuild.h"
#include "game/shell/DeviceInfo.h"

struct ShellFixture : ::testing::Test {
    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::RenderSystem& render = world.AddSystem<engine::RenderSystem>(nullptr, 540, 960);
    engine::UISystem& ui = world.AddSystem<engine::UISystem>(world);
    game::DeviceInfo& device = world.AddSystem<game::DeviceInfo>();

    static constexpr double kFrame = 1.0 / 60.0;
    void Frame() { world.Tick(kFrame); }
    /// Frames until the world's clock has passed `seconds` more.
    void RunFor(double seconds) {
        const double end = world.time().time() + seconds;
        while (world.time().time() < end - 1e-9) Frame();
    }
    static engine::RectTransform& Rt(engine::GameObject& go) { return *go.GetComponent<engine::RectTransform>(); }
};
