// "BallShowcase": the ball on a short lane as the player sees it from the ball camera
// rig, with the aim arrow, the power bar and the touch mark, and the other ball looks
// resting beside the tee. "BallShowcaseDrag" is the same with a drag held on the ball,
// so a screenshot shows the strength display and the arrow's pulse. "BallGallery" sets
// all 36 balls out in rows on one felt.
#pragma once

namespace engine {
class World;
}

namespace app {

/// Registers "BallShowcase", "BallShowcaseDrag" and "BallGallery".
void RegisterBallShowcase(engine::World& world);

}  // namespace app
