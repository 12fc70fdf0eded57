// A named object of a scene: tag, layer, active flag, a Transform and its
// components. GameObjects are created and owned by their World
// (World::CreateGameObject, World::Instantiate) and live until destroyed or
// until a scene load removes them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject {
public:
    GameObject(World& world, std::string name, uint64_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return world_; }
    /// Unique within the run, in creation order.
    uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// Physics layer, 0 to 31.
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = (l >= 0 && l < 32) ? l : 0; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating calls Awake/OnEnable on the subtree's components that become active;
    /// deactivating calls OnDisable and stops their timed sequences.
    void SetActive(bool on);
    bool isDestroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Creates and attaches a component; its Awake and OnEnable run now if the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// Attaches an already built component (used by template instantiation).
    Component& Attach(std::unique_ptr<Component> c);

    /// The first live component of type T (or deriving from it), or nullptr.
    template <class T>
    T* GetComponent() const {
        // Systems and behaviours ask the same objects for the same types every frame; each
        // miss costs a dynamic_cast per component, so the last answers (misses too) are
        // kept until a component is added or removed.
        if (lookupsVersion_ != componentsVersion_) {
            lookups_ = {};
            lookupsVersion_ = componentsVersion_;
        }
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_) {
            if (l.type == type) return static_cast<T*>(l.found);
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if (c->isDestroyed()) continue;
            if ((found = dynamic_cast<T*>(c.get()))) break;
        }
        lookups_[nextLookup_] = Lookup{type, found};
        nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % lookups_.size());
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->isDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// Depth-first over this object and its descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        }
        return nullptr;
    }
    /// Looks a component up by its TypeName().
    Component* GetComponentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Changes whenever a component is added or removed, so systems can keep lookups of
    /// this object's components between frames.
    uint32_t componentsVersion() const { return componentsVersion_; }

private:
    friend class World;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children()) {
            child->gameObject().CollectInChildren(out, includeInactive);
        }
    }
    void OnParentChanged();
    void RefreshActive(bool parentActive);

    World& world_;
    uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;
    // GetComponent's recent answers, valid while lookupsVersion_ equals componentsVersion_.
    struct Lookup {
        const std::type_info* type = nullptr;
        void* found = nullptr;  // already cast to the asked type, which may be an interface
    };
    mutable std::array<Lookup, 4> lookups_{};
    mutable uint32_t lookupsVersion_ = ~0u;
    mutable uint8_t nextLookup_ = 0;
};

}  // namespace engine
