/*
 * Parses a .NET binary object stream into a Graph of flat vectors for class layouts, objects and
 * values, plus a hash table from object id to object. Parser reads records in stream order;
 * ObjectRecord hands over to ClassRecord or ArrayRecord, whose values may hold further objects and
 * so lead back to ObjectRecord. References stay bare ids during parsing and are looked up with
 * Graph::Get afterwards, so they may point forwards. Names and texts are views into the input,
 * which must outlive the graph. Parsing stops at the first problem and leaves the graph
 * incomplete.
 */
#include "game/courses/NrbfGraph.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace nrbf {

namespace {

// Inline values (a struct inside an array inside a list inside ...) nest; tables never
// go deeper than a few levels, so anything past this is hostile or broken.
constexpr int kMaxDepth = 32;

// Indexed by the record type byte, so the order is fixed: entry 9 has to be MemberReference.
const char* const kRecordNames[] = {"SerializedStreamHeader",
                                    "ClassWithId",
                                    "SystemClassWithMembers",
                                    "ClassWithMembers",
                                    "SystemClassWithMembersAndTypes",
                                    "ClassWithMembersAndTypes",
                                    "BinaryObjectString",
                                    "BinaryArray",
                                    "MemberPrimitiveTyped",
                                    "MemberReference",
                                    "ObjectNull",
                                    "MessageEnd",
                                    "BinaryLibrary",
                                    "ObjectNullMultiple256",
                                    "ObjectNullMultiple",
                                    "ArraySinglePrimitive",
                                    "ArraySingleObject",
                                    "ArraySingleString"};

// Each primitive code from the stream is tested here before it is cast to PrimitiveType.
bool ValidPrimitive(uint8_t p) { return p >= 1 && p <= 16 && p != 4; }

// Makes one pass over the input with pos_ as the only cursor. A reading method checks the length
// left, takes its bytes and returns true, or sets the error through Fail and returns false.
// Callers pass a false straight up, so the first error is the one reported.
class Parser {
public:
    // One scratch buffer for each nesting depth: ObjectRecord admits depths 0 to 32, which fit in
    // the 34 buffers made here. The outer vector never grows later, so a reference to one buffer
    // stays valid while deeper levels fill theirs.
    Parser(std::span<const uint8_t> bytes, Graph& g, std::string& error)
        : in_(bytes), g_(g), error_(error), scratch_(kMaxDepth + 2) {}

    bool Run() {
        if (!Header()) return false;
        // MessageEnd is the only successful way out. Running out of bytes before it is an error,
        // and bytes after it are not looked at.
        while (true) {
            if (!Need(1)) return false;
            const size_t start = pos_;
            const uint8_t type = in_[pos_++];
            // Set up before the type is judged, so that a complaint about the type already names
            // this record.
            Context ctx(*this, type, start);
            if (type == uint8_t(RecordType::MessageEnd)) return true;
            if (type == uint8_t(RecordType::BinaryLibrary)) {
                if (!Library()) return false;
                continue;
            }
            int32_t id = 0;
            if (!ObjectRecord(type, 0, id)) return false;
        }
    }

private:
    // Names the record being read in error messages, restoring the outer one on exit.
    struct Context {
        // Saves the outer values before replacing them. Records nest, and an error raised after a
        // nested record must name the enclosing one again.
        Context(Parser& p, uint8_t type, size_t start) : p_(p), type_(p.recType_), start_(p.recStart_) {
            p.recType_ = type;
            p.recStart_ = start;
        }
        ~Context() {
            p_.recType_ = type_;
            p_.recStart_ = start_;
        }
        Parser& p_;
        uint8_t type_;
        size_t start_;
    };

    bool Fail(const std::string& what) {
        // pos_ is where reading had got to and recStart_ is where the record began, so one message
        // can carry two different offsets.
        error_ = "byte " + std::to_string(pos_) + ": " + what + " (in " + RecordName(recType_) + " record at byte " +
                 std::to_string(recStart_) + ")";
        return false;
    }
    // pos_ must not pass the end, or this would wrap to a huge number; hence each advance of the
    // cursor comes after a length check.
    size_t Remaining() const { return in_.size() - pos_; }
    bool Need(size_t n) {
        if (Remaining() >= n) return true;
        return Fail("stream ends early: " + std::to_string(n) + " more bytes needed, " + std::to_string(Remaining()) +
                    " left");
    }
    bool U8(uint8_t& v) {
        if (!Need(1)) return false;
        v = in_[pos_++];
        return true;
    }
    bool I32(int32_t& v) {
        if (!Need(4)) return false;
        // Assembled byte by byte, so the result depends neither on the host's byte order nor on
        // alignment.
        uint32_t u = uint32_t(in_[pos_]) | uint32_t(in_[pos_ + 1]) << 8 | uint32_t(in_[pos_ + 2]) << 16 |
                     uint32_t(in_[pos_ + 3]) << 24;
        pos_ += 4;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool Count(int32_t& v, const char* what, size_t minBytesEach) {
        if (!I32(v)) return false;
        if (v < 0) return Fail(std::string(what) + " is negative (" + std::to_string(v) + ")");
        // The product is taken in 64 bits so that it cannot overflow. A member needs at least 2
        // bytes, one for an empty name and one for its type, so 1000 members with 1500 bytes left
        // are refused before anything is resized.
        if (minBytesEach > 0 && uint64_t(v) * minBytesEach > Remaining()) {
            return Fail(std::string(what) + " " + std::to_string(v) + " cannot fit in the " +
                        std::to_string(Remaining()) + " bytes left");
        }
        return true;
    }
    bool String(std::string_view& s) {
        uint32_t len = 0;
        // The lowest 7 bits come first: AC 02 gives 44 + (2 << 7) = 300. The fifth byte is read at
        // shift 28, and if it too announces another, the next turn fails.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) return Fail("string length prefix longer than 5 bytes");
            uint8_t b;
            if (!U8(b)) return false;
            len |= uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (len > Remaining()) {
            return Fail("string of " + std::to_string(len) + " bytes with only " + std::to_string(Remaining()) +
                        " left");
        }
        s = std::string_view(reinterpret_cast<const char*>(in_.data() + pos_), len);
        pos_ += len;
        return true;
    }

    bool Header() {
        if (!Need(1)) return false;
        recStart_ = pos_;
        recType_ = in_[pos_++];
        if (recType_ != uint8_t(RecordType::SerializedStreamHeader)) {
            return Fail("the stream must begin with a SerializedStreamHeader record");
        }
        int32_t headerId, major, minor;
        // headerId is read only to get past it; rootId is where a user of the graph starts.
        if (!I32(g_.rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
        if (major != 1 || minor != 0) {
            return Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        return true;
    }

    // Expects the type byte to be consumed already. The name is only stepped over; what counts is
    // that the id is known when ClassRecord checks it. Declaring an id again is accepted.
    bool Library() {
        int32_t id;
        std::string_view name;
        if (!I32(id) || !String(name)) return false;
        if (id <= 0) return Fail("library id " + std::to_string(id) + " is not positive");
        libraries_[id] = true;
        return true;
    }

    // Keeps the value of Int32 and Single only. Other types are measured and skipped with kind
    // OtherPrimitive, so the cursor lands on the next value and a consumer can still tell that the
    // type is not the one it wants.
    bool Primitive(PrimitiveType p, Value& v) {
        v = Value{};
        v.primitive = p;
        v.kind = Value::Kind::OtherPrimitive;
        size_t size = 0;
        switch (p) {
            case PrimitiveType::Int32: {
                v.kind = Value::Kind::Int32;
                return I32(v.i);
            }
            case PrimitiveType::Single: {
                int32_t bits;
                if (!I32(bits)) return false;
                v.kind = Value::Kind::Single;
                std::memcpy(&v.f, &bits, 4);
                return true;
            }
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                size = 1;
                break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                size = 2;
                break;
            case PrimitiveType::UInt32:
                size = 4;
                break;
            case PrimitiveType::Double:
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                size = 8;
                break;
            case PrimitiveType::Char: {
                uint8_t lead;
                if (!U8(lead)) return false;
                // The lead byte of a UTF-8 character tells how many more follow, and it is
                // consumed already: E2 leaves 2 to skip and an ASCII letter leaves 0.
                size = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
                break;
            }
            case PrimitiveType::Decimal: {
                // Stored as text with a length prefix, so String moves the cursor over it.
                std::string_view s;
                return String(s);
            }
            default:
                return Fail("primitive type " + std::to_string(int(p)) + " cannot hold a value");
        }
        if (!Need(size)) return false;
        pos_ += size;
        return true;
    }

    bool TypeInfo(std::vector<MemberType>& types, int32_t count) {
        types.resize(size_t(count));
        // The type bytes of all members come first and their extra data afterwards, so a single
        // loop could not read both.
        for (auto& t : types) {
            uint8_t b;
            if (!U8(b)) return false;
            if (b > 7) return Fail("unknown member type " + std::to_string(b));
            t.binaryType = BinaryType(b);
        }
        for (auto& t : types) {
            if (!AdditionalInfo(t)) return false;
        }
        return true;
    }
    bool AdditionalInfo(MemberType& t) {
        // Reads what the type byte alone does not tell. The types left to default carry nothing
        // further, and reading a byte for them would put the rest of the stream out of step.
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                uint8_t p;
                if (!U8(p)) return false;
                if (!ValidPrimitive(p)) return Fail("unknown primitive type " + std::to_string(p));
                t.primitive = PrimitiveType(p);
                return true;
            }
            case BinaryType::SystemClass:
                return String(t.typeName);
            case BinaryType::Class:
                return String(t.typeName) && I32(t.libraryId);
            default:
                return true;
        }
    }

    bool AddObject(const Object& o) {
        // byId uses open addressing, and its size is a power of two because the mask needs it. A
        // slot holds the id and the object's index plus one, with 0 meaning free. The table stays
        // at most half full, so a probe meets a free slot and ends: it starts with 64 slots and
        // doubles to 128 when object 33 arrives.
        if ((g_.objects.size() + 1) * 2 > g_.byId.size()) Rehash(std::max<size_t>(64, g_.byId.size() * 2));
        const size_t mask = g_.byId.size() - 1;
        for (size_t i = HashId(o.id) & mask;; i = (i + 1) & mask) {
            auto& slot = g_.byId[i];
            if (slot.second == 0) {
                slot = {o.id, uint32_t(g_.objects.size() + 1)};
                break;
            }
            // Ids must be unique, or a reference could mean two objects. A duplicate is noticed
            // only here, after the object's content has been read.
            if (slot.first == o.id) return Fail("object id " + std::to_string(o.id) + " is used twice");
        }
        g_.objects.push_back(o);
        return true;
    }
    void Rehash(size_t size) {
        std::vector<std::pair<int32_t, uint32_t>> old(size);
        // After the swap byId is the larger, empty table and old holds the entries. Their ids are
        // known to differ, so finding a free slot is enough.
        old.swap(g_.byId);
        const size_t mask = size - 1;
        for (const auto& e : old) {
            if (e.second == 0) continue;
            size_t i = HashId(e.first) & mask;
            while (g_.byId[i].second != 0) i = (i + 1) & mask;
            g_.byId[i] = e;
        }
    }

public:
    // Public because Graph::Get must start its probe at the same slot. The cast lets negative ids
    // through, and the odd multiplier spreads neighbours: 64 consecutive ids start in 64 different
    // slots of a 64-slot table.
    static size_t HashId(int32_t id) { return size_t(uint32_t(id) * 2654435761u); }

private:
    bool Flush(std::vector<Value>& vals, Object& o) {
        // Values are addressed by the 32-bit valueBegin and valueCount, which sets this limit. An
        // object's values must form one block; nested objects have flushed theirs by now, whereas
        // appending directly while reading would have mixed them with the parent's.
        if (g_.values.size() + vals.size() > std::numeric_limits<uint32_t>::max()) return Fail("too many values");
        o.valueBegin = uint32_t(g_.values.size());
        o.valueCount = uint32_t(vals.size());
        g_.values.insert(g_.values.end(), vals.begin(), vals.end());
        vals.clear();
        return true;
    }

    // A record that defines an object: at the top level, as a member value or as an element.
    bool ObjectRecord(uint8_t type, int depth, int32_t& id) {
        // depth is 0 at the top level and grows by one in Referenced. The limit bounds both the
        // recursion and the index into scratch_.
        if (depth > kMaxDepth) return Fail("values nested deeper than " + std::to_string(kMaxDepth) + " levels");
        switch (RecordType(type)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ClassRecord(type, depth, id);
            // Without member types the length of the values is unknown, so such a record could not
            // even be skipped.
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
                return Fail("classes without member types are not supported");
            case RecordType::BinaryObjectString: {
                Object o;
                o.kind = Object::Kind::String;
                o.recordType = type;
                o.offset = recStart_;
                if (!I32(o.id) || !String(o.text)) return false;
                id = o.id;
                return AddObject(o);
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
            case RecordType::ArraySinglePrimitive:
                return ArrayRecord(type, depth, id);
            default:
                return Fail("a " + RecordName(type) + " record cannot stand here");
        }
    }

    // Both forms end in the same reading of values: a full declaration adds a ClassInfo, while a
    // ClassWithId borrows the one declared by an earlier object. Either way classIndex gives the
    // layout, and the object gets exactly one value per member.
    bool ClassRecord(uint8_t type, int depth, int32_t& id) {
        Object o;
        o.recordType = type;
        o.offset = recStart_;
        if (!I32(o.id)) return false;
        if (type == uint8_t(RecordType::ClassWithId)) {
            int32_t meta;
            if (!I32(meta)) return false;
            // If object 5 declared the class, a record with metadata id 5 takes over its layout.
            // Unlike a reference this cannot point forwards, as the layout is needed at once to
            // read the values.
            auto it = classByObject_.find(meta);
            if (it == classByObject_.end()) {
                return Fail("metadata id " + std::to_string(meta) + " names no earlier class record");
            }
            o.classIndex = it->second;
        } else {
            ClassInfo c;
            int32_t count;
            if (!String(c.name) || !Count(count, "member count", 2)) return false;
            c.memberNames.resize(size_t(count));
            for (auto& n : c.memberNames) {
                if (!String(n)) return false;
            }
            if (!TypeInfo(c.memberTypes, count)) return false;
            c.allPrimitive = true;
            for (const auto& t : c.memberTypes)
                c.allPrimitive = c.allPrimitive && t.binaryType == BinaryType::Primitive;
            // Only this form ends with a library id. Reading one for a system class would swallow
            // the start of its first member value.
            if (type == uint8_t(RecordType::ClassWithMembersAndTypes)) {
                if (!I32(c.libraryId)) return false;
                if (!libraries_.count(c.libraryId)) {
                    return Fail("library id " + std::to_string(c.libraryId) + " was never declared");
                }
            }
            // The class is registered before its values are read, so objects nested in this first
            // one can already name it as metadata.
            o.classIndex = uint32_t(g_.classes.size());
            g_.classes.push_back(std::move(c));
        }
        // Only records that declare a class can be named as metadata by later ones.
        if (type != uint8_t(RecordType::ClassWithId)) classByObject_[o.id] = o.classIndex;
        id = o.id;
        const ClassInfo& cls = g_.classes[o.classIndex];
        const size_t n = cls.memberNames.size();
        // Primitive values cannot contain objects, so nothing else appends to g_.values during the
        // loop and the block stays in one piece.
        if (cls.allPrimitive) {
            // The common case of small values (vectors): members go straight into place.
            o.valueBegin = uint32_t(g_.values.size());
            o.valueCount = uint32_t(n);
            for (size_t i = 0; i < n; ++i) {
                Value v;
                if (!Primitive(cls.memberTypes[i].primitive, v)) return false;
                g_.values.push_back(v);
            }
            return AddObject(o);
        }
        // Cleared rather than replaced, so the next object at this depth reuses the memory.
        std::vector<Value>& vals = scratch_[size_t(depth)];
        vals.clear();
        for (size_t i = 0; i < n; ++i) {
            // The class vector may grow while nested values are read; copy the type first.
            const MemberType t = g_.classes[o.classIndex].memberTypes[i];
            Value v;
            if (!MemberValue(t, depth, v)) return false;
            vals.push_back(v);
        }
        if (!Flush(vals, o)) return false;
        return AddObject(o);
    }

    // The next record, skipping library declarations that a writer may put anywhere.
    bool NextRecordType(uint8_t& type) {
        while (true) {
            if (!Need(1)) return false;
            // Replaces the record named in errors, so callers must put the old one back:
            // MemberValue does it with a Context, ArrayRecord by hand.
            recStart_ = pos_;
            type = in_[pos_++];
            recType_ = type;
            if (type != uint8_t(RecordType::BinaryLibrary)) return true;
            if (!Library()) return false;
        }
    }

    bool MemberValue(const MemberType& t, int depth, Value& v) {
        // A primitive member is stored bare, with no record byte before it; anything else comes as
        // a record.
        if (t.binaryType == BinaryType::Primitive) return Primitive(t.primitive, v);
        uint8_t type;
        // Sets the current record to what it already is. The point is the restore on return, since
        // NextRecordType replaces both fields.
        Context ctx(*this, recType_, recStart_);
        if (!NextRecordType(type)) return false;
        // No run counter is passed, as a member is a single slot and can take only a single null.
        return Referenced(type, depth, v, nullptr);
    }

    // A value record: a reference, a null (or, in arrays, a run of them), a typed
    // primitive, or an object written in place.
    bool Referenced(uint8_t type, int depth, Value& v, int32_t* nullRunLeft) {
        v = Value{};
        switch (RecordType(type)) {
            case RecordType::MemberReference:
                v.kind = Value::Kind::Reference;
                return I32(v.i);
            case RecordType::ObjectNull:
                // A lone null counts as a run of one, so ArrayRecord can subtract i for every form
                // of null.
                v.i = 1;
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!nullRunLeft) return Fail("a run of nulls can only stand in an array");
                if (type == uint8_t(RecordType::ObjectNullMultiple256)) {
                    uint8_t n;
                    if (!U8(n)) return false;
                    v.i = n;
                } else if (!I32(v.i)) {
                    return false;
                }
                // With 128 slots and 110 filled, 18 are left: a run of 18 passes and 19 fails. A
                // run of 0 is refused too, or an array could go on reading records without filling
                // a slot.
                if (v.i < 1 || v.i > *nullRunLeft) {
                    return Fail("a run of " + std::to_string(v.i) + " nulls does not fit the " +
                                std::to_string(*nullRunLeft) + " slots left in the array");
                }
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                uint8_t p;
                if (!U8(p)) return false;
                if (!ValidPrimitive(p)) return Fail("unknown primitive type " + std::to_string(p));
                return Primitive(PrimitiveType(p), v);
            }
            default: {
                int32_t id = 0;
                // An object written in place becomes a reference to its own id, so a consumer
                // handles inline vectors and separately stored objects alike.
                if (!ObjectRecord(type, depth + 1, id)) return false;
                v.kind = Value::Kind::Reference;
                v.i = id;
                return true;
            }
        }
    }

    // length counts slots, whereas valueCount counts stored values, and a run of nulls is one
    // value over several slots: 110 references and a run of 18 give a length of 128 but 111
    // values.
    bool ArrayRecord(uint8_t type, int depth, int32_t& id) {
        Object o;
        o.kind = Object::Kind::Array;
        o.recordType = type;
        o.offset = recStart_;
        if (!I32(o.id)) return false;
        id = o.id;
        size_t minBytes = 1;  // every element takes at least one byte, except inside a run of nulls
        switch (RecordType(type)) {
            case RecordType::ArraySingleString:
                o.elementType.binaryType = BinaryType::String;
                if (!I32(o.length)) return false;
                break;
            case RecordType::ArraySingleObject:
                o.elementType.binaryType = BinaryType::Object;
                if (!I32(o.length)) return false;
                break;
            case RecordType::ArraySinglePrimitive: {
                uint8_t p;
                if (!I32(o.length) || !U8(p)) return false;
                if (!ValidPrimitive(p)) return Fail("unknown primitive type " + std::to_string(p));
                o.elementType.binaryType = BinaryType::Primitive;
                o.elementType.primitive = PrimitiveType(p);
                break;
            }
            default:
                if (!BinaryArrayHeader(o)) return false;
                break;
        }
        if (o.length < 0) return Fail("array length " + std::to_string(o.length) + " is negative");
        // Only primitive arrays can be measured up front. In others one short run may cover many
        // slots, so a length above the bytes left can be valid; their buffer grows by one value
        // per record read, not by the stated length.
        if (o.elementType.binaryType == BinaryType::Primitive && uint64_t(o.length) * minBytes > Remaining()) {
            return Fail("array of " + std::to_string(o.length) + " values cannot fit in the " +
                        std::to_string(Remaining()) + " bytes left");
        }
        std::vector<Value>& vals = scratch_[size_t(depth)];
        vals.clear();
        int32_t left = o.length;
        while (left > 0) {
            Value v;
            if (o.elementType.binaryType == BinaryType::Primitive) {
                if (!Primitive(o.elementType.primitive, v)) return false;
                --left;
            } else {
                uint8_t t;
                // NextRecordType replaces both; putting them back makes a later complaint name the
                // array and not its last element.
                const size_t keepStart = recStart_;
                const uint8_t keepType = recType_;
                if (!NextRecordType(t)) return false;
                if (!Referenced(t, depth, v, &left)) return false;
                recStart_ = keepStart;
                recType_ = keepType;
                // A run takes off its whole length, anything else one slot.
                left -= v.kind == Value::Kind::Null ? v.i : 1;
            }
            vals.push_back(v);
        }
        if (!Flush(vals, o)) return false;
        return AddObject(o);
    }

    bool BinaryArrayHeader(Object& o) {
        uint8_t arrayType;
        int32_t rank;
        if (!U8(arrayType) || !I32(rank)) return false;
        if (arrayType > 5) return Fail("unknown array kind " + std::to_string(arrayType));
        if (rank < 1 || rank > 32) return Fail("array rank " + std::to_string(rank) + " out of range");
        // Folds all dimensions into one length: 2 by 3 gives 6. Testing after each factor keeps
        // both operands below 2^31, so the 64-bit product cannot overflow; 65536 by 65536 is
        // refused at the second factor.
        int64_t total = 1;
        for (int32_t r = 0; r < rank; ++r) {
            int32_t len;
            if (!I32(len)) return false;
            if (len < 0) return Fail("array length " + std::to_string(len) + " is negative");
            total *= len;
            if (total > std::numeric_limits<int32_t>::max()) return Fail("array has more than 2^31 elements");
        }
        // These kinds carry a lower bound for each dimension. The bounds are read to keep the
        // cursor right and then dropped.
        if (arrayType >= 3) {
            for (int32_t r = 0; r < rank; ++r) {
                int32_t lower;
                if (!I32(lower)) return false;
            }
        }
        uint8_t b;
        if (!U8(b)) return false;
        if (b > 7) return Fail("unknown element type " + std::to_string(b));
        o.elementType.binaryType = BinaryType(b);
        if (!AdditionalInfo(o.elementType)) return false;
        o.length = int32_t(total);
        return true;
    }

    std::span<const uint8_t> in_;
    Graph& g_;
    std::string& error_;
    size_t pos_ = 0;
    uint8_t recType_ = 0;
    size_t recStart_ = 0;
    // Only the keys matter: an id that is present has been declared.
    std::unordered_map<int32_t, bool> libraries_;
    // Id of a declaring object to its index in g_.classes.
    std::unordered_map<int32_t, uint32_t> classByObject_;
    std::vector<std::vector<Value>> scratch_;
};

}  // namespace

// Accepts any byte, including unknown types, because it also names bad records in error messages.
std::string RecordName(uint8_t type) {
    if (type < std::size(kRecordNames)) return kRecordNames[type];
    return "record type " + std::to_string(type);
}

int ClassInfo::Find(std::string_view member) const {
    // Takes the first match in declaration order. A result of -1 means absent and must be tested
    // before it is used as an index.
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return int(i);
    }
    return -1;
}

const Object* Graph::Get(int32_t id) const {
    // With an empty table the mask would be all ones and the first probe would read out of bounds.
    if (byId.empty()) return nullptr;
    const size_t mask = byId.size() - 1;
    for (size_t i = Parser::HashId(id) & mask;; i = (i + 1) & mask) {
        // A free slot proves the id absent, which holds because entries are never removed.
        if (byId[i].second == 0) return nullptr;
        // Undoes the plus one of AddObject. The pointer is good only until objects grows, so ids
        // are to be looked up once parsing is done.
        if (byId[i].first == id) return &objects[byId[i].second - 1];
    }
}

bool Parse(std::span<const uint8_t> bytes, Graph& out, std::string& error) {
    // Emptied first, so nothing from an earlier parse remains. When the result is false it holds
    // whatever was read so far.
    out = Graph{};
    // Inline vectors, the commonest objects, take 25 bytes and four values each.
    out.objects.reserve(bytes.size() / 20);
    // A million bytes reserve 50,000 objects and 200,000 values, while that many bytes of inline
    // vectors need 40,000 and 160,000. A low estimate would cost only reallocation, not
    // correctness.
    out.values.reserve(bytes.size() / 5);
    Parser p(bytes, out, error);
    return p.Run();
}

}  // namespace nrbf
