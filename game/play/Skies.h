// The two skies of the courses: the daytime gradient of courses 1 to 80 and the
// earth-from-space sky of courses 81 to 100. Shared by the game scene and the title backdrop.
#pragma once

#include "engine/render/Sky.h"

namespace game {

/// Blue daytime gradient.
engine::SkySettings NormalSky();
/// Deep night-blue sky; with `withStarfield` its starfield cube map is made too (only the
/// scenes that show it should pay for it), else it shows as its gradient.
engine::SkySettings EarthSky(bool withStarfield);

}  // namespace game
