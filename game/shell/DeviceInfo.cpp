/*
 * Keeps device facts as plain copied values, so they change only when one of the setters runs
 * again or a holder writes them.
 */
#include "game/shell/DeviceInfo.h"

#include "engine/core/World.h"

namespace game {

void DeviceInfo::ReadFrom(const engine::Platform& platform) {
    isJP = platform.systemLanguage() == engine::SystemLanguage::Japanese;
    screenWidth = platform.screenWidth();
    screenHeight = platform.screenHeight();
    safeArea = platform.safeArea();
    deviceModel = platform.deviceModel();
}

void DeviceInfo::SetScreen(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

const DeviceInfo& DeviceInfo::Of(const engine::World& world) {
    // Static, so the returned reference stays valid after the call.
    static const DeviceInfo fallback;
    const DeviceInfo* d = world.GetSystem<DeviceInfo>();
    return d ? *d : fallback;
}

}  // namespace game
