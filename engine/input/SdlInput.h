// Turns SDL events into Input events: the left mouse button and the first
// finger become the one pointer, window points become bottom-left screen
// pixels, keys and text input (with input-method composition) pass through.
#pragma once

#include <SDL2/SDL.h>

#include "engine/input/Input.h"

namespace engine {

class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input) {}

    /// Pixel size of the drawable and pixels per window point, for mouse coordinates.
    void SetScreen(int drawableWidth, int drawableHeight, float scaleX, float scaleY);
    /// Queues what the event means for input; false when it is not an input event.
    bool Feed(const SDL_Event& e);
    /// Hands Input's cursor lock and visibility to SDL (relative mouse mode, cursor shown);
    /// SDL is called only when the state changed since the last call.
    void ApplyCursorState();

private:
    Vec2 FromWindow(int x, int y) const;

    Input& input_;
    int width_ = 1, height_ = 1;
    float scaleX_ = 1, scaleY_ = 1;
    SDL_FingerID finger_ = 0;
    bool fingerActive_ = false;
    bool appliedLocked_ = false;
    bool appliedVisible_ = true;
};

/// The engine key for an SDL key code; Key::Unknown for keys the engine does not name.
Key KeyFromSdl(SDL_Keycode code);

}  // namespace engine
