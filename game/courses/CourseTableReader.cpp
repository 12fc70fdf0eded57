/*
 * Turns the stored bytes of the course table into a MySerializedData in two passes. Read first has
 * nrbf::Parse load the whole stream into a Graph, since a reference may name an object that comes
 * later. Mapper then walks that graph from the root object through the record list, the records,
 * and their name and vector lists. A step returns false at the first problem, and the shared error
 * string says where it was. Records are remembered by object id, so slots that refer to one object
 * end up sharing one CourseData.
 */
#include "game/courses/CourseTableReader.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <unordered_map>

#include "game/courses/CourseDataLayout.h"
#include "game/courses/NrbfGraph.h"

namespace {

using nrbf::Graph;
using nrbf::Object;
using nrbf::Value;

// Classes are known by name; a namespace before the name is allowed.
bool NameIs(std::string_view name, std::string_view want) {
    if (name == want) return true;
    // "Game.CourseData" matches "CourseData" because a dot stands just before the tail;
    // "MyCourseData" does not. The size test comes first, so the index of that character cannot
    // fall below zero.
    return name.size() > want.size() && name.ends_with(want) && name[name.size() - want.size() - 1] == '.';
}

// Same order as the dst pointers in the vector overload of Entry; the two are matched by index.
constexpr std::array<const char*, 4> kVectorMembers = {"x", "y", "z", "w"};

// Tells List whether a null may stand past the counted entries: allowed for records and names,
// refused for vectors.
enum class Element { Record, Name, Vector };

// Maps one graph onto one table. It holds references to the graph and the error string, so both
// must outlive it, and its caches are keyed by ids and class indexes that mean something only
// within that graph.
class Mapper {
public:
    Mapper(const Graph& g, std::string& error) : g_(g), error_(error) {}

    bool Table(MySerializedData& out) {
        const Object* root = g_.Get(g_.rootId);
        if (!root) return Fail("the root object id " + std::to_string(g_.rootId) + " never appears");
        if (root->kind != Object::Kind::Class || !NameIs(ClassName(*root), "MySerializedData")) {
            return Fail(*root, "the root is not a MySerializedData");
        }
        // Find gives the member's position in the class, and the object's values lie in that same
        // order, so the position also indexes ValuesOf. A null list is refused here, whereas
        // ListMember accepts one inside a record.
        const int m = g_.classes[root->classIndex].Find("courseDataList");
        if (m < 0) return Fail(*root, "MySerializedData has no member courseDataList");
        const Value v = g_.ValuesOf(*root)[size_t(m)];
        if (v.kind == Value::Kind::Null) return Fail(*root, "courseDataList is null");
        const Object* list = Deref(v, *root, "courseDataList");
        return list && List(*list, Element::Record, "courseDataList", out.courseDataList);
    }

private:
    // Only for objects of kind Class; callers test the kind first, because strings and arrays
    // never set classIndex.
    std::string_view ClassName(const Object& o) const { return g_.classes[o.classIndex].name; }

    bool Fail(const std::string& what) {
        error_ = what;
        return false;
    }
    bool Fail(const Object& at, const std::string& what) {
        return Fail("object " + std::to_string(at.id) + " (" + nrbf::RecordName(at.recordType) + " record at byte " +
                    std::to_string(at.offset) + "): " + what);
    }

    // `what` names the place for messages; it is only spelt out when something is wrong.
    template <class What>
    const Object* Deref(const Value& v, const Object& from, const What& what) {
        // Null also fails this test, so callers that permit nulls must deal with them before
        // calling.
        if (v.kind != Value::Kind::Reference) {
            Fail(from, Text(what) + " holds a plain value where an object belongs");
            return nullptr;
        }
        const Object* o = g_.Get(v.i);
        if (!o) Fail(from, Text(what) + " refers to object " + std::to_string(v.i) + ", which never appears");
        return o;
    }
    // Borrows the list name from List, so it must not outlive the call it is passed to.
    struct Slot {
        const std::string& list;
        int32_t index;
        bool spare;
    };
    static std::string Text(const std::string& s) { return s; }
    static std::string Text(const char* s) { return s; }
    static std::string Text(const Slot& w) {
        return w.list + (w.spare ? " spare slot " : " entry ") + std::to_string(w.index);
    }

    template <class T>
    bool List(const Object& list, Element kind, const std::string& what, SerializedList<T>& out) {
        if (list.kind != Object::Kind::Class) return Fail(list, what + " is not a list");
        const auto& cls = g_.classes[list.classIndex];
        // A list is recognised by these three members; its class name is used only in messages.
        const int items = cls.Find("_items"), size = cls.Find("_size"), version = cls.Find("_version");
        if (items < 0 || size < 0 || version < 0) {
            return Fail(list, what + " is a " + std::string(cls.name) + ", not a list");
        }
        const auto vals = g_.ValuesOf(list);
        const Value& sv = vals[size_t(size)];
        const Value& vv = vals[size_t(version)];
        if (sv.kind != Value::Kind::Int32 || vv.kind != Value::Kind::Int32) {
            return Fail(list, what + ": _size and _version must be Int32");
        }
        const Object* array = Deref(vals[size_t(items)], list, what + "._items");
        if (!array) return false;
        if (array->kind != Object::Kind::Array) return Fail(list, what + "._items is not an array");
        // _size counts the entries in use and the array length is the capacity, so 110 entries in
        // an array of 128 pass and 129 are refused.
        if (sv.i < 0 || sv.i > array->length) {
            return Fail(list, what + " claims " + std::to_string(sv.i) + " entries in an array of " +
                                  std::to_string(array->length));
        }
        out = SerializedList<T>{};
        out.capacity = array->length;
        out.version = vv.i;
        // Entries each need a value of their own; a stated size alone sizes nothing.
        out.items.reserve(std::min<size_t>(size_t(sv.i), array->valueCount));
        int32_t index = 0;
        // A run of nulls is one value whose i holds the run length, so index counts array slots
        // rather than values. With two entries in use and a length of 4, two references move index
        // to 2 and a run of 2 then moves it to 4.
        for (const Value& e : g_.ValuesOf(*array)) {
            if (e.kind == Value::Kind::Null) {
                if (index < sv.i) {
                    return Fail(*array, what + " entry " + std::to_string(index) + " is null");
                }
                if (kind == Element::Vector) return Fail(*array, what + " holds a null where a vector belongs");
                index += e.i;
                continue;
            }
            // Spare slots that hold records or strings are stepped over without being read; only
            // vectors are looked at there.
            if (index < sv.i) {
                T item{};
                if (!Entry(e, *array, Slot{what, index, false}, item)) return false;
                out.items.push_back(std::move(item));
            } else if constexpr (std::is_same_v<T, Vector3Serializer>) {
                // Stale values past the entries are kept only so a rewrite matches byte for byte.
                T item{};
                if (!Entry(e, *array, Slot{what, index, true}, item)) return false;
                out.spare.push_back(item);
            }
            ++index;
        }
        // With 3 entries, a capacity of 8 and stale slots a, 0, 0, 0, 0, only a is kept. The
        // writer puts zero vectors in the slots that spare does not reach.
        if constexpr (std::is_same_v<T, Vector3Serializer>) {
            // A missing tail counts as zero vectors; keep only what differs from that.
            while (!out.spare.empty() && out.spare.back() == Vector3Serializer{}) out.spare.pop_back();
        }
        return true;
    }

    // One object id gives one CourseData: if slots 0 and 5 both refer to object 7, slot 5 gets the
    // pointer stored for slot 0. The id is enough as a key because the parser refuses a stream
    // that uses an id twice.
    bool Entry(const Value& e, const Object& array, const Slot& what, std::shared_ptr<CourseData>& out) {
        const Object* o = Deref(e, array, what);
        if (!o) return false;
        auto it = records_.find(o->id);
        if (it != records_.end()) {
            if (!it->second) return Fail(*o, Text(what) + ": a record that contains itself");
            out = it->second;
            return true;
        }
        // The null marks the record as still being read; the finished pointer replaces it once
        // Record succeeds.
        records_[o->id] = nullptr;
        auto cd = std::make_shared<CourseData>();
        if (!Record(*o, *cd)) return false;
        records_[o->id] = cd;
        out = std::move(cd);
        return true;
    }
    bool Entry(const Value& e, const Object& array, const Slot& what, std::string& out) {
        const Object* o = Deref(e, array, what);
        if (!o) return false;
        if (o->kind != Object::Kind::String) return Fail(array, Text(what) + " is not a string");
        // Copies the characters, since text is a view into the input bytes.
        out.assign(o->text);
        return true;
    }
    bool Entry(const Value& e, const Object& array, const Slot& what, Vector3Serializer& out) {
        const Object* o = Deref(e, array, what);
        if (!o) return false;
        if (o->kind != Object::Kind::Class || !NameIs(ClassName(*o), "Vector3Serializer")) {
            return Fail(array, Text(what) + " is not a Vector3Serializer");
        }
        // A member that was not found is cached as -1, so the index has to be tested for each
        // vector before it is used.
        const auto& idx = Members(vectorMembers_, *o, kVectorMembers);
        const auto vals = g_.ValuesOf(*o);
        float* dst[] = {&out.x, &out.y, &out.z, &out.w};
        for (size_t i = 0; i < kVectorMembers.size(); ++i) {
            if (idx[i] < 0) return Fail(*o, std::string("Vector3Serializer has no member ") + kVectorMembers[i]);
            const Value& v = vals[size_t(idx[i])];
            if (v.kind != Value::Kind::Single) {
                return Fail(*o, std::string("member ") + kVectorMembers[i] + " is not a Single");
            }
            *dst[i] = v.f;
        }
        return true;
    }

    static std::string_view NameOf(const char* name) { return name; }
    static std::string_view NameOf(const CourseDataMember& m) { return m.name; }

    // Member positions of a class by name, looked up once per class record.
    template <class Member, size_t N>
    const std::array<int, N>& Members(std::unordered_map<uint32_t, std::array<int, N>>& cache, const Object& o,
                                      const std::array<Member, N>& members) {
        auto it = cache.find(o.classIndex);
        if (it != cache.end()) return it->second;
        // Records written against earlier metadata share that class's index, so they share a
        // single search by name. References into an unordered_map survive later insertions, which
        // lets callers keep the returned array.
        std::array<int, N> idx{};
        for (size_t i = 0; i < N; ++i) idx[i] = g_.classes[o.classIndex].Find(NameOf(members[i]));
        return cache.emplace(o.classIndex, idx).first->second;
    }

    bool Record(const Object& o, CourseData& cd) {
        if (o.kind != Object::Kind::Class || !NameIs(ClassName(o), "CourseData")) {
            return Fail(o, "a course slot holds something other than a CourseData");
        }
        const auto& members = CourseDataLayout::kMembers;
        const auto& idx = Members(recordMembers_, o, members);
        // All positions are checked before any value is read; a -1 cast to size_t would index far
        // outside the values.
        for (size_t i = 0; i < idx.size(); ++i) {
            if (idx[i] < 0) return Fail(o, "CourseData has no member " + std::string(members[i].name));
        }
        const auto vals = g_.ValuesOf(o);
        for (size_t i = 0; i < members.size(); ++i) {
            const Value& v = vals[size_t(idx[i])];
            // The type of the C++ field decides which value kind is demanded. Nothing is
            // converted, so an Int32 in the stream does not fill a float field.
            const bool ok = CourseDataLayout::Visit(members[i], cd, [&](const CourseDataMember& m, auto& field) {
                using Field = std::decay_t<decltype(field)>;
                const std::string name(m.name);
                if constexpr (std::is_same_v<Field, int32_t>) {
                    if (v.kind != Value::Kind::Int32) return Fail(o, "member " + name + " is not an Int32");
                    field = v.i;
                    return true;
                } else if constexpr (std::is_same_v<Field, float>) {
                    if (v.kind != Value::Kind::Single) return Fail(o, "member " + name + " is not a Single");
                    field = v.f;
                    return true;
                } else {
                    constexpr Element kind =
                        std::is_same_v<Field, SerializedList<std::string>> ? Element::Name : Element::Vector;
                    return ListMember(o, v, kind, name.c_str(), field);
                }
            });
            if (!ok) return false;
        }
        return true;
    }

    template <class T>
    bool ListMember(const Object& owner, const Value& v, Element kind, const char* name, SerializedList<T>& out) {
        // A null list is kept apart from an empty one, because the writer stores the first as a
        // null and the second as a list object.
        if (v.kind == Value::Kind::Null) {
            out = SerializedList<T>{};
            out.isNull = true;
            return true;
        }
        const Object* list = Deref(v, owner, name);
        return list && List(*list, kind, std::string(name) + " of record " + std::to_string(owner.id), out);
    }

    const Graph& g_;
    std::string& error_;
    std::unordered_map<int32_t, std::shared_ptr<CourseData>> records_;
    std::unordered_map<uint32_t, std::array<int, CourseDataLayout::kCount>> recordMembers_;
    std::unordered_map<uint32_t, std::array<int, 4>> vectorMembers_;
};

}  // namespace

// The mapped table does not refer back to the graph, which ends with this call. On failure a
// partly filled table is dropped, not returned.
std::optional<MySerializedData> CourseTableReader::Read(std::span<const uint8_t> bytes, std::string& error) {
    nrbf::Graph graph;
    if (!nrbf::Parse(bytes, graph, error)) return std::nullopt;
    MySerializedData table;
    Mapper mapper(graph, error);
    if (!mapper.Table(table)) return std::nullopt;
    return table;
}
