/*
 * Treats id 0 as unset and skips the World lookup for it. A tag search that finds nothing resets
 * the id to 0, so the next call searches again.
 */
#include "engine/core/ObjectLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

ObjectLink::ObjectLink(const GameObject* go) : id_(go != nullptr ? go->id() : 0) {}

GameObject* ObjectLink::Get(const World& world) const { return id_ != 0 ? world.FindById(id_) : nullptr; }

GameObject* ObjectLink::GetOrFindWithTag(const World& world, std::string_view tag) {
    if (GameObject* go = Get(world)) return go;
    GameObject* found = world.FindWithTag(tag);
    *this = ObjectLink(found);
    return found;
}

}  // namespace engine
