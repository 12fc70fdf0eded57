// A link to an object that may go before its holder: kept as the object's id and
// resolved through the World on use, so it never dangles.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class GameObject;
class World;

class ObjectLink {
public:
    ObjectLink() = default;
    /// Links `go`; nullptr leaves the link unset.
    explicit ObjectLink(const GameObject* go);

    bool IsSet() const { return id_ != 0; }
    /// The object while it lives (active or not); nullptr once destroyed or when unset.
    GameObject* Get(const World& world) const;
    /// The linked object while it lives, else the first active object with `tag`, which
    /// the link holds from then on (unset when there is none).
    GameObject* GetOrFindWithTag(const World& world, std::string_view tag);

private:
    uint64_t id_ = 0;
};

}  // namespace engine
