#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyBuilder.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Relative tangential speed (m/s) at a contact below which its surfaces count as
// sticking (static friction) rather than sliding (dynamic friction). A rolling ball's
// contact point is at rest, so rolling uses static friction, as it should.
constexpr float kStickSpeed = 0.01f;
// Tolerances for telling a moved child collider from float noise in its relative pose.
constexpr float kPoseEpsilon = 1e-5f;

// Bullet's world with one hook: the engine sets each contact's friction and bounciness
// right before the contact solver reads them.
class SteppingWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    std::function<void()> beforeSolve;

    void solveConstraints(btContactSolverInfo& info) override {
        if (beforeSolve) beforeSolve();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }
};

const PhysicsPart* PartOf(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o ? static_cast<const PhysicsPart*>(o->getUserPointer()) : nullptr;
}

// Which Bullet objects are tested against each other at all. It replaces Bullet's
// group/mask test: parts of one body never meet; two static parts never meet; a
// kinematic body meets static and kinematic parts only where a trigger is involved
// (trigger events need one rigid body, contacts need a dynamic one); and the layer
// collision matrix applies.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const uint32_t* ignoreMask) : ignoreMask_(ignoreMask) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsPart* a = PartOf(p0);
        const PhysicsPart* b = PartOf(p1);
        if (!a || !b) return false;
        if (a->body == b->body) return false;
        const bool dynamicA = a->body->kind == PhysicsBody::Kind::Dynamic;
        const bool dynamicB = b->body->kind == PhysicsBody::Kind::Dynamic;
        if (!dynamicA && !dynamicB) {
            if (!a->body->rigidbody && !b->body->rigidbody) return false;
            if (!a->trigger && !b->trigger) return false;
        }
        return (ignoreMask_[a->layer] & (1u << b->layer)) == 0;
    }

private:
    const uint32_t* ignoreMask_;
};

struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const auto* part = o ? static_cast<const PhysicsPart*>(o->getUserPointer()) : nullptr;
        if (part && part->body->kind == PhysicsBody::Kind::Dynamic && !part->follower) o->activate(true);
        return true;
    }
};

bool NearlyEqual(const btTransform& a, const btTransform& b) {
    const btVector3 d = a.getOrigin() - b.getOrigin();
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    const float dot = std::fabs(qa.dot(qb));
    return d.length2() <= kPoseEpsilon * kPoseEpsilon && dot >= 1.0f - kPoseEpsilon;
}

bool AnyNonZero(std::initializer_list<Vec3> vs) {
    return std::any_of(vs.begin(), vs.end(), [](Vec3 v) { return v != Vec3(0.0f); });
}

}  // namespace

// ---- set-up ----------------------------------------------------------------------

namespace {
// Bullet reserves pools for 4096 contact manifolds and 4096 collision algorithms up
// front (about 4 MB); a course has a ball and a few moving parts touching at once.
// A full pool falls back to ordinary allocation, so the small start never limits a scene.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>(ignoreMask_)),
      emptyShape_(std::make_unique<btEmptyShape>()),
      events_(std::make_unique<ContactEvents>()) {
    auto world =
        std::make_unique<SteppingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
    world->beforeSolve = [this] { ApplyMaterials(); };
    // Gravity is applied by the engine (per body, before the step), never by Bullet.
    world->setGravity(btVector3(0, 0, 0));
    // Push-out of overlapping contacts always goes through Bullet's split impulse, so
    // it moves bodies apart without adding to their velocity: otherwise shallow overlaps
    // feed into the bounce and rebounds come out higher than the bounciness allows.
    world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    // Static objects only move when code moves them, and PushPoses refreshes their
    // bounds then; Bullet need not recompute every static bound every step.
    world->setForceUpdateAllAabbs(false);
    dynamics_ = std::move(world);
    builder_ = std::make_unique<BodyBuilder>(*dynamics_, *emptyShape_);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components are gone by now (the World removes its objects before its systems);
    // only Bullet's side is left to take apart, in dependency order.
    for (auto& body : bodies_) {
        for (auto& part : body->parts) dynamics_->removeRigidBody(part->object.get());
    }
    bodies_.clear();
    dynamics_.reset();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Line("physics", "IgnoreLayerCollision: layers must be 0 to 31, got ", a, " and ", b);
        return;
    }
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    ignoreMask_[a] = ignore ? (ignoreMask_[a] | bitB) : (ignoreMask_[a] & ~bitB);
    ignoreMask_[b] = ignore ? (ignoreMask_[b] | bitA) : (ignoreMask_[b] & ~bitA);
    // Bullet keeps pairs it has found; re-adding the affected bodies re-filters them.
    for (auto& body : bodies_) {
        const bool affected = std::any_of(body->parts.begin(), body->parts.end(),
                                          [&](const auto& p) { return p->layer == a || p->layer == b; });
        if (affected) Teardown(*body);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignoreMask_[a] & (1u << b)) != 0;
}

// ---- registration ----------------------------------------------------------------

Rigidbody* PhysicsWorld::NearestRigidbody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) {
            if (rb->physics_ == this) return rb;
        }
    }
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    if (c.colliderId_ == 0) c.colliderId_ = nextColliderId_++;
    auto at = std::upper_bound(colliders_.begin(), colliders_.end(), &c,
                               [](const Collider* x, const Collider* y) { return x->colliderId_ < y->colliderId_; });
    colliders_.insert(at, &c);
    Attach(c, NearestRigidbody(c));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.physics_ != this) return;
    events_->ColliderRemoved(c);
    Detach(c);
    std::erase(colliders_, &c);
    c.physics_ = nullptr;
}

void PhysicsWorld::ColliderChanging(Collider& c) {
    if (c.body_) Teardown(*c.body_);
}

void PhysicsWorld::Attach(Collider& c, Rigidbody* rb) {
    PhysicsBody* body = rb ? rb->body_ : nullptr;
    if (!body) {
        auto fresh = std::make_unique<PhysicsBody>();
        fresh->id = nextBodyId_++;
        body = fresh.get();
        bodies_.push_back(std::move(fresh));
    }
    Teardown(*body);
    auto at = std::upper_bound(body->colliders.begin(), body->colliders.end(), &c,
                               [](const Collider* x, const Collider* y) { return x->colliderId_ < y->colliderId_; });
    body->colliders.insert(at, &c);
    c.body_ = body;
}

void PhysicsWorld::Detach(Collider& c) {
    PhysicsBody* body = c.body_;
    if (!body) return;
    Teardown(*body);
    std::erase(body->colliders, &c);
    c.body_ = nullptr;
    if (!body->rigidbody) EraseBody(*body);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    if (rb.physics_) return;
    rb.physics_ = this;
    auto body = std::make_unique<PhysicsBody>();
    body->id = nextBodyId_++;
    body->rigidbody = &rb;
    rb.body_ = body.get();
    bodies_.push_back(std::move(body));
    anyDirty_ = true;
    // Colliders below it whose nearest body it now is move over to it.
    const std::vector<Collider*> registered = colliders_;
    for (Collider* c : registered) {
        if (c->body_ == rb.body_ || !c->transform().IsChildOf(rb.transform())) continue;
        if (NearestRigidbody(*c) != &rb) continue;
        Detach(*c);
        Attach(*c, &rb);
    }
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    if (rb.physics_ != this) return;
    PhysicsBody* body = rb.body_;
    Teardown(*body);
    const std::vector<Collider*> orphans = body->colliders;
    for (Collider* c : orphans) c->body_ = nullptr;
    body->colliders.clear();
    rb.body_ = nullptr;
    rb.physics_ = nullptr;
    EraseBody(*body);
    for (Collider* c : orphans) Attach(*c, NearestRigidbody(*c));
}

void PhysicsWorld::RigidbodyChanging(Rigidbody& rb) {
    if (rb.body_) Teardown(*rb.body_);
}

void PhysicsWorld::EraseBody(PhysicsBody& body) {
    Teardown(body);
    std::erase_if(bodies_, [&](const std::unique_ptr<PhysicsBody>& b) { return b.get() == &body; });
}

// ---- building --------------------------------------------------------------------

void PhysicsWorld::Teardown(PhysicsBody& body) {
    body.dirty = true;
    anyDirty_ = true;
    builder_->Teardown(body);
}

void PhysicsWorld::RebuildDirty() {
    if (!anyDirty_) return;
    anyDirty_ = false;
    for (auto& body : bodies_) {
        if (body->dirty) builder_->Build(*body);
    }
}

// ---- the step --------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(World& /*world*/, double seconds) {
    const auto dt = static_cast<btScalar>(seconds);
    if (!(dt > 0)) return;
    SyncLayers();
    DetectReshapes();
    RebuildDirty();
    PushPoses(dt);
    events_->BeforeStep(*dispatcher_);
    dynamics_->getSolverInfo().m_restitutionVelocityThreshold = bounceThreshold_;
    // Exactly one internal step of dt: Bullet's accumulator starts at 0 and returns to 0.
    [[maybe_unused]] const int steps = dynamics_->stepSimulation(dt, 1, dt);
    KELVARIN_ASSERT(steps == 1, "stepSimulation(dt, 1, dt) runs exactly one internal step");
    ++steps_;
    PullPoses();
    events_->Update(*dispatcher_);
}

void PhysicsWorld::OnFrameEnd(World& /*world*/) { events_->FlushExits(); }

void PhysicsWorld::SyncLayers() {
    for (auto& body : bodies_) {
        for (auto& part : body->parts) {
            if (part->layerSource->layer() == part->layer) continue;
            Teardown(*body);  // re-added with the new layer, so Bullet re-filters its pairs
            break;
        }
    }
}

void PhysicsWorld::DetectReshapes() {
    std::vector<Collider*> rehome;
    for (auto& body : bodies_) {
        const Rigidbody* rb = body->rigidbody;
        for (Collider* c : body->colliders) {
            const Transform& t = c->transform();
            if (t.changeStamp() == c->seenStamp_) continue;
            // Re-parented under another body (or out from under one): it changes hands.
            if (NearestRigidbody(*c) != rb) {
                rehome.push_back(c);
                continue;
            }
            if (body->parts.empty()) continue;
            bool reshape = BodyBuilder::AbsScale(t) != c->seenScale_;
            if (!reshape && rb && &c->gameObject() != &rb->gameObject()) {
                // A child collider moved relative to its body: the compound changes.
                const btTransform bodyXf = BodyBuilder::BodyPose(rb->transform());
                const btTransform now = BodyBuilder::LocalPose(*c, *rb, bodyXf);
                for (const auto& part : body->parts) {
                    for (size_t i = 0; i < part->colliders.size(); ++i) {
                        if (part->colliders[i] != c) continue;
                        const btTransform& was = part->follower ? part->local : part->childLocal[i];
                        if (!NearlyEqual(now, was)) reshape = true;
                    }
                }
            }
            if (reshape) {
                Teardown(*body);
                break;
            }
        }
    }
    for (Collider* c : rehome) {
        Detach(*c);
        Attach(*c, NearestRigidbody(*c));
    }
}

void PhysicsWorld::PushPoses(float dt) {
    for (auto& body : bodies_) {
        if (body->parts.empty()) continue;
        if (body->rigidbody) {
            PushRigid(*body, dt);
            continue;
        }
        Collider& c = *body->colliders.front();
        if (c.transform().changeStamp() == c.seenStamp_) continue;
        c.seenStamp_ = c.transform().changeStamp();
        // A static collider moved by code jumps there; bodies around it wake up.
        PhysicsPart& part = *body->parts.front();
        WakeAround(part);
        const btTransform xf = BodyBuilder::ColliderPose(c);
        part.object->setWorldTransform(xf);
        part.object->setInterpolationWorldTransform(xf);
        dynamics_->updateSingleAabb(part.object.get());
        WakeAround(part);
    }
}

void PhysicsWorld::PushRigid(PhysicsBody& body, float dt) {
    Rigidbody& rb = *body.rigidbody;
    btRigidBody& main = *body.main();
    const Transform& t = rb.transform();
    const bool movedByCode = t.changeStamp() != rb.seenStamp_;
    const bool moveAsked = rb.movePosition_ || rb.moveRotation_;
    btTransform target = main.getWorldTransform();
    if (moveAsked) {
        if (rb.movePosition_) target.setOrigin(ToBt(*rb.movePosition_));
        if (rb.moveRotation_) target.setRotation(ToBt(*rb.moveRotation_));
    } else if (movedByCode) {
        target = BodyBuilder::BodyPose(t);
    }
    if (body.kind == PhysicsBody::Kind::Kinematic) {
        // The previous pose stays as Bullet's interpolation pose: it derives the
        // body's velocity from the difference, so contacts push and carry.
        main.setWorldTransform(target);
    } else {
        if (moveAsked || movedByCode) {
            main.setWorldTransform(target);
            main.setInterpolationWorldTransform(target);
            main.activate(true);
        }
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
        Integrate(rb, dt);
    }
    for (size_t i = 1; i < body.parts.size(); ++i) {
        PhysicsPart& f = *body.parts[i];
        f.object->setWorldTransform(main.getWorldTransform() * f.local);
    }
}

// Gravity, forces and drag change the velocity before the contact solver runs, in the
// order the engine this mirrors uses: v += (F/m + a + g) dt + J/m + dv, then
// v *= 1 / (1 + drag dt). Bullet's own gravity and damping are off (its damping is
// (1 - d)^dt, a different curve), so these are the only ones applied.
void PhysicsWorld::Integrate(Rigidbody& rb, float dt) {
    btRigidBody& b = *rb.body_->main();
    const bool pending = AnyNonZero({rb.force_, rb.acceleration_, rb.impulse_, rb.velocityChange_, rb.torque_,
                                     rb.angularAcceleration_, rb.angularImpulse_, rb.angularVelocityChange_});
    if (pending) b.activate(true);
    if (b.getActivationState() != ISLAND_SLEEPING) {
        const float invMass = 1.0f / rb.mass_;
        Vec3 v = FromBt(b.getLinearVelocity());
        Vec3 a = rb.force_ * invMass + rb.acceleration_;
        if (rb.useGravity_) a += gravity_;
        v += rb.impulse_ * invMass + rb.velocityChange_;
        v += a * dt;
        v *= 1.0f / (1.0f + rb.drag_ * dt);

        const btMatrix3x3& invInertia = b.getInvInertiaTensorWorld();
        btVector3 w = b.getAngularVelocity();
        w += invInertia * ToBt(rb.angularImpulse_) + ToBt(rb.angularVelocityChange_);
        w += (invInertia * ToBt(rb.torque_) + ToBt(rb.angularAcceleration_)) * dt;
        w *= 1.0f / (1.0f + rb.angularDrag_ * dt);
        const float speed = w.length();
        if (speed > rb.maxAngularVelocity_) w *= rb.maxAngularVelocity_ / speed;

        b.setLinearVelocity(ToBt(v));
        b.setAngularVelocity(w);
        rb.stepStartVelocity_ = v;
    } else {
        rb.stepStartVelocity_ = Vec3(0.0f);
    }
    rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = Vec3(0.0f);
    rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityChange_ = Vec3(0.0f);
}

void PhysicsWorld::PullPoses() {
    for (auto& body : bodies_) {
        Rigidbody* rb = body->rigidbody;
        if (!rb || body->parts.empty()) continue;
        btRigidBody& b = *body->main();
        Transform& t = rb->transform();
        if (body->kind == PhysicsBody::Kind::Dynamic) {
            if (b.getActivationState() != ISLAND_SLEEPING) {
                btVector3 w = b.getAngularVelocity();
                const float speed = w.length();
                if (speed > rb->maxAngularVelocity_) b.setAngularVelocity(w * (rb->maxAngularVelocity_ / speed));
                const btTransform& xf = b.getWorldTransform();
                t.SetPositionAndRotation(FromBt(xf.getOrigin()), FromBt(xf.getRotation()));
            }
        } else {
            rb->stepStartVelocity_ = FromBt(b.getLinearVelocity());
            if (rb->movePosition_ || rb->moveRotation_) {
                const btTransform& xf = b.getWorldTransform();
                t.SetPositionAndRotation(FromBt(xf.getOrigin()), FromBt(xf.getRotation()));
            }
            rb->movePosition_.reset();
            rb->moveRotation_.reset();
        }
        // Our own writes are not moves by code.
        rb->seenStamp_ = t.changeStamp();
        for (Collider* c : body->colliders) c->seenStamp_ = c->transform().changeStamp();
    }
}

void PhysicsWorld::WakeAround(const PhysicsPart& part) {
    btVector3 lo, hi;
    part.object->getCollisionShape()->getAabb(part.object->getWorldTransform(), lo, hi);
    WakeCallback wake;
    broadphase_->aabbTest(lo, hi, wake);
}

// Friction and bounciness of every contact, by the colliders' materials and the
// engine's combine rules. Runs inside the step, after collision detection.
void PhysicsWorld::ApplyMaterials() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const auto* p0 = static_cast<const PhysicsPart*>(m->getBody0()->getUserPointer());
        const auto* p1 = static_cast<const PhysicsPart*>(m->getBody1()->getUserPointer());
        if (!p0 || !p1 || p0->trigger || p1->trigger) continue;
        const btRigidBody* b0 = btRigidBody::upcast(m->getBody0());
        const btRigidBody* b1 = btRigidBody::upcast(m->getBody1());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& cp = m->getContactPoint(j);
            const Collider* c0 = p0->ColliderAt(cp.m_partId0, cp.m_index0);
            const Collider* c1 = p1->ColliderAt(cp.m_partId1, cp.m_index1);
            if (!c0 || !c1) continue;
            const btVector3 r0 = cp.getPositionWorldOnA() - b0->getWorldTransform().getOrigin();
            const btVector3 r1 = cp.getPositionWorldOnB() - b1->getWorldTransform().getOrigin();
            const btVector3 rel = b0->getVelocityInLocalPoint(r0) - b1->getVelocityInLocalPoint(r1);
            const btVector3 tangential = rel - cp.m_normalWorldOnB * cp.m_normalWorldOnB.dot(rel);
            const bool sliding = tangential.length2() > kStickSpeed * kStickSpeed;
            cp.m_combinedFriction = CombinedFriction(c0->material(), c1->material(), sliding);
            cp.m_combinedRestitution = CombinedBounciness(c0->material(), c1->material());
        }
    }
}

// ---- state and queries -----------------------------------------------------------

uint64_t PhysicsWorld::StateHash() const {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (const auto& body : bodies_) {
        const Rigidbody* rb = body->rigidbody;
        if (!rb) continue;
        const Vec3 p = rb->position(), v = rb->velocity(), w = rb->angularVelocity();
        const Quat q = rb->rotation();
        for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z}) mix(f);
    }
    return h;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                bool queryTriggers) {
    RebuildDirty();
    auto hits = PhysicsQuery::Ray(*dynamics_, origin, direction, maxDistance, layerMask, queryTriggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 bool queryTriggers) {
    RebuildDirty();
    return PhysicsQuery::Ray(*dynamics_, origin, direction, maxDistance, layerMask, queryTriggers, true);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   uint32_t layerMask, bool queryTriggers) {
    RebuildDirty();
    auto hits =
        PhysicsQuery::Sphere(*dynamics_, origin, radius, direction, maxDistance, layerMask, queryTriggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    uint32_t layerMask, bool queryTriggers) {
    RebuildDirty();
    return PhysicsQuery::Sphere(*dynamics_, origin, radius, direction, maxDistance, layerMask, queryTriggers, true);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool queryTriggers) {
    RebuildDirty();
    return PhysicsQuery::Overlap(*dynamics_, center, radius, layerMask, queryTriggers);
}

}  // namespace engine
