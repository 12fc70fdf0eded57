// Typed reading of a component's properties from a template file. Every read
// checks the value's type; Finish() reports keys nobody read, so a misspelt
// property in a data file is an error rather than a silent default.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/MathTypes.h"

namespace engine {

class Props {
public:
    /// `props` must outlive the reader; the first problem found is kept in error().
    explicit Props(const nlohmann::json& props) : j_(props) {}

    /// Each reader leaves `out` unchanged when the key is absent; returns false on a wrong type.
    bool Float(const char* key, float& out);
    bool Int(const char* key, int& out);
    bool Bool(const char* key, bool& out);
    bool String(const char* key, std::string& out);
    bool Vec2(const char* key, engine::Vec2& out);
    bool Vec3(const char* key, engine::Vec3& out);
    bool Vec4(const char* key, engine::Vec4& out);
    /// The raw value (nullptr when absent), marked as read.
    const nlohmann::json* Raw(const char* key);
    /// Reads a nested object with a reader of its own; its first problem (or unread key)
    /// becomes this reader's, named after `key`. Absent: true and `read` is not called.
    bool Object(const char* key, const std::function<void(Props&)>& read);
    /// A number of a nested value (an array inside a property) read as the readers above read
    /// theirs: false for anything but a number that stays finite as a float.
    static bool FiniteFloat(const nlohmann::json& v, float& out);
    /// Records that `key` holds a value the caller cannot use ("property 'key' must be what").
    bool Fail(const char* key, const char* what);

    /// False when a read failed or when a key was never read.
    bool Finish();
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }

private:
    const nlohmann::json* Take(const char* key);

    const nlohmann::json& j_;
    std::set<std::string> used_;
    std::string error_;
};

}  // namespace engine
