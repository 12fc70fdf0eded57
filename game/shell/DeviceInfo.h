// What the shell components ask of the device: the language, the model name, the
// screen size and the safe area in pixels. Filled once from engine::Platform at start; the
// application manager will own the language answer later. Components that find
// no DeviceInfo in their World act as on a 540 x 960 English screen.
#pragma once

#include <string>

#include "engine/core/MathTypes.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/Platform.h"

namespace game {

class DeviceInfo : public engine::WorldSystem {
public:
    bool isJP = false;                      ///< the system language is Japanese
    bool isAndroid = false;                 ///< never true on the desktop build
    int screenWidth = 540;                  ///< pixels
    int screenHeight = 960;                 ///< pixels
    engine::Rect safeArea{0, 0, 540, 960};  ///< pixels, origin at the bottom left
    std::string deviceModel;                ///< the device's model name; empty when unknown

    /// Copies the language, model name, screen size and safe area from the platform.
    void ReadFrom(const engine::Platform& platform);
    /// A whole-screen safe area of this size.
    void SetScreen(int width, int height);

    /// The World's DeviceInfo, or a shared default one when the World has none.
    static const DeviceInfo& Of(const engine::World& world);
};

}  // namespace game
