// The UI half of the "UIShowcase" scene: a panel with every UI element, its texts
// in Japanese and English, wired to sounds and to each other so each can be
// tried with mouse and keyboard. Object names are stable; tests find them by path.
#pragma once

namespace engine {
class World;
}

namespace app {

/// Builds the canvas "Canvas" with the panel "Canvas/Panel" and the dialog "Canvas/Dialog".
void BuildShowcaseUI(engine::World& world);

}  // namespace app
