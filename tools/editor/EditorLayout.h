// A course layout as the editor keeps it apart from the scene: one entry per piece
// (template name, world position, Euler rotation in degrees, scale, and the chest's
// item), in scene order with the tee first. Capture reads it from the scene's course
// pieces (tag "start" and "CoursePrefab"); Restore replaces those pieces with it. Undo,
// redo, play-test resets and snapshot texts all go through these two.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

struct LayoutPiece {
    std::string name;                ///< template name under "CoursePrefab/"
    engine::Vec3 position{0, 0, 0};  ///< world position
    engine::Vec3 rotation{0, 0, 0};  ///< world Euler degrees, each in [0, 360)
    engine::Vec3 scale{1, 1, 1};     ///< local scale
    int itemType = -1;               ///< the chest's item kind (chests only; -1 elsewhere)
    int itemNum = -1;                ///< the chest's item number (chests only; -1 elsewhere)
    /// The rotation exactly as the scene held it, when read from the scene: Euler angles do
    /// not come back bit for bit through a rotation, and undo must give back what was there.
    std::optional<engine::Quat> exactRotation;

    bool operator==(const LayoutPiece&) const = default;
};

class EditorLayout {
public:
    /// The course pieces now in `world`: the tee(s) first, then every "CoursePrefab" object,
    /// each in the order the scene reports them.
    static std::vector<LayoutPiece> Capture(const engine::World& world);
    /// The course pieces of `world`, in the order Capture reads them.
    static std::vector<engine::GameObject*> Pieces(const engine::World& world);
    /// One piece as Capture reads it.
    static LayoutPiece Read(const engine::GameObject& piece);
    /// Removes every course piece of `world` at once and builds `pieces` in their place. The
    /// templates are checked first: when one is missing nothing changes and the reason is
    /// returned.
    static std::optional<std::string> Restore(engine::World& world, const std::vector<LayoutPiece>& pieces);
    /// Makes one piece (tagged as its template is); nullptr when the template is missing.
    static engine::GameObject* Make(engine::World& world, const LayoutPiece& piece);
    /// Writes position, rotation, scale and the chest's item of `piece` to `go`.
    static void Apply(engine::GameObject& go, const LayoutPiece& piece);
};
