/*
 * Serialises a course table by walking it breadth first and appending records to one byte buffer.
 * Run numbers the root, queues it and then takes objects from the queue; writing one object emits
 * references to the objects it holds, and Reference queues those met for the first time. Id and
 * InlineId draw on one counter, so the order of their calls fixes the ids in the output and must
 * not change. ClassHeader writes a class's layout once and afterwards only points back to it. A
 * Writer serves for a single Run.
 */
#include "game/courses/CourseTableWriter.h"

#include <cassert>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "game/courses/CourseDataLayout.h"

namespace {

constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The backtick and 1 are the .NET way to name a generic type with one argument; the inner brackets
// hold that argument as type name, comma, library name.
std::string ListOf(std::string_view element) {
    return "System.Collections.Generic.List`1[[" + std::string(element) + "]]";
}

// Byte values of the format (see NrbfGraph.h for the names).
enum : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassTyped = 4,
    kClassTyped = 5,
    kString = 6,
    kBinaryArray = 7,
    kReference = 9,
    kNull = 10,
    kEnd = 11,
    kLibrary = 12,
    kNull256 = 13,
    kNullMany = 14,
    kStringArray = 17,
};
// Member type codes, used in class declarations and as the element type of a BinaryArray. They are
// numbered separately from the record bytes above: 4 is kClass here and kSystemClassTyped there.
enum : uint8_t { kPrimitive = 0, kSystemClass = 3, kClass = 4, kStringArrayType = 6 };
// Primitive codes, which follow the type codes for members declared as kPrimitive.
enum : uint8_t { kInt32 = 8, kSingle = 11 };

using VectorList = SerializedList<Vector3Serializer>;

// Replays the reference formatter's id assignment on our graph. Objects are told apart
// by address. Its rules, which decide every id in the stream:
//  - one counter, starting at 1, numbers objects, the library and inline values alike;
//  - each reference to an object advances it, even to an object already numbered,
//    except a reference to the very object referenced last, which reuses that id;
//  - an inline value takes the counter's negated value and is never "referenced last".
class Writer {
public:
    explicit Writer(const MySerializedData& table) : table_(table) {
        const std::string lib(CourseTableWriter::kLibraryName);
        // Each name appears both as a member's type in a declaration and as the class name of the
        // list itself, so it is built once and the two spellings agree.
        recordList_ = ListOf("CourseData, " + lib);
        nameList_ = ListOf("System.String, " + std::string(kSystemLibrary));
        vectorList_ = ListOf("Vector3Serializer, " + lib);
    }

    std::vector<uint8_t> Run() {
        out_.reserve(4096 + table_.courseDataList.size() * 2048);
        // Taken first so that the root gets id 1; Root then takes 2 for the library, and a list
        // that is not null gets 3.
        const int32_t rootId = Id(&rootToken_).first;
        // The header record: root id, header id, then format version 1.0, the only version Parse
        // accepts.
        U8(kHeader);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back({Kind::Root, &table_, rootId});
        while (!queue_.empty()) {
            // Copied out because pop_front destroys the element; the handlers below then add to
            // the back of the same queue.
            const Pending p = queue_.front();
            queue_.pop_front();
            switch (p.kind) {
                case Kind::Root:
                    Root(p.id);
                    break;
                case Kind::RecordList:
                    // Each cast must name the type that was queued for this kind, as the void
                    // pointer carries no check of its own.
                    ListRecord(p.id, recordList_, *static_cast<const CourseDataList*>(p.what));
                    break;
                case Kind::NameList:
                    ListRecord(p.id, nameList_, *static_cast<const SerializedList<std::string>*>(p.what));
                    break;
                case Kind::VectorList:
                    ListRecord(p.id, vectorList_, *static_cast<const VectorList*>(p.what));
                    break;
                case Kind::RecordArray:
                    RecordArray(p.id, static_cast<const CourseDataList*>(p.what));
                    break;
                case Kind::NameArray:
                    NameArray(p.id, static_cast<const SerializedList<std::string>*>(p.what));
                    break;
                case Kind::VectorArray:
                    VectorArray(p.id, static_cast<const VectorList*>(p.what));
                    break;
                case Kind::Record:
                    Record(p.id, *static_cast<const CourseData*>(p.what));
                    break;
            }
        }
        U8(kEnd);
        // out_ is a member, so without the explicit move it would be copied. Afterwards the buffer
        // is spent.
        return std::move(out_);
    }

private:
    enum class Kind { Root, RecordList, RecordArray, Record, NameList, NameArray, VectorList, VectorArray };
    struct Pending {
        Kind kind;
        const void* what;  // the list behind an array; nullptr for a shared empty array
        int32_t id;
    };

    // For references A, B, A, C with the counter at 5, A gets 5, B gets 6, the second A uses up 7
    // but returns 5, and C gets 8. For A, A, B the second A matches previous_ and uses up nothing,
    // so B gets 6. The flag is true only for a new object, which is the signal to queue it.
    std::pair<int32_t, bool> Id(const void* object) {
        if (object == previous_) return {previousId_, false};
        const int32_t candidate = counter_++;
        auto [it, fresh] = ids_.try_emplace(object, candidate);
        previous_ = object;
        previousId_ = it->second;
        return {it->second, fresh};
    }
    // A counter of 57 gives id -57 and moves on to 58, while previous_ stays as it was.
    int32_t InlineId() { return -(counter_++); }

    // A reference to an object, queued for writing when first seen.
    void Reference(Kind kind, const void* identity, const void* what) {
        // identity decides the id, while what is the data handed to the queue. They differ for
        // arrays, which are not objects of their own in the table.
        auto [id, fresh] = Id(identity);
        if (fresh) queue_.push_back({kind, what, id});
        U8(kReference);
        I32(id);
    }

    void U8(uint8_t v) { out_.push_back(v); }
    void I32(int32_t v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        // The shifts give little-endian bytes on any host: 300 becomes 2C 01 00 00.
        const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
        out_.insert(out_.end(), b, b + 4);
    }
    // Sends the bit pattern, so negative zero and NaN payloads are not normalised.
    void F32(float f) {
        int32_t bits;
        std::memcpy(&bits, &f, 4);
        I32(bits);
    }
    void Str(std::string_view s) {
        // The length goes out in groups of 7 bits, lowest first, with the high bit set while more
        // follow: 300 becomes AC 02. The loop tests at its end so that an empty string still
        // writes its one zero byte.
        uint32_t n = uint32_t(s.size());
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            U8(b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // The class record of an object: the full declaration the first time a class name
    // appears, a ClassWithId naming that first object afterwards.
    template <class Declare>
    void ClassHeader(int32_t id, const std::string& name, Declare declare) {
        // The stored id is never replaced, because only the declaring record can be named as
        // metadata; the parser does not register records that came as ClassWithId themselves.
        auto it = metadata_.find(name);
        if (it != metadata_.end()) {
            U8(kClassWithId);
            I32(id);
            I32(it->second);
            return;
        }
        metadata_.emplace(name, id);
        declare();
    }
    void ListDeclaration(uint8_t record, int32_t id, const std::string& name, uint8_t itemsType,
                         const std::string& itemsClass) {
        // The order is fixed: all names, then a type byte for each member, then the extra data in
        // member order. A primitive adds its code, a kClass adds a name and library id, and
        // kStringArrayType adds nothing. A system class record ends there, without a library id of
        // its own.
        U8(record);
        I32(id);
        Str(name);
        I32(3);
        Str("_items");
        Str("_size");
        Str("_version");
        U8(itemsType);
        U8(kPrimitive);
        U8(kPrimitive);
        if (itemsType == kClass) {
            Str(itemsClass);
            I32(libraryId_);
        }
        U8(kInt32);
        U8(kInt32);
    }

    void Root(int32_t id) {
        // The library is numbered and written before the first class declaration, because that
        // declaration names it by id and the parser refuses an id it has not seen yet.
        libraryId_ = Id(&libraryToken_).first;
        U8(kLibrary);
        I32(libraryId_);
        Str(CourseTableWriter::kLibraryName);
        ClassHeader(id, "MySerializedData", [&] {
            U8(kClassTyped);
            I32(id);
            Str("MySerializedData");
            I32(1);
            Str("courseDataList");
            U8(kSystemClass);
            Str(recordList_);
            I32(libraryId_);
        });
        const CourseDataList& list = table_.courseDataList;
        if (list.isNull) {
            U8(kNull);
        } else {
            Reference(Kind::RecordList, &list, &list);
        }
    }

    template <class T>
    void ListRecord(int32_t id, const std::string& name, const SerializedList<T>& list) {
        ClassHeader(id, name, [&] {
            if constexpr (std::is_same_v<T, std::string>) {
                ListDeclaration(kSystemClassTyped, id, name, kStringArrayType, "");
            } else if constexpr (std::is_same_v<T, Vector3Serializer>) {
                ListDeclaration(kSystemClassTyped, id, name, kClass, "Vector3Serializer[]");
            } else {
                ListDeclaration(kSystemClassTyped, id, name, kClass, "CourseData[]");
            }
        });
        // The declaration lists _items, _size and _version, and the three values written below
        // have to follow in that order.
        Kind kind = Kind::RecordArray;
        const void* sharedEmpty = &emptyRecords_;
        if constexpr (std::is_same_v<T, std::string>) {
            kind = Kind::NameArray;
            sharedEmpty = &emptyNames_;
        } else if constexpr (std::is_same_v<T, Vector3Serializer>) {
            kind = Kind::VectorArray;
            sharedEmpty = &emptyVectors_;
        }
        // A list that never held anything uses the runtime's one zero-length array.
        if (list.capacity == 0) {
            // The null pointer makes the array handlers write length 0 and stop. The first such
            // list queues the array; later ones only refer to it.
            Reference(kind, sharedEmpty, nullptr);
        } else {
            // The address of capacity serves as the array's identity, because the list's own
            // address already stands for the list. This needs capacity not to lie at the very
            // start of SerializedList; otherwise both would get one id and the array would never
            // be queued.
            Reference(kind, &list.capacity, &list);
        }
        I32(int32_t(list.items.size()));
        I32(list.version);
    }

    void ArrayHeader(int32_t id, int32_t length, const char* elementClass) {
        U8(kBinaryArray);
        I32(id);
        U8(0);  // single-dimensional, zero-based
        I32(1);
        I32(length);
        U8(kClass);
        Str(elementClass);
        I32(libraryId_);
    }
    // Picks the shortest form: 0 writes nothing, 1 takes one byte, 18 takes the two bytes 0D 12,
    // and 300 takes five bytes.
    void Nulls(int32_t n) {
        if (n == 1) {
            U8(kNull);
        } else if (n > 1 && n < 256) {
            U8(kNull256);
            U8(uint8_t(n));
        } else if (n >= 256) {
            U8(kNullMany);
            I32(n);
        }
    }

    void RecordArray(int32_t id, const CourseDataList* list) {
        // The capacity becomes the length in the header, so it must not be below the number of
        // items; entries and nulls have to add up to it.
        const int32_t length = list ? list->capacity : 0;
        ArrayHeader(id, length, "CourseData");
        if (!list) return;
        // Nulls are held back until a record follows, so those at the end join the spare capacity
        // in one run. With 110 records and a capacity of 128 the last call is Nulls(18).
        int32_t nulls = 0;
        for (const auto& cd : list->items) {
            if (!cd) {
                ++nulls;
                continue;
            }
            Nulls(nulls);
            nulls = 0;
            Reference(Kind::Record, cd.get(), cd.get());
        }
        Nulls(nulls + length - int32_t(list->items.size()));
    }

    void NameArray(int32_t id, const SerializedList<std::string>* list) {
        const int32_t length = list ? list->capacity : 0;
        U8(kStringArray);
        I32(id);
        I32(length);
        if (!list) return;
        // Strings are written in place instead of being queued. Each has its own address and so
        // its own id, and equal texts are stored separately.
        for (const std::string& s : list->items) {
            const int32_t sid = Id(&s).first;
            U8(kString);
            I32(sid);
            Str(s);
        }
        Nulls(length - int32_t(list->items.size()));
    }

    void VectorArray(int32_t id, const VectorList* list) {
        const int32_t length = list ? list->capacity : 0;
        ArrayHeader(id, length, "Vector3Serializer");
        if (!list) return;
        const Vector3Serializer zero{};
        for (int32_t i = 0; i < length; ++i) {
            const size_t n = list->items.size();
            // For i below n this wraps, but the first condition is tested before si is used. With
            // 3 items, 1 spare and a capacity of 8, slots 0 to 2 come from items, slot 3 is
            // spare[0] and slots 4 to 7 are zero.
            const size_t si = size_t(i) - n;
            const Vector3Serializer& v = size_t(i) < n             ? list->items[size_t(i)]
                                         : si < list->spare.size() ? list->spare[si]
                                                                   : zero;
            Vector(v);
        }
    }

    void Vector(const Vector3Serializer& v) {
        // The first vector carries the class layout and its negative id becomes the metadata id of
        // the rest. Those take 25 bytes each: record byte, own id, metadata id and four floats.
        const int32_t id = InlineId();
        ClassHeader(id, "Vector3Serializer", [&] {
            U8(kClassTyped);
            I32(id);
            Str("Vector3Serializer");
            I32(4);
            for (const char* m : {"x", "y", "z", "w"}) Str(m);
            for (int i = 0; i < 4; ++i) U8(kPrimitive);
            for (int i = 0; i < 4; ++i) U8(kSingle);
            I32(libraryId_);
        });
        F32(v.x);
        F32(v.y);
        F32(v.z);
        F32(v.w);
    }

    void Record(int32_t id, const CourseData& cd) {
        const auto& members = CourseDataLayout::kMembers;
        ClassHeader(id, "CourseData", [&] {
            U8(kClassTyped);
            I32(id);
            Str("CourseData");
            I32(int32_t(members.size()));
            for (const CourseDataMember& m : members) Str(m.name);
            for (const CourseDataMember& m : members) U8(m.IsList() ? kSystemClass : kPrimitive);
            for (const CourseDataMember& m : members) {
                switch (m.kind) {
                    case CourseDataKind::Int32:
                        U8(kInt32);
                        break;
                    case CourseDataKind::Single:
                        U8(kSingle);
                        break;
                    case CourseDataKind::StringList:
                        Str(nameList_);
                        break;
                    case CourseDataKind::Vector3List:
                        Str(vectorList_);
                        break;
                }
            }
            I32(libraryId_);
        });
        // Values carry no names, so ForEach has to visit the fields in the order of kMembers
        // declared above.
        CourseDataLayout::ForEach(cd, [&](const CourseDataMember&, const auto& field) {
            using Field = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, int32_t>) {
                I32(field);
            } else if constexpr (std::is_same_v<Field, float>) {
                F32(field);
            } else if (field.isNull) {
                U8(kNull);
            } else {
                Reference(std::is_same_v<Field, VectorList> ? Kind::VectorList : Kind::NameList, &field, &field);
            }
        });
    }

    // Addresses inside the table act as object identities, so it must not be changed or moved
    // during Run.
    const MySerializedData& table_;
    std::string recordList_, nameList_, vectorList_;
    std::vector<uint8_t> out_;
    std::deque<Pending> queue_;
    std::unordered_map<const void*, int32_t> ids_;
    // Class name to the id of the record that declared it.
    std::map<std::string, int32_t, std::less<>> metadata_;
    // Null matches no object, so the first call to Id takes a new number.
    const void* previous_ = nullptr;
    int32_t previousId_ = 0;
    int32_t counter_ = 1;
    int32_t libraryId_ = 0;
    // Stand-ins for objects that have no address of their own in our graph.
    char rootToken_ = 0, libraryToken_ = 0, emptyRecords_ = 0, emptyNames_ = 0, emptyVectors_ = 0;
};

}  // namespace

std::vector<uint8_t> CourseTableWriter::Write(const MySerializedData& table) { return Writer(table).Run(); }
