/*
 * Opens an SDL window with an OpenGL ES context and keeps a copy of its state as events change it.
 * Create is the only way to get an object, and the destructor undoes as much of it as succeeded.
 * HandleEvent updates the stored flags and sizes and reports which of them changed. The sizes from
 * RefreshSize give the pixel scale, which SetTextInputArea uses to place the input method.
 */
#include "engine/render/Window.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string& error) {
    // Touches arrive as finger events only; the input layer turns the first finger into the
    // pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse direction is off too, so a mouse press does not also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Made before the first step that can fail, so every early return below runs the destructor on
    // what exists so far.
    std::unique_ptr<Window> w(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after the init succeeded, so the destructor's quit matches exactly one init.
    w->ownsVideo_ = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w->window_ =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                         std::max(1, o.height), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 1, 1);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval applies to the current context, so this has to follow its creation.
    // Failure is only logged and the window still opens.
    if (o.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Line("render", "vsync unavailable: ", SDL_GetError());
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    w->RefreshSize();
    // Text input (and with it the input method) is on only while a text field has focus.
    SDL_StopTextInput();
    return w;
}

Window::~Window() {
    // Reverse order of creation: the context goes before its window, and the video subsystem last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSize() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    // At least 1 each, so the scale ratios never divide by zero or become zero.
    drawableW_ = std::max(1, drawableW_);
    drawableH_ = std::max(1, drawableH_);
    windowW_ = std::max(1, windowW_);
    windowH_ = std::max(1, windowH_);
}

// A drawable 1080 wide in a window of 540 points gives 2.
float Window::pixelScaleX() const { return static_cast<float>(drawableW_) / windowW_; }
float Window::pixelScaleY() const { return static_cast<float>(drawableH_) / windowH_; }

WindowEventResult Window::HandleEvent(const SDL_Event& e) {
    WindowEventResult r;
    if (e.type == SDL_QUIT) {
        closeRequested_ = true;
        r.handled = true;
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        // Key repeats are excluded above, so holding F11 switches once.
        ToggleFullscreen();
        r.handled = true;
    } else if (e.type == SDL_WINDOWEVENT) {
        r.handled = true;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                // SDL can send both of these events for one resize, so resized may be reported
                // twice; reading the sizes again is harmless.
                RefreshSize();
                r.resized = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Compared before the field is overwritten, so a repeated event reports no change.
                // The cases below do the same.
                r.focusChanged = !focused_;
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                r.focusChanged = focused_;
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                r.minimizedChanged = !minimized_;
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
                r.minimizedChanged = minimized_;
                minimized_ = false;
                break;
            default:
                break;
        }
    }
    return r;
}

void Window::ToggleFullscreen() {
    // Flipped first because the new value picks the mode below, and flipped back if SDL refuses.
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Line("render", "fullscreen switch failed: ", SDL_GetError());
        fullscreen_ = !fullscreen_;
    }
    RefreshSize();
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::SetTextInputArea(const std::optional<std::array<float, 4>>& rect) {
    if (!rect) {
        // SDL is told to start or stop only on a change; Create stopped text input, so the flag
        // begins in step with it. The rectangle below is passed on at each call, so it can follow
        // a moving field.
        if (textInputOn_) SDL_StopTextInput();
        textInputOn_ = false;
        return;
    }
    if (!textInputOn_) SDL_StartTextInput();
    textInputOn_ = true;
    // Screen pixels from the bottom left become window points from the top left.
    const auto& r = *rect;
    // The y axis flips, so the distance from the top is measured to the rectangle's upper edge.
    // With scale 2 and a drawable 1920 high, {100, 200, 400, 80} becomes x 50, y (1920 - 200 - 80)
    // / 2 = 820, width 200, height 40.
    SDL_Rect area{static_cast<int>(r[0] / pixelScaleX()), static_cast<int>((drawableH_ - r[1] - r[3]) / pixelScaleY()),
                  static_cast<int>(r[2] / pixelScaleX()), static_cast<int>(r[3] / pixelScaleY())};
    SDL_SetTextInputRect(&area);
}

}  // namespace engine
