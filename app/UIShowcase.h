// "UIShowcase": a lit 3-D setting (shapes with shadows, a sky, a scrolling
// texture, a see-through piece, celebration particles) under a panel with every
// UI element, in Japanese and English, for trying the toolkit by hand and for
// the end-to-end screenshot test.
#pragma once

namespace engine {
class World;
}

namespace app {

/// Registers the scenes "UIShowcase" and "UIShowcaseLoad" (the same with 300 more pieces).
void RegisterUIShowcase(engine::World& world);
/// Adds `count` extra lit pieces in a grid (the renderer benchmark's load).
void AddShowcasePieces(engine::World& world, int count);

}  // namespace app
