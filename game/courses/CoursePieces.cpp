/*
 * Holds the fixed list of template names a course may use and answers questions about it. The list
 * is constant data, so lookups need no setup and share no mutable state.
 */
#include "game/courses/CoursePieces.h"

#include <algorithm>
#include <array>

namespace {
// The size is spelled out, so it must change with the list: too many names fail to compile, while
// too few leave empty entries at the end that IsKnown would match.
constexpr std::array<std::string_view, 23> kNames = {CoursePieces::kStartPiece,
                                                     CoursePieces::kHole,
                                                     "Pole",
                                                     CoursePieces::kCameraTarget,
                                                     CoursePieces::kTreasureBox,
                                                     "Floor",
                                                     "FloorLong",
                                                     "FloorLong3",
                                                     "FloorCorner",
                                                     "FloorCurve",
                                                     "Slope",
                                                     "FloorBump",
                                                     "FloorBridge",
                                                     "Wall",
                                                     "WallLong",
                                                     "Rail",
                                                     "AutoDoor",
                                                     "Booster",
                                                     "Jumper",
                                                     "Wind",
                                                     "RotoSegment",
                                                     "Crate",
                                                     "OBGround"};
}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const std::string_view> CoursePieces::KnownNames() { return kNames; }

// Compares whole names, case included: "Floor" is found, "floor" and "Floor(Clone)" are not.
bool CoursePieces::IsKnown(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// Does not consult the list, so an unknown name also gets "CoursePrefab".
std::string_view CoursePieces::TagOf(std::string_view name) { return name == kStartPiece ? "start" : "CoursePrefab"; }
