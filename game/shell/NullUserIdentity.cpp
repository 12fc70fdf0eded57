/*
 * Runs the callback before GetNewUserID returns, so callers must accept null immediately.
 */
#include "game/shell/NullUserIdentity.h"

namespace game {

void NullUserIdentity::GetNewUserID(NewUserCallback callback) {
    if (callback) callback(nullptr);
}

void NullUserIdentity::SendLoginLog(const std::string&, int, int, int, int) {}

}  // namespace game
