// The game scene's interface pictures, drawn in code at start (no image files to ship):
// a rounded frame for sliced panels and buttons, round buttons, star and skull marks,
// the camera-switch pictures, rotate arrows, the pause mark, the touch ring, the power
// bar and a stand-in picture per ball for when the build's rendered ball pictures are
// missing. Each picture is painted once per process and its texture shared by every
// caller; under a PaintScope that switches painting off, a call gives a blank picture
// of the same size instead (for a World that draws nothing).
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace game {

class HudArt {
public:
    /// White rounded rectangle for nine-slice use: 64 px, 20 px corners (border 20).
    static engine::Sprite Frame();
    /// White disc with a soft edge.
    static engine::Sprite Disc();
    /// Five-pointed star, white with a darker rim (tinted by the image colour).
    static engine::Sprite Star();
    /// `count` stars side by side in a 5:2 picture (1 to 3), for the threshold marks.
    static engine::Sprite StarRow(int count);
    /// Skull mark for the game-over limit.
    static engine::Sprite Skull();
    /// Binoculars: "look at the course".
    static engine::Sprite Binoculars();
    /// A ball on a tee with a swing arc: "back to the shot".
    static engine::Sprite Shot();
    /// Curved arrow turning left (mirrored: right).
    static engine::Sprite RotateArrow(bool right);
    /// Two bars.
    static engine::Sprite Pause();
    /// Thin ring, for the touch mark.
    static engine::Sprite Ring();
    /// Vertical bar from green at the bottom through yellow to red at the top.
    static engine::Sprite PowerBar();
    /// A shaded ball in the colours of ball `n` (0..35); any other number a grey ball with a star.
    static engine::Sprite BallPicture(int n);
    /// Folder under the content root that the build renders the ball pictures into.
    static constexpr const char* kBallPictureFolder = "ballpics";
    /// Ball `n`'s picture rendered from its template ("<contentRoot>/ballpics/BallNN.png");
    /// the drawn BallPicture(n), with one log line, when that file is missing or unreadable.
    /// Numbers outside 0..35 give the drawn unknown-ball picture.
    static engine::Sprite BallPicture(const std::filesystem::path& contentRoot, int n);
};

}  // namespace game
