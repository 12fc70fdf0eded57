// A real window run of the game for screenshot tests under Xvfb: the services of a real
// start through boot::Game, player data in a temporary folder, frames driven by hand,
// captures written to that folder (and copied to $KELVARIN_KEEP_SCREENSHOTS when set), and
// the colour under a UI element looked up by its path.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/play/GameSceneFixture.h"

namespace playtest {

struct AppWindow {
    TempDir dir;
    boot::Game app;
    engine::World& world = app.world();
    engine::Platform& platform = app.platform();
    engine::RenderSystem* render = nullptr;
    engine::Input* input = nullptr;

    /// Player data under the temporary folder; `lang` null keeps the platform's own language.
    explicit AppWindow(const char* lang = nullptr) : app(Options(dir.path() / "data", lang)) {}
    static boot::BootOptions Options(const fs::path& data, const char* lang) {
        boot::BootOptions o;
        o.contentRoot = KELVARIN_CONTENT_BUILD_DIR;
        o.platform = DataIn(data);
        if (lang != nullptr) o.platform.lang = lang;
        return o;
    }

    /// Starts the application in the window; false when it could not.
    bool Start() {
        if (!app.Start()) return false;
        render = world.GetSystem<engine::RenderSystem>();
        input = world.GetSystem<engine::Input>();
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    /// One more frame, captured as `name` before it is shown.
    std::optional<engine::Bitmap> Capture(const std::string& name) {
        std::optional<engine::Bitmap> shot;
        app.Frame(1.0 / 60.0, [&] { shot = render->CaptureScreen(); });
        if (!shot) return shot;
        engine::WriteFileBytes(dir.path() / name, engine::EncodePng(*shot));
        if (const char* keep = std::getenv("KELVARIN_KEEP_SCREENSHOTS")) {
            fs::copy_file(dir.path() / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
        }
        return shot;
    }
    /// The colour at a point of a UI element found by path, given as fractions of its rectangle
    /// from the bottom left (the bitmap's top row first, the screen's y up).
    engine::Vec4 ColourAt(const engine::Bitmap& b, const std::string& path, float fx = 0.5f, float fy = 0.5f) {
        engine::GameObject* go = world.Find(path);
        if (go == nullptr) {
            ADD_FAILURE() << "no " << path;
            return engine::Vec4(0);
        }
        const auto corners = go->GetComponent<engine::RectTransform>()->GetScreenCorners();
        const engine::Vec2 p = corners[0] + (corners[2] - corners[0]) * engine::Vec2(fx, fy);
        return b.At(int(p.x), b.height - 1 - int(p.y));
    }
};

}  // namespace playtest
