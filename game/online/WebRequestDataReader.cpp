#include "game/online/WebRequestDataReader.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace game {

namespace {

using nlohmann::json;

bool ToInt(const json& v, int& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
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

// One reader per field, so a key the record declares is found by its name.
class FieldReader {
public:
    FieldReader(const json& object, std::string& error) : object_(object), error_(error) {}
    template <class T>
    FieldReader& operator()(const char* key, T& field) {
        if (!error_.empty()) return *this;
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return *this;
        if (!Fill(*it, field)) error_ = std::string("unexpected value of \"") + key + "\"";
        return *this;
    }

private:
    const json& object_;
    std::string& error_;
};

}  // namespace

std::optional<WebRequestData> WebRequestDataReader::Read(std::string_view body, std::string& error) {
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    WebRequestData d;
    error.clear();
    FieldReader(j, error)("errcd", d.errcd)("error_msg", d.error_msg)("userid", d.userid)("kind", d.kind)(
        "tick", d.tick)("runtime", d.runtime)("score", d.score)("userrank", d.userrank)("page", d.page)(
        "list_userid", d.list_userid)("list_score", d.list_score)("list_username", d.list_username)(
        "list_rank", d.list_rank)("resultcsv", d.resultcsv)("val", d.val)("code", d.code)("statuscd", d.statuscd)(
        "retcode", d.retcode)("lbname", d.lbname)("msg", d.msg)("num", d.num)("list_point", d.list_point)(
        "list_csv", d.list_csv)("list_season_info", d.list_season_info);
    if (!error.empty()) return std::nullopt;
    return d;
}

}  // namespace game
