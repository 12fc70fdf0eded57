#include "game/play/BallPictures.h"

#include "game/play/HudArt.h"
#include "game/player/Data.h"

namespace game {

namespace {
// Each picture is built from scratch (its own bitmap and texture), so drawing them on
// another thread shares nothing with the main one until they are handed over.
std::vector<engine::Sprite> DrawAll(const std::filesystem::path& contentRoot) {
    std::vector<engine::Sprite> all;
    all.reserve(Data::BallMaxNum);
    for (int n = 0; n < Data::BallMaxNum; ++n)
        all.push_back(contentRoot.empty() ? HudArt::BallPicture(n) : HudArt::BallPicture(contentRoot, n));
    return all;
}
}  // namespace

BallPictures::~BallPictures() {
    if (pending_.valid()) pending_.wait();
}

void BallPictures::Prefetch() {
    if (!sprites_.empty() || pending_.valid()) return;
    pending_ = std::async(std::launch::async, DrawAll, contentRoot_);
}

engine::Sprite BallPictures::Get(int n) {
    if (n < 0 || n >= Data::BallMaxNum) return HudArt::BallPicture(n);
    if (sprites_.empty()) sprites_ = pending_.valid() ? pending_.get() : DrawAll(contentRoot_);
    return sprites_[static_cast<size_t>(n)];
}

}  // namespace game
