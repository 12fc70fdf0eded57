// Desktop keys for the play's on-screen buttons: Left or A holds the left rotate
// button and Right or D the right one (the same press, ramp and release as a
// finger), Space presses the camera switch, P the pause button or, with the pause
// menu open, its resume button. Each key acts only when a tap on its button could
// (KeyboardPress::Reachable), so the keys follow the buttons through every phase:
// nothing while a dialog or panel covers them, nothing once the play has ended.
#pragma once

#include "engine/core/Component.h"
#include "game/shell/KeyboardPress.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class PlayKeys : public engine::Component {
public:
    engine::Button* rotateLeft = nullptr;  ///< not owned, as every link here
    engine::Button* rotateRight = nullptr;
    engine::Button* cameraSwitch = nullptr;
    engine::Button* pause = nullptr;
    engine::Button* resume = nullptr;
    engine::GameObject* pauseMenu = nullptr;  ///< active while paused

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Hold {
        engine::Button* button = nullptr;
        bool pressed = false;  ///< this key pressed the button and has not released it yet
    };
    void Drive(Hold& hold, bool keyHeld);
    void Release(Hold& hold);

    Hold left_, right_;
    KeyboardPress keys_;
};

}  // namespace game
