/*
 * Turns course records into JSON by walking the members that CourseDataLayout::ForEach hands out.
 * Table calls Record for each filled slot, and Record goes over the members once for plain values
 * and list details, then once per piece index to gather the parallel lists into pieces.
 */
#include "tools/course/CourseDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "game/courses/CourseDataLayout.h"

using nlohmann::json;

json CourseDump::Float(float f) {
    // Widening to double loses nothing. JSON has no number for NaN or infinity, so those become a
    // string of their bits: negative infinity gives "0xff800000".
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
        // Spare entries are written only if at least one differs from the default, and then all of
        // them, so each keeps its position.
        if (std::any_of(l.spare.begin(), l.spare.end(), [](const auto& v) { return !(v == Vector3Serializer{}); })) {
            json s = json::array();
            for (const auto& v : l.spare) s.push_back(Vec(v));
            j["spare"] = s;
        }
    }
    return j;
}

json Entry(const std::string& name) { return name; }
json Entry(const Vector3Serializer& v) { return Vec(v); }

}  // namespace

json CourseDump::Record(const CourseData& cd) {
    json j;
    json lists = json::object();
    size_t n = 0;
    CourseDataLayout::ForEach(cd, [&](const CourseDataMember& m, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        const std::string name(m.name);
        if constexpr (std::is_same_v<Field, float>) {
            j[name] = Float(field);
        } else if constexpr (std::is_same_v<Field, int32_t>) {
            j[name] = field;
        } else {
            lists[name] = ListInfo(field);
            n = std::max(n, field.size());
        }
    });
    j["lists"] = lists;
    // Pieces run to the longest list, so a damaged record shows what each list holds.
    json pieces = json::array();
    for (size_t i = 0; i < n; ++i) {
        json p = json::object();
        CourseDataLayout::ForEach(cd, [&](const CourseDataMember& m, const auto& field) {
            if constexpr (!std::is_arithmetic_v<std::decay_t<decltype(field)>>) {
                // With lists of 5 and 3 entries, pieces 3 and 4 lack the shorter list's key.
                if (i < field.size()) p[std::string(m.pieceKey)] = Entry(field[i]);
            }
        });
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
        // try_emplace keeps the first slot seen: if slots 2, 5 and 7 share a record, both 5 and 7
        // name 2. Empty slots share the null key, so later ones name the first empty slot.
        auto [it, fresh] = first.try_emplace(list[i].get(), i);
        if (!fresh) c["sameRecordAs"] = it->second;
        courses.push_back(c);
    }
    return {{"slots", list.size()}, {"capacity", list.capacity}, {"version", list.version}, {"courses", courses}};
}
