// Whether the pictures the game paints in code (interface art, the sky of courses 81-100)
// get their pixels. A World without a renderer (headless play, the solver, most tests)
// shows nothing, so a scene built for it takes pictures of the right size and no pixels:
// painting them was most of a headless scene load. The switch holds for the thread that
// builds the scene while a scope is alive, so worlds on other threads are not affected.
#pragma once

namespace engine {
class World;
}

namespace game {

class PaintScope {
public:
    /// Pictures made on this thread while the scope lives are painted when `paint` is true and
    /// left blank (their size kept) when false; the previous setting returns when it ends.
    explicit PaintScope(bool paint);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    /// True unless a scope on this thread switched painting off.
    static bool Painting();
    /// False when `world` draws nothing: its renderer has the null backend (headless runs, the
    /// solver). A World without a renderer counts as showing pictures (hand-built test scenes).
    static bool WorldShowsPictures(const engine::World& world);

private:
    bool previous_;
};

}  // namespace game
