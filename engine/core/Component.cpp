/*
 * Connects a component to its object and world: calls check the component's own state, then pass
 * the work to the World or its coroutine scheduler. Both are reached through gameObject_, which
 * transform() and world() dereference unchecked, so it must be set before they are used.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const {
    return gameObject_ && enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object only the flag changes; no hook is triggered from here.
    if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (on) {
        world().ActivateComponent(*this);
    } else {
        world().DeactivateComponent(*this);
    }
}

std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    // __cxa_demangle returns malloc'd memory, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // For "game::Door" the last "::" is at 4, so the name starts at 6: "Door".
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::DumpState(nlohmann::json& /*out*/) const {}

// enabled_ is not tested, so a disabled component on an active object can still start one.
CoroutineHandle Component::StartCoroutine(Coroutine co) {
    // Like the engine this mirrors, an inactive object cannot start sequences.
    if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) return {};
    return world().coroutines().Start(*this, std::move(co));
}

void Component::StopCoroutine(CoroutineHandle h) {
    if (gameObject_) world().coroutines().Stop(h);
}

void Component::StopAllCoroutines() {
    if (gameObject_) world().coroutines().StopAll(*this);
}

}  // namespace engine
