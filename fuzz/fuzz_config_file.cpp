// Feeds arbitrary bytes to the reader of the remote configuration file, and what it
// accepts to the order lists and the per-language picks. A file it accepts must come
// without an error text and a refused one with one; an order list holds only what
// its text's pieces parse to, so it is never longer than the text has pieces.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/online/WebConfig.h"
#include "game/online/WebConfigDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto file = game::WebConfigDataReader::Read(body, error);
    if (file.has_value() != error.empty()) std::abort();
    if (!file) return 0;
    for (const game::WebConfigData::Texts* texts :
         {&file->adOrderBanner2, &file->adOrderRect2, &file->adOrderInste2, &file->adOrderReward2}) {
        for (const bool isJP : {false, true}) {
            std::vector<int> list{6, 7};
            game::WebConfig::SetAdOrderList(list, *texts, isJP);
            const std::string* picked = game::WebConfig::PickByLanguage(*texts, isJP);
            if (picked == nullptr) {
                if (list != std::vector<int>{6, 7}) std::abort();
                continue;
            }
            size_t pieces = 1;
            for (char c : *picked) pieces += c == ',';
            if (list.size() > pieces) std::abort();
        }
    }
    return 0;
}
