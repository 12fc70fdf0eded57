// Small readers shared by the piece behaviours: template values the typed property
// reader has no shape for, and the "name of a child object" links every piece uses to
// point at its parts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
class Props;
class Transform;
}  // namespace engine

namespace game::pieceprops {

/// Reads an array of 2 numbers; leaves `out` unchanged when absent, false (recorded in `p`) on a wrong shape.
bool Vec2(engine::Props& p, const char* key, engine::Vec2& out);
/// Reads an array of strings; leaves `out` unchanged when absent, false on a wrong shape.
bool StringList(engine::Props& p, const char* key, std::vector<std::string>& out);
/// The object at a "/"-separated path below `root`; "" or "." names `root` itself. Logs a line
/// naming `owner` and returns nullptr when there is no such child.
engine::GameObject* Child(engine::Transform& root, const std::string& path, const char* owner);

}  // namespace game::pieceprops
