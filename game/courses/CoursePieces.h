// The piece templates a course may name, found at resource path "CoursePrefab/" + name.
// Every name here has a template file under content/prefabs/CoursePrefab/, and the
// course tool refuses names that are not here, so a typo stops the build instead of a play.
#pragma once

#include <span>
#include <string_view>

class CoursePieces {
public:
    static constexpr std::string_view kStartPiece = "StartPiece";      ///< the tee, always entry 0
    static constexpr std::string_view kHole = "Hole";                  ///< the cup
    static constexpr std::string_view kCameraTarget = "CameraTarget";  ///< what the course camera circles
    static constexpr std::string_view kTreasureBox = "TreasureBox";    ///< the chest; at most one a course
    static constexpr std::string_view kResourceFolder = "CoursePrefab/";

    /// Every known template name, in a fixed order.
    static std::span<const std::string_view> KnownNames();
    /// Whether `name` is a known template name.
    static bool IsKnown(std::string_view name);
    /// The scene tag the template carries: "start" for the tee, "CoursePrefab" for the rest.
    static std::string_view TagOf(std::string_view name);
};
