#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/courses/CourseTableReader.h"
#include "game/courses/CourseTableWriter.h"
#include "tests/game/courses/TestSupport.h"

namespace {

using coursetest::Bytes;
using coursetest::Fixture;

const std::string kLib(CourseTableWriter::kLibraryName);
const std::string kRecordList = "System.Collections.Generic.List`1[[CourseData, " + kLib + "]]";
const std::string kNameList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
const std::string kVectorList = "System.Collections.Generic.List`1[[Vector3Serializer, " + kLib + "]]";

Bytes& ListHeader(Bytes& b, uint8_t record, int32_t id, const std::string& name, uint8_t itemsType,
                  const char* itemsClass) {
    b.U8(record).I32(id).Str(name).I32(3).Str("_items").Str("_size").Str("_version");
    b.U8(itemsType).U8(0).U8(0);
    if (itemsClass) b.Str(itemsClass).I32(2);
    return b.U8(8).U8(8);
}

// The smallest table, written out record by record: one slot holding a record with no
// pieces and fields of distinct values. It pins the layout, which value goes in which
// field, the breadth-first order and the id numbering (the record's four empty lists
// share two zero-length arrays; the third and fourth list refer to the array the one
// before them did, which takes no new id).
// The stream as its top-level records: header and library, the root, then the objects
// in the order written, then the end.
std::vector<Bytes> SmallestTableRecords() {
    std::vector<Bytes> records(12);
    Bytes& head = records[0];
    head.U8(0).I32(1).I32(-1).I32(1).I32(0);  // stream header, root 1
    head.U8(12).I32(2).Str(kLib);             // library 2
    Bytes& root = records[1];
    root.U8(5).I32(1).Str("MySerializedData").I32(1).Str("courseDataList");  // root class
    root.U8(3).Str(kRecordList).I32(2);
    root.U8(9).I32(3);                                             //   courseDataList -> 3
    ListHeader(records[2], 4, 3, kRecordList, 4, "CourseData[]");  // list 3
    records[2].U8(9).I32(4).I32(1).I32(1);                         //   _items -> 4, size 1, version 1
    Bytes& array = records[3];
    array.U8(7).I32(4).U8(0).I32(1).I32(4).U8(4).Str("CourseData").I32(2);  // array 4, capacity 4
    array.U8(9).I32(5).U8(13).U8(3);                                        //   -> 5, then 3 nulls
    Bytes& b = records[4];
    b.U8(5).I32(5).Str("CourseData").I32(14);  // record 5
    for (const char* m :
         {"courseLevel", "clearStar3", "clearStar2", "clearStar1", "gameOver", "courseType", "cameraRadius", "cameraY",
          "itemType", "itemNum", "prefabNameList", "prefabPositionList", "prefabRotationList", "prefabScaleList"}) {
        b.Str(m);
    }
    for (int i = 0; i < 10; ++i) b.U8(0);
    for (int i = 0; i < 4; ++i) b.U8(3);
    for (uint8_t p : {8, 8, 8, 8, 8, 8, 11, 11, 8, 8}) b.U8(p);
    b.Str(kNameList).Str(kVectorList).Str(kVectorList).Str(kVectorList).I32(2);
    b.I32(7).I32(1).I32(2).I32(3).I32(4).I32(5).F32(12.5f).F32(6).I32(0).I32(9);
    b.U8(9).I32(6).U8(9).I32(7).U8(9).I32(8).U8(9).I32(9);  //   lists 6..9
    ListHeader(records[5], 4, 6, kNameList, 6, nullptr);    // list 6 (names)
    records[5].U8(9).I32(10).I32(0).I32(0);
    ListHeader(records[6], 4, 7, kVectorList, 4, "Vector3Serializer[]");  // list 7 (positions)
    records[6].U8(9).I32(11).I32(0).I32(0);
    records[7].U8(1).I32(8).I32(7).U8(9).I32(11).I32(0).I32(0);                           // list 8, metadata of 7
    records[8].U8(1).I32(9).I32(7).U8(9).I32(11).I32(0).I32(0);                           // list 9
    records[9].U8(17).I32(10).I32(0);                                                     // empty string array 10
    records[10].U8(7).I32(11).U8(0).I32(1).I32(0).U8(4).Str("Vector3Serializer").I32(2);  // empty vector array 11
    records[11].U8(11);                                                                   // end
    return records;
}

std::vector<uint8_t> Join(const std::vector<Bytes>& records, const std::vector<size_t>& order) {
    std::vector<uint8_t> out;
    for (size_t i : order) out.insert(out.end(), records[i].bytes().begin(), records[i].bytes().end());
    return out;
}

std::vector<uint8_t> SmallestTableBytes() {
    return Join(SmallestTableRecords(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
}

MySerializedData SmallestTable() {
    MySerializedData t;
    t.courseDataList.Add(coursetest::DistinctFields());
    return t;
}

std::optional<MySerializedData> Read(const std::vector<uint8_t>& b, std::string* why = nullptr) {
    std::string error;
    auto t = CourseTableReader::Read(b, error);
    if (why) *why = error;
    return t;
}

TEST(CourseTableFormat, SmallestTableHasTheExactRecordLayout) {
    EXPECT_EQ(CourseTableWriter::Write(SmallestTable()), SmallestTableBytes());
    auto t = Read(SmallestTableBytes());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->courseDataList.size(), 1u);
    EXPECT_EQ(t->courseDataList.capacity, 4);
    EXPECT_EQ(*t->courseDataList[0], *SmallestTable().courseDataList[0]);
}

// References are resolved once the whole stream is read, so objects may come in any
// order as long as a class is declared before an object names its metadata.
TEST(CourseTableFormat, ObjectsInAnyOrderResolve) {
    const auto records = SmallestTableRecords();
    for (const std::vector<size_t>& order : {std::vector<size_t>{0, 10, 9, 6, 8, 7, 5, 4, 3, 2, 1, 11},
                                             std::vector<size_t>{0, 4, 1, 3, 5, 9, 2, 6, 10, 8, 7, 11}}) {
        std::string why;
        auto t = Read(Join(records, order), &why);
        ASSERT_TRUE(t) << why;
        ASSERT_EQ(t->courseDataList.size(), 1u);
        EXPECT_EQ(*t->courseDataList[0], *SmallestTable().courseDataList[0]);
    }
    // A list that names the metadata of a list not yet declared is refused.
    std::string why;
    EXPECT_FALSE(Read(Join(records, {0, 1, 2, 3, 4, 7, 6, 5, 8, 9, 10, 11}), &why));
    EXPECT_NE(why.find("metadata id 7 names no earlier class record"), std::string::npos) << why;
}

// Tables the reference formatter wrote (fixtures/ReferenceTables.cs). Each reads, and
// except where that writer shared one string between pieces or renamed a library, our
// writer gives back the very same bytes.
TEST(CourseTableFormat, ReferenceTablesReadAndRewriteExactly) {
    struct Case {
        const char* file;
        size_t slots;
        bool sameBytes;
    };
    for (const Case& c : {Case{"ref-small.bin", 1, true},
                          {"ref-two.bin", 3, true},
                          {"ref-shared.bin", 110, true},
                          {"ref-removed.bin", 5, true},
                          {"ref-empty.bin", 0, true},
                          {"ref-manynulls.bin", 3, true},
                          {"ref-onenull.bin", 3, true},
                          {"ref-mixed.bin", 5, true},
                          {"ref-rewrite-of-ours.bin", 5, true},
                          {"ref-interned.bin", 1, false},
                          {"ref-renamed.bin", 2, false}}) {
        SCOPED_TRACE(c.file);
        const auto bytes = Fixture(c.file);
        ASSERT_FALSE(bytes.empty());
        std::string why;
        auto t = Read(bytes, &why);
        ASSERT_TRUE(t) << why;
        EXPECT_EQ(t->courseDataList.size(), c.slots);
        EXPECT_EQ(CourseTableWriter::Write(*t) == bytes, c.sameBytes);
        // Read back, our own output holds the same table (compared as bytes: a NaN is not equal to itself).
        auto again = Read(CourseTableWriter::Write(*t));
        ASSERT_TRUE(again);
        EXPECT_EQ(CourseTableWriter::Write(*again), CourseTableWriter::Write(*t));
    }
}

// What the reference formatter made of a table of ours with the odd corners of the format.
TEST(CourseTableFormat, ReferenceRewriteOfOurTableKeepsTheOddCorners) {
    auto t = Read(Fixture("ref-rewrite-of-ours.bin"));
    ASSERT_TRUE(t);
    const CourseData& cd = *t->courseDataList[2];
    EXPECT_TRUE(std::isnan(cd.cameraY));
    EXPECT_TRUE(cd.cameraRadius == 0 && std::signbit(cd.cameraRadius));
    EXPECT_EQ(cd.prefabPositionList.spare, std::vector<Vector3Serializer>{coursetest::V(7, 7, 7)});
    EXPECT_EQ(cd.prefabRotationList[0].w, 2);
    EXPECT_EQ(cd.prefabNameList.version, 1234);
    EXPECT_TRUE(t->courseDataList[3]->prefabScaleList.isNull);
    EXPECT_EQ(t->courseDataList[4], t->courseDataList[1]);
}

TEST(CourseTableFormat, SharedSlotsResolveToOneRecord) {
    auto t = Read(Fixture("ref-shared.bin"));
    ASSERT_TRUE(t);
    for (const auto& cd : t->courseDataList.items) EXPECT_EQ(cd.get(), t->courseDataList[0].get());
    EXPECT_EQ(t->courseDataList[0]->courseLevel, 5);

    auto mixed = Read(Fixture("ref-mixed.bin"));
    ASSERT_TRUE(mixed);
    const auto& l = mixed->courseDataList;
    EXPECT_EQ(l[0], l[2]);
    EXPECT_EQ(l[0], l[3]);
    EXPECT_EQ(l[1], l[4]);
    EXPECT_NE(l[0], l[1]);
    EXPECT_EQ(l[1]->prefabNameList.size(), 6u);
}

TEST(CourseTableFormat, SpareCapacityIsNotEntries) {
    // ref-removed: a record list of capacity 8 holding 5 after a removal, a position list
    // with 4 of 8 entries, and runs of one, several and (ref-manynulls) 397 nulls.
    auto t = Read(Fixture("ref-removed.bin"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->courseDataList.size(), 5u);
    EXPECT_EQ(t->courseDataList.capacity, 8);
    const CourseData& cd = *t->courseDataList[1];
    EXPECT_EQ(cd.prefabPositionList.size(), 4u);
    EXPECT_EQ(cd.prefabPositionList.capacity, 8);
    EXPECT_EQ(t->courseDataList[2]->prefabNameList.size(), 4u);
    EXPECT_EQ(t->courseDataList[0]->prefabNameList[0], "StartPiece");
    auto many = Read(Fixture("ref-manynulls.bin"));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->courseDataList.size(), 3u);
    EXPECT_EQ(many->courseDataList.capacity, 400);
}

// Spare slots may hold stale values (a string where a null was, a vector that is not
// zero); they are not entries. Stale vectors are kept so that the rewrite is exact.
TEST(CourseTableFormat, StaleSpareValuesAreIgnored) {
    auto bytes = Fixture("ref-small.bin");
    // The name array of ref-small: one entry, then a run of 3 nulls. Put a stale string first.
    const std::vector<uint8_t> run = {'S', 't', 'a', 'r', 't', 'P', 'i', 'e', 'c', 'e', 13, 3};
    auto at = std::search(bytes.begin(), bytes.end(), run.begin(), run.end());
    ASSERT_NE(at, bytes.end());
    const size_t runAt = size_t(at - bytes.begin()) + 10;
    Bytes stale;
    stale.U8(6).I32(999).Str("Ghost").U8(13).U8(2);
    bytes.erase(bytes.begin() + long(runAt), bytes.begin() + long(runAt) + 2);
    bytes.insert(bytes.begin() + long(runAt), stale.bytes().begin(), stale.bytes().end());
    auto t = Read(bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->courseDataList[0]->prefabNameList.items, std::vector<std::string>{"StartPiece"});

    MySerializedData table = SmallestTable();
    CourseData& cd = *table.courseDataList[0];
    cd.prefabNameList.Add("StartPiece");
    cd.prefabPositionList.Add(coursetest::V(1, 2, 3));
    cd.prefabRotationList.Add(coursetest::V(0, 0, 0));
    cd.prefabScaleList.Add(coursetest::V(1, 1, 1));
    cd.prefabPositionList.spare = {coursetest::V(9, 9, 9), coursetest::V(0, 0, 0), coursetest::V(-4, 5, 0.25f)};
    const auto written = CourseTableWriter::Write(table);
    auto back = Read(written);
    ASSERT_TRUE(back);
    const CourseData& b = *back->courseDataList[0];
    EXPECT_EQ(b.prefabPositionList.items, std::vector<Vector3Serializer>{coursetest::V(1, 2, 3)});
    EXPECT_EQ(b.prefabPositionList.spare, cd.prefabPositionList.spare);
    EXPECT_EQ(CourseTableWriter::Write(*back), written);
}

TEST(CourseTableFormat, WriterToReaderKeepsEveryField) {
    MySerializedData table;
    auto a = coursetest::Record(0, {"StartPiece", "Floor", "Hole", "Pole", "Wall"});
    a->itemType = 0;
    a->itemNum = 35;
    a->cameraRadius = 0.1f;
    a->prefabPositionList[1].w = 0.5f;  // w is carried, never read by the game
    a->prefabNameList.version = 77;
    auto empty = coursetest::Record(1, {});
    auto nullLists = coursetest::Record(2, {});
    nullLists->prefabScaleList.isNull = true;
    table.courseDataList.Add(a);
    table.courseDataList.Add(empty);
    table.courseDataList.Add(nullLists);
    table.courseDataList.Add(a);
    table.courseDataList.capacity = 300;
    const auto bytes = CourseTableWriter::Write(table);
    EXPECT_EQ(CourseTableWriter::Write(table), bytes);  // the same table, the same bytes
    auto t = Read(bytes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->courseDataList.size(), 4u);
    EXPECT_EQ(*t->courseDataList[0], *a);
    EXPECT_EQ(*t->courseDataList[1], *empty);
    EXPECT_TRUE(t->courseDataList[1]->prefabNameList.empty());
    EXPECT_TRUE(t->courseDataList[2]->prefabScaleList.isNull);
    EXPECT_EQ(t->courseDataList[0], t->courseDataList[3]);
    EXPECT_EQ(t->courseDataList.capacity, 300);
    EXPECT_EQ(CourseTableWriter::Write(*t), bytes);
}

// Damaged and hostile streams fail with a message naming where; none crashes.
TEST(CourseTableFormat, BadStreamsFailCleanly) {
    const auto good = Fixture("ref-two.bin");
    for (size_t n = 0; n < good.size(); ++n) {
        std::string why;
        EXPECT_FALSE(Read(std::vector<uint8_t>(good.begin(), good.begin() + long(n)), &why)) << n;
        EXPECT_FALSE(why.empty());
    }

    auto start = [](Bytes& b) -> Bytes& { return b.U8(0).I32(1).I32(-1).I32(1).I32(0).U8(12).I32(2).Str(kLib); };
    auto root = [&](Bytes& b, int32_t listId) -> Bytes& {
        start(b).U8(5).I32(1).Str("MySerializedData").I32(1).Str("courseDataList").U8(3).Str(kRecordList).I32(2);
        return b.U8(9).I32(listId);
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    std::vector<Case> cases;
    {
        Bytes b;
        start(b).U8(42);
        cases.push_back({"unknown record type", b, "record type 42"});
    }
    {
        Bytes b;
        root(b, 3).U8(11);
        cases.push_back({"reference to an id that never appears", b, "never appears"});
    }
    {
        Bytes b;
        root(b, 3);
        ListHeader(b, 4, 3, kRecordList, 4, "CourseData[]").U8(9).I32(3).I32(0).I32(0).U8(11);
        cases.push_back({"a list whose items are itself", b, "not an array"});
    }
    {
        Bytes b;
        root(b, 3);
        ListHeader(b, 4, 3, kRecordList, 4, "CourseData[]").U8(9).I32(4).I32(5).I32(0);
        b.U8(7).I32(4).U8(0).I32(1).I32(2).U8(4).Str("CourseData").I32(2).U8(13).U8(2).U8(11);
        cases.push_back({"_size past the array", b, "claims 5 entries in an array of 2"});
    }
    {
        Bytes b;
        root(b, 3);
        ListHeader(b, 4, 3, kRecordList, 4, "CourseData[]").U8(9).I32(4).I32(-1).I32(0);
        b.U8(7).I32(4).U8(0).I32(1).I32(2).U8(4).Str("CourseData").I32(2).U8(13).U8(2).U8(11);
        cases.push_back({"negative _size", b, "claims -1 entries"});
    }
    {
        Bytes b;
        start(b).U8(7).I32(4).U8(0).I32(1).I32(0x7fffffff).U8(4).Str("CourseData").I32(2).U8(11);
        cases.push_back({"an array of 2^31 - 1 in a few bytes", b, "a MessageEnd record cannot stand here"});
    }
    {
        // Both the array and the list claim 2^31 - 1 slots, all of them one run of nulls.
        Bytes b;
        root(b, 3);
        ListHeader(b, 4, 3, kRecordList, 4, "CourseData[]").U8(9).I32(4).I32(0x7fffffff).I32(0);
        b.U8(7).I32(4).U8(0).I32(1).I32(0x7fffffff).U8(4).Str("CourseData").I32(2).U8(14).I32(0x7fffffff).U8(11);
        cases.push_back({"a list of 2^31 - 1 nulls", b, "courseDataList entry 0 is null"});
    }
    {
        Bytes b;
        start(b).U8(15).I32(4).I32(0x7fffffff).U8(8);
        cases.push_back({"a primitive array longer than the stream", b, "cannot fit"});
    }
    {
        Bytes b;
        start(b).U8(6).I32(1).Str("just a string").U8(11);
        cases.push_back({"a root that is not MySerializedData", b, "root is not a MySerializedData"});
    }
    {
        Bytes b;
        start(b).U8(1).I32(1).I32(77).U8(11);
        cases.push_back({"metadata of a class never declared", b, "names no earlier class record"});
    }
    {
        // An object nested in itself 100 deep: each class has one member of type Object.
        Bytes b;
        start(b).U8(5).I32(1).Str("Nest").I32(1).Str("inner").U8(2).I32(2);
        for (int i = 0; i < 100; ++i) b.U8(1).I32(-(i + 2)).I32(1);
        cases.push_back({"deep nesting", b, "nested deeper"});
    }
    {
        // courseLevel declared as a Single.
        auto bytes = CourseTableWriter::Write(SmallestTable());
        const std::vector<uint8_t> types = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 8};
        auto at = std::search(bytes.begin(), bytes.end(), types.begin(), types.end());
        *(at + 14) = 11;
        Bytes b;
        for (uint8_t x : bytes) b.U8(x);
        cases.push_back({"a member of the wrong type", b, "courseLevel is not an Int32"});
    }
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Read(c.bytes.bytes(), &why)) << c.what;
        EXPECT_NE(why.find(c.message), std::string::npos) << c.what << ": " << why;
    }
}

TEST(CourseTableFormat, ErrorsNameTheByteAndRecord) {
    auto bytes = Fixture("ref-small.bin");
    bytes.resize(bytes.size() - 20);
    std::string why;
    ASSERT_FALSE(Read(bytes, &why));
    EXPECT_NE(why.find("byte "), std::string::npos) << why;
    EXPECT_NE(why.find(" record at byte "), std::string::npos) << why;
}

}  // namespace
