/*
 * Compares the contact points of each step with the pairs remembered from the last one and calls
 * the components on both sides. Update first builds the whole event list, then swaps in the new
 * pair list, and only then runs callbacks. ColliderRemoved may therefore erase pairs from current_
 * in the middle of a delivery; it queues their Exits, which FlushExits sends afterwards. Points,
 * pairs and events all share one order, by lower and then higher collider id.
 */
#include "engine/physics/ContactEvents.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Bullet keeps manifold points up to a couple of centimetres apart so that contacts
// persist; a pair only counts as touching when the surfaces are (almost) in contact.
// Triggers report overlap only.
constexpr float kCollisionTouchDistance = 0.005f;
constexpr float kTriggerTouchDistance = 0.0f;

// The lower id decides and the higher one breaks ties: (1, 9) comes before (2, 3). The sort, the
// merge in Update and the binary search in Find must all use this same order.
bool KeyLess(uint64_t lo1, uint64_t hi1, uint64_t lo2, uint64_t hi2) { return lo1 != lo2 ? lo1 < lo2 : hi1 < hi2; }

}  // namespace

void ContactEvents::BeforeStep(btCollisionDispatcher& dispatcher) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const auto* p0 = static_cast<const PhysicsPart*>(m->getBody0()->getUserPointer());
        const auto* p1 = static_cast<const PhysicsPart*>(m->getBody1()->getUserPointer());
        // Solid pairs keep their points, because Bullet carries them from step to step to hold
        // resting contacts steady.
        if (!p0 || !p1 || !(p0->trigger || p1->trigger)) continue;
        // Bullet skips pairs where neither side is awake: their points must stay.
        if (m->getBody0()->isActive() || m->getBody1()->isActive()) m->clearManifold();
    }
}

void ContactEvents::Collect(btCollisionDispatcher& dispatcher) {
    points_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const auto* p0 = static_cast<const PhysicsPart*>(m->getBody0()->getUserPointer());
        const auto* p1 = static_cast<const PhysicsPart*>(m->getBody1()->getUserPointer());
        if (!p0 || !p1) continue;
        const bool trigger = p0->trigger || p1->trigger;
        const float limit = trigger ? kTriggerTouchDistance : kCollisionTouchDistance;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            // Distance is positive across a gap. Surfaces 0.004 apart still count as touching for
            // two solid colliders but not when one side is a trigger.
            if (cp.getDistance() > limit) continue;
            // Colliders are looked up for each point, not once per manifold, since the lookup
            // depends on the point's own part and index. Points of one pair are brought together
            // by the sort below.
            Collider* c0 = p0->ColliderAt(cp.m_partId0, cp.m_index0);
            Collider* c1 = p1->ColliderAt(cp.m_partId1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Bullet's normal points from body 1 towards body 0; store it from b towards a.
            const bool flip = c0->colliderId() > c1->colliderId();
            // With id 7 on body 0 and id 3 on body 1, flip is true: a becomes 3 and b becomes 7,
            // the two surface points trade places and the normal is negated, so it still runs from
            // b to a. A pair thus has one key whichever way round Bullet reports it.
            Point p;
            p.a = flip ? c1 : c0;
            p.b = flip ? c0 : c1;
            p.lo = p.a->colliderId();
            p.hi = p.b->colliderId();
            p.trigger = trigger;
            p.onA = FromBt(flip ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
            p.onB = FromBt(flip ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB());
            p.normal = FromBt(flip ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
            p.separation = cp.getDistance();
            p.impulse = cp.getAppliedImpulse();
            points_.push_back(p);
        }
    }
    // Stable: points of one pair keep the manifolds' (deterministic) order.
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point& x, const Point& y) { return KeyLess(x.lo, x.hi, y.lo, y.hi); });
}

void ContactEvents::Update(btCollisionDispatcher& dispatcher) {
    Collect(dispatcher);

    // Merge the sorted pair lists of the last step and this one.
    events_.clear();
    std::vector<Pair>& next = next_;
    next.clear();
    // Example: old pairs (1,2) and (1,5), both entered, meet points (1,5), (1,5), (3,4). The
    // result is Exit for (1,2), Stay for (1,5) with first 0 and count 2, and Enter for (3,4) with
    // first 2 and count 1.
    size_t i = 0, j = 0;
    while (i < current_.size() || j < points_.size()) {
        const bool haveOld = i < current_.size();
        const bool haveNew = j < points_.size();
        size_t groupEnd = j;
        if (haveNew) {
            while (groupEnd < points_.size() && points_[groupEnd].lo == points_[j].lo &&
                   points_[groupEnd].hi == points_[j].hi) {
                ++groupEnd;
            }
        }
        const Pair* old = haveOld ? &current_[i] : nullptr;
        const Point* now = haveNew ? &points_[j] : nullptr;
        if (old && (!now || KeyLess(old->lo, old->hi, now->lo, now->hi))) {
            if (old->entered) events_.push_back({Kind::Exit, *old, 0, 0});
            ++i;
            continue;
        }
        Pair pair{now->lo, now->hi, now->a, now->b, now->trigger, false};
        Kind kind = Kind::Enter;
        if (old && old->lo == now->lo && old->hi == now->hi) {
            pair.entered = old->entered;
            kind = old->entered ? Kind::Stay : Kind::Enter;
            ++i;
        }
        next.push_back(pair);
        events_.push_back({kind, pair, j, groupEnd - j});
        j = groupEnd;
    }
    // Must happen before delivery: Find and ColliderRemoved then see this step's pairs. A pair
    // that just ended is no longer in the list, so removing its collider during a callback cannot
    // queue a second Exit.
    current_.swap(next);

    // Callbacks below may end pairs (ColliderRemoved) but never start a step, so the
    // event list and the points stay as collected.
    KELVARIN_ASSERT(!delivering_, "no physics step starts while contact events are being delivered");
    delivering_ = true;
    for (const Event& e : events_) {
        if (e.kind != Kind::Exit) {
            // Looked up afresh for each event, because a callback can erase pairs and shift the
            // elements of current_; a pointer kept across Deliver could be stale.
            Pair* live = Find(e.pair.lo, e.pair.hi);
            if (!live) continue;  // one of its colliders left during this delivery
            // Set before Deliver, so that if the Enter callback itself disables a collider,
            // ColliderRemoved finds the pair entered and queues the matching Exit. A pair removed
            // before its Enter gets neither.
            live->entered = true;
        }
        Deliver(e);
    }
    delivering_ = false;
    FlushExits();
}

ContactEvents::Pair* ContactEvents::Find(uint64_t lo, uint64_t hi) {
    auto it = std::lower_bound(current_.begin(), current_.end(), std::pair(lo, hi),
                               [](const Pair& p, auto key) { return KeyLess(p.lo, p.hi, key.first, key.second); });
    return (it != current_.end() && it->lo == lo && it->hi == hi) ? &*it : nullptr;
}

// The second target stays null when the collider has no body or the body sits on the same object,
// so no component hears an event twice.
ContactEvents::Side ContactEvents::SideOf(Collider& self, Collider& other) {
    Side s{};
    s.targets[0] = &self.gameObject();
    Rigidbody* rb = self.attachedRigidbody();
    s.targets[1] = (rb && &rb->gameObject() != s.targets[0]) ? &rb->gameObject() : nullptr;
    s.other = &other;
    s.otherBody = other.attachedRigidbody();
    return s;
}

void ContactEvents::Send(const Side& side, Kind kind, bool trigger, const Collision* collision) {
    for (GameObject* go : side.targets) {
        if (!go) continue;
        // A callback may add or remove components of this object: walk a copy. Removed
        // components stay in memory until the end of the frame.
        const auto& all = go->components();
        // Up to 16 components fit on the stack; a 17th moves the list to the heap. Components
        // added by a callback are not in the copy and hear nothing of this event.
        Component* few[16];
        std::vector<Component*> many;
        Component** receivers = few;
        if (all.size() > std::size(few)) {
            many.resize(all.size());
            receivers = many.data();
        }
        const size_t n = all.size();
        for (size_t i = 0; i < n; ++i) receivers[i] = all[i].get();
        for (size_t i = 0; i < n; ++i) {
            Component* c = receivers[i];
            // Tested right before each call, so a component that an earlier receiver switched off
            // is skipped.
            if (!c->isActiveAndEnabled()) continue;
            if (trigger) {
                if (kind == Kind::Enter) ComponentEvents::TriggerEnter(*c, *side.other);
                if (kind == Kind::Stay) ComponentEvents::TriggerStay(*c, *side.other);
                if (kind == Kind::Exit) ComponentEvents::TriggerExit(*c, *side.other);
            } else {
                if (kind == Kind::Enter) ComponentEvents::CollisionEnter(*c, *collision);
                if (kind == Kind::Stay) ComponentEvents::CollisionStay(*c, *collision);
                if (kind == Kind::Exit) ComponentEvents::CollisionExit(*c, *collision);
            }
        }
    }
}

void ContactEvents::Deliver(const Event& e) {
    // Both sides are resolved before any callback runs, so what side A's receivers do cannot
    // change who is told on side B.
    const Side sideA = SideOf(*e.pair.a, *e.pair.b);
    const Side sideB = SideOf(*e.pair.b, *e.pair.a);
    if (e.pair.trigger) {
        Send(sideA, e.kind, true, nullptr);
        Send(sideB, e.kind, true, nullptr);
        return;
    }
    // These two objects are overwritten by the next solid event, so a receiver that wants the data
    // later has to copy it.
    Collision& onA = onA_;
    Collision& onB = onB_;
    onA.contacts.clear();
    onB.contacts.clear();
    onA.collider = e.pair.b;
    onA.rigidbody = sideA.otherBody;
    onB.collider = e.pair.a;
    onB.rigidbody = sideB.otherBody;
    onA.relativeVelocity = onB.relativeVelocity = onA.impulse = Vec3(0.0f);
    const Rigidbody* ra = e.pair.a->attachedRigidbody();
    const Rigidbody* rb = e.pair.b->attachedRigidbody();
    const Vec3 va = ra ? ra->stepStartVelocity_ : Vec3(0.0f);
    const Vec3 vb = rb ? rb->stepStartVelocity_ : Vec3(0.0f);
    if (e.kind != Kind::Exit) {
        // If a falls at (0, -3, 0) onto a static b, a is told (0, 3, 0) and b is told (0, -3, 0).
        // A side without a body counts as standing still.
        onA.relativeVelocity = vb - va;
        onB.relativeVelocity = va - vb;
    }
    // An Exit has count 0, so its contacts stay empty and its impulse zero. Each side receives the
    // point on the other's surface and a normal towards itself.
    for (size_t k = e.first; k < e.first + e.count; ++k) {
        const Point& p = points_[k];
        onA.contacts.push_back({p.onB, p.normal, p.separation});
        onB.contacts.push_back({p.onA, -p.normal, p.separation});
        onA.impulse += p.normal * p.impulse;
    }
    onB.impulse = -onA.impulse;
    Send(sideA, e.kind, false, &onA);
    Send(sideB, e.kind, false, &onB);
}

void ContactEvents::ColliderRemoved(const Collider& c) {
    const uint64_t id = c.colliderId();
    std::erase_if(current_, [&](const Pair& p) {
        if (p.lo != id && p.hi != id) return false;
        // The sides are worked out now, while the body link still exists, and stored for later.
        // erase_if keeps the remaining pairs in order, which Find relies on.
        if (p.entered) pendingExits_.push_back({p.trigger, {SideOf(*p.a, *p.b), SideOf(*p.b, *p.a)}});
        return true;
    });
}

void ContactEvents::FlushExits() {
    // Exits may remove more colliders, which queue more Exits: take them in waves.
    while (!pendingExits_.empty()) {
        // The queue is moved out first, because callbacks can push to pendingExits_ and would
        // otherwise invalidate the loop. It runs dry because a pair leaves current_ when its Exit
        // is queued.
        const std::vector<PendingExit> wave = std::move(pendingExits_);
        pendingExits_.clear();
        for (const PendingExit& x : wave) {
            for (const Side& side : x.sides) {
                if (x.trigger) {
                    Send(side, Kind::Exit, true, nullptr);
                } else {
                    // Contacts, relative velocity and impulse keep their empty defaults, as in an
                    // Exit found by Update.
                    Collision col;
                    col.collider = side.other;
                    col.rigidbody = side.otherBody;
                    Send(side, Kind::Exit, false, &col);
                }
            }
        }
    }
}

}  // namespace engine
