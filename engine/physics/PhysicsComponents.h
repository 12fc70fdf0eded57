// Template names of the physics components, for data-defined objects ("prefabs").
#pragma once

namespace engine {

class ComponentRegistry;

/// Registers "Rigidbody", "SphereCollider", "BoxCollider", "CapsuleCollider" and
/// "MeshCollider"; each reads its properties with its Configure.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
