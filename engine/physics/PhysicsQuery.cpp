/*
 * Runs ray, swept-sphere and sphere-overlap queries on a Bullet world and turns the results into
 * engine hits. A query hands Bullet a collector, which is asked first per broadphase object, to
 * skip unwanted parts, and then per hit, to find the collider behind the shape index and filter it
 * again. Ray and sweep collectors gather hits as fractions of a cut length, which are then sorted
 * and scaled to distances. The world's objects must carry their PhysicsPart as user pointer.
 */
#include "engine/physics/PhysicsQuery.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {

// The cast is unchecked, so the user pointer must be a PhysicsPart or null; null makes the filters
// below reject the object.
const PhysicsPart* PartOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsPart*>(o->getUserPointer()) : nullptr;
}

const PhysicsPart* PartOf(const btBroadphaseProxy* proxy) {
    return PartOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Tests the collider's own layer and trigger flag, so children of one compound can differ. Layer 3
// needs bit 1u << 3 = 8 in the mask; the shift holds only for layers 0 to 31.
bool Accepts(const Collider* c, uint32_t mask, bool triggers) {
    if (!c) return false;
    if (!triggers && c->isTrigger()) return false;
    return (mask & (1u << c->gameObject().layer())) != 0;
}

// A part is worth testing if any of its colliders could be accepted.
bool PartWanted(const PhysicsPart* part, uint32_t mask, bool triggers) {
    if (!part) return false;
    return std::any_of(part->colliders.begin(), part->colliders.end(),
                       [&](const Collider* c) { return Accepts(c, mask, triggers); });
}

// "As far as the world reaches": the ray is cut where it leaves the bounds of
// everything in the broadphase, which keeps single-precision fractions meaningful.
// The half-diagonal is glm::length of the extent: a glm vector's own length() is its
// component count, which cut rays from mid-world at 2.5 m past the centre.
float ReachableLength(btCollisionWorld& world, Vec3 origin, float maxDistance, float pad) {
    btVector3 lo, hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    const Vec3 center = FromBt((lo + hi) * 0.5f);
    // No corner is farther away than the distance to the centre plus the half-diagonal. From the
    // centre of a 20 m cube with no pad that gives 0 + 17.32 + 0 + 1 = 18.32, so an infinite
    // maxDistance becomes 18.32 while 5 stays 5.
    const float reach = glm::length(origin - center) + glm::length(FromBt(hi - lo)) * 0.5f + pad + 1.0f;
    return std::min(maxDistance, reach);
}

struct Found {
    float fraction;
    Collider* collider;
    Vec3 normal;
    Vec3 point;
    int triangle;
};

void Keep(std::vector<Found>& found, const Found& f, bool all) {
    // Without `all` the newest hit replaces the previous one. This is right only because the
    // collectors lower m_closestHitFraction after each accepted hit, so Bullet reports nothing
    // farther afterwards.
    if (!all) {
        found.assign(1, f);
        return;
    }
    // A collider can be hit several times, as a mesh is through several triangles; only its
    // nearest hit stays, so 0.6 followed by 0.4 leaves 0.4.
    for (Found& g : found) {
        if (g.collider != f.collider) continue;
        if (f.fraction < g.fraction) g = f;
        return;
    }
    found.push_back(f);
}

std::vector<RaycastHit> ToHits(std::vector<Found>& found, float length) {
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->colliderId() < b.collider->colliderId();
    });
    std::vector<RaycastHit> hits;
    for (const Found& f : found) {
        RaycastHit h;
        h.point = f.point;
        h.normal = f.normal;
        // `length` must be the cut length the fractions were measured on: 0.25 of 40 m gives 10 m.
        h.distance = f.fraction * length;
        h.collider = f.collider;
        h.triangleIndex = f.triangle;
        hits.push_back(h);
    }
    return hits;
}

class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(btVector3 from, btVector3 to, uint32_t mask, bool triggers, bool all)
        : from_(from), to_(to), mask_(mask), triggers_(triggers), all_(all) {}

    // Replaces Bullet's group and mask test. It works per part, so a compound passes when one
    // child qualifies, and addSingleResult must still check the child actually hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return PartWanted(PartOf(proxy), mask_, triggers_); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsPart* part = PartOf(r.m_collisionObject);
        // Without shape info both numbers are -1, and ColliderAt then gives the part's first
        // collider, the right one for a single-shape part.
        const int shapePart = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = part ? part->ColliderAt(shapePart, index) : nullptr;
        // Returning the fraction unchanged keeps the search range, so a rejected collider doesn't
        // hide one behind it.
        if (!Accepts(c, mask_, triggers_)) return m_closestHitFraction;
        const btMatrix3x3& basis = r.m_collisionObject->getWorldTransform().getBasis();
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
        // In a compound the index is a child number, so it counts as a triangle only when the part
        // has no compound and Bullet gave a shape part.
        const bool concaveHit = !part->compound && shapePart >= 0;
        Keep(found,
             {r.m_hitFraction, c, FromBt(n.normalized()), FromBt(from_.lerp(to_, r.m_hitFraction)),
              concaveHit ? index : -1},
             all_);
        m_collisionObject = r.m_collisionObject;
        if (!all_) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

    std::vector<Found> found;

private:
    btVector3 from_, to_;
    uint32_t mask_;
    bool triggers_, all_;
};

class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(uint32_t mask, bool triggers, bool all) : mask_(mask), triggers_(triggers), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return PartWanted(PartOf(proxy), mask_, triggers_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A sweep starting inside a collider is not a hit on it.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        const PhysicsPart* part = PartOf(r.m_hitCollisionObject);
        const int shapePart = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = part ? part->ColliderAt(shapePart, index) : nullptr;
        if (!Accepts(c, mask_, triggers_)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Keep(found, {r.m_hitFraction, c, FromBt(n.normalized()), FromBt(r.m_hitPointLocal), -1}, all_);
        if (!all_) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

    std::vector<Found> found;

private:
    uint32_t mask_;
    bool triggers_, all_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject* probe, uint32_t mask, bool triggers)
        : probe_(probe), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return PartWanted(PartOf(proxy), mask_, triggers_); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                             const btCollisionObjectWrapper* w1, int part1, int index1) override {
        // Bullet can also report pairs that are still slightly apart; a positive distance is such
        // a gap, while exact touching (0) counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either object, so the part, shape part and index must all be taken
        // from the other side.
        const bool probeFirst = w0->getCollisionObject() == probe_;
        const PhysicsPart* part = PartOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
        Collider* c = part ? part->ColliderAt(probeFirst ? part1 : part0, probeFirst ? index1 : index0) : nullptr;
        if (Accepts(c, mask_, triggers_) && std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
        }
        return 0;
    }

    std::vector<Collider*> found;

private:
    const btCollisionObject* probe_;
    uint32_t mask_;
    bool triggers_;
};

}  // namespace

std::vector<RaycastHit> PhysicsQuery::Ray(btCollisionWorld& world, Vec3 origin, Vec3 direction, float maxDistance,
                                          uint32_t layerMask, bool queryTriggers, bool all) {
    const float dirLength = glm::length(direction);
    // Written as negations so that NaN is rejected too; a zero direction would otherwise divide by
    // zero below.
    if (!(dirLength > 1e-12f) || !(maxDistance > 0)) return {};
    const Vec3 dir = direction / dirLength;
    const float length = ReachableLength(world, origin, maxDistance, 0);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCollector collector(from, to, layerMask, queryTriggers, all);
    world.rayTest(from, to, collector);
    return ToHits(collector.found, length);
}

std::vector<RaycastHit> PhysicsQuery::Sphere(btCollisionWorld& world, Vec3 origin, float radius, Vec3 direction,
                                             float maxDistance, uint32_t layerMask, bool queryTriggers, bool all) {
    const float dirLength = glm::length(direction);
    if (!(dirLength > 1e-12f) || !(maxDistance > 0) || !(radius >= 0)) return {};
    const Vec3 dir = direction / dirLength;
    const float length = ReachableLength(world, origin, maxDistance, radius);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    SweepCollector collector(layerMask, queryTriggers, all);
    world.convexSweepTest(&sphere, from, to, collector, 0);
    std::vector<RaycastHit> hits;
    // The collector skips hits at fraction 0, so colliders touching the sphere at its start have
    // to come from a separate overlap test.
    if (all) {
        for (Collider* c : Overlap(world, origin, radius, layerMask, queryTriggers)) {
            RaycastHit h;
            h.point = Vec3(0.0f);
            h.normal = -dir;
            h.distance = 0;
            h.collider = c;
            hits.push_back(h);
        }
        // A collider touched at the start may also yield a later sweep hit, for example on another
        // triangle of a mesh; dropping it keeps one entry per collider.
        std::erase_if(collector.found, [&](const Found& f) {
            return std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == f.collider; });
        });
    }
    for (const RaycastHit& h : ToHits(collector.found, length)) hits.push_back(h);
    return hits;
}

std::vector<Collider*> PhysicsQuery::Overlap(btCollisionWorld& world, Vec3 center, float radius, uint32_t layerMask,
                                             bool queryTriggers) {
    if (!(radius >= 0)) return {};
    btSphereShape sphere(radius);
    // The probe is never added to the world and only borrows the sphere's shape, so both need to
    // live just until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector collector(&probe, layerMask, queryTriggers);
    world.contactTest(&probe, collector);
    std::sort(collector.found.begin(), collector.found.end(),
              [](const Collider* a, const Collider* b) { return a->colliderId() < b->colliderId(); });
    return collector.found;
}

}  // namespace engine
