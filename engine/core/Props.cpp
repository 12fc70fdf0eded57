/*
 * Reads typed values out of one JSON value and holds on to the first complaint. The readers go
 * through Take, which notes the key as known; Finish then reports a key that was not asked for, so
 * it has to come after all the reads. An absent key is no error: the typed readers return true and
 * leave the caller's default in place. Callers may ignore the single results and check Finish
 * alone.
 */
#include "engine/core/Props.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

const nlohmann::json* Props::Take(const char* key) {
    used_.insert(key);
    // Anything but an object, null for instance, has no keys, so the readers keep their defaults.
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
}

bool Props::Fail(const char* key, const char* what) {
    // Only the first failure is recorded; later ones still return false.
    if (error_.empty()) error_ = std::string("property '") + key + "' must be " + what;
    return false;
}

bool Props::FiniteFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    // A double such as 1e300 becomes an infinite float, which no physics or layout survives.
    const float f = v.get<float>();
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

bool Props::Float(const char* key, float& out) {
    const auto* v = Take(key);
    if (!v) return true;
    if (!v->is_number()) return Fail(key, "a number");
    return FiniteFloat(*v, out) || Fail(key, "a number within float range");
}

bool Props::Int(const char* key, int& out) {
    const auto* v = Take(key);
    if (!v) return true;
    if (!v->is_number_integer()) return Fail(key, "an integer");
    // The two storage kinds are compared separately: 18446744073709551615 read as int64_t would
    // become -1 and seem to fit. 3000000000 is refused because it exceeds 2147483647.
    const bool fits = v->is_number_unsigned() ? v->get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                              : v->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                    v->get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return Fail(key, "an integer within int range");
    out = v->get<int>();
    return true;
}

bool Props::Bool(const char* key, bool& out) {
    const auto* v = Take(key);
    if (!v) return true;
    if (!v->is_boolean()) return Fail(key, "true or false");
    out = v->get<bool>();
    return true;
}

bool Props::String(const char* key, std::string& out) {
    const auto* v = Take(key);
    if (!v) return true;
    if (!v->is_string()) return Fail(key, "a string");
    out = v->get<std::string>();
    return true;
}

namespace {
// Fills a temporary first, so [1, 2, "x"] fails without changing `out`. The length must be exactly
// N.
template <int N, class V>
bool ReadNumbers(const nlohmann::json& v, V& out) {
    if (!v.is_array() || v.size() != N) return false;
    V tmp{};
    for (int i = 0; i < N; ++i) {
        if (!Props::FiniteFloat(v[static_cast<size_t>(i)], tmp[i])) return false;
    }
    out = tmp;
    return true;
}
}  // namespace

bool Props::Vec2(const char* key, engine::Vec2& out) {
    const auto* v = Take(key);
    if (!v) return true;
    return ReadNumbers<2>(*v, out) || Fail(key, "an array of 2 numbers");
}

bool Props::Vec3(const char* key, engine::Vec3& out) {
    const auto* v = Take(key);
    if (!v) return true;
    return ReadNumbers<3>(*v, out) || Fail(key, "an array of 3 numbers");
}

bool Props::Vec4(const char* key, engine::Vec4& out) {
    const auto* v = Take(key);
    if (!v) return true;
    return ReadNumbers<4>(*v, out) || Fail(key, "an array of 4 numbers");
}

// The pointer refers into the JSON value being read, so it is usable only while that value lives
// unchanged.
const nlohmann::json* Props::Raw(const char* key) { return Take(key); }

// The nested object gets its own Props, so its keys are tracked apart from the outer ones and it
// is finished here. An error inside comes out as "property 'size': unknown property 'w'".
bool Props::Object(const char* key, const std::function<void(Props&)>& read) {
    const auto* v = Take(key);
    if (!v) return true;
    if (!v->is_object()) return Fail(key, "an object");
    Props inner(*v);
    read(inner);
    if (inner.Finish()) return true;
    if (error_.empty()) error_ = std::string("property '") + key + "': " + inner.error();
    return false;
}

bool Props::Finish() {
    if (!error_.empty()) return false;
    if (!j_.is_object()) return true;
    for (auto it = j_.begin(); it != j_.end(); ++it) {
        // "type" names the component and stays in its properties, so it is not counted as unknown.
        if (it.key() == "type") continue;
        if (!used_.count(it.key())) {
            error_ = "unknown property '" + it.key() + "'";
            return false;
        }
    }
    return true;
}

}  // namespace engine
