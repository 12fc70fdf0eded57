// What the player sees and hears and how they touch it: the window (or none with
// --headless), the renderer, input, UI and audio systems of the World, the frame
// pacing of a windowed run and its screenshots. boot::Game makes one before the
// first scene loads and asks it for each frame's length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class World;
class Platform;
class Window;
class Input;
class SdlInput;
class RenderSystem;
class AudioSystem;
}  // namespace engine

namespace boot {

struct PresentationOptions {
    bool headless = false;
    int width = 540;  ///< window size in points (boot::Game takes it from the platform's --screen)
    int height = 960;
    std::optional<int64_t> screenshotAt;  ///< --screenshot-at N FILE
    std::filesystem::path screenshotFile;
};

class Presentation {
public:
    /// Adds the systems to `world` and opens the window unless headless; nullptr with a
    /// player-facing `error` when no window or no OpenGL ES 3 context can be had.
    static std::unique_ptr<Presentation> Create(engine::World& world, engine::Platform& platform,
                                                const PresentationOptions& options, std::string& error);
    ~Presentation();

    /// Handles window and input events and waits for the frame's turn (windowed); returns the
    /// frame's length in seconds. Headless runs return `virtualFrameSeconds` at once.
    double BeginFrame(double virtualFrameSeconds);
    /// After the frame: saves the screenshot when it is due and shows the frame. False (with a
    /// message on stderr) when a due screenshot could not be written.
    bool EndFrame(int64_t frame);
    bool windowed() const { return window_ != nullptr; }
    /// Waits for a sound device still being opened. Its probe points stderr at /dev/null for a
    /// moment (log lines are held meanwhile), so whoever writes to stderr directly calls this first.
    void SettleAudio();

private:
    Presentation(engine::World& world, engine::Platform& platform, PresentationOptions options);
    void PumpEvents();

    engine::World& world_;
    engine::Platform& platform_;
    PresentationOptions options_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::SdlInput> sdlInput_;
    engine::Input* input_ = nullptr;
    engine::RenderSystem* render_ = nullptr;
    engine::AudioSystem* audio_ = nullptr;
    int64_t lastFrameNanos_ = 0;
    int64_t nextDueNanos_ = 0;
    bool paused_ = false;
};

}  // namespace boot
