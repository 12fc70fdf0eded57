// Template names of the game scene's components, for data-defined objects.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers every component of the game scene: the pieces, the ball and cameras, the controller's helpers.
void RegisterPlayComponents(engine::ComponentRegistry& registry);
/// The course pieces and the tee ("StartPiece", "Hole", "Pole", "AutoDoor", ...).
void RegisterPieceComponents(engine::ComponentRegistry& registry);
/// "Ball", "Arrow", "CamControl", "CameraController".
void RegisterBallComponents(engine::ComponentRegistry& registry);
/// "TreasureBoxScript".
void RegisterExtrasComponents(engine::ComponentRegistry& registry);

}  // namespace game
