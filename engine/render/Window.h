// The game's SDL window with its OpenGL ES 3.0 context. Owns both; the
// renderer backend made for it must be destroyed before the window. Window
// events (resize, focus, minimise, close, F11 for fullscreen) are handled here;
// every other event is left to the caller (input).
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct WindowOptions {
    int width = 540;  ///< window points
    int height = 960;
    std::string title = "Kelvarin";
    bool vsync = true;
};

/// What a window event changed, for the loop to pass on.
struct WindowEventResult {
    bool handled = false;  ///< the event was a window event
    bool resized = false;
    bool focusChanged = false;
    bool minimizedChanged = false;
};

class Window {
public:
    /// Opens the window and its context; nullptr with `error` set (SDL's reason) when there is
    /// no display or no OpenGL ES 3 context.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the drawable in pixels (larger than the window on high-DPI screens).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    /// Pixels per window point, for converting mouse positions.
    float pixelScaleX() const;
    float pixelScaleY() const;
    /// Window state as the last events left it.
    bool focused() const { return focused_; }
    bool minimized() const { return minimized_; }
    bool closeRequested() const { return closeRequested_; }
    bool fullscreen() const { return fullscreen_; }

    /// Applies a window event (F11 included); other events come back with handled false.
    WindowEventResult HandleEvent(const SDL_Event& e);
    /// Switches between the window and the desktop-sized fullscreen.
    void ToggleFullscreen();
    /// Shows the frame drawn (waits for vsync when on).
    void Swap();
    /// Turns text input on over a screen rectangle (pixels from the bottom left), or off.
    void SetTextInputArea(const std::optional<std::array<float, 4>>& rect);
    /// The SDL window, for platform calls the engine does not wrap.
    SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int drawableW_ = 1, drawableH_ = 1;
    int windowW_ = 1, windowH_ = 1;
    bool focused_ = true;
    bool minimized_ = false;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
    bool textInputOn_ = false;
};

}  // namespace engine
