// The flag pole of the cup. Its flag texts show the course number (the chosen course
// index + 1) from the moment it starts; the title backdrop sets its own number, and a
// number set before the pole has started is kept rather than overwritten at its start.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Props;
}

namespace game {

class FlagText;

class Pole : public engine::Component {
public:
    /// The texts on the flag (both faces); children of the pole, not owned.
    std::vector<FlagText*> textHoleNum;

    /// Writes the number into every text of textHoleNum.
    void SetHoleNumber(int holeNumber);

    /// Template property: "textHoleNum" (names of child objects carrying a FlagText).
    void Configure(engine::Props& props);

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<std::string> textNames_;
    bool numberSet_ = false;
};

}  // namespace game
