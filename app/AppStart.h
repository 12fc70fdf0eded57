// Starts the application inside a World the way the game binary does: physics, the
// window (or the headless presentation), the content folder, the scenes, the player's
// store and the application services. Tests, benchmarks and tools that play real
// scenes call this, so they run exactly what a player runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/Presentation.h"

namespace engine {
class Platform;
class PlayerPrefs;
class World;
}  // namespace engine

namespace app {

/// `prefs` and `presentation` belong to the caller, who declares the store before the World
/// (the services write to it until the World is gone) and the presentation after it.
/// False, with `error` set, when the presentation cannot start (no display for a window);
/// nothing else is started then.
bool StartApp(engine::World& world, engine::Platform& platform, const PresentationOptions& options,
              const std::filesystem::path& contentRoot, std::unique_ptr<engine::PlayerPrefs>& prefs,
              std::unique_ptr<Presentation>& presentation, std::string& error);

}  // namespace app
