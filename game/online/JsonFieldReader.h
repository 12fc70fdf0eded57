// Fills a record's fields from the keys of one JSON object, by name, for the
// records the game reads from its servers. A key that is absent or null keeps the
// field's default; a key holding a value of another type (a text where a number
// belongs, a number past 32 bits, a list with one wrong element) is an error, and
// the first one found is kept in `error` while later keys are passed over. Keys
// nobody asks for are ignored.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

class JsonFieldReader {
public:
    /// Reads from `object` (a JSON object); `error` is cleared and receives the first problem.
    JsonFieldReader(const nlohmann::json& object, std::string& error);

    /// An integer of 32 bits.
    JsonFieldReader& operator()(const char* key, int& field);
    /// A text.
    JsonFieldReader& operator()(const char* key, std::optional<std::string>& field);
    /// A list of integers of 32 bits.
    JsonFieldReader& operator()(const char* key, std::optional<std::vector<int>>& field);
    /// A list of texts.
    JsonFieldReader& operator()(const char* key, std::optional<std::vector<std::string>>& field);

private:
    template <class T>
    JsonFieldReader& Read(const char* key, T& field);

    const nlohmann::json& object_;
    std::string& error_;
};

}  // namespace game
