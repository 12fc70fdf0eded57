#include "game/shell/WebUserIdentity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/online/MyWebRequest.h"

namespace game {

// Looked up per call, not kept, so a request component that was destroyed is never reached.
MyWebRequest* WebUserIdentity::Web() { return gameObject().GetComponent<MyWebRequest>(); }

void WebUserIdentity::GetNewUserID(NewUserCallback callback) {
    if (MyWebRequest* web = Web()) {
        web->GetNewUserID(std::move(callback));
        return;
    }
    engine::Log::Line("online", "no game server requests on this object; the user id is asked for next launch");
    if (callback) callback(nullptr);
}

void WebUserIdentity::SendLoginLog(const std::string& uid, int playCnt, int tickets, int lvClear, int stars) {
    if (MyWebRequest* web = Web()) web->SendLoginLog(uid, playCnt, tickets, lvClear, stars);
}

}  // namespace game
