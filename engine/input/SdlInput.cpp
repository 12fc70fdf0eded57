/*
 * Carries SDL's pointer, touch, keyboard and text events to Input, and Input's cursor wishes back
 * to SDL. Feed translates an event and queues the result, so the visible input state changes when
 * Input applies its queue at the start of a frame. Positions depend on the size and scale last
 * given to SetScreen, which must therefore be called before mouse or touch events are fed and
 * again after a resize. ApplyCursorState runs the other way and compares Input's wishes with what
 * was last handed to SDL.
 */
#include "engine/input/SdlInput.h"

namespace engine {

// Letters and digits are mapped by offset, so Key must keep A to Z and Alpha0 to Alpha9 contiguous
// and in order. SDLK_c lies 2 past SDLK_a and gives Key::A + 2, which is Key::C.
Key KeyFromSdl(SDL_Keycode c) {
    if (c >= SDLK_a && c <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (c - SDLK_a));
    if (c >= SDLK_0 && c <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c - SDLK_0));
    switch (c) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_F11:
            return Key::F11;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        default:
            return Key::Unknown;
    }
}

void SdlInput::SetScreen(int w, int h, float sx, float sy) {
    width_ = w;
    height_ = h;
    scaleX_ = sx;
    scaleY_ = sy;
}

// The scale turns window points into pixels before y is flipped against the pixel height. With a
// height of 1200 and a scale of 2, window y 100 becomes 1200 - 200 = 1000.
Vec2 SdlInput::FromWindow(int x, int y) const {
    return Vec2(static_cast<float>(x) * scaleX_, static_cast<float>(height_) - static_cast<float>(y) * scaleY_);
}

bool SdlInput::Feed(const SDL_Event& e) {
    using K = PointerEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id. The finger cases handle them
            // already, so queueing these too would double the input.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input_.QueuePointer(K::Move, FromWindow(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            input_.QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? K::Down : K::Up, FromWindow(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // A wheel delta is not a position, so it skips FromWindow.
            input_.QueuePointer(K::Scroll, Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Multi-touch is off: only the finger that went down first drives the pointer.
            if (e.type == SDL_FINGERDOWN && !fingerActive_) {
                // The first finger keeps the pointer until it lifts. A second finger still down at
                // that moment stays ignored, as its id never became finger_.
                fingerActive_ = true;
                finger_ = e.tfinger.fingerId;
            } else if (!fingerActive_ || e.tfinger.fingerId != finger_) {
                return true;
            }
            // SDL gives touches as fractions of the window from the top left, so they are
            // multiplied by the pixel size without the point scale. At a height of 1000, y 0.25
            // becomes 750.
            const Vec2 p(e.tfinger.x * width_, (1.0f - e.tfinger.y) * height_);
            if (e.type == SDL_FINGERDOWN) {
                // A touch has no hover motion before it, so a Move brings the pointer to the spot
                // ahead of the press.
                input_.QueuePointer(K::Move, p);
                input_.QueuePointer(K::Down, p);
            } else if (e.type == SDL_FINGERMOTION) {
                input_.QueuePointer(K::Move, p);
            } else {
                input_.QueuePointer(K::Up, p);
                fingerActive_ = false;
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) {
                // Held keys repeat as fresh presses for text editing (backspace, arrows).
                input_.QueueKey(KeyFromSdl(e.key.keysym.sym), false);
            }
            // For a repeat this press follows the release queued just above, which makes the pair
            // a new press.
            input_.QueueKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        case SDL_TEXTINPUT:
            input_.QueueText(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            input_.QueueComposition(e.edit.text);
            return true;
        default:
            return false;
    }
}

void SdlInput::ApplyCursorState() {
    // The applied values start as unlocked and visible, SDL's own defaults, so the first call does
    // nothing unless Input asks for something else.
    if (input_.cursorLocked() != appliedLocked_) {
        appliedLocked_ = input_.cursorLocked();
        SDL_SetRelativeMouseMode(appliedLocked_ ? SDL_TRUE : SDL_FALSE);
    }
    if (input_.cursorVisible() != appliedVisible_) {
        appliedVisible_ = input_.cursorVisible();
        SDL_ShowCursor(appliedVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
}

}  // namespace engine
