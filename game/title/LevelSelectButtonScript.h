// One course button of the level select: the course number, the star pictures, the
// best stroke count with its caption (shown only once the course is cleared), and
// the lock picture over a locked course, whose button then takes no taps. The parts
// are children of the button, set by whoever builds it.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelSelectButtonScript : public engine::Component {
public:
    engine::Text* textLevelNum = nullptr;    ///< the course number
    engine::Text* textHitNum = nullptr;      ///< the best stroke count
    engine::Text* textBestCap = nullptr;     ///< the caption in front of it
    std::vector<engine::Image*> imageStars;  ///< one per possible star
    engine::Image* imageLock = nullptr;      ///< the cover over a locked course
    engine::Button* buttonLevel = nullptr;   ///< the button that starts the course

    /// Lock picture exactly when locked; the button takes taps exactly when unlocked.
    void SetUnLock(bool unlock);
    /// Number lv + 1; best strokes and caption only when hit > 0; star i shown when i < stars.
    void SetParams(int lv, int hit, int stars);
};

}  // namespace game
