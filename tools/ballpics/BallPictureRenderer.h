// Draws the picture of a ball template on the CPU: every mesh renderer of the built
// template (shell, glowing overlay, the rings and moons inside glass) is rasterised
// with its material the way the game's mesh shader lights it, supersampled, on a
// transparent background. No window, display or GPU is needed, so the build machine
// makes the ball collection's pictures from the same data the game plays with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/Bitmap.h"

namespace ballpics {

class BallPictureRenderer {
public:
    /// `contentRoot` holds prefabs/ and textures/ (the source content folder or a build copy).
    explicit BallPictureRenderer(const std::filesystem::path& contentRoot);

    /// RGBA picture `size` pixels square of template `prefabPath` ("Ball/Ball07"); nullopt, with
    /// error() saying why, when the template is missing, malformed or draws nothing.
    std::optional<engine::Bitmap> Render(std::string_view prefabPath, int size = 128);
    /// Why the last Render failed.
    const std::string& error() const { return error_; }

private:
    engine::World world_;
    std::string error_;
};

}  // namespace ballpics
