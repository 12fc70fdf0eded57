// Templates ("prefabs"): object trees described in JSON data files and built by
// World::Instantiate, with components made by name through a registry of
// factories. Later code adds pieces by registering component types and writing
// data files, without touching the core.
//
// Template file (resource path "CoursePrefab/Hole" is <content>/prefabs/CoursePrefab/Hole.json):
//   { "name": "Hole", "tag": "CoursePrefab", "layer": 0, "active": true,
//     "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//     "components": [ { "type": "BoxCollider", "size": [1,0.1,1] } ],
//     "children": [ { "name": "HoleTrigger", ... } ] }
// rotation is Euler degrees (z, then x, then y). Every key but "name" is optional.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Props.h"

namespace engine {

class ComponentRegistry {
public:
    /// Builds an unattached component from its properties; nullptr with `error` set on bad properties.
    using Factory = std::function<std::unique_ptr<Component>(const nlohmann::json& props, std::string& error)>;

    void Register(std::string typeName, Factory factory);
    /// Registers T by name. T may define `void Configure(Props&)` to read its properties;
    /// without one, any property is an error.
    template <class T>
    void Register(std::string typeName) {
        Register(std::move(typeName), [](const nlohmann::json& p, std::string& error) -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            Props props(p);
            if constexpr (requires(T & t, Props & pr) { t.Configure(pr); }) c->Configure(props);
            if (!props.Finish()) {
                error = props.error();
                return nullptr;
            }
            return c;
        });
    }
    bool Has(std::string_view typeName) const { return factories_.find(typeName) != factories_.end(); }
    /// The same for two registries of the same type names (whatever the order they were
    /// registered in): what the process's template cache checked against one holds for the other.
    uint64_t signature() const { return signature_; }
    /// Creates a component by name; nullptr with `error` set for an unknown name or bad properties.
    std::unique_ptr<Component> Create(std::string_view typeName, const nlohmann::json& props, std::string& error) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
    uint64_t signature_ = 0;
};

struct PrefabComponent {
    std::string type;
    nlohmann::json props;
};

struct PrefabNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::vector<PrefabComponent> components;
    std::vector<PrefabNode> children;
};

struct Prefab {
    std::string path;  ///< resource path it was loaded from
    PrefabNode root;
};

/// Reads a template from JSON text and checks every component against the registry.
/// `source` names the file in error messages ("prefabs/CoursePrefab/Hole.json: ...").
std::optional<Prefab> ParsePrefab(std::string_view text, const std::string& source, const ComponentRegistry& registry,
                                  std::string& error);

/// Data files of the game under one content folder, loaded by resource path and cached. A
/// template is read and checked once per process while its file is unchanged (engine::FileCache,
/// per registry signature); each World keeps the ones it used until UnloadUnusedAssets.
class Resources {
public:
    explicit Resources(const ComponentRegistry& registry) : registry_(registry) {}

    void SetRoot(std::filesystem::path contentRoot);
    const std::filesystem::path& root() const { return root_; }

    /// The template at "<root>/prefabs/<path>.json"; nullptr (with lastError and a log line) if
    /// it is missing or malformed. The pointer stays valid until UnloadUnusedAssets.
    const Prefab* LoadPrefab(std::string_view path);
    /// Raw bytes of "<root>/<path>"; nullopt (and a log line) if missing, unreadable, not a
    /// regular file or larger than `limit` bytes (one of engine::FileRead's caps).
    std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path, size_t limit);
    /// The file a resource path names ("<root>/<path>"); nullopt for a path that would leave the
    /// content folder. The file itself may not exist.
    std::optional<std::filesystem::path> PathOf(std::string_view path) const { return Resolve(path); }
    /// Checks every template under <root>/prefabs; returns the problems, one line each. Only a
    /// file new or changed since the process last checked it is parsed again.
    std::vector<std::string> ValidateAllPrefabs();
    /// Drops the cache (the engine's memory clean-up between scenes).
    void UnloadUnusedAssets() { cache_.clear(); }
    const std::string& lastError() const { return lastError_; }

private:
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;

    const ComponentRegistry& registry_;
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> cache_;
    std::string lastError_;
};

}  // namespace engine
