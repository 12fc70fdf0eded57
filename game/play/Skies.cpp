#include "game/play/Skies.h"

namespace game {

using engine::Vec4;

engine::SkySettings NormalSky() {
    engine::SkySettings s;
    s.kind = engine::SkyKind::Gradient;
    s.top = Vec4(0.24f, 0.52f, 0.92f, 1);
    s.horizon = Vec4(0.78f, 0.90f, 1.00f, 1);
    s.bottom = Vec4(0.55f, 0.70f, 0.62f, 1);
    return s;
}

engine::SkySettings EarthSky(bool withStarfield) {
    engine::SkySettings s;
    s.kind = withStarfield ? engine::SkyKind::CubeMap : engine::SkyKind::Gradient;
    s.top = Vec4(0.02f, 0.02f, 0.08f, 1);
    s.horizon = Vec4(0.10f, 0.16f, 0.35f, 1);
    s.bottom = Vec4(0.05f, 0.08f, 0.20f, 1);
    if (withStarfield) s.cubeMap = engine::MakeStarfieldCubeMap(256, 81);
    return s;
}

}  // namespace game
