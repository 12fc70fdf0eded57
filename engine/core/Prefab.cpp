#include "engine/core/Prefab.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

// ---- registry ------------------------------------------------------------------

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    factories_[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName, const nlohmann::json& props,
                                                     std::string& error) const {
    auto it = factories_.find(typeName);
    if (it == factories_.end()) {
        error = "unknown component '" + std::string(typeName) + "'";
        return nullptr;
    }
    return it->second(props, error);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, f] : factories_) out.push_back(name);
    return out;
}

// ---- parsing -------------------------------------------------------------------

namespace {

struct NodeParser {
    const ComponentRegistry& registry;
    std::string& error;

    bool Fail(const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }

    bool Parse(const nlohmann::json& j, const std::string& where, PrefabNode& node, int depth) {
        if (depth > 64) return Fail(where, "objects nested deeper than 64 levels");
        if (!j.is_object()) return Fail(where, "an object must be a JSON object");
        Props p(j);
        p.String("name", node.name);
        p.String("tag", node.tag);
        p.Int("layer", node.layer);
        p.Bool("active", node.active);
        p.Vec3("position", node.position);
        p.Vec3("rotation", node.rotation);
        p.Vec3("scale", node.scale);
        const nlohmann::json* comps = p.Raw("components");
        const nlohmann::json* kids = p.Raw("children");
        if (!p.Finish()) return Fail(where, p.error());
        if (node.name.empty()) return Fail(where, "object has no \"name\"");
        if (node.layer < 0 || node.layer > 31) return Fail(where + "/" + node.name, "layer must be 0 to 31");
        const std::string here = where + "/" + node.name;
        if (comps) {
            if (!comps->is_array()) return Fail(here, "\"components\" must be an array");
            for (size_t i = 0; i < comps->size(); ++i) {
                const auto& c = (*comps)[i];
                const std::string at = here + " component " + std::to_string(i);
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    return Fail(at, "needs a \"type\" string");
                }
                PrefabComponent pc{c["type"].get<std::string>(), c};
                std::string why;
                if (!registry.Create(pc.type, pc.props, why)) return Fail(at + " (" + pc.type + ")", why);
                node.components.push_back(std::move(pc));
            }
        }
        if (kids) {
            if (!kids->is_array()) return Fail(here, "\"children\" must be an array");
            for (size_t i = 0; i < kids->size(); ++i) {
                PrefabNode child;
                if (!Parse((*kids)[i], here, child, depth + 1)) return false;
                node.children.push_back(std::move(child));
            }
        }
        return true;
    }
};

}  // namespace

std::optional<Prefab> ParsePrefab(std::string_view text, const std::string& source, const ComponentRegistry& registry,
                                  std::string& error) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // The library's message already says "parse error at line L, column C"; a number too
        // large for a double comes as out_of_range ("number overflow parsing ...") instead.
        std::string what = e.what();
        const size_t cut = what.find("] ");
        error = source + ": " + (cut == std::string::npos ? what : what.substr(cut + 2));
        return std::nullopt;
    }
    Prefab prefab;
    NodeParser parser{registry, error};
    if (!parser.Parse(j, source, prefab.root, 0)) return std::nullopt;
    return prefab;
}

// ---- resources -----------------------------------------------------------------

void Resources::SetRoot(std::filesystem::path contentRoot) {
    root_ = std::move(contentRoot);
    cache_.clear();
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view relative) const {
    // Resource paths are names inside the content folder, never a way out of it.
    std::filesystem::path rel(relative);
    if (relative.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    return root_ / rel;
}

namespace {
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}
}  // namespace

const Prefab* Resources::LoadPrefab(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
    const std::string rel = "prefabs/" + std::string(path) + ".json";
    auto file = Resolve(rel);
    if (!file) {
        lastError_ = "bad resource path '" + std::string(path) + "'";
        Log::Line("resources", lastError_);
        return nullptr;
    }
    auto text = ReadFile(*file);
    if (!text) {
        lastError_ = rel + ": missing or unreadable";
        Log::Line("resources", lastError_);
        return nullptr;
    }
    std::string error;
    auto prefab = ParsePrefab(*text, rel, registry_, error);
    if (!prefab) {
        lastError_ = error;
        Log::Line("resources", error);
        return nullptr;
    }
    prefab->path = std::string(path);
    auto owned = std::make_unique<Prefab>(std::move(*prefab));
    const Prefab* out = owned.get();
    cache_.emplace(std::string(path), std::move(owned));
    return out;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    auto text = ReadFile(*file);
    if (!text) {
        Log::Line("resources", std::string(path), ": missing or unreadable");
        return std::nullopt;
    }
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::vector<std::string> Resources::ValidateAllPrefabs() {
    std::vector<std::string> problems;
    const auto dir = root_ / "prefabs";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return problems;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        auto rel = std::filesystem::relative(f, dir).replace_extension("").generic_string();
        if (!LoadPrefab(rel)) problems.push_back(lastError_);
    }
    return problems;
}

}  // namespace engine
