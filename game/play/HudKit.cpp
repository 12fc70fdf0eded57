#include "game/play/HudKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"
#include "game/play/HudArt.h"

namespace game {

HudKit::HudKit(engine::World& world) : w_(world), frame_(HudArt::Frame()) {}

engine::GameObject& HudKit::Ui(const char* name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 pos,
                               engine::Vec2 size, engine::Vec2 pivot) {
    engine::GameObject& go = engine::CreateUiObject(w_, name, parent, anchor, pos, size);
    go.GetComponent<engine::RectTransform>()->pivot = pivot;
    return go;
}

engine::Image& HudKit::Panel(engine::GameObject& go, engine::Vec4 color) {
    auto& img = go.AddComponent<engine::Image>();
    img.sprite = frame_;
    img.sprite.pixelsPerUnit = kFramePixelsPerUnit;
    img.type = engine::Image::Type::Sliced;
    img.color = color;
    return img;
}

engine::Text& HudKit::Label(engine::GameObject& parent, const char* name, const std::string& text, int size,
                            engine::Vec4 color, engine::TextAnchor align, bool outline) {
    engine::GameObject& go = engine::CreateStretchedUiObject(w_, name, parent);
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.wrap = false;
    t.raycastTarget = false;
    if (outline) {
        t.effect = engine::TextStyle::Effect::Outline;
        t.effectColor = kOutline;
        t.effectDistance = engine::Vec2(2, -2);
    }
    return t;
}

engine::Button& HudKit::TextButton(engine::GameObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                                   engine::Vec2 size, engine::Vec4 color, const std::string& label, int fontSize) {
    engine::GameObject& go = Ui(name, parent, anchor, pos, size);
    Panel(go, color);
    auto& b = go.AddComponent<engine::Button>();
    b.transition = engine::Selectable::Transition::Scale;
    auto& text = Label(go, "Label", label, fontSize, kWhite);
    text.effect = engine::TextStyle::Effect::Shadow;
    text.effectColor = engine::Vec4(0, 0, 0, 0.35f);
    text.effectDistance = engine::Vec2(0, -2);
    return b;
}

engine::CanvasGroup& HudKit::Group(engine::GameObject& go, float alpha) {
    auto& g = go.AddComponent<engine::CanvasGroup>();
    g.alpha = alpha;
    return g;
}

}  // namespace game
