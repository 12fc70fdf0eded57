#include "game/play/PaintScope.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace game {

namespace {
// Per thread, so the solver's worker threads and a windowed World never see each other's setting.
thread_local bool tPainting = true;
}  // namespace

PaintScope::PaintScope(bool paint) : previous_(tPainting) { tPainting = paint; }

PaintScope::~PaintScope() { tPainting = previous_; }

bool PaintScope::Painting() { return tPainting; }

bool PaintScope::WorldShowsPictures(const engine::World& world) {
    // The backend, not drawing(): a window minimised during a load must still get real art.
    // A World with no renderer at all is a small scene built by hand (tests, tools) that looks
    // at its pictures directly, so it gets them painted.
    engine::RenderSystem* render = world.GetSystem<engine::RenderSystem>();
    return render == nullptr || !render->backend().isNull();
}

}  // namespace game
