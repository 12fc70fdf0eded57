/*
 * Keeps an object's component list and its effective active flag in step with the Transform tree.
 * SetActive and OnParentChanged both pass the parent's effective flag to RefreshActive, which
 * reports a change to the World and then descends to the children. Attach hands each new component
 * on to the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, uint64_t id)
    : world_(world), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Owner and list entry are set before registration, so code run by RegisterComponent can
    // already reach the component through its object.
    ref.gameObject_ = this;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    world_.RegisterComponent(ref);
    return ref;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (!c->isDestroyed() && c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    activeSelf_ = on;
    const Transform* p = transform_.parent();
    // An object without a parent counts as having an active one.
    RefreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
    const Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

// Callbacks run while the subtree is walked may re-parent, activate or destroy objects,
// so the walk copies each child list and re-reads the flags after every callback.
void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    // An unchanged flag ends the walk here, since children depend on this object only through it.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        world_.OnHierarchyActivated(*this);
    } else {
        world_.OnHierarchyDeactivated(*this);
    }
    const std::vector<Transform*> kids = transform_.children();
    for (Transform* child : kids) {
        if (child->parent() == &transform_) child->gameObject().RefreshActive(activeInHierarchy_);
    }
}

}  // namespace engine
