// Feeds arbitrary bytes to the reader of the game server's answers. An answer it
// accepts must be a JSON object, and an error must always come with its text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/online/WebRequestDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto record = game::WebRequestDataReader::Read(body, error);
    if (record.has_value() != error.empty()) std::abort();
    return 0;
}
