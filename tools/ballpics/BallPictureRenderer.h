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
    /// As Render, framed to the template's size instead of a ball's (the course pieces'
    /// pictures in the course editor's palette).
    std::optional<engine::Bitmap> RenderFitted(std::string_view prefabPath, int size = 128);
    /// Why the last Render failed.
    const std::string& error() const { return error_; }

private:
    std::optional<engine::Bitmap> Draw(std::string_view prefabPath, int size, bool fit);

    engine::World world_;
    std::string error_;
};

}  // namespace ballpics
