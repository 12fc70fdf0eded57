// The physics of one World, on Bullet: owns the Bullet world and every Bullet
// object, steps it once per fixed tick, mirrors body poses into transforms and
// delivers trigger and collision events. Add it to the World before any collider or
// rigid body is created: world.AddSystem<PhysicsWorld>(); components find it with
// world.GetSystem<PhysicsWorld>() when they are enabled.
//
// A step, in order (OnFixedStep):
//   1. bodies whose make-up changed are rebuilt; layer changes re-filter pairs;
//   2. poses set by code go into Bullet: a static collider is moved, a dynamic body is
//      teleported, a kinematic body gets its pose as a target for this step, so Bullet
//      derives its velocity and it pushes what it touches;
//   3. gravity, forces, impulses and drag change the dynamic bodies' velocities;
//   4. one Bullet step of exactly the fixed step, with friction and bounciness combined
//      per contact by the engine's rules (PhysicMaterial) rather than Bullet's product;
//   5. dynamic poses go back into their transforms (not counted as moves by code);
//   6. touching pairs are read from the contact manifolds, sorted by collider id and
//      delivered as Enter/Stay/Exit (Collider.h tells who hears what).
// Nothing in a step depends on the wall clock or on pointer order: two worlds fed the
// same calls produce bit-identical trajectories on one build.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/RaycastHit.h"

class btCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionShape;
struct btOverlapFilterCallback;

namespace engine {

class BodyBuilder;
class Collider;
class ContactEvents;
class Rigidbody;
struct PhysicsBody;
struct PhysicsPart;

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// m/s², default (0, -9.81, 0).
    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g) { gravity_ = g; }
    /// Relative normal speed (m/s) below which contacts do not bounce (default 2).
    float bounceThreshold() const { return bounceThreshold_; }
    void SetBounceThreshold(float speed) { bounceThreshold_ = speed < 0 ? 0 : speed; }
    /// Stops (or restores) contacts and events between colliders of layers a and b (0..31).
    /// A rigid body's compound shape collides by the layer of the Rigidbody's object.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // ---- queries: against the poses of the last step (and bodies built since) ----
    /// The nearest collider on the ray within maxDistance whose layer is in layerMask.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfiniteDistance,
                                      uint32_t layerMask = kAllLayers, bool queryTriggers = true);
    /// Every such collider once, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfiniteDistance,
                                       uint32_t layerMask = kAllLayers, bool queryTriggers = true);
    /// The nearest collider a sphere of `radius` meets when swept along the ray. Colliders
    /// the sphere already overlaps at the origin are not reported.
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = kInfiniteDistance, uint32_t layerMask = kAllLayers,
                                         bool queryTriggers = true);
    /// Every collider the swept sphere meets, once each, nearest first.
    std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                          float maxDistance = kInfiniteDistance, uint32_t layerMask = kAllLayers,
                                          bool queryTriggers = true);
    /// Colliders overlapping a sphere, in collider id order.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                         bool queryTriggers = true);

    /// FNV-1a hash over the pose and velocities of every rigid body, in creation order:
    /// equal hashes after equal steps are the determinism check of tests and benchmarks.
    uint64_t StateHash() const;
    /// Physics steps run so far.
    int64_t stepCount() const { return steps_; }
    /// The Bullet world this layer drives, read-only: benchmarks set a bare Bullet loop over
    /// the very shapes a scene built beside it. Valid while this PhysicsWorld lives.
    const btDiscreteDynamicsWorld& bulletWorld() const { return *dynamics_; }

    void OnFixedStep(World& world, double seconds) override;
    void OnFrameEnd(World& world) override;

private:
    friend class Collider;
    friend class Rigidbody;

    // Called by the components while they are enabled.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    /// Before a collider's shape, centre or trigger flag changes.
    void ColliderChanging(Collider& c);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    /// Before a rigid body's mass or kinematic flag changes.
    void RigidbodyChanging(Rigidbody& rb);

    Rigidbody* NearestRigidbody(const Collider& c) const;
    void Attach(Collider& c, Rigidbody* rb);
    void Detach(Collider& c);
    /// Takes a body out of Bullet until the next RebuildDirty.
    void Teardown(PhysicsBody& body);
    void EraseBody(PhysicsBody& body);
    void RebuildDirty();

    void SyncLayers();
    void DetectReshapes();
    void PushPoses(float dt);
    void PushRigid(PhysicsBody& body, float dt);
    void Integrate(Rigidbody& rb, float dt);
    void PullPoses();
    void ApplyMaterials();
    void WakeAround(const PhysicsPart& part);

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float bounceThreshold_ = 2.0f;
    uint32_t ignoreMask_[32] = {};
    int64_t steps_ = 0;
    uint64_t nextBodyId_ = 1;
    uint64_t nextColliderId_ = 1;
    bool anyDirty_ = false;

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<BodyBuilder> builder_;
    std::unique_ptr<ContactEvents> events_;

    std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // creation order
    std::vector<Collider*> colliders_;                  // registered, in id order
};

}  // namespace engine
