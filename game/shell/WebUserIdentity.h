// The user-id slot when the game reaches its game server: the new id and the
// login log go out through the sibling MyWebRequest on the same persistent
// object. Without that sibling (or when it goes first) a new-id request is
// answered with no record, as offline, and the login log is dropped.
#pragma once

#include "game/shell/UserIdentity.h"

namespace game {

class MyWebRequest;

class WebUserIdentity : public UserIdentity {
public:
    /// Sends "newuid.php"; `callback` gets the answer, or nullptr when the call failed.
    void GetNewUserID(NewUserCallback callback) override;
    /// Sends "loginlog.php"; its answer is not read.
    void SendLoginLog(const std::string& uid, int playCnt, int tickets, int lvClear, int stars) override;

private:
    MyWebRequest* Web();
};

}  // namespace game
