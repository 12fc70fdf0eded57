/*
 * Walks the world's objects once and copies what it reads into a JSON tree, skipping inactive
 * objects and destroyed components, so the result stays valid after the scene changes.
 */
#include "engine/core/SceneDump.h"

#include "engine/core/World.h"

namespace engine {

// Climbs the parent links and prepends each name, so a grip under a hand under an arm yields
// "arm/hand/grip"; a root yields its bare name.
std::string ObjectPath(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

namespace {
nlohmann::json Vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
}  // namespace

nlohmann::json DumpScene(const World& world) {
    nlohmann::json out;
    out["scene"] = world.activeSceneName();
    out["frame"] = world.time().frameCount();
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* go : world.AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        nlohmann::json o;
        o["path"] = ObjectPath(*go);
        o["name"] = go->name();
        o["tag"] = go->tag();
        o["layer"] = go->layer();
        // Constant because inactive objects were skipped above.
        o["active"] = true;
        o["position"] = Vec(go->transform().position());
        o["euler"] = Vec(go->transform().eulerAngles());
        nlohmann::json comps = nlohmann::json::array();
        nlohmann::json state = nlohmann::json::object();
        for (const auto& c : go->components()) {
            if (c->isDestroyed()) continue;
            const std::string name = c->TypeName();
            comps.push_back(name);
            nlohmann::json s = nlohmann::json::object();
            c->DumpState(s);
            // Keyed by type name, so when two components of one type report state, the later one's
            // is kept.
            if (!s.empty()) state[name] = std::move(s);
        }
        o["components"] = std::move(comps);
        if (!state.empty()) o["state"] = std::move(state);
        objects.push_back(std::move(o));
    }
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace engine
