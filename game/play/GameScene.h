// The game scene "Game": the controller (tag "GameController") with its course builder,
// the course camera "CourseCamera" (inactive until the camera switch), the sun, the
// ground backdrops "Ground/Ground0".."Ground/Ground3", the two skies, the three cup
// celebrations and the interface. The course, the ball and its camera rig are made by
// the controller when it starts.
#pragma once

namespace engine {
class World;
}

namespace game {

class GameScene {
public:
    /// Template path of ball n is kBallTemplatePrefix + two digits ("Ball/Ball07").
    static constexpr const char* kBallTemplatePrefix = "Ball/Ball";
    /// Template path of the ball camera rig.
    static constexpr const char* kCamControlTemplate = "Play/CamControl";

    /// Registers the scene "Game" with the world.
    static void Register(engine::World& world);
    /// Builds the scene's objects into the world (what loading "Game" does).
    static void Build(engine::World& world);
};

}  // namespace game
