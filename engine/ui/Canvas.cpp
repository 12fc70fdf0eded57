/*
 * Keeps the canvas registered with the UISystem while it is enabled and works out its pixel scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::Configure(Props& p) { p.Int("sortingOrder", sortingOrder); }

// A disabled scaler counts as none. Without a UISystem a 540 x 960 screen is assumed, which the
// scaler's default settings turn into 0.5.
float Canvas::scaleFactor() const {
    const CanvasScaler* s = gameObject().GetComponent<CanvasScaler>();
    if (!s || !s->enabled()) return 1.0f;
    const UISystem* ui = world().GetSystem<UISystem>();
    return s->ScaleFor(ui ? ui->screenSize() : Vec2(540, 960));
}

void Canvas::OnEnable() {
    if (auto* ui = world().GetSystem<UISystem>()) ui->Register(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = world().GetSystem<UISystem>()) ui->Unregister(*this);
}

}  // namespace engine
