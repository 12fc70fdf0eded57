// Feeds arbitrary bytes to the preference store's decoder: once as the plaintext of a
// store (PrefsCodec) and once as a sealed file under a fixed key (PrefsCipher), which
// must refuse anything it did not seal itself. Entries that decode must encode to
// bytes that decode to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/PrefsCipher.h"
#include "engine/platform/PrefsCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto entries = engine::PrefsCodec::Decode(bytes)) {
        const std::string encoded = engine::PrefsCodec::Encode(*entries);
        const auto again = engine::PrefsCodec::Decode(encoded);
        if (!again || engine::PrefsCodec::Encode(*again) != encoded) std::abort();
    }
    engine::PrefsCipher::Key key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 7 + 1);
    if (engine::PrefsCipher::Open(key, bytes)) std::abort();  // forging a seal is not expected of a fuzzer
    return 0;
}
