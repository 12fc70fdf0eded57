/*
 * Turns JSON template files into checked Prefab trees and hands them out by resource path.
 * LoadPrefab asks the cache of its own Resources first, then a process-wide file cache, whose
 * loader reads the file and runs ParsePrefab. That walks the object tree with NodeParser and
 * test-builds each component through the registry. The registry's signature is part of the
 * process-wide key, so registering a new type name changes the key of later lookups. A refused
 * template comes back as error text, which LoadPrefab puts in lastError_ and the log.
 */
#include "engine/core/Prefab.h"

#include <algorithm>

#include "engine/core/FileCache.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

// ---- registry ------------------------------------------------------------------

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    // FNV-1a of each new name, combined by XOR so the order of registration does not matter.
    uint64_t h = 1469598103934665603ull;
    // Bytes are read as unsigned char so that those above 127 are not sign-extended into the hash;
    // the product wraps modulo 2^64. The hash must be taken before typeName is moved from below.
    for (unsigned char c : typeName) h = (h ^ c) * 1099511628211ull;
    auto [it, fresh] = factories_.insert_or_assign(std::move(typeName), std::move(factory));
    // Registering a known name again swaps its factory but must leave the signature alone: a
    // second XOR of the same hash would cancel the first.
    if (fresh) signature_ ^= h;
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

// Recursive reader of one template. `error` is the caller's string: the first failure fills it,
// and each level then returns false at once, so the message is not overwritten.
struct NodeParser {
    const ComponentRegistry& registry;
    std::string& error;

    bool Fail(const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }

    // `where` grows by one name per level, so a bad component reads like
    // "prefabs/A.json/Hole/Trigger component 0 (BoxCollider): ...". On failure `node` is left
    // partly filled and must be dropped.
    bool Parse(const nlohmann::json& j, const std::string& where, PrefabNode& node, int depth) {
        // The root has depth 0, so 64 levels below it pass and the next is refused, which bounds
        // the recursion.
        if (depth > 64) return Fail(where, "objects nested deeper than 64 levels");
        if (!j.is_object()) return Fail(where, "an object must be a JSON object");
        Props p(j);
        // The readers' results are ignored on purpose: an absent key keeps the PrefabNode default,
        // and the first bad value is held in `p` until Finish.
        p.String("name", node.name);
        p.String("tag", node.tag);
        p.Int("layer", node.layer);
        p.Bool("active", node.active);
        p.Vec3("position", node.position);
        p.Vec3("rotation", node.rotation);
        p.Vec3("scale", node.scale);
        // Raw marks both keys as used, so Finish does not reject them as unknown; their shape is
        // checked further down.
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
                // The whole object is kept as the properties, "type" included, which Props::Finish
                // lets through.
                PrefabComponent pc{c["type"].get<std::string>(), c};
                std::string why;
                // The component built here is destroyed at once. It is made only so that an
                // unknown type or a bad property is found while loading, with its place in the
                // tree.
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
        // Syntax errors and numbers out of range (1e999) both end here; the library's
        // message already says where ("parse error at line L, column C", "number overflow").
        std::string what = e.what();
        // The library starts its messages with a tag such as "[json.exception.parse_error.101] ";
        // only the text after the first "] " is kept.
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
    // Cache entries are keyed by resource path without the root, so old ones would answer for the
    // new folder. Clearing them also ends the validity of pointers LoadPrefab returned earlier.
    root_ = std::move(contentRoot);
    cache_.clear();
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view relative) const {
    // Resource paths are names inside the content folder, never a way out of it.
    std::filesystem::path rel(relative);
    // An absolute path has to be refused because `root_ / rel` would then discard root_.
    if (relative.empty() || rel.is_absolute()) return std::nullopt;
    // Compared part by part: "a..b/c" passes, while "a/../b" is refused even though it would end
    // up inside.
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    return root_ / rel;
}

namespace {

// A template file as the process last read it: the checked template, or why it was refused.
struct CheckedTemplate {
    std::optional<Prefab> prefab;
    std::string error;
    bool read = false;  ///< false when the file could not be read at all
};

// Created at first use and shared by every Resources in the process.
FileCache<CheckedTemplate>& TemplateFiles() {
    static FileCache<CheckedTemplate> files;
    return files;
}

}  // namespace

// Only successes enter cache_, so a refused template is looked up again on the next call, while a
// loaded one is served from cache_ without another look at the disk until the cache is cleared.
const Prefab* Resources::LoadPrefab(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
    const std::string rel = "prefabs/" + std::string(path) + ".json";
    auto file = Resolve(rel);
    if (!file) {
        lastError_ = "bad resource path '" + std::string(path) + "'";
        Log::Line("resources", lastError_);
        return nullptr;
    }
    // Checked against this registry's component types: another set of types may accept
    // other templates.
    const std::string key = file->string() + '\n' + std::to_string(registry_.signature());
    auto checked = TemplateFiles().Get(
        key, *file,
        [&] {
            auto out = std::make_shared<CheckedTemplate>();
            std::string why;
            auto text = FileRead::Text(*file, FileRead::kTemplate, why);
            if (!text) {
                out->error = rel + ": missing or unreadable (" + why + ")";
                return std::shared_ptr<const CheckedTemplate>(std::move(out));
            }
            // Set before parsing, so a file that was read but failed its checks still satisfies
            // the predicate below, along with its error.
            out->read = true;
            out->prefab = ParsePrefab(*text, rel, registry_, out->error);
            if (out->prefab) out->prefab->path = std::string(path);
            return std::shared_ptr<const CheckedTemplate>(std::move(out));
        },
        // A file that could not be read is tried again at its next use.
        [](const CheckedTemplate& c) { return c.read; });
    if (!checked->prefab) {
        lastError_ = checked->error;
        Log::Line("resources", lastError_);
        return nullptr;
    }
    // The World's own handle on the shared template keeps it alive while the World uses it.
    std::shared_ptr<const Prefab> prefab(checked, &*checked->prefab);
    // Taken before the move on the next line, which leaves `prefab` empty.
    const Prefab* out = prefab.get();
    cache_.emplace(std::string(path), std::move(prefab));
    return out;
}

// Nothing is cached here: each call reads the file again and returns its own copy. lastError_ is
// left as it was.
std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path, size_t limit) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    std::string why;
    auto text = FileRead::Text(*file, limit, why);
    if (!text) {
        Log::Line("resources", std::string(path), ": missing or unreadable (", why, ")");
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
    // Directory order is unspecified; sorting gives the problems a stable order.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // Turns "<root>/prefabs/CoursePrefab/Hole.json" back into "CoursePrefab/Hole", with
        // forward slashes on every platform, as LoadPrefab expects. Templates that pass stay in
        // cache_ afterwards.
        auto rel = f.lexically_relative(dir).replace_extension("").generic_string();
        if (!LoadPrefab(rel)) problems.push_back(lastError_);
    }
    return problems;
}

}  // namespace engine
