// A marker for the course editor's tools: it names a button (buttonName) that runs
// an editor function (buttonFunction) while a scene is edited. It does nothing in
// play; the tools list the markers of a World with ListIn.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace game {

class ButtonAttribute : public engine::Component {
public:
    std::string buttonFunction;  ///< name of the editor function the button calls
    std::string buttonName;      ///< label of the button

    /// Every active marker of the World, in creation order.
    static std::vector<ButtonAttribute*> ListIn(const engine::World& world);
};

}  // namespace game
