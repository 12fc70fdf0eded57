// Writes the course table in its stored binary object-graph form, exactly as the
// reference formatter writes the same graph with types always sent: the same records
// in the same breadth-first order, the same object ids (one counter shared by objects,
// the library and inline values), metadata reused by id, nulls in runs, list capacity
// and modification counters as the lists hold them, and every empty list of one element
// type sharing one zero-length array. The output is a pure function of the table.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/courses/MySerializedData.h"

class CourseTableWriter {
public:
    /// Full name of the game's script library, written into the library record.
    static constexpr std::string_view kLibraryName =
        "Kelvarin.Scripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    /// The stored form of `table`. Every slot must hold a record.
    static std::vector<uint8_t> Write(const MySerializedData& table);
};
