// The scenes a player can reach, registered with a World at start-up: "Base", "Title",
// "Game" and "Empty", with the template component types their objects are built from.
// Showcase and gallery scenes register from their own library (app/ShowcaseScenes.h),
// which tools never link.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace boot {

/// Registers the game's scene builders and template component types; `version` is the text
/// the title shows ("ver. " + version).
void RegisterGameScenes(engine::World& world, const std::string& version);

}  // namespace boot
