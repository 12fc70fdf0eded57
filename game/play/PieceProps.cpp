/*
 * Reads template values and finds child objects for the piece behaviours; a value of the wrong
 * shape is reported through the Props reader, a missing child through the log.
 */
#include "game/play/PieceProps.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/core/Transform.h"

namespace game::pieceprops {

bool Vec2(engine::Props& p, const char* key, engine::Vec2& out) { return p.Vec2(key, out); }

bool StringList(engine::Props& p, const char* key, std::vector<std::string>& out) {
    const nlohmann::json* v = p.Raw(key);
    if (v == nullptr) return true;
    if (!v->is_array()) return p.Fail(key, "an array of strings");
    // Filled apart from out and moved over only at the end, so a list such as ["a", 3] fails
    // without changing out. An empty array is valid and empties it.
    std::vector<std::string> list;
    for (const auto& e : *v) {
        if (!e.is_string()) return p.Fail(key, "an array of strings");
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return true;
}

engine::GameObject* Child(engine::Transform& root, const std::string& path, const char* owner) {
    if (path.empty() || path == ".") return &root.gameObject();
    if (engine::Transform* t = root.Find(path)) return &t->gameObject();
    engine::Log::Line(owner, root.gameObject().name(), ": no child '", path, "'");
    return nullptr;
}

}  // namespace game::pieceprops
