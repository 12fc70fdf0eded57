// Internal to the physics layer: how components map onto Bullet objects.
//
// A PhysicsBody is one Rigidbody with every collider that moves with it, or one
// static collider. Its Bullet side is a list of parts, each one Bullet object:
//  - a rigid body's first part is the simulated object; its shape is the body's one
//    solid collider or a compound of all of them (an empty shape when it has none);
//  - every trigger of a rigid body, and every concave mesh of a kinematic one, is a
//    further kinematic part that follows the body's pose each step;
//  - a static collider is a single static part.
// Parts are torn down whenever the body's make-up changes and rebuilt before the
// next step or query, so Bullet never sees a shape that is being changed.
#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
struct PhysicsBody;

struct PhysicsPart {
    PhysicsBody* body = nullptr;
    /// The colliders of the shape: compound children in child order, else exactly one.
    std::vector<Collider*> colliders;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> object;
    /// Pose relative to the body's frame (followers only).
    btTransform local = btTransform::getIdentity();
    /// Compound child poses relative to the body, as built.
    std::vector<btTransform> childLocal;
    bool trigger = false;
    bool follower = false;
    /// The object whose layer filters this part, and that layer as last seen.
    const GameObject* layerSource = nullptr;
    int layer = 0;

    /// The collider a contact or hit names by Bullet's (part id, index) pair.
    Collider* ColliderAt(int partId, int index) const {
        if (compound && partId == -1 && index >= 0 && static_cast<size_t>(index) < colliders.size()) {
            return colliders[static_cast<size_t>(index)];
        }
        return colliders.empty() ? nullptr : colliders.front();
    }
};

struct PhysicsBody {
    enum class Kind { Static, Kinematic, Dynamic };

    uint64_t id = 0;                                  ///< creation order
    Rigidbody* rigidbody = nullptr;                   ///< nullptr: one static collider
    std::vector<Collider*> colliders;                 ///< in collider id order
    std::vector<std::unique_ptr<PhysicsPart>> parts;  ///< empty while torn down
    Kind kind = Kind::Static;                         ///< as built
    bool dirty = true;                                ///< parts must be (re)built

    btRigidBody* main() const { return parts.empty() ? nullptr : parts.front()->object.get(); }
};

}  // namespace engine
