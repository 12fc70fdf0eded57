#include "tools/course/CourseDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

using nlohmann::json;

json CourseDump::Float(float f) {
    if (std::isfinite(f)) return double(f);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", bits);
    return buf;
}

namespace {

json Vec(const Vector3Serializer& v) {
    return json::array(
        {CourseDump::Float(v.x), CourseDump::Float(v.y), CourseDump::Float(v.z), CourseDump::Float(v.w)});
}

template <class T>
json ListInfo(const SerializedList<T>& l) {
    json j = {{"count", l.size()}, {"capacity", l.capacity}, {"version", l.version}};
    if (l.isNull) j["null"] = true;
    if constexpr (std::is_same_v<T, Vector3Serializer>) {
        if (std::any_of(l.spare.begin(), l.spare.end(), [](const auto& v) { return !(v == Vector3Serializer{}); })) {
            json s = json::array();
            for (const auto& v : l.spare) s.push_back(Vec(v));
            j["spare"] = s;
        }
    }
    return j;
}

}  // namespace

json CourseDump::Record(const CourseData& cd) {
    json j;
    j["courseLevel"] = cd.courseLevel;
    j["clearStar3"] = cd.clearStar3;
    j["clearStar2"] = cd.clearStar2;
    j["clearStar1"] = cd.clearStar1;
    j["gameOver"] = cd.gameOver;
    j["courseType"] = cd.courseType;
    j["cameraRadius"] = Float(cd.cameraRadius);
    j["cameraY"] = Float(cd.cameraY);
    j["itemType"] = cd.itemType;
    j["itemNum"] = cd.itemNum;
    j["lists"] = {{"prefabNameList", ListInfo(cd.prefabNameList)},
                  {"prefabPositionList", ListInfo(cd.prefabPositionList)},
                  {"prefabRotationList", ListInfo(cd.prefabRotationList)},
                  {"prefabScaleList", ListInfo(cd.prefabScaleList)}};
    json pieces = json::array();
    const size_t n = std::max({cd.prefabNameList.size(), cd.prefabPositionList.size(), cd.prefabRotationList.size(),
                               cd.prefabScaleList.size()});
    for (size_t i = 0; i < n; ++i) {
        json p = json::object();
        if (i < cd.prefabNameList.size()) p["name"] = cd.prefabNameList[i];
        if (i < cd.prefabPositionList.size()) p["position"] = Vec(cd.prefabPositionList[i]);
        if (i < cd.prefabRotationList.size()) p["rotation"] = Vec(cd.prefabRotationList[i]);
        if (i < cd.prefabScaleList.size()) p["scale"] = Vec(cd.prefabScaleList[i]);
        pieces.push_back(p);
    }
    j["pieces"] = pieces;
    return j;
}

json CourseDump::Table(const MySerializedData& table) {
    const CourseDataList& list = table.courseDataList;
    json courses = json::array();
    std::unordered_map<const CourseData*, size_t> first;
    for (size_t i = 0; i < list.size(); ++i) {
        json c = list[i] ? Record(*list[i]) : json::object();
        c["slot"] = i;
        auto [it, fresh] = first.try_emplace(list[i].get(), i);
        if (!fresh) c["sameRecordAs"] = it->second;
        courses.push_back(c);
    }
    return {{"slots", list.size()}, {"capacity", list.capacity}, {"version", list.version}, {"courses", courses}};
}
