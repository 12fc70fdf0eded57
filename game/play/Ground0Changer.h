// The switch of ground backdrop 0: in play it shows either the full terrain or, for
// devices flagged for a light backdrop (the player data's flagBGLite), the light
// ground; the trees show in both cases. On the title screens it leaves the backdrop as
// the scene has it.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Props;
}  // namespace engine

namespace game {

class Ground0Changer : public engine::Component {
public:
    /// Parts of the backdrop (children of it); not owned.
    engine::GameObject* objGroundLite = nullptr;
    engine::GameObject* objTerrain = nullptr;
    engine::GameObject* objTrees = nullptr;

    /// Template properties: "objGroundLite", "objTerrain", "objTrees" (child names).
    void Configure(engine::Props& props);

protected:
    void Awake() override;
    void Start() override;

private:
    std::string liteName_, terrainName_, treesName_;
};

}  // namespace game
