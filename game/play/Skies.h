// The two skies of the courses: the daytime gradient of courses 1 to 80 and the
// earth-from-space sky of courses 81 to 100. Shared by the game scene and the title backdrop.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Sky.h"

namespace game {

/// Blue daytime gradient.
engine::SkySettings NormalSky();
/// Space over a planet: stars above, the planet's day side below the course, a glowing rim of
/// air at its limb. With `withPlanet` false only its night-blue gradient. The cube map is made
/// once per run, on first use, and only the scenes that show it pay for it: under a PaintScope
/// that switches painting off it is left out; with a `cacheFolder` it is read from the file
/// EarthSkyCacheFileName() there, or painted and written there for the next run.
engine::SkySettings EarthSky(bool withPlanet, const std::filesystem::path& cacheFolder = {});
/// The planet sky's cube map with `faceSize` pixels a face: read from its file in `cacheFolder`
/// when that holds one, else painted (and written there, when a folder is given).
std::shared_ptr<const engine::CubeMap> EarthSkyCubeMap(int faceSize, const std::filesystem::path& cacheFolder);
/// The name of that file; it changes whenever the painted sky or its size does.
std::string EarthSkyCacheFileName(int faceSize);

}  // namespace game
