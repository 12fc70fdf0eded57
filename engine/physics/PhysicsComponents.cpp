/*
 * Ties the physics component classes to the strings that name them in a component registry.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // Prefab data refers to components by these strings, so data written with an old name stops
    // matching if one changes.
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
}

}  // namespace engine
