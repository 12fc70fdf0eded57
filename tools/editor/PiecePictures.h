// The palette's pictures of the piece templates: the files the build renders from the
// templates (kelvarin-ballpics --pieces, into <content>/piecepics/<Name>.png), or a
// drawn tile in a colour of the piece's own where a file is missing, so the palette
// never shows a hole.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/ui/Image.h"

class PiecePictures {
public:
    /// Folder under the content root that holds the rendered pictures.
    static constexpr std::string_view kFolder = "piecepics";

    explicit PiecePictures(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}
    /// The picture of template `name`.
    engine::Sprite Get(std::string_view name) const;
    /// The drawn tile used when no rendered picture exists.
    static engine::Sprite StandIn(std::string_view name);

private:
    std::filesystem::path root_;
};
