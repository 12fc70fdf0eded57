// Feeds arbitrary text to the template reader, with every component type the game
// registers, so that the property checks of the real components run too. A template
// that is refused must say why.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/play/PlayComponents.h"

namespace {
engine::World& GameWorld() {
    static engine::World* world = [] {
        auto* w = new engine::World();
        engine::RegisterPhysicsComponents(w->componentRegistry());
        engine::RegisterRenderComponents(w->componentRegistry());
        engine::RegisterUiComponents(w->componentRegistry());
        game::RegisterPlayComponents(w->componentRegistry());
        return w;
    }();
    return *world;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto prefab = engine::ParsePrefab(text, "prefabs/Fuzz.json", GameWorld().componentRegistry(), error);
    if (!prefab && error.empty()) std::abort();
    return 0;
}
