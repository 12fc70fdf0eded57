#include "game/boot/Presentation.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UISystem.h"
#include "game/play/BallPictures.h"
#include "game/shell/DeviceInfo.h"

namespace boot {

namespace {
int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Presentation::Presentation(engine::World& world, engine::Platform& platform, PresentationOptions options)
    : world_(world), platform_(platform), options_(std::move(options)) {}

Presentation::~Presentation() {
    // The GL backend lives in the World's render system, which outlives this object; its GPU
    // objects must go while the window's context still exists.
    if (render_ && window_) render_->SetBackend(nullptr);
    // A sound device still being opened finishes first: its thread must not set SDL up
    // while the window takes SDL's video down.
    SettleAudio();
}

void Presentation::SettleAudio() {
    if (audio_) audio_->backend();
}

std::unique_ptr<Presentation> Presentation::Create(engine::World& world, engine::Platform& platform,
                                                   const PresentationOptions& o, std::string& error) {
    std::unique_ptr<Presentation> p(new Presentation(world, platform, o));
    std::unique_ptr<engine::RenderBackend> backend;
    engine::AudioSystem::PendingBackend audioDevice;
    int w = o.width, h = o.height;
    if (!o.headless) {
        engine::WindowOptions wo;
        wo.width = o.width;
        wo.height = o.height;
        p->window_ = engine::Window::Create(wo, error);
        // The sound device opens beside the rest of the start-up: a probe that finds no card
        // takes about 0.1 s to shut its device watcher down, all of it waiting.
        if (p->window_) audioDevice = engine::AudioSystem::OpenDefaultBackendAsync();
        std::string glError;
        if (p->window_) {
            backend = engine::GlRenderBackend::Create(glError);
            if (!backend) error = glError;
        }
        if (!backend) {
            p->window_.reset();
            error += "; run with --headless to play without a window";
            return nullptr;
        }
        w = p->window_->drawableWidth();
        h = p->window_->drawableHeight();
    } else {
        backend = std::make_unique<engine::NullRenderBackend>();
    }
    platform.SetScreenSize(w, h);
    p->input_ = &world.AddSystem<engine::Input>();
    p->render_ = &world.AddSystem<engine::RenderSystem>(std::move(backend), w, h);
    world.AddSystem<engine::UISystem>(world, w, h).SetSkipDrawListWhenNotDrawing(o.headless);
    p->audio_ = o.headless ? &world.AddSystem<engine::AudioSystem>()
                           : &world.AddSystem<engine::AudioSystem>(std::move(audioDevice));
    // The shell's view of the device (language, screen, safe area) until the
    // application manager owns it.
    world.AddSystem<game::DeviceInfo>().ReadFrom(platform);
    // The title draws every ball's picture as it starts; a window's launch draws them on
    // another core during its wait for the title instead (headless runs draw them on demand).
    game::BallPictures& balls = world.AddSystem<game::BallPictures>(world.resources().root());
    if (p->window_) balls.Prefetch();
    if (p->window_) {
        p->sdlInput_ = std::make_unique<engine::SdlInput>(*p->input_);
        p->sdlInput_->SetScreen(w, h, p->window_->pixelScaleX(), p->window_->pixelScaleY());
    }
    p->lastFrameNanos_ = NowNanos();
    return p;
}

void Presentation::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const engine::WindowEventResult r = window_->HandleEvent(e);
        if (r.resized) {
            render_->SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
            platform_.SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
            sdlInput_->SetScreen(window_->drawableWidth(), window_->drawableHeight(), window_->pixelScaleX(),
                                 window_->pixelScaleY());
        }
        if (r.focusChanged) world_.NotifyApplicationFocus(window_->focused());
        if (r.minimizedChanged) {
            paused_ = window_->minimized();
            render_->SetPaused(paused_);
            audio_->SetApplicationPaused(paused_);
            world_.NotifyApplicationPause(paused_);
        }
        if (!r.handled) sdlInput_->Feed(e);
    }
    if (window_->closeRequested()) world_.Quit();
}

double Presentation::BeginFrame(double virtualFrameSeconds) {
    if (!window_) return virtualFrameSeconds;
    PumpEvents();
    // Pace to the target frame rate by sleeping, not spinning; vsync (where the display has
    // one) paces the swap as well. A minimised window ticks slowly and draws nothing.
    const int fps = world_.time().targetFrameRate();
    int64_t period = fps > 0 ? 1000000000LL / fps : 0;
    if (paused_) period = 100000000LL;
    // Frames are due on a fixed grid, so small oversleeps do not add up to a lower rate;
    // a frame that ran more than a period late starts the grid again from now.
    if (period > 0) {
        nextDueNanos_ = std::max(nextDueNanos_, lastFrameNanos_);
        nextDueNanos_ += period;
        const int64_t wait = nextDueNanos_ - NowNanos();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
        if (NowNanos() > nextDueNanos_ + period) nextDueNanos_ = NowNanos();
    }
    const int64_t now = NowNanos();
    const double dt = static_cast<double>(now - lastFrameNanos_) * 1e-9;
    lastFrameNanos_ = now;
    return dt;
}

bool Presentation::EndFrame(int64_t frame) {
    if (!window_) {
        if (options_.screenshotAt && *options_.screenshotAt == frame) {
            std::cerr << "kelvarin: --screenshot-at needs a window; nothing is drawn with --headless\n";
            return false;
        }
        return true;
    }
    if (options_.screenshotAt && *options_.screenshotAt == frame) {
        auto img = render_->CaptureScreen();
        if (!img || !engine::WriteFileBytes(options_.screenshotFile, engine::EncodePng(*img))) {
            SettleAudio();
            std::cerr << "kelvarin: --screenshot-at: cannot write " << options_.screenshotFile.string() << '\n';
            return false;
        }
    }
    window_->SetTextInputArea(input_->textInputArea());
    sdlInput_->ApplyCursorState();
    if (!paused_) window_->Swap();
    return true;
}

}  // namespace boot
