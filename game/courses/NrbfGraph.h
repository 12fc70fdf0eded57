// The binary object-graph format the course table is stored in, read into a flat
// table of records without knowing any class: objects by id, their member values,
// arrays and strings. CourseTableReader then maps the graph onto the game's classes.
//
// The parser trusts nothing in the input. Every length and count is checked against
// the bytes that remain before anything is sized by it, nesting is bounded, and each
// failure names the byte offset and the record it was reading. Strings point into the
// input buffer, which must outlive the graph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

/// Record kinds of the format, by their byte on the wire.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// How a member or array element is typed.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// The primitive kinds the format knows (only Int32 and Single occur in course tables).
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// Name of a record kind for messages ("BinaryArray", "record type 42").
std::string RecordName(uint8_t type);

/// The declared type of a member or of an array's elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;     ///< kind of type
    PrimitiveType primitive = PrimitiveType::Null;  ///< for Primitive and PrimitiveArray
    std::string_view typeName;                      ///< for SystemClass and Class
    int32_t libraryId = 0;                          ///< for Class
};

/// A class as its first record declared it; later objects of it name that record.
struct ClassInfo {
    std::string_view name;                      ///< class name as written
    std::vector<std::string_view> memberNames;  ///< in declaration order
    std::vector<MemberType> memberTypes;        ///< empty when the record sent no types
    bool allPrimitive = false;                  ///< every member is a primitive, read in place
    int32_t libraryId = 0;                      ///< 0 for system classes
    /// Index of a member by name, or -1.
    int Find(std::string_view member) const;
};

/// One member value or array slot.
struct Value {
    enum class Kind : uint8_t { Null, Int32, Single, OtherPrimitive, Reference };
    Kind kind = Kind::Null;                         ///< what the slot holds
    PrimitiveType primitive = PrimitiveType::Null;  ///< for primitives, which one
    int32_t i = 0;  ///< Int32 value, referenced object id, or (Null in arrays) run length
    float f = 0;    ///< Single value
};

/// One object of the stream: a class instance, a string or an array.
struct Object {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;  ///< which of the three
    uint8_t recordType = 0;   ///< the record it was read from (RecordType)
    int32_t id = 0;           ///< object id; inline values have negative ones
    size_t offset = 0;        ///< byte offset of the record
    uint32_t classIndex = 0;  ///< Class: index into Graph::classes
    uint32_t valueBegin = 0;  ///< Class: members; Array: elements (into Graph::values)
    uint32_t valueCount = 0;
    int32_t length = 0;      ///< Array: stated element count
    MemberType elementType;  ///< Array
    std::string_view text;   ///< String
};

/// The whole stream: every object, with member values and elements in one pool.
struct Graph {
    int32_t rootId = 0;              ///< from the stream header
    std::vector<ClassInfo> classes;  ///< one per class-declaring record
    std::vector<Object> objects;     ///< in stream order
    std::vector<Value> values;       ///< members and elements of all objects
    /// Open-addressing table of (object id, index into objects + 1); 0 marks a free slot.
    std::vector<std::pair<int32_t, uint32_t>> byId;

    /// The object with that id, or nullptr.
    const Object* Get(int32_t id) const;
    /// Member values of a class object / elements of an array (null runs as single entries).
    std::span<const Value> ValuesOf(const Object& o) const { return {values.data() + o.valueBegin, o.valueCount}; }
};

/// Parses a whole stream. On failure returns false with `error` naming the offset and record.
bool Parse(std::span<const uint8_t> bytes, Graph& out, std::string& error);

}  // namespace nrbf
