// One pointer (the mouse, or the first finger on a touch screen: other fingers
// are ignored) and the keyboard, as per-frame state. Events are queued by the
// window's event pump or by tests and bots (injection) and applied when the
// frame begins, so every component of a frame sees the same state. Positions
// are screen pixels from the bottom left.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/WorldSystem.h"

namespace engine {

enum class Key {
    Unknown,
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F11,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    PageUp,
    PageDown,
    Count
};

struct PointerEvent {
    enum class Kind { Move, Down, Up, Scroll };
    Kind kind;
    Vec2 position;  ///< screen pixels; for Scroll, the wheel delta (y up)
};

class Input : public WorldSystem {
public:
    /// Where the UI element at a path is on the screen (its centre); set by the UI system.
    using PathResolver = std::function<std::optional<Vec2>(std::string_view path)>;

    // ---- state of this frame ----
    Vec2 pointerPosition() const { return position_; }
    /// The pointer is pressed (held) now.
    bool GetPointer() const { return held_; }
    /// Pressed during this frame / released during this frame.
    bool GetPointerDown() const { return down_; }
    bool GetPointerUp() const { return up_; }
    Vec2 scrollDelta() const { return scroll_; }
    /// Pointer events of this frame in order; a press and release inside one frame are both here.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }

    /// Held now / pressed this frame / released this frame (Escape is the back button).
    bool GetKey(Key k) const;
    bool GetKeyDown(Key k) const;
    bool GetKeyUp(Key k) const;
    /// Text typed this frame (UTF-8), committed through the platform's text input.
    const std::string& inputString() const { return text_; }
    /// Text being composed by an input method, not yet committed; empty when none.
    const std::string& compositionString() const { return composition_; }

    /// Whether a text field has keyboard focus, and where it is on the screen (pixels from the
    /// bottom left): the window turns the platform's text input (and input method) on only then,
    /// and places the input method's candidate window beside the field.
    void SetTextInputArea(std::optional<std::array<float, 4>> rect) { textArea_ = rect; }
    const std::optional<std::array<float, 4>>& textInputArea() const { return textArea_; }

    // ---- feeding: the window's event pump, tests and bots ----
    /// Events for the next frame, in order: pointer, key, committed text, text being composed.
    void QueuePointer(PointerEvent::Kind kind, Vec2 position);
    void QueueKey(Key k, bool down);
    void QueueText(std::string utf8);
    void QueueComposition(std::string utf8);

    /// Injection helpers for tests and bots: a press and release at a point in one frame.
    void InjectClick(Vec2 position);
    void InjectPointerDown(Vec2 position) { QueuePointer(PointerEvent::Kind::Down, position); }
    void InjectPointerUp(Vec2 position) { QueuePointer(PointerEvent::Kind::Up, position); }
    void InjectPointerMove(Vec2 position) { QueuePointer(PointerEvent::Kind::Move, position); }
    /// Clicks the centre of the UI element at `path`; false (and a log line) when there is none.
    bool InjectClickOn(std::string_view path);
    /// Presses (or releases) on the UI element at `path`; false when there is none.
    bool InjectPointerDownOn(std::string_view path);
    bool InjectPointerUpOn(std::string_view path);
    void SetPathResolver(PathResolver r) { resolver_ = std::move(r); }

    // ---- the pointer's look: the window applies these each frame ----
    /// Locked: the pointer is confined to the window and reports relative motion.
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorLocked() const { return cursorLocked_; }
    bool cursorVisible() const { return cursorVisible_; }

    /// Applies the queued events: this frame's state.
    void OnFrameBegin(World& world) override;

private:
    struct Queued {
        enum class Type { Pointer, Key, Text, Composition } type = Type::Pointer;
        PointerEvent pointer{};
        Key key = Key::Unknown;
        bool down = false;
        std::string text;
    };
    std::optional<Vec2> Resolve(std::string_view path) const;

    std::vector<Queued> queue_;
    std::vector<PointerEvent> frameEvents_;
    Vec2 position_{0, 0};
    Vec2 scroll_{0, 0};
    bool held_ = false, down_ = false, up_ = false;
    bool keys_[static_cast<int>(Key::Count)] = {};
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    bool keysUp_[static_cast<int>(Key::Count)] = {};
    std::string text_;
    std::string composition_;
    PathResolver resolver_;
    std::optional<std::array<float, 4>> textArea_;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
};

}  // namespace engine
