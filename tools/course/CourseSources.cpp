/*
 * Turns a course table into a set of JSON texts and builds the table back from them. Writing runs
 * from WriteFolder through ToFiles to RecordText; reading runs from ReadFolder or ReadFolderAll
 * through FolderFiles to ReadAll, which hands each slot's JSON to RecordFrom. Both directions walk
 * the same CourseDataLayout member table, so names and piece keys agree. Storage details are left
 * out when they equal the defaults built on Grown, and ApplyExtras puts those same defaults back,
 * so the two sides must change together. A problem in one file travels as an exception to ReadAll,
 * which records it as a SourceProblem.
 */
#include "tools/course/CourseSources.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/platform/DurableFile.h"
#include "game/courses/CourseDataLayout.h"

namespace {

using nlohmann::json;

// Messages of this type already name their file. ReadAll relies on that: it passes them on
// unchanged, but puts the file name before a plain json::exception.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Default capacity for n entries: 0 for none, otherwise 4 doubled until n fits. For 5 entries c
// goes 0, 4, 8 and the result is 8. ListExtras and ApplyExtras must both use it, or an omitted
// capacity would read back as another number.
int32_t Grown(size_t n) {
    int64_t c = 0;
    while (c < int64_t(n)) c = c == 0 ? 4 : c * 2;
    return int32_t(c);
}

// Anything that is not a plain number counts as a list, so a new scalar member of a non-arithmetic
// type would wrongly enter the list branches below.
template <class Field>
constexpr bool kIsList = !std::is_arithmetic_v<Field>;

// The record's fields in the order a course source file lists them.
std::vector<const CourseDataMember*> SourceFields() {
    // Holds pointers into kMembers, not copies, so callers can hand an element straight to Visit.
    std::vector<const CourseDataMember*> out;
    for (const CourseDataMember& m : CourseDataLayout::kMembers) {
        if (!m.IsList()) out.push_back(&m);
    }
    // The rank decides only the order of the text. Reading finds keys by name, so a source with
    // its keys in another order gives the same record.
    std::sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return a->sourceRank < b->sourceRank; });
    return out;
}

// The keys of the lists (as stored) or of one piece (the lists' piece keys).
std::vector<std::string_view> ListKeys(bool pieceKeys) {
    std::vector<std::string_view> out;
    for (const CourseDataMember& m : CourseDataLayout::kMembers) {
        // Stored names key whole lists, in "lists" and "unevenLists"; piece keys name one entry of
        // each list inside an element of "pieces".
        if (m.IsList()) out.push_back(pieceKeys ? m.pieceKey : m.name);
    }
    return out;
}

// ---- writing -------------------------------------------------------------------------

std::string Vec(const Vector3Serializer& v, bool withW) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, falsely) on "[" + a temporary here.
    std::string s = "[";
    s += CourseSources::FormatFloat(v.x);
    s += ", ";
    s += CourseSources::FormatFloat(v.y);
    s += ", ";
    s += CourseSources::FormatFloat(v.z);
    if (withW) s += ", " + CourseSources::FormatFloat(v.w);
    return s + "]";
}

// An empty vector counts as all zero, so a list without spare values gets no "spare" key.
bool AllZero(const std::vector<Vector3Serializer>& v) {
    for (const auto& x : v) {
        if (!(x == Vector3Serializer{})) return false;
    }
    return true;
}

// Storage details of one list, or "" when they are what Add() would have produced.
template <class T>
std::string ListExtras(const SerializedList<T>& l) {
    std::vector<std::string> parts;
    // A null list needs no capacity or version beside it, because ApplyExtras sets both to 0 when
    // it reads this key.
    if (l.isNull) parts.push_back("\"null\": true");
    // Five entries have a default capacity of 8: a stored 8 writes nothing, a stored 16 writes
    // "capacity": 16.
    if (!l.isNull && l.capacity != Grown(l.size())) parts.push_back("\"capacity\": " + std::to_string(l.capacity));
    // The default version is the entry count. A list of 3 at version 3 writes nothing, at version
    // 9 it writes "version": 9.
    if (!l.isNull && l.version != int32_t(l.size())) parts.push_back("\"version\": " + std::to_string(l.version));
    if constexpr (std::is_same_v<T, Vector3Serializer>) {
        // One non-zero value causes the whole run to be written, zeros included, since reading
        // restores the values by their order. The w is always given here.
        if (!AllZero(l.spare)) {
            std::string s = "\"spare\": [";
            for (size_t i = 0; i < l.spare.size(); ++i) s += (i ? ", " : "") + Vec(l.spare[i], true);
            parts.push_back(s + "]");
        }
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
}

// One list entry as written: names as JSON strings, vectors with w only where asked.
std::string EntryText(const std::string& name, bool) { return json(name).dump(); }
std::string EntryText(const Vector3Serializer& v, bool withW) { return Vec(v, withW); }
// Names have no w. This overload lets RecordText make the same call for either kind of list.
bool WrittenW(const std::string&) { return false; }
// A w of zero is left out, and Parser::Vector then leaves w at its default.
bool WrittenW(const Vector3Serializer& v) { return v.w != 0; }

// The text is put together by hand, which fixes the key order and keeps each piece on one line,
// but also means that commas and brackets have to be balanced here.
std::string RecordText(const CourseData& cd) {
    std::ostringstream o;
    o << "{\n";
    for (const CourseDataMember* m : SourceFields()) {
        const std::string value =
            CourseDataLayout::Visit(*m, cd, [](const CourseDataMember&, const auto& field) -> std::string {
                using Field = std::decay_t<decltype(field)>;
                // The member is picked at run time, so this lambda is compiled for list fields
                // too; if constexpr keeps each conversion to the type it fits.
                if constexpr (std::is_same_v<Field, float>) {
                    return CourseSources::FormatFloat(field);
                } else if constexpr (std::is_same_v<Field, int32_t>) {
                    return std::to_string(field);
                } else {
                    return {};  // SourceFields holds no lists
                }
            });
        // The trailing comma is always valid, because either "pieces" or "unevenLists" follows.
        o << "  \"" << m->name << "\": " << value << ",\n";
    }
    // Gathered before anything is written, so that the "lists" key appears only when at least one
    // list differs from its defaults.
    std::vector<std::pair<std::string_view, std::string>> extras;
    CourseDataLayout::ForEach(cd, [&](const CourseDataMember& m, const auto& field) {
        if constexpr (kIsList<std::decay_t<decltype(field)>>) {
            std::string e = ListExtras(field);
            if (!e.empty()) extras.emplace_back(m.name, std::move(e));
        }
    });
    if (!extras.empty()) {
        o << "  \"lists\": {";
        for (size_t i = 0; i < extras.size(); ++i) {
            o << (i ? ",\n" : "\n") << "    \"" << extras[i].first << "\": {" << extras[i].second << "}";
        }
        o << "\n  },\n";
    }
    // A piece takes entry i from each list. With 4 names and 3 positions that would run past the
    // shorter list, so such a record writes its lists whole and returns before the pieces loop.
    if (!cd.ListsAgree()) {
        // Only a damaged table gets here; its lists are kept as they are, one by one.
        o << "  \"unevenLists\": {";
        bool first = true;
        CourseDataLayout::ForEach(cd, [&](const CourseDataMember& m, const auto& field) {
            if constexpr (kIsList<std::decay_t<decltype(field)>>) {
                o << (first ? "\n" : ",\n") << "    \"" << m.name << "\": [";
                for (size_t i = 0; i < field.size(); ++i) o << (i ? ", " : "") << EntryText(field[i], true);
                o << "]";
                first = false;
            }
        });
        o << "\n  }\n}\n";
        return o.str();
    }
    o << "  \"pieces\": [";
    for (size_t i = 0; i < cd.PieceCount(); ++i) {
        o << (i ? ",\n" : "\n") << "    {";
        bool first = true;
        CourseDataLayout::ForEach(cd, [&](const CourseDataMember& m, const auto& field) {
            if constexpr (kIsList<std::decay_t<decltype(field)>>) {
                // Index i is valid in each list because ListsAgree held above. The w is decided
                // per vector, so one piece may mix three-number and four-number vectors.
                o << (first ? "" : ", ") << "\"" << m.pieceKey << "\": " << EntryText(field[i], WrittenW(field[i]));
                first = false;
            }
        });
        o << "}";
    }
    // Without pieces the bracket closes on the same line, giving "pieces": [].
    o << (cd.PieceCount() ? "\n  ]\n" : "]\n") << "}\n";
    return o.str();
}

// ---- reading -------------------------------------------------------------------------

class Parser {
public:
    // The text given here, a file name, is put before each message by Fail, so callers only have
    // to name the key or piece.
    explicit Parser(std::string where) : where_(std::move(where)) {}

    // Being noreturn, it can end a function such as Float that must otherwise return a value.
    [[noreturn]] void Fail(const std::string& what) const { throw SourceError(where_ + ": " + what); }

    // Refuses any key outside the allowed set, so a misspelt optional key stops the read. Without
    // this, "capcity" would be ignored and the default capacity used in its place.
    void Keys(const json& j, const std::vector<std::string_view>& allowed) const {
        if (!j.is_object()) Fail("must be a JSON object");
        for (const auto& [k, v] : j.items()) {
            bool ok = false;
            for (std::string_view a : allowed) ok = ok || k == a;
            if (!ok) Fail("unknown key \"" + k + "\"");
        }
    }
    // Returns a reference into j, so j has to outlive the result.
    const json& At(const json& j, const std::string& key) const {
        auto it = j.find(key);
        if (it == j.end()) Fail("missing \"" + key + "\"");
        return *it;
    }
    int32_t Int(const json& j, const std::string& key) const {
        const json& v = At(j, key);
        // The JSON parser marks 4.0 as a floating-point number, so it is refused here just like a
        // string.
        if (!v.is_number_integer()) Fail("\"" + key + "\" must be an integer");
        // Taken as 64 bits first, so 3000000000 is seen to be out of range instead of wrapping to
        // a negative number.
        const int64_t x = v.get<int64_t>();
        if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) {
            Fail("\"" + key + "\" does not fit 32 bits");
        }
        return int32_t(x);
    }
    float Float(const json& v, const std::string& what) const {
        if (v.is_number()) {
            // The text was written so that this double rounds to exactly the stored float. A
            // decimal past the float range would turn infinite; an exact non-finite value is
            // written in the hex form below, so a decimal one is a mistake.
            const double d = v.get<double>();
            // For example, 1e39 is a finite double but becomes infinite as a float, so it is
            // refused.
            if (!std::isfinite(float(d))) Fail(what + " does not fit a float");
            return float(d);
        }
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            uint32_t bits = 0;
            // Ten characters are "0x" and eight hex digits, which fill 32 bits exactly, so the
            // parsed number cannot overflow.
            if (s.size() == 10 && s.starts_with("0x")) {
                auto [end, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16);
                // The end check refuses text such as "0x7fc0000g", where parsing succeeds but
                // stops before the last character.
                if (ec == std::errc() && end == s.data() + s.size()) {
                    float f;
                    // The bits are copied, not converted, so a NaN keeps its exact pattern.
                    std::memcpy(&f, &bits, 4);
                    return f;
                }
            }
        }
        Fail(what + " must be a number");
    }
    Vector3Serializer Vector(const json& v, const std::string& what) const {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(what + " must be [x, y, z] or [x, y, z, w]");
        Vector3Serializer out;
        out.x = Float(v[0], what);
        out.y = Float(v[1], what);
        out.z = Float(v[2], what);
        // With three numbers w keeps its default, which matches RecordText leaving out a zero w.
        if (v.size() == 4) out.w = Float(v[3], what);
        return out;
    }
    void Where(std::string w) { where_ = std::move(w); }

private:
    std::string where_;
};

// Restores the storage details that ListExtras wrote or left out. It has to run after the entries
// are in the list, because the defaults and the limits are worked out from the list's size.
template <class T>
void ApplyExtras(const Parser& p, const json* extras, SerializedList<T>& l) {
    l.capacity = Grown(l.size());
    l.version = int32_t(l.size());
    if (!extras) return;
    p.Keys(*extras, {"null", "capacity", "version", "spare"});
    if (extras->contains("null")) {
        if (!(*extras)["null"].is_boolean()) p.Fail("\"null\" must be true or false");
        l.isNull = (*extras)["null"].get<bool>();
        if (l.isNull && !l.empty()) p.Fail("a null list cannot have entries");
        // Set before the optional keys are looked at, so an explicit capacity or version still
        // replaces the zero.
        if (l.isNull) l.capacity = l.version = 0;
    }
    if (extras->contains("capacity")) l.capacity = p.Int(*extras, "capacity");
    if (extras->contains("version")) l.version = p.Int(*extras, "version");
    // Also catches a negative capacity. It must come before the spare check, whose unsigned
    // subtraction would wrap to a huge allowance if capacity were below the size.
    if (l.capacity < int32_t(l.size())) p.Fail("capacity is below the number of entries");
    if (extras->contains("spare")) {
        if constexpr (std::is_same_v<T, Vector3Serializer>) {
            const json& s = (*extras)["spare"];
            // Spare values occupy the room behind the entries: 3 entries in a capacity of 4 leave
            // space for one. Giving fewer than fit is accepted.
            if (!s.is_array() || s.size() > size_t(l.capacity) - l.size()) p.Fail("\"spare\" exceeds the capacity");
            for (const auto& v : s) l.spare.push_back(p.Vector(v, "spare value"));
        } else {
            p.Fail("only vector lists keep spare values");
        }
    }
}

// Builds one record in a fixed order: check the top-level keys, read the scalars, fill the lists
// from "unevenLists" or "pieces", then apply the storage details. Any fault throws, so a
// half-filled record is never returned.
std::shared_ptr<CourseData> RecordFrom(const json& j, Parser& p) {
    std::vector<std::string_view> keys;
    for (const CourseDataMember* m : SourceFields()) keys.push_back(m->name);
    keys.insert(keys.end(), {"lists", "pieces", "unevenLists"});
    p.Keys(j, keys);
    auto cd = std::make_shared<CourseData>();
    for (const CourseDataMember* m : SourceFields()) {
        CourseDataLayout::Visit(*m, *cd, [&](const CourseDataMember&, auto& field) {
            const std::string name(m->name);
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, float>) {
                field = p.Float(p.At(j, name), "\"" + name + "\"");
            } else if constexpr (!kIsList<std::decay_t<decltype(field)>>) {
                field = p.Int(j, name);
            }
        });
    }
    if (j.contains("unevenLists")) {
        if (j.contains("pieces")) p.Fail("\"pieces\" and \"unevenLists\" exclude each other");
        const json& u = j["unevenLists"];
        // Keys refuses unknown lists and At refuses missing ones, so each list must be present,
        // though their lengths may differ.
        p.Keys(u, ListKeys(false));
        CourseDataLayout::ForEach(*cd, [&](const CourseDataMember& m, auto& field) {
            using Field = std::decay_t<decltype(field)>;
            const std::string name(m.name);
            if constexpr (std::is_same_v<Field, SerializedList<std::string>>) {
                for (const json& n : p.At(u, name)) {
                    if (!n.is_string()) p.Fail("names must be strings");
                    field.items.push_back(n.get<std::string>());
                }
            } else if constexpr (kIsList<Field>) {
                for (const json& v : p.At(u, name)) field.items.push_back(p.Vector(v, name));
            }
        });
    }
    // An empty array makes the pieces loop run zero times for a record with uneven lists. It is a
    // named local because the reference below may bind to it.
    const json noPieces = json::array();
    const json& pieces = j.contains("unevenLists") ? noPieces : p.At(j, "pieces");
    if (!pieces.is_array()) p.Fail("\"pieces\" must be an array");
    const std::vector<std::string_view> pieceKeys = ListKeys(true);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const json& piece = pieces[i];
        // Pieces are counted from 0 in messages, so the third one is reported as "piece 2".
        const std::string at = "piece " + std::to_string(i);
        if (!piece.is_object()) p.Fail(at + " must be an object");
        p.Keys(piece, pieceKeys);
        // Each piece adds exactly one entry to each list, and a missing key throws, so lists read
        // this way end with equal lengths.
        CourseDataLayout::ForEach(*cd, [&](const CourseDataMember& m, auto& field) {
            using Field = std::decay_t<decltype(field)>;
            const std::string key(m.pieceKey);
            if constexpr (std::is_same_v<Field, SerializedList<std::string>>) {
                const json& name = p.At(piece, key);
                if (!name.is_string()) p.Fail(at + ": \"" + key + "\" must be a string");
                field.items.push_back(name.get<std::string>());
            } else if constexpr (kIsList<Field>) {
                field.items.push_back(p.Vector(p.At(piece, key), at + " " + key));
            }
        });
    }
    const json* lists = nullptr;
    if (j.contains("lists")) {
        lists = &j["lists"];
        p.Keys(*lists, ListKeys(false));
    }
    CourseDataLayout::ForEach(*cd, [&](const CourseDataMember& m, auto& field) {
        if constexpr (kIsList<std::decay_t<decltype(field)>>) {
            const std::string name(m.name);
            // Runs for each list even without a "lists" key: a null pointer makes ApplyExtras set
            // the default capacity and version, which nothing else here does.
            ApplyExtras(p, lists && lists->contains(name) ? &(*lists)[name] : nullptr, field);
        }
    });
    return cd;
}

// The library's messages start with a tag such as "[json.exception.parse_error.101] ". The text up
// to "] " is cut and the file name takes its place; a message without that mark is kept whole.
json ParseJson(const std::string& text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors and numbers out of range (1e999) alike.
        std::string what = e.what();
        const size_t cut = what.find("] ");
        throw SourceError(file + ": " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    }
}

}  // namespace

// Three digits are a minimum, not a limit: slot 1234 gives "course-1234.json". Writing and reading
// both get their names here, so they match for any slot.
std::string CourseSources::FileName(int slot) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "course-%03d.json", slot);
    return buf;
}

std::string CourseSources::FormatFloat(float f) {
    if (!std::isfinite(f)) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        char buf[16];
        // The quotes belong to the result, because JSON has no number for NaN or infinity.
        // Parser::Float reads this string form back.
        std::snprintf(buf, sizeof buf, "\"0x%08x\"", bits);
        return buf;
    }
    // The shortest text would be "-0", which the JSON parser reads as an integer, and an integer
    // has no negative zero.
    if (f == 0 && std::signbit(f)) return "-0.0";
    char buf[64];
    // A whole value comes out without a decimal point, such as "2" for 2.0f; Parser::Float accepts
    // JSON integers for that reason.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, r.ptr);
    // Readers parse numbers as doubles; the shortest float text can, rarely, round to a
    // neighbouring float that way. The double's own shortest text never does.
    if (float(std::strtod(s.c_str(), nullptr)) != f) {
        r = std::to_chars(buf, buf + sizeof buf, double(f));
        s.assign(buf, r.ptr);
    }
    return s;
}

std::optional<std::map<std::string, std::string>> CourseSources::ToFiles(const MySerializedData& table,
                                                                         std::string& error) {
    std::map<std::string, std::string> files;
    const CourseDataList& list = table.courseDataList;
    std::ostringstream t;
    t << "{\n  \"slots\": " << list.size() << ",\n  \"capacity\": " << list.capacity
      << ",\n  \"version\": " << list.version << "\n}\n";
    files[kTableFile] = t.str();
    std::unordered_map<const CourseData*, size_t> firstSlot;
    for (size_t i = 0; i < list.size(); ++i) {
        const CourseData* cd = list[i].get();
        // A table that ReadAll returned along with slot problems has such empty slots, so it
        // cannot be written out.
        if (!cd) {
            error = "slot " + std::to_string(i) + " holds no record";
            return std::nullopt;
        }
        // Records are compared by address, not content. If slots 2 and 5 hold the same object,
        // course-005.json becomes {"sameAs": 2}; two separate but equal records are written out in
        // full.
        auto [it, fresh] = firstSlot.try_emplace(cd, i);
        if (!fresh) {
            files[FileName(int(i))] = "{\"sameAs\": " + std::to_string(it->second) + "}\n";
            continue;
        }
        files[FileName(int(i))] = RecordText(*cd);
    }
    return files;
}

// The strict form of ReadAll: one problem anywhere discards the table. ReadAll goes through the
// slots in order, so the error reported is that of the lowest broken slot.
std::optional<MySerializedData> CourseSources::FromFiles(const std::map<std::string, std::string>& files,
                                                         std::string& error) {
    std::vector<SourceProblem> problems;
    auto table = ReadAll(files, problems);
    if (!problems.empty()) {
        error = problems.front().message;
        return std::nullopt;
    }
    return table;
}

// Reads table.json first, as it alone says how many slot files to look for; files beyond that
// count are ignored. The table is complete only if problems gained no entry, so callers must check
// that as well as the result.
std::optional<MySerializedData> CourseSources::ReadAll(const std::map<std::string, std::string>& files,
                                                       std::vector<SourceProblem>& problems) {
    MySerializedData table;
    CourseDataList& list = table.courseDataList;
    int32_t slots = 0;
    try {
        auto tableIt = files.find(kTableFile);
        if (tableIt == files.end()) throw SourceError(std::string(kTableFile) + ": missing");
        const json tj = ParseJson(tableIt->second, kTableFile);
        Parser p(kTableFile);
        p.Keys(tj, {"slots", "capacity", "version"});
        slots = p.Int(tj, "slots");
        // Bounds the loop below, which would otherwise add one "missing" problem for each slot of
        // a mistyped count.
        if (slots < 0 || slots > 100000) p.Fail("\"slots\" out of range");
        list.capacity = p.Int(tj, "capacity");
        list.version = p.Int(tj, "version");
        if (list.capacity < slots) p.Fail("capacity is below the number of slots");
    } catch (const std::exception& e) {
        problems.push_back({-1, e.what()});
        return std::nullopt;
    }
    // Each slot file on its own: one that does not read leaves its slot empty, and the
    // files after it are still read, so every problem is found in one pass.
    for (int32_t i = 0; i < slots; ++i) {
        const std::string name = FileName(i);
        try {
            auto it = files.find(name);
            if (it == files.end())
                throw SourceError(name + ": missing (table.json has " + std::to_string(slots) + " slots)");
            const json j = ParseJson(it->second, name);
            Parser rp(name);
            if (j.is_object() && j.contains("sameAs")) {
                rp.Keys(j, {"sameAs"});
                const int32_t same = rp.Int(j, "sameAs");
                // At this point items holds exactly i entries, so the check keeps the index in
                // range and also rules out a slot that refers to itself.
                if (same < 0 || same >= i) rp.Fail("\"sameAs\" must name an earlier slot");
                // The slot named may have failed earlier and hold no record; sharing that would
                // hide the failure.
                if (!list.items[size_t(same)]) {
                    rp.Fail("\"sameAs\" names slot " + std::to_string(same) + ", which did not read");
                }
                // Both slots now point to one record, which lets ToFiles write the "sameAs" form
                // again.
                list.items.push_back(list.items[size_t(same)]);
                continue;
            }
            // Entries go straight into items, so the list's capacity and version stay as
            // table.json gave them.
            list.items.push_back(RecordFrom(j, rp));
        } catch (const SourceError& e) {
            problems.push_back({i, e.what()});
            // The empty entry keeps position equal to slot number; without it, later records would
            // shift down and "sameAs" would find the wrong one.
            list.items.push_back(nullptr);
        } catch (const json::exception& e) {
            problems.push_back({i, name + ": " + e.what()});
            list.items.push_back(nullptr);
        }
    }
    return table;
}

// ToFiles makes all the texts in memory first, so a table that cannot be expressed fails before
// the folder is touched.
bool CourseSources::WriteFolder(const MySerializedData& table, const std::filesystem::path& dir, std::string& error) {
    auto files = ToFiles(table, error);
    if (!files) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Each file is replaced whole, so a run that fails or is killed part-way leaves every
    // file either as it was or as it is now; stale files go only once all are written.
    for (const auto& [name, text] : *files) {
        // The map goes in name order, so table.json is replaced after the "course-" files.
        if (!engine::DurableFile::Replace(dir / name, text, error)) return false;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string n = entry.path().filename().string();
        // Going from 40 slots to 30 removes course-030.json to course-039.json. The name test
        // spares other files in the folder, and a leftover slot file would otherwise look like
        // part of the table.
        if (n.starts_with("course-") && n.ends_with(".json") && !files->count(n)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
    return true;
}

std::optional<MySerializedData> CourseSources::ReadFolder(const std::filesystem::path& dir, std::string& error) {
    std::map<std::string, std::string> files;
    if (!FolderFiles(dir, files, error)) return std::nullopt;
    auto table = FromFiles(files, error);
    // Messages from FromFiles start with a bare file name. Joining an empty name gives the folder
    // a trailing separator, so the two read as one path.
    if (!table) error = (dir / "").string() + error;
    return table;
}

std::optional<MySerializedData> CourseSources::ReadFolderAll(const std::filesystem::path& dir,
                                                             std::vector<SourceProblem>& problems) {
    std::map<std::string, std::string> files;
    std::string error;
    if (!FolderFiles(dir, files, error)) {
        // Trouble with the folder or with reading a file's text belongs to no slot here, hence -1.
        problems.push_back({-1, error});
        return std::nullopt;
    }
    return ReadAll(files, problems);
}

bool CourseSources::FolderFiles(const std::filesystem::path& dir, std::map<std::string, std::string>& files,
                                std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = dir.string() + ": not a folder";
        return false;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string n = entry.path().filename().string();
        // Only folders are passed over: any other .json entry is read, so a device or a
        // link to one is refused by name rather than reported as a missing course.
        if (entry.is_directory(ec) || !n.ends_with(".json")) continue;
        auto text = engine::FileRead::Text(entry.path(), engine::FileRead::kCourseSource, error);
        // One file whose text cannot be read fails the whole folder, unlike a file with bad
        // content, which ReadAll reports for its slot alone.
        if (!text) return false;
        files[n] = std::move(*text);
    }
    return true;
}
