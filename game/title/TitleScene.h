// The title scene "Title": the controller (TitleController) with the course builder
// for the backdrop, the circling course camera "CourseCamera", the sun, the ground
// sets "Ground/Ground0".."Ground/Ground3", the two skies, and the interface: the
// title decoration (logo, rank line, ball collection rate, Play and leaderboard
// buttons, version) and the level select dialog "DialogLevelSelect" with its grid.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

class TitleScene {
public:
    /// Registers the scene "Title"; `version` is shown on the version line.
    static void Register(engine::World& world, std::string version);
    /// Builds the scene's objects into the world (what loading "Title" does).
    static void Build(engine::World& world, const std::string& version);
};

}  // namespace game
