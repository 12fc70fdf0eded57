/*
 * Turns a PhysicsBody's colliders into Bullet rigid bodies and registers them with the dynamics
 * world. A body without a Rigidbody becomes one static part; otherwise the solid colliders merge
 * into a main part, while triggers, and concave colliders of a kinematic body, become separate
 * kinematic followers. Build appends parts without removing old ones, so a rebuild needs Teardown
 * first. Teardown saves the velocities in the Rigidbody and a dynamic build reads them back, so
 * motion survives the rebuild.
 */
#include "engine/physics/BodyBuilder.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The comparison is exact, which works because LocalPose returns a literal identity for a collider
// without offset. A computed product could differ by rounding and miss the single-shape path.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin() == btVector3(0, 0, 0) && t.getBasis() == btMatrix3x3::getIdentity();
}

// Working record for one collider during a build, used for solids and followers alike. It holds
// plain pointers and frees nothing.
struct SolidChild {
    Collider* collider;
    btCollisionShape* shape;
    float volume;
    btTransform local;
};

// Diagonal inertia of the body's solids about its origin, the mass shared by volume
// (parallel axes for offset children; the cross terms are dropped, as Bullet keeps a
// diagonal tensor in the body frame).
btVector3 Inertia(const std::vector<SolidChild>& solids, float mass) {
    // Bullet reads a zero inertia as an axis that cannot turn, so a body without solids gets a
    // small nonzero one: mass 2 gives 0.2 per axis.
    if (solids.empty()) return btVector3(1, 1, 1) * (0.1f * mass);
    btVector3 out(0, 0, 0);
    if (solids.size() == 1 && IsIdentity(solids[0].local)) {
        solids[0].shape->calculateLocalInertia(mass, out);
        return out;
    }
    float total = 0;
    for (const auto& s : solids) total += s.volume;
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const auto& s : solids) {
        // Volumes 1 and 3 with mass 8 get 2 and 6. If the volumes add up to zero, the mass is
        // split evenly, which avoids dividing by zero.
        const float m = total > 0 ? mass * s.volume / total : mass / static_cast<float>(solids.size());
        btVector3 d;
        s.shape->calculateLocalInertia(m, d);
        const btMatrix3x3& r = s.local.getBasis();
        const btMatrix3x3 diag(d.x(), 0, 0, 0, d.y(), 0, 0, 0, d.z());
        // Rotates the child's diagonal tensor from its own axes into the body's.
        btMatrix3x3 i = r * diag * r.transpose();
        const btVector3 p = s.local.getOrigin();
        const float pp = p.dot(p);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Parallel-axis term: a child of mass 3 at (2, 0, 0) has pp = 4, so it adds 3 * (4
                // - 4) = 0 about x and 12 about y and z.
                i[row][col] += m * ((row == col ? pp : 0.0f) - p[row] * p[col]);
                sum[row][col] += i[row][col];
            }
        }
    }
    return btVector3(sum[0][0], sum[1][1], sum[2][2]);
}

// Makes an unregistered part; the caller fills in the rest and adds it to the world. The user
// pointer leads from the Bullet object back to its part and stays valid when the unique_ptr is
// moved. There is no motion state, so the start pose is passed in directly.
std::unique_ptr<PhysicsPart> NewPart(PhysicsBody& body, btCollisionShape* shape, float mass, const btVector3& inertia,
                                     const btTransform& pose) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    auto part = std::make_unique<PhysicsPart>();
    part->body = &body;
    part->object = std::make_unique<btRigidBody>(info);
    part->object->setUserPointer(part.get());
    return part;
}

// Kinematic objects: Bullet flags a massless body static; clearing that keeps it out of
// the static set, so it stays awake and gets a derived velocity every step.
void MakeKinematic(btRigidBody& object, bool trigger) {
    // Must run before addRigidBody, which sorts bodies by these flags.
    int flags =
        (object.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    // Overlaps are still detected, but nothing is pushed.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setActivationState(DISABLE_DEACTIVATION);
}

}  // namespace

Vec3 BodyBuilder::AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

btTransform BodyBuilder::ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(c.center()), t.rotation());
}

// Scale is left out because btTransform holds just a rotation and an origin; it goes into the
// shapes through AbsScale.
btTransform BodyBuilder::BodyPose(const Transform& t) { return ToBt(t.position(), t.rotation()); }

btTransform BodyBuilder::LocalPose(const Collider& c, const Rigidbody& rb, const btTransform& bodyPose) {
    if (&c.gameObject() == &rb.gameObject() && c.center() == Vec3(0.0f)) return btTransform::getIdentity();
    // With no rotation, a body at x = 5 and a collider at x = 7 give a local x of 2.
    return bodyPose.inverse() * ColliderPose(c);
}

void BodyBuilder::Teardown(PhysicsBody& body) {
    if (body.parts.empty()) return;
    if (Rigidbody* rb = body.rigidbody) {
        const btRigidBody* main = body.main();
        rb->velocity_ = FromBt(main->getLinearVelocity());
        rb->angularVelocity_ = FromBt(main->getAngularVelocity());
    }
    // The world holds raw pointers, so the objects must leave it before clear() frees them. The
    // velocities above are read first for the same reason.
    for (auto& part : body.parts) world_.removeRigidBody(part->object.get());
    body.parts.clear();
}

void BodyBuilder::Build(PhysicsBody& body) {
    // Cleared even when no part results, as for a static body without colliders.
    body.dirty = false;
    if (body.rigidbody) {
        BuildRigid(body);
    } else {
        BuildStatic(body);
    }
}

void BodyBuilder::BuildStatic(PhysicsBody& body) {
    body.kind = PhysicsBody::Kind::Static;
    if (body.colliders.empty()) return;
    Collider& c = *body.colliders.front();
    const Vec3 scale = AbsScale(c.transform());
    // Recorded before the shape is checked, so the stamp and scale are current even if no part
    // gets built.
    c.seenStamp_ = c.transform().changeStamp();
    c.seenScale_ = scale;
    btCollisionShape* shape = c.Shape(scale, false).shape;
    if (!shape) return;
    auto part = NewPart(body, shape, 0, btVector3(0, 0, 0), ColliderPose(c));
    part->colliders = {&c};
    part->trigger = c.isTrigger();
    part->layerSource = &c.gameObject();
    part->layer = c.gameObject().layer();
    if (part->trigger) {
        part->object->setCollisionFlags(part->object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    world_.addRigidBody(part->object.get());
    body.parts.push_back(std::move(part));
}

void BodyBuilder::BuildRigid(PhysicsBody& body) {
    Rigidbody& rb = *body.rigidbody;
    const bool kinematic = rb.isKinematic_;
    body.kind = kinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
    const Transform& bodyT = rb.transform();
    const btTransform bodyXf = BodyPose(bodyT);
    rb.seenStamp_ = bodyT.changeStamp();

    std::vector<SolidChild> solids, followers;
    for (Collider* c : body.colliders) {
        const Vec3 scale = AbsScale(c->transform());
        c->seenStamp_ = c->transform().changeStamp();
        c->seenScale_ = scale;
        // Bullet's no-response flag covers a whole object, so a trigger cannot share the main part
        // with solids.
        const bool follows = c->isTrigger() || (kinematic && c->concave());
        // The convex form is requested just for a concave solid on a dynamic body, since Bullet's
        // triangle meshes are not meant for moving dynamic objects.
        const ColliderShape& s = c->Shape(scale, !follows && c->concave());
        if (!s.shape) continue;
        (follows ? followers : solids).push_back({c, s.shape, s.volume, LocalPose(*c, rb, bodyXf)});
    }

    std::unique_ptr<btCompoundShape> compound;
    // The main part is built even without solids, so a body with nothing but triggers still has an
    // object that carries its pose and velocity.
    btCollisionShape* shape = &empty_;
    if (solids.size() == 1 && IsIdentity(solids[0].local)) {
        shape = solids[0].shape;
    } else if (!solids.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (const auto& s : solids) compound->addChildShape(s.local, s.shape);
        shape = compound.get();
    }
    const float mass = kinematic ? 0.0f : rb.mass_;
    const btVector3 inertia = kinematic ? btVector3(0, 0, 0) : Inertia(solids, mass);
    auto main = NewPart(body, shape, mass, inertia, bodyXf);
    // Bullet keeps a raw pointer to the compound, so the part takes ownership; the move leaves its
    // address unchanged.
    main->compound = std::move(compound);
    for (const auto& s : solids) {
        // Filled in the order the compound's children were added, so a child index also finds its
        // collider and local pose.
        main->colliders.push_back(s.collider);
        main->childLocal.push_back(s.local);
    }
    main->layerSource = &rb.gameObject();
    main->layer = rb.gameObject().layer();
    btRigidBody& object = *main->object;
    if (kinematic) {
        MakeKinematic(object, false);
    } else {
        // Without this flag addRigidBody would give the body the world's gravity. Together with
        // the zero set after the add, it means Bullet applies none itself.
        object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Treats the threshold as kinetic energy per unit mass, v * v / 2, so 0.005 becomes a
        // speed of 0.1. The same number limits the angular speed.
        const float sleepSpeed = std::sqrt(2.0f * rb.sleepThreshold_);
        object.setSleepingThresholds(sleepSpeed, sleepSpeed);
        object.setLinearVelocity(ToBt(rb.velocity_));
        object.setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    world_.addRigidBody(&object);
    object.setGravity(btVector3(0, 0, 0));
    body.parts.push_back(std::move(main));

    for (const auto& f : followers) {
        // A follower is massless and kinematic even on a dynamic body, and Bullet knows no link
        // between the two. The part therefore keeps its local pose, from which its world pose
        // follows as body pose times local.
        auto part = NewPart(body, f.shape, 0, btVector3(0, 0, 0), bodyXf * f.local);
        part->colliders = {f.collider};
        part->local = f.local;
        part->follower = true;
        part->trigger = f.collider->isTrigger();
        part->layerSource = &f.collider->gameObject();
        part->layer = f.collider->gameObject().layer();
        MakeKinematic(*part->object, part->trigger);
        world_.addRigidBody(part->object.get());
        body.parts.push_back(std::move(part));
    }
}

}  // namespace engine
