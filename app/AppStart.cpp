/*
 * Brings a World up in a fixed order, because later steps use what earlier ones made: the store's
 * opening messages have to wait for the presentation's audio, and the services are built on the
 * opened store.
 */
#include "app/AppStart.h"

#include <iostream>
#include <sstream>

#include "app/SaveCommands.h"
#include "app/Scenes.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/shell/AppServices.h"

namespace app {

bool StartApp(engine::World& world, engine::Platform& platform, const PresentationOptions& options,
              const std::filesystem::path& contentRoot, std::unique_ptr<engine::PlayerPrefs>& prefs,
              std::unique_ptr<Presentation>& presentation, std::string& error) {
    world.AddSystem<engine::PhysicsWorld>();
    engine::RegisterPhysicsComponents(world.componentRegistry());
    presentation = Presentation::Create(world, platform, options, error);
    if (!presentation) return false;
    world.resources().SetRoot(contentRoot);
    RegisterScenes(world);
    // Messages from opening the store are gathered here instead of going straight to stderr, so
    // they can be held back until the audio has settled. When there are none, that wait is
    // skipped.
    std::ostringstream prefsMessages;
    prefs = OpenPlayerPrefs(platform, prefsMessages);
    if (!prefsMessages.str().empty()) {
        presentation->SettleAudio();  // its probe may be silencing stderr right now
        std::cerr << prefsMessages.str();
    }
    game::CreateAppServices(world, *prefs, platform);
    return true;
}

}  // namespace app
