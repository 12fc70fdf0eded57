// What keyboard shortcuts for on-screen buttons share: a key's fresh press (held
// keys repeat as release-and-press pairs within one frame, which must not act
// again), and whether a button could be tapped now: active, interactable and not
// covered, the topmost element at its centre being the button or a part of it.
// A shortcut that asks this acts exactly when a tap would, in every phase.
#pragma once

#include <array>

#include "engine/input/Input.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace game {

class KeyboardPress {
public:
    /// True in the frame `key` went down after being up; a held key's repeats are not presses.
    /// Call it every frame for each key it watches.
    bool Pressed(const engine::Input& input, engine::Key key);
    /// True when a tap at the button's centre would reach it (needs the World's UISystem).
    static bool Reachable(engine::World& world, const engine::Button& button);

private:
    std::array<bool, static_cast<size_t>(engine::Key::Count)> held_{};
};

}  // namespace game
