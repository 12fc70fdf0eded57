// Reads the course table ("course110") from its stored binary object-graph form.
// Accepts whatever the reference formatter writes for the game's classes: records
// shared between slots, ids in any order with references resolved after the whole
// stream, class metadata reused by id, null records and runs of them, spare list
// capacity (ignored whatever it holds), strings referenced again, inline values with
// negative ids, and library declarations of any name anywhere between objects.
//
// Anything else fails cleanly: the error names the byte offset and the record, or the
// object id and member, of the first problem. Nothing is sized from the input before
// it is checked against the bytes that remain.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "game/courses/MySerializedData.h"

class CourseTableReader {
public:
    /// The table held in `bytes`; nullopt with `error` set when the stream is not a table.
    static std::optional<MySerializedData> Read(std::span<const uint8_t> bytes, std::string& error);
};
