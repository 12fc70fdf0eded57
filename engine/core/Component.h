// Behaviour attached to a GameObject. The engine calls the virtual hooks in this
// order: Awake (once, when the object is first active), OnEnable, Start (once,
// before the first FixedUpdate or Update), FixedUpdate per physics tick, Update,
// LateUpdate per frame, OnDisable, OnDestroy. Physics events arrive after each
// tick. A Component is owned by its GameObject; everything else links to it by
// reference or looks it up again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Coroutine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    /// Enabling calls OnEnable (and queues Start) when the object is active; disabling calls OnDisable.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    /// True once Destroy or DestroyImmediate has been called on it or its object.
    bool isDestroyed() const { return destroyed_; }

    /// Class name without namespaces, as shown in scene dumps.
    virtual std::string TypeName() const;
    /// Adds this component's observable state to a scene dump (UI texts add their strings).
    virtual void DumpState(nlohmann::json& out) const;

    /// Starts a timed sequence owned by this component; it runs up to its first wait now.
    CoroutineHandle StartCoroutine(Coroutine co);
    void StopCoroutine(CoroutineHandle h);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-tick and per-frame hooks. The engine's own versions note that the class
    // has none, and the World stops calling them, so hundreds of UI and collider
    // components cost nothing per frame. An override must therefore never call
    // Component::FixedUpdate/Update/LateUpdate itself.
    virtual void FixedUpdate() { noHooks_ |= kNoFixedUpdate; }
    virtual void Update() { noHooks_ |= kNoUpdate; }
    virtual void LateUpdate() { noHooks_ |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class GameObject;
    friend class ComponentEvents;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyed_ = false;
    bool startQueued_ = false;
    static constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
    uint8_t noHooks_ = 0;    // hooks this class does not override (learnt on their first call)
    size_t worldIndex_ = 0;  // slot in the World's update list
};

/// The engine's way into a component's hooks for systems outside the core (physics,
/// window, input). Game code never needs it.
class ComponentEvents {
public:
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static void CollisionEnter(Component& c, const Collision& col) { c.OnCollisionEnter(col); }
    static void CollisionStay(Component& c, const Collision& col) { c.OnCollisionStay(col); }
    static void CollisionExit(Component& c, const Collision& col) { c.OnCollisionExit(col); }
    static void ApplicationPause(Component& c, bool paused) { c.OnApplicationPause(paused); }
    static void ApplicationFocus(Component& c, bool focused) { c.OnApplicationFocus(focused); }
    static void ApplicationQuit(Component& c) { c.OnApplicationQuit(); }
};

}  // namespace engine
