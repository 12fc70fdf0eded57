// "DialogShowcase": every kind of dialog, the language switches, the screen-fitting
// components on a simulated tall, wide or notched screen, and every sound effect
// and music track, each behind a button, for checking them by eye and ear (and
// headless, by the app tests).
#pragma once

namespace engine {
class World;
}

namespace app {

/// Registers the scene "DialogShowcase".
void RegisterDialogShowcase(engine::World& world);

}  // namespace app
