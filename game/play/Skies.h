// The two skies of the courses: the daytime gradient of courses 1 to 80 and the
// earth-from-space sky of courses 81 to 100. Shared by the game scene and the title backdrop.
#pragma once

#include "engine/render/Sky.h"

namespace game {

/// Blue daytime gradient.
engine::SkySettings NormalSky();
/// Space over a planet: stars above, the planet's day side below the course, a glowing rim of
/// air at its limb. With `withPlanet` false only its night-blue gradient (the cube map is
/// painted once per run, on first use, and only the scenes that show it should pay for it).
engine::SkySettings EarthSky(bool withPlanet);

}  // namespace game
