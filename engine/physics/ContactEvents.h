// Internal to the physics layer: turns Bullet's contact manifolds into the
// OnTrigger* and OnCollision* callbacks.
//
// After each step the touching pairs of colliders are collected from the manifolds,
// de-duplicated, sorted by collider ids and compared with the previous step's pairs:
// new pairs get Enter, continuing ones Stay, ended ones Exit. Receivers are the active
// and enabled components on the collider's object and, when the collider moves with a
// Rigidbody on another object, on that object too; the lower collider id's side first.
//
// Callbacks may destroy objects, disable colliders and start or stop sequences:
//  - everything a step delivers is collected before the first callback runs;
//  - a pair with a collider that left the simulation meanwhile gets no further Enter/Stay;
//  - a collider that leaves the simulation while touching (disabled, deactivated,
//    destroyed) ends each of its pairs with one Exit, delivered after the current
//    step's events, or at the end of the frame when it left outside a step. A destroyed
//    object's components receive nothing; the other side still gets its Exit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/physics/Collision.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class ContactEvents {
public:
    /// Before a step: forgets the points of trigger pairs that this step will test again.
    /// Nothing pushes a trigger pair apart, and Bullet's point refresh keeps a point that
    /// drifts deeper along its normal, so a ball leaving a trigger could keep a stale
    /// overlapping point; this way trigger overlap is exactly what this step detects.
    void BeforeStep(btCollisionDispatcher& dispatcher);
    /// Reads the manifolds after a step and delivers that step's events.
    void Update(btCollisionDispatcher& dispatcher);
    /// Ends the collider's touching pairs; their Exits wait for FlushExits. Call while the
    /// collider is still attached to its body.
    void ColliderRemoved(const Collider& c);
    /// Delivers the Exits of removed colliders (they may cause more, which follow).
    void FlushExits();

private:
    struct Point {
        uint64_t lo, hi;  // collider ids, lo < hi
        Collider* a;      // collider with id lo
        Collider* b;      // collider with id hi
        bool trigger;
        Vec3 onA, onB;  // surface points
        Vec3 normal;    // from b towards a
        float separation;
        float impulse;  // applied along `normal`, on a
    };
    struct Pair {
        uint64_t lo, hi;
        Collider* a;
        Collider* b;
        bool trigger;
        bool entered;  // its Enter was delivered
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Pair pair;
        size_t first, count;  // its points in points_
    };
    // One side of an Exit whose collider has left: who hears it, kept from when it left.
    struct Side {
        GameObject* targets[2];
        Collider* other;
        Rigidbody* otherBody;
    };
    struct PendingExit {
        bool trigger;
        Side sides[2];
    };

    void Collect(btCollisionDispatcher& dispatcher);
    void Deliver(const Event& e);
    // The two sides' views of the collision being delivered, reused for their capacity.
    Collision onA_, onB_;
    Pair* Find(uint64_t lo, uint64_t hi);
    static Side SideOf(Collider& self, Collider& other);
    static void Send(const Side& side, Kind kind, bool trigger, const Collision* collision);

    std::vector<Point> points_;
    std::vector<Pair> current_;  // sorted by (lo, hi)
    std::vector<Pair> next_;     // kept between steps for its capacity
    std::vector<Event> events_;
    std::vector<PendingExit> pendingExits_;
    bool delivering_ = false;
};

}  // namespace engine
