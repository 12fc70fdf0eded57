// What the application manager asks of the game server at launch, as a slot on its
// persistent object: a new server user id on the first launch, and the login log on
// later launches. A run that reaches the game server holds WebUserIdentity (over
// MyWebRequest); an offline run holds NullUserIdentity, so the user id stays empty
// and nothing is sent. Tests put a double in the slot.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/player/WebRequestData.h"

namespace game {

class UserIdentity : public engine::Component {
public:
    /// Receives the server's answer, or nullptr when none arrived; the record lives for the call only.
    using NewUserCallback = std::function<void(const WebRequestData*)>;

    /// Asks for a new server user id; `callback` runs at most once, never after this component is gone.
    virtual void GetNewUserID(NewUserCallback callback) = 0;
    /// Reports a launch of a player who has a user id (or "0"); no answer is awaited.
    virtual void SendLoginLog(const std::string& uid, int playCnt, int tickets, int lvClear, int stars) = 0;
};

}  // namespace game
