// The game scene's interface for a portrait phone screen (540 x 960 reference, fitted
// into the safe area): stroke count, course number and the four stroke thresholds,
// the camera switch and the two press-and-hold rotate buttons, pause menu, power bar
// and touch mark, the first-play help, the clear, game-over and level-100 panels and
// the item-get dialog "DialogItemGet". Every element is wired to the controller and
// its references are set on it. Object paths are stable (tests and bots use them):
// "HUD/SafeArea/...", "HUD/PanelGameClear/...", "HUD/DialogItemGet/..." and so on.
#pragma once

namespace engine {
class World;
}

namespace game {

class GameController;

class GameHudBuilder {
public:
    /// Reference resolution of the interface canvas, canvas units.
    static constexpr float kRefWidth = 540;
    static constexpr float kRefHeight = 960;

    /// Builds the canvas "HUD" and sets every interface reference of `gc`.
    static void Build(engine::World& world, GameController& gc);
};

}  // namespace game
