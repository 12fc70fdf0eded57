#include "game/play/ScrollUV.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/PieceProps.h"

namespace game {

void ScrollUV::Configure(engine::Props& props) {
    pieceprops::Vec2(props, "direction", direction);
    props.Float("speed", speed);
}

// The offset is kept within one repeat of the texture: the picture is the same, and a
// course left running for hours does not lose precision in the UVs.
void ScrollUV::Update() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) return;
    engine::Vec2& offset = renderer->material.textureOffset;
    offset += direction * speed * static_cast<float>(world().time().deltaTime());
    offset -= glm::floor(offset);
}

}  // namespace game
