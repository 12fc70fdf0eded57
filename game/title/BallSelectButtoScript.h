// One ball button of the ball collection: the ball's picture, the selection frame,
// and over a locked ball a cover with the hint of how to win it; a locked ball's
// button takes no taps. The parts are children of the button, set by whoever builds it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class BallSelectButtoScript : public engine::Component {
public:
    engine::Image* imageSelect = nullptr;        ///< the selection frame
    engine::Image* imageLock = nullptr;          ///< the cover over a locked ball
    engine::Button* buttonBallSelect = nullptr;  ///< the button that chooses the ball
    engine::Image* imageBall = nullptr;          ///< the ball's picture
    engine::Text* textUnlock = nullptr;          ///< how to win the ball, shown on its cover

    /// The ball number this button stands for; -1 until filled.
    int ballNum() const { return num_; }

    /// Picture, hint, lock state and selection frame of ball `num`.
    void SetBallSelectButtonData(int num, const engine::Sprite& sprite, const std::string& unlockMsg, bool unlock,
                                 bool selected);
    /// Cover exactly when locked; the button takes taps exactly when unlocked.
    void SetUnlock(bool unlock);
    /// The selection frame exactly when `selected`.
    void SetSelectImage(bool selected);
    /// Stores ball `n` as the player's choice (saved at once); a locked ball is refused.
    void OnClickBallSelect(int n);

private:
    int num_ = -1;
};

}  // namespace game
