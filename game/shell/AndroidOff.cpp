/*
 * Deactivates the component's whole game object when the device info reports Android.
 */
#include "game/shell/AndroidOff.h"

#include "engine/core/GameObject.h"
#include "game/shell/DeviceInfo.h"

namespace game {

void AndroidOff::Start() {
    if (DeviceInfo::Of(world()).isAndroid) gameObject().SetActive(false);
}

}  // namespace game
