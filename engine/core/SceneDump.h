// A JSON picture of the active scene for tests, bots and support: the scene's
// name and, for every active object, its path, tag, world pose, components and
// whatever observable state the components add (for UI texts, their strings).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class World;
class GameObject;

/// {"scene": name, "frame": n, "objects": [{"path","name","tag","layer","active",
///  "position":[x,y,z],"euler":[x,y,z],"components":[names],"state":{name:{...}}}]}
nlohmann::json DumpScene(const World& world);
/// Path of an object from its root, names joined by "/".
std::string ObjectPath(const GameObject& go);

}  // namespace engine
