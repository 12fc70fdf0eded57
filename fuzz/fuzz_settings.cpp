// Feeds arbitrary text to the readers of the content folder's settings files: the
// links file (through a content folder of its own) and the online settings. Settings
// that are accepted must be valid ones.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzFile.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "game/online/WebRequestSettings.h"
#include "game/shell/LinkSettings.h"

namespace {
bool LinkOk(const std::string& url) {
    return url.empty() || url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile content;
    static engine::World world;
    content.Write("settings/links.json", data, size);
    engine::Resources resources(world.componentRegistry());
    resources.SetRoot(content.folder());
    const auto links = game::LinkSettings::Load(resources);
    if (!LinkOk(links.reviewURL) || !LinkOk(links.siblingGameURL) || !LinkOk(links.privacyURL)) std::abort();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto online = game::WebRequestSettings::Parse(text); online && !online->Valid()) std::abort();
    return 0;
}
