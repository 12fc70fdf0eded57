#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

World::World(uint64_t seed) : random_(seed), coroutines_(time_), resources_(registry_) {}

World::~World() {
    // Components see a world that is still whole while they are torn down: every object
    // is removed (OnDisable/OnDestroy) before the systems they may talk to go away.
    // Index loop: an OnDestroy may create objects, which then go the same way.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (!o.destroyed_ && !o.transform_.parent()) RemoveNow(o);
    }
    tweens_.KillAll();
    graveyard_.clear();
    componentGraveyard_.clear();
    objects_.clear();
    systemCache_.clear();
    systems_.clear();
}

size_t World::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// ---- the frame -----------------------------------------------------------------
//
// One frame, in order:
//   1. systems' frame begin (input is read)
//   2. Start of components that became active since the last frame
//   3. fixed ticks owed by the accumulated scaled time, each: FixedUpdate, the physics
//      step and its trigger/collision events, sequences waiting for the fixed update,
//      then Start of anything created during the tick
//   4. Update
//   5. timed sequences (next frame, seconds, realtime, until), then tweens
//   6. LateUpdate
//   7. render the 3-D view, then the UI
//   8. sequences waiting for the end of the frame
//   9. deferred destroys, timed destroys, then a pending scene load
//  10. systems' frame end; memory of objects removed this frame is freed
void World::Tick(double unscaledSeconds) {
    for (auto& s : systems_) s->OnFrameBegin(*this);
    const int ticks = time_.BeginFrame(unscaledSeconds);
    RunStarts();

    for (int i = 0; i < ticks; ++i) {
        time_.BeginFixedStep();
        ForEachBehaviour(Component::kNoFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        for (auto& s : systems_) s->OnFixedStep(*this, time_.fixedDeltaTime());
        coroutines_.ResumeAfterFixedStep();
        time_.EndFixedStep();
        RunStarts();
    }

    ForEachBehaviour(Component::kNoUpdate, [](Component& c) { c.Update(); });
    coroutines_.ResumeAfterUpdate();
    tweens_.Update(static_cast<float>(time_.deltaTime()), static_cast<float>(time_.unscaledDeltaTime()));
    ForEachBehaviour(Component::kNoLateUpdate, [](Component& c) { c.LateUpdate(); });

    for (auto& s : systems_) s->OnRender(*this);
    for (auto& s : systems_) s->OnRenderUI(*this);
    coroutines_.ResumeAtEndOfFrame();

    FlushDestroys();
    BuildPendingScene();
    for (auto& s : systems_) s->OnFrameEnd(*this);
    graveyard_.clear();
    componentGraveyard_.clear();
}

void World::ForEachBehaviour(uint8_t skipIf, void (*call)(Component&)) {
    // Components added during the pass are not started yet, so the pass stops at the
    // list it began with; removed ones leave a null slot until the end of the frame.
    // Each hook keeps the slots, in creation order, of the components whose class has it,
    // so a frame calls only those: hundreds of UI, collider and idle pieces cost nothing.
    // A call that enables or activates a started component later in the order must see it
    // called in this same pass, so a list marked for rebuild during the pass is rebuilt at
    // once and the pass goes on after the slot it had reached.
    // A hook learnt missing only drops the slot just called, so that waits for the next pass.
    if (hookSlotsDirty_) RebuildHookSlots();
    const std::vector<uint32_t>& slots = hookSlots_[HookIndex(skipIf)];
    bool learnt = false;
    for (size_t k = 0; k < slots.size();) {
        const size_t i = slots[k];
        Component* c = behaviours_[i];
        if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy_) {
            call(*c);
            if (behaviours_[i] == c && behaviourSkip_[i] != c->noHooks_) {
                behaviourSkip_[i] = c->noHooks_;
                learnt = true;
            }
        }
        if (hookSlotsDirty_) {
            RebuildHookSlots();
            k = size_t(std::upper_bound(slots.begin(), slots.end(), uint32_t(i)) - slots.begin());
        } else {
            ++k;
        }
    }
    if (learnt) hookSlotsDirty_ = true;
}

size_t World::HookIndex(uint8_t hook) {
    return hook == Component::kNoFixedUpdate ? 0 : hook == Component::kNoUpdate ? 1 : 2;
}

void World::RebuildHookSlots() {
    hookSlotsDirty_ = false;
    constexpr uint8_t kHooks[3] = {Component::kNoFixedUpdate, Component::kNoUpdate, Component::kNoLateUpdate};
    for (size_t h = 0; h < 3; ++h) {
        std::vector<uint32_t>& slots = hookSlots_[h];
        slots.clear();
        for (size_t i = 0; i < behaviourSkip_.size(); ++i) {
            // A component that has not started, or is disabled or on an inactive object, is
            // skipped by every pass; leaving those out spares a frame a cache miss for each
            // piece of every hidden panel. Starting, enabling and activating mark the lists
            // for a rebuild, and the pass checks each slot again, so a change in mid-pass is
            // seen as before.
            const Component* c = behaviours_[i];
            if (!(behaviourSkip_[i] & kHooks[h]) && c && c->started_ && c->enabled_ && !c->destroyed_ &&
                c->gameObject_->activeInHierarchy_)
                slots.push_back(static_cast<uint32_t>(i));
        }
    }
}

void World::RunStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
        c->started_ = true;
        hookSlotsDirty_ = true;  // it joins the hook lists
        c->Start();
    }
    startQueue_.clear();
}

// ---- lifecycle -----------------------------------------------------------------

void World::RegisterComponent(Component& c) {
    c.worldIndex_ = behaviours_.size();
    behaviours_.push_back(&c);
    behaviourSkip_.push_back(0);
    hookSlotsDirty_ = true;
    if (c.gameObject_->activeInHierarchy_) ActivateComponent(c);
}

void World::ActivateComponent(Component& c) {
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
    hookSlotsDirty_ = true;  // it may join the hook lists
    if (!c.awakened_) {
        c.awakened_ = true;
        c.Awake();
        if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

void World::DeactivateComponent(Component& c) {
    hookSlotsDirty_ = true;  // it may leave the hook lists (a disabled one never called OnEnable)
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void World::OnHierarchyActivated(GameObject& go) {
    std::vector<Component*> comps;
    for (auto& c : go.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!go.activeInHierarchy_) break;
        ActivateComponent(*c);
    }
}

void World::OnHierarchyDeactivated(GameObject& go) {
    std::vector<Component*> comps;
    for (auto& c : go.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        DeactivateComponent(*c);
        coroutines_.StopAll(*c);
    }
}

// ---- objects -------------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++));
    GameObject& go = *objects_.back();
    if (parent) go.transform_.SetParent(parent, false);
    return go;
}

GameObject& World::BuildFromPrefab(const PrefabNode& node, Transform* parent) {
    GameObject& go = CreateGameObject(node.name, parent);
    go.tag_ = node.tag;
    go.layer_ = node.layer;
    go.transform_.localPosition_ = node.position;
    go.transform_.localRotation_ = EulerToQuat(node.rotation);
    go.transform_.localScale_ = node.scale;
    go.transform_.MarkWorldDirty();
    if (!node.active) go.SetActive(false);
    for (const auto& pc : node.components) {
        std::string error;
        auto c = registry_.Create(pc.type, pc.props, error);
        if (!c) {
            // Templates are checked when loaded, so this only happens if the registry changed since.
            Log::Line("resources", node.name, ": ", error);
            continue;
        }
        go.Attach(std::move(c));
    }
    for (const auto& child : node.children) BuildFromPrefab(child, &go.transform_);
    return go;
}

GameObject& World::Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    // The tree is built under an inactive root so that no Awake runs before every
    // object and component of the copy exists; activating it then wakes the tree in order.
    PrefabNode rootDesc = prefab.root;
    rootDesc.active = false;
    rootDesc.children.clear();
    GameObject& root = BuildFromPrefab(rootDesc, parent);
    root.name_ = prefab.root.name + "(Clone)";
    root.transform_.SetPositionAndRotation(position, rotation);
    for (const auto& child : prefab.root.children) BuildFromPrefab(child, &root.transform_);
    if (prefab.root.active) root.SetActive(true);
    return root;
}

GameObject& World::Instantiate(const Prefab& prefab, Transform* parent) {
    const Vec3 p = parent ? parent->TransformPoint(prefab.root.position) : prefab.root.position;
    const Quat r = parent ? parent->rotation() * EulerToQuat(prefab.root.rotation) : EulerToQuat(prefab.root.rotation);
    return Instantiate(prefab, p, r, parent);
}

GameObject* World::Instantiate(std::string_view prefabPath, Vec3 position, Quat rotation, Transform* parent) {
    const Prefab* p = resources_.LoadPrefab(prefabPath);
    if (!p) return nullptr;
    return &Instantiate(*p, position, rotation, parent);
}

void World::Destroy(GameObject& go) {
    if (!go.destroyed_) pendingDestroy_.push_back(&go);
}

void World::Destroy(GameObject& go, double seconds) {
    if (seconds <= 0) return Destroy(go);
    timedDestroys_.push_back({go.id_, time_.time() + seconds});
}

void World::Destroy(Component& c) {
    if (!c.destroyed_) pendingComponentDestroy_.push_back(&c);
}

void World::DestroyImmediate(GameObject& go) { RemoveNow(go); }

void World::DontDestroyOnLoad(GameObject& go) {
    if (go.transform_.parent()) go.transform_.SetParent(nullptr, true);
    go.persistent_ = true;
}

void World::RemoveNow(GameObject& go) {
    if (go.destroyed_) return;
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed_) continue;
        subtree.push_back(o);
        const auto& kids = o->transform_.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    // Mark the whole subtree first, so a callback below that destroys or finds any of it
    // sees it as gone.
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) c->destroyed_ = true;
        ++o->componentsVersion_;  // its components are gone to lookups too
        ++destroyedObjects_;
    }
    for (GameObject* o : subtree) {
        if (!o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) DeactivateComponent(*c);
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            coroutines_.StopAll(*c);
            tweens_.KillTarget(c.get());
            if (c->awakened_) c->OnDestroy();
            if (c->worldIndex_ < behaviours_.size() && behaviours_[c->worldIndex_] == c.get()) {
                behaviours_[c->worldIndex_] = nullptr;
                behaviourSkip_[c->worldIndex_] = kRemovedSlot;
                ++deadBehaviours_;
            }
            std::replace(startQueue_.begin(), startQueue_.end(), c.get(), static_cast<Component*>(nullptr));
        }
        tweens_.KillTarget(&o->transform_);
        tweens_.KillTarget(o);
        for (auto& s : systems_) s->OnObjectDestroyed(*this, *o);
    }
    go.transform_.DetachFromParent();
}

void World::RemoveComponentNow(Component& c) {
    if (c.destroyed_) return;
    GameObject& go = *c.gameObject_;
    c.destroyed_ = true;
    ++go.componentsVersion_;
    DeactivateComponent(c);
    coroutines_.StopAll(c);
    tweens_.KillTarget(&c);
    if (c.awakened_) c.OnDestroy();
    if (c.worldIndex_ < behaviours_.size() && behaviours_[c.worldIndex_] == &c) {
        behaviours_[c.worldIndex_] = nullptr;
        behaviourSkip_[c.worldIndex_] = kRemovedSlot;
        ++deadBehaviours_;
    }
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components_.end()) {
        componentGraveyard_.push_back(std::move(*it));
        go.components_.erase(it);
    }
}

void World::FlushDestroys() {
    // Destroys asked for by callbacks below are handled in the same flush.
    for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) RemoveComponentNow(*pendingComponentDestroy_[i]);
    pendingComponentDestroy_.clear();
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) RemoveNow(*pendingDestroy_[i]);
    pendingDestroy_.clear();

    if (!timedDestroys_.empty()) {
        const double now = time_.time();
        std::vector<uint64_t> due;
        std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
            if (t.at > now) return false;
            due.push_back(t.objectId);
            return true;
        });
        for (uint64_t id : due) {
            for (auto& o : objects_) {
                if (o->id_ == id && !o->destroyed_) RemoveNow(*o);
            }
        }
    }

    // Freed objects move to the graveyard; their memory goes at the end of the frame. Most
    // frames remove nothing, and then the pass over every object is not needed.
    if (destroyedObjects_ != sweptDestroyed_) {
        sweptDestroyed_ = destroyedObjects_;
        auto firstDead = std::stable_partition(objects_.begin(), objects_.end(),
                                               [](const std::unique_ptr<GameObject>& o) { return !o->destroyed_; });
        for (auto it = firstDead; it != objects_.end(); ++it) graveyard_.push_back(std::move(*it));
        objects_.erase(firstDead, objects_.end());
    }

    if (deadBehaviours_ > 64 && deadBehaviours_ * 2 > behaviours_.size()) {
        size_t keep = 0;
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            if (!behaviours_[i]) continue;
            behaviours_[keep] = behaviours_[i];
            behaviourSkip_[keep] = behaviourSkip_[i];
            behaviours_[keep]->worldIndex_ = keep;
            ++keep;
        }
        behaviours_.resize(keep);
        behaviourSkip_.resize(keep);
        deadBehaviours_ = 0;
        hookSlotsDirty_ = true;
    }
}

// ---- finding -------------------------------------------------------------------

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    const bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos && !rooted) {
        for (const auto& o : objects_) {
            if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == nameOrPath) return o.get();
        }
        return nullptr;
    }
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    for (const auto& o : objects_) {
        if (o->destroyed_ || o->transform_.parent() || o->name_ != first) continue;
        Transform* t = o->transform_.Find(rest);
        if (t && t->gameObject().activeInHierarchy_ && !t->gameObject().destroyed_) return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->destroyed_) out.push_back(o.get());
    }
    return out;
}

GameObject* World::FindById(uint64_t id) const {
    // Objects are appended with increasing ids and removed without reordering, so the
    // list stays sorted by id.
    auto it = std::lower_bound(objects_.begin(), objects_.end(), id,
                               [](const std::unique_ptr<GameObject>& o, uint64_t v) { return o->id() < v; });
    if (it == objects_.end() || (*it)->id() != id || (*it)->destroyed_) return nullptr;
    return it->get();
}

// ---- scenes --------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder build) { scenes_[std::move(name)] = std::move(build); }

bool World::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> out;
    for (const auto& [n, b] : scenes_) out.push_back(n);
    return out;
}

bool World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Line("scene", "unknown scene '", name, "'");
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

void World::UnloadSceneObjects() {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->destroyed_ && !o->transform_.parent() && !o->persistent_) roots.push_back(o.get());
    }
    for (GameObject* r : roots) RemoveNow(*r);
    timedDestroys_.clear();
}

bool World::LoadSceneImmediate(std::string_view name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Line("scene", "unknown scene '", name, "'");
        return false;
    }
    UnloadSceneObjects();
    FlushDestroys();
    activeScene_ = it->first;
    const SceneBuilder build = it->second;  // a builder may register scenes
    build(*this);
    return true;
}

void World::BuildPendingScene() {
    if (pendingScene_.empty()) return;
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneImmediate(name);
}

// ---- application notices -------------------------------------------------------

void World::NotifyApplicationPause(bool paused) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled()) ComponentEvents::ApplicationPause(*c, paused);
    }
}

void World::NotifyApplicationFocus(bool focused) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled()) ComponentEvents::ApplicationFocus(*c, focused);
    }
}

void World::NotifyApplicationQuit() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled()) ComponentEvents::ApplicationQuit(*c);
    }
}

}  // namespace engine
