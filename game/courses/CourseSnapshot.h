// The course snapshot text: a whole layout in one Base64 string (standard alphabet,
// "=" fill, no line breaks). The bytes are one record per piece: the name as a 7-bit
// length-prefixed UTF-8 string, then local position, rotation (Euler degrees) and
// scale as little-endian float32 triples; the camera pivot piece ("CourseCameraPivot")
// adds its camera's local position, rotation and scale.
//
// Decoding checks everything before returning anything, so a damaged text yields an
// error and no pieces at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

struct SnapshotPiece {
    std::string name;                ///< as stored: cut before the first "("
    engine::Vec3 position{0, 0, 0};  ///< local position
    engine::Vec3 rotation{0, 0, 0};  ///< local Euler degrees
    engine::Vec3 scale{1, 1, 1};     ///< local scale
    bool hasCamera = false;          ///< true exactly when name is the camera pivot's
    engine::Vec3 cameraPosition{0, 0, 0};
    engine::Vec3 cameraRotation{0, 0, 0};
    engine::Vec3 cameraScale{1, 1, 1};
};

class CourseSnapshot {
public:
    static constexpr std::string_view kCameraPivot = "CourseCameraPivot";

    /// The name as stored: everything before the first "(" (a blank before it stays).
    static std::string CutName(std::string_view name);
    /// A piece as a snapshot keeps it: `name` cut as CutName does, and marked as the camera
    /// pivot when the cut name is that (its camera at rest until the caller sets it). Every
    /// path from named pieces to a snapshot goes through here, so they all agree.
    static SnapshotPiece MakePiece(std::string_view name, engine::Vec3 position, engine::Vec3 rotation,
                                   engine::Vec3 scale);
    /// The record bytes of `pieces` (names are stored as given).
    static std::vector<uint8_t> ToBytes(const std::vector<SnapshotPiece>& pieces);
    /// The pieces in `bytes`; nullopt with `error` when a record is cut short or malformed.
    static std::optional<std::vector<SnapshotPiece>> FromBytes(const std::vector<uint8_t>& bytes, std::string& error);
    /// Base64 text of the records of `pieces`.
    static std::string Encode(const std::vector<SnapshotPiece>& pieces);
    /// The pieces of a snapshot text; nullopt with `error` when the text is damaged.
    static std::optional<std::vector<SnapshotPiece>> Decode(std::string_view text, std::string& error);

    /// Standard Base64 with "=" fill.
    static std::string Base64Encode(const std::vector<uint8_t>& bytes);
    /// Strict decoding: nullopt for any character outside the alphabet or misplaced fill.
    static std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);
};
