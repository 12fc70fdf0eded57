// The value kinds a preference can hold and the map of every preference by key.
// Shared by the in-memory store (PlayerPrefs), its codec and the file layer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

/// One preference: an int, a float (kept bit for bit) or a string of any bytes (UTF-8 by convention).
using PrefsValue = std::variant<int32_t, float, std::string>;

/// Every preference by key; ordered, so that the same contents always encode to the same bytes.
using PrefsEntries = std::map<std::string, PrefsValue, std::less<>>;

/// "int", "float" or "string".
inline const char* PrefsKindName(const PrefsValue& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

}  // namespace engine
