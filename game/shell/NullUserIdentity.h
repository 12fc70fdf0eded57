// The user-id slot of a run that stays off the network: the request for a new id is
// answered at once with no record (so nothing is stored and the next launch asks
// again) and the login log goes nowhere.
#pragma once

#include "game/shell/UserIdentity.h"

namespace game {

class NullUserIdentity : public UserIdentity {
public:
    /// Calls `callback` with no record, at once.
    void GetNewUserID(NewUserCallback callback) override;
    /// Sends nothing.
    void SendLoginLog(const std::string& uid, int playCnt, int tickets, int lvClear, int stars) override;
};

}  // namespace game
