// One running game: its objects, clocks, timed sequences, tweens, templates,
// scenes and plugged-in systems. World::Tick runs one frame; its definition in
// World.cpp is the engine's frame order. Nothing here is global, so tests can
// run several worlds side by side.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World {
public:
    explicit World(uint64_t seed = 0);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    CoroutineScheduler& coroutines() { return coroutines_; }
    TweenManager& tweens() { return tweens_; }
    ComponentRegistry& componentRegistry() { return registry_; }
    Resources& resources() { return resources_; }

    // ---- objects ----
    /// A new active root object (or child of `parent`).
    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// Builds a copy of a template at a world pose; Awake/OnEnable run after the whole tree exists.
    GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
    /// Same, keeping the template's own root pose.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    /// Loads the template by resource path and instantiates it; nullptr (and a log line) if it fails.
    GameObject* Instantiate(std::string_view prefabPath, Vec3 position, Quat rotation, Transform* parent = nullptr);
    /// Removes the object and its subtree at the end of the frame.
    void Destroy(GameObject& go);
    /// Removes the object after `seconds` of scaled time.
    void Destroy(GameObject& go, double seconds);
    /// Removes one component at the end of the frame.
    void Destroy(Component& c);
    /// Removes the object now: OnDisable/OnDestroy run and it leaves every search at once.
    /// Its memory lives on until the end of the frame, so callers up the stack stay safe.
    void DestroyImmediate(GameObject& go);
    /// Keeps a root object (and its subtree) across scene loads.
    void DontDestroyOnLoad(GameObject& go);

    /// First active object with the tag, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// Active object by name; a name with "/" is a path from a root object.
    GameObject* Find(std::string_view nameOrPath) const;
    /// Every live object, in creation order (active or not).
    std::vector<GameObject*> AllObjects() const;
    /// The live object (active or not) with this id; nullptr once it is destroyed. Holding an
    /// id instead of a pointer is how a component keeps a link that may outlive its target.
    GameObject* FindById(uint64_t id) const;
    /// How many objects have been destroyed so far: while it stays the same, pointers to
    /// objects that were alive at the last look are still valid.
    uint64_t destroyedObjectCount() const { return destroyedObjects_; }
    /// Active and enabled components of a type, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : behaviours_) {
            if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : behaviours_) {
            if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }

    // ---- scenes ----
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(std::string name, SceneBuilder build);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    /// Asks for a single-mode load at the end of this frame: every object not kept by
    /// DontDestroyOnLoad is destroyed, then the scene is built. False for an unknown name.
    bool LoadScene(std::string_view name);
    /// Loads now (start-up and tests); false for an unknown name.
    bool LoadSceneImmediate(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }

    // ---- systems ----
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        systemCache_.clear();
        return ref;
    }
    /// The first system of type T (or derived from it); nullptr when there is none.
    template <class T>
    T* GetSystem() const {
        // Components ask for systems every frame, so each answer is kept by a per-type slot.
        const size_t slot = SystemSlot<T>();
        if (slot < systemCache_.size() && systemCache_[slot].known) return static_cast<T*>(systemCache_[slot].system);
        T* found = nullptr;
        for (const auto& s : systems_) {
            if ((found = dynamic_cast<T*>(s.get()))) break;
        }
        if (slot >= systemCache_.size()) systemCache_.resize(slot + 1);
        systemCache_[slot] = {found, true};
        return found;
    }

    // ---- services and state records ----
    /// The one object of type T this World offers to everyone (the application manager, the
    /// sound manager, the ads manager); nullptr when none is registered. A service registers
    /// itself when it wakes and unregisters when it goes, so the pointer never outlives it.
    template <class T>
    T* GetService() const {
        const size_t slot = SystemSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }
    /// Registers `service` as this World's T (nullptr unregisters).
    template <class T>
    void SetService(T* service) {
        const size_t slot = SystemSlot<T>();
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    /// The World's record of type T (state that outlives scenes and belongs to this World
    /// alone: the game phase, the chosen course), value-initialised on first use and kept
    /// until the World ends. T must be default-constructible.
    template <class T>
    T& State() const {
        const size_t slot = SystemSlot<T>();
        if (slot >= states_.size()) states_.resize(slot + 1);
        auto& held = states_[slot];
        if (!held) held = std::shared_ptr<void>(std::make_shared<T>());
        return *static_cast<T*>(held.get());
    }

    // ---- frame ----
    /// Runs one frame that lasted `unscaledSeconds` of real (or virtual) time.
    void Tick(double unscaledSeconds);
    /// Sends pause, focus and quit notices to every active component.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();
    /// Asks the runner to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;

    void RegisterComponent(Component& c);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void OnHierarchyActivated(GameObject& go);
    void OnHierarchyDeactivated(GameObject& go);
    void RunStarts();
    void ForEachBehaviour(uint8_t skipIf, void (*call)(Component&));
    static size_t HookIndex(uint8_t hook);
    void RebuildHookSlots();
    void RemoveNow(GameObject& go);
    void RemoveComponentNow(Component& c);
    void FlushDestroys();
    void BuildPendingScene();
    void UnloadSceneObjects();
    GameObject& BuildFromPrefab(const PrefabNode& node, Transform* parent);

    Time time_;
    Random random_;
    CoroutineScheduler coroutines_;
    TweenManager tweens_;
    ComponentRegistry registry_;
    Resources resources_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;  // creation order; nullptr where removed
    std::vector<uint8_t> behaviourSkip_;  // per slot: hooks to skip (all for a removed slot)
    static constexpr uint8_t kRemovedSlot = 0xFF;
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    struct TimedDestroy {
        uint64_t objectId;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    struct CachedSystem {
        WorldSystem* system = nullptr;
        bool known = false;
    };
    mutable std::vector<CachedSystem> systemCache_;
    std::vector<void*> services_;  // by SystemSlot<T>(); not owned
    // By SystemSlot<T>(); shared_ptr<void> keeps each record's own deleter. Mutable: a record
    // is made on first use, also through a const World.
    mutable std::vector<std::shared_ptr<void>> states_;
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    uint64_t nextObjectId_ = 1;
    size_t deadBehaviours_ = 0;
    uint64_t destroyedObjects_ = 0;
    uint64_t sweptDestroyed_ = 0;  // destroyedObjects_ when FlushDestroys last swept objects_
    // Per hook (FixedUpdate, Update, LateUpdate): the slots whose class has it, in slot order;
    // rebuilt before a pass whenever a slot was added, learnt a missing hook or moved.
    std::array<std::vector<uint32_t>, 3> hookSlots_;
    bool hookSlotsDirty_ = true;
    bool quitRequested_ = false;
};

}  // namespace engine
