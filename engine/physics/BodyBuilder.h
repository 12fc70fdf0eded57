// Internal to the physics layer: creates and removes the Bullet parts of a
// PhysicsBody (see PhysicsBody.h for what the parts are), and the pose rules shared
// by building and stepping.
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/core/MathTypes.h"

class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
class Transform;
struct PhysicsBody;

class BodyBuilder {
public:
    /// Both must outlive the builder; `emptyShape` stands in for a body without solids.
    BodyBuilder(btDiscreteDynamicsWorld& world, btCollisionShape& emptyShape) : world_(world), empty_(emptyShape) {}

    /// Adds the body's parts to Bullet at the transforms' current poses, and records the
    /// transform stamps and scales they were built from.
    void Build(PhysicsBody& body);
    /// Takes the parts out of Bullet (keeping a rigid body's velocities in its component).
    void Teardown(PhysicsBody& body);

    /// Scale that shapes are built for: the transform's lossy scale, sign dropped.
    static Vec3 AbsScale(const Transform& t);
    /// World pose of a collider's shape: its transform's pose moved by the (scaled) centre.
    static btTransform ColliderPose(const Collider& c);
    static btTransform BodyPose(const Transform& t);
    /// A collider's pose in its body's frame; exactly the identity for a collider without
    /// offset on the body's own object.
    static btTransform LocalPose(const Collider& c, const Rigidbody& rb, const btTransform& bodyPose);

private:
    void BuildStatic(PhysicsBody& body);
    void BuildRigid(PhysicsBody& body);

    btDiscreteDynamicsWorld& world_;
    btCollisionShape& empty_;
};

}  // namespace engine
