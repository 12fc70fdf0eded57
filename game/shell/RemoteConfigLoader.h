// What the application manager needs of the remote configuration loader that sits
// beside it on the persistent object: whether a file has loaded, whether the last
// attempt failed, and a timed sequence that makes one attempt. The loader itself
// arrives with the remote configuration; until then the slot stays empty and the
// start-up wait ends at its first check. Tests put a double in the slot.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace game {

class RemoteConfigLoader : public engine::Component {
public:
    /// True once a configuration file has loaded.
    virtual bool Loaded() const = 0;
    /// True when the last attempt failed.
    virtual bool Error() const = 0;
    /// One load attempt, run as a timed sequence by the caller; `callback` runs once when it
    /// ends, success or not (the owner's sequence may be stopped first, then it never runs).
    virtual engine::Coroutine ConnectConfigFile(std::function<void()> callback) = 0;
};

}  // namespace game
