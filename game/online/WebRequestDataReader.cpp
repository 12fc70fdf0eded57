/*
 * Builds a WebRequestData from an answer body, giving either a complete record or nullopt with the
 * reason in error; fields already filled when a later one fails are dropped with the local record.
 */
#include "game/online/WebRequestDataReader.h"

#include <nlohmann/json.hpp>

#include "game/online/JsonFieldReader.h"

namespace game {

std::optional<WebRequestData> WebRequestDataReader::Read(std::string_view body, std::string& error) {
    // The false turns parse exceptions off, so an empty or cut-off body reaches the object check
    // instead of throwing.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    WebRequestData d;
    JsonFieldReader(j, error)("errcd", d.errcd)("error_msg", d.error_msg)("userid", d.userid)("kind", d.kind)(
        "tick", d.tick)("runtime", d.runtime)("score", d.score)("userrank", d.userrank)("page", d.page)(
        "list_userid", d.list_userid)("list_score", d.list_score)("list_username", d.list_username)(
        "list_rank", d.list_rank)("resultcsv", d.resultcsv)("val", d.val)("code", d.code)("statuscd", d.statuscd)(
        "retcode", d.retcode)("lbname", d.lbname)("msg", d.msg)("num", d.num)("list_point", d.list_point)(
        "list_csv", d.list_csv)("list_season_info", d.list_season_info);
    if (!error.empty()) return std::nullopt;
    return d;
}

}  // namespace game
