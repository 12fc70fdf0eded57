// The pictures of the 36 balls (HudArt::BallPicture: the build's rendered files, or the
// drawn stand-ins where a file is missing), made once per run and shared by
// every scene that shows them: the title draws the whole collection while it starts, on
// every return to it. Prefetch draws them on a thread of its own, so the launch can do it
// during its wait for the remote configuration instead of inside the title's first frame.
// The pictures never change, so keeping them costs their memory only (about 2.4 MB).
#pragma once

#include <filesystem>
#include <future>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/ui/Image.h"

namespace game {

class BallPictures : public engine::WorldSystem {
public:
    /// Pictures from the rendered files under `contentRoot`; an empty root: the drawn stand-ins.
    explicit BallPictures(std::filesystem::path contentRoot = {}) : contentRoot_(std::move(contentRoot)) {}
    BallPictures(const BallPictures&) = delete;
    BallPictures& operator=(const BallPictures&) = delete;
    /// Waits for a prefetch that is still drawing.
    ~BallPictures() override;

    /// Starts drawing every ball's picture on a worker thread; nothing when they exist already.
    void Prefetch();
    /// The picture of ball n; waits for a prefetch still drawing, draws them all when none ran.
    /// Numbers outside 0..35 give HudArt's picture for an unknown ball.
    engine::Sprite Get(int n);

private:
    std::filesystem::path contentRoot_;
    std::vector<engine::Sprite> sprites_;
    std::future<std::vector<engine::Sprite>> pending_;
};

}  // namespace game
