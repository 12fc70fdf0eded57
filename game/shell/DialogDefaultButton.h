// Names the button that Enter presses while its dialog is the topmost open one
// (DialogConfirmKey). It sits on the dialog's object, beside its DialogScript or
// GUIDialog. A dialog without one is confirmed through its only button, if it has one.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace game {

class DialogDefaultButton : public engine::Component {
public:
    engine::Button* button = nullptr;  ///< not owned; a child of the dialog
};

}  // namespace game
