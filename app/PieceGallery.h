// Look-at scenes for the course pieces: "PieceGallery" lays out every course piece
// template and a ground backdrop under one camera; "CoursePreview" builds one course of
// the shipped table (KELVARIN_PREVIEW_COURSE, 1 to 110, default 1) and looks along it
// from behind the tee as the ball camera would. Both need the physics world and the
// components registered, as the game binary has them.
#pragma once

namespace engine {
class World;
}

namespace app {

/// Registers "PieceGallery" and "CoursePreview".
void RegisterPieceGallery(engine::World& world);

}  // namespace app
