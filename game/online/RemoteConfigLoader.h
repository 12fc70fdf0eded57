// What the application manager needs of the remote configuration loader that sits
// beside it on the persistent object: whether a file has loaded, whether the last
// attempt failed, whether there is a host to ask at all, a timed sequence that
// makes one attempt, and the share link. The game's loader is WebConfig; without
// one the slot stays empty and the start-up wait ends at its first check. Tests put
// a double in the slot.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace game {

class RemoteConfigLoader : public engine::Component {
public:
    /// True once a configuration file has loaded.
    virtual bool Loaded() const = 0;
    /// True when the last attempt failed.
    virtual bool Error() const = 0;
    /// False when this run has no configuration host to ask (no network, no settings, or a
    /// host that can never answer): the launch then neither waits for a file nor retries.
    virtual bool CanConnect() const { return true; }
    /// One load attempt, run as a timed sequence by the caller; `callback` runs once when it
    /// ends, success or not (the owner's sequence may be stopped first, then it never runs).
    virtual engine::Coroutine ConnectConfigFile(std::function<void()> callback) = 0;
    /// The link attached to a screenshot share; empty when the loader has none of its own.
    virtual std::string GetShareURL() const { return {}; }
};

}  // namespace game
