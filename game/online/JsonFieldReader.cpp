/*
 * Turns JSON values into typed record fields, one chained call per key. Each call operator
 * forwards to the one Read template, which looks the key up and lets overload resolution pick the
 * Fill for the field's type. The chain shares the caller's error text: once it is set, later calls
 * return without touching their fields. The reader holds references only, so the object and the
 * error text must outlive it.
 */
#include "game/online/JsonFieldReader.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

bool ToInt(const json& v, int& out) {
    // Unsigned values are tested first because reading a huge one as int64_t would wrap:
    // 18446744073709551615 would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    // A number with a fraction part, even 3.0, is stored as floating point and refused here.
    if (!v.is_number_integer()) return false;
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

bool Fill(const json& v, int& out) { return ToInt(v, out); }

bool Fill(const json& v, std::optional<std::string>& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool Fill(const json& v, std::optional<std::vector<int>>& out) {
    if (!v.is_array()) return false;
    // Collected aside, so a wrong element leaves the field as it was.
    std::vector<int> list;
    for (const json& e : v) {
        int n = 0;
        if (!ToInt(e, n)) return false;
        list.push_back(n);
    }
    out = std::move(list);
    return true;
}

bool Fill(const json& v, std::optional<std::vector<std::string>>& out) {
    if (!v.is_array()) return false;
    std::vector<std::string> list;
    for (const json& e : v) {
        if (!e.is_string()) return false;
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(const json& object, std::string& error) : object_(object), error_(error) {
    error_.clear();
}

template <class T>
JsonFieldReader& JsonFieldReader::Read(const char* key, T& field) {
    if (!error_.empty()) return *this;
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return *this;
    if (!Fill(*it, field)) error_ = std::string("unexpected value of \"") + key + "\"";
    return *this;
}

JsonFieldReader& JsonFieldReader::operator()(const char* key, int& field) { return Read(key, field); }

JsonFieldReader& JsonFieldReader::operator()(const char* key, std::optional<std::string>& field) {
    return Read(key, field);
}

JsonFieldReader& JsonFieldReader::operator()(const char* key, std::optional<std::vector<int>>& field) {
    return Read(key, field);
}

JsonFieldReader& JsonFieldReader::operator()(const char* key, std::optional<std::vector<std::string>>& field) {
    return Read(key, field);
}

}  // namespace game
