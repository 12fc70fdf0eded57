/*
 * Builds interface objects in layers: Ui makes a bare rectangle, Panel and TextOn add a picture or
 * text to an existing object, and Label, TextButton and TicketCounter combine these into whole
 * widgets. The constructor gets the frame and ticket sprites once, and the images made here copy
 * them. The references returned let the caller adjust the result further.
 */
#include "game/play/HudKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"
#include "game/play/HudArt.h"
#include "game/shell/TicketButton.h"

namespace game {

// TicketIcon paints a new texture on every call, so its result is kept here for all the counters
// to reuse.
HudKit::HudKit(engine::World& world) : w_(world), frame_(HudArt::Frame()), ticket_(TicketIcon()) {}

engine::GameObject& HudKit::Ui(const char* name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 pos,
                               engine::Vec2 size, engine::Vec2 pivot) {
    engine::GameObject& go = engine::CreateUiObject(w_, name, parent, anchor, pos, size);
    go.GetComponent<engine::RectTransform>()->pivot = pivot;
    return go;
}

engine::Image& HudKit::Panel(engine::GameObject& go, engine::Vec4 color) {
    auto& img = go.AddComponent<engine::Image>();
    img.sprite = frame_;
    // The scale is set on the image's own copy, so frame_ and what frame() returns keep their
    // original value.
    img.sprite.pixelsPerUnit = kFramePixelsPerUnit;
    img.type = engine::Image::Type::Sliced;
    img.color = color;
    return img;
}

engine::Text& HudKit::TextOn(engine::GameObject& go, const std::string& text, int size, engine::Vec4 color,
                             engine::TextAnchor align, bool outline) {
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.wrap = false;
    if (outline) {
        t.effect = engine::TextStyle::Effect::Outline;
        t.effectColor = kOutline;
        t.effectDistance = engine::Vec2(2, -2);
    }
    return t;
}

engine::Text& HudKit::Label(engine::GameObject& parent, const char* name, const std::string& text, int size,
                            engine::Vec4 color, engine::TextAnchor align, bool outline) {
    auto& t = TextOn(engine::CreateStretchedUiObject(w_, name, parent), text, size, color, align, outline);
    // The label covers its whole parent; if it took the pointer, a button underneath, as in
    // TextButton, could miss its presses.
    t.raycastTarget = false;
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

// Drawn as a signed distance: a rounded bar minus two side notches, with a column of
// perforation holes a third of the way in; edges antialiased over one pixel.
engine::Sprite HudKit::TicketIcon() {
    const int w = 96, h = 64;
    engine::Bitmap img(w, h, 4);
    // Signed distance to a rounded rectangle centred on the origin, negative inside and positive
    // outside. At the centre of the ticket bar (half sizes 46 and 28, radius 8) dx is -38 and dy
    // is -20, giving -20 - 8 = -28.
    auto box = [](float x, float y, float hx, float hy, float r) {
        const float dx = std::abs(x) - hx + r, dy = std::abs(y) - hy + r;
        return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - r;
    };
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const float x = float(px) + 0.5f - w / 2.0f, y = float(py) + 0.5f - h / 2.0f;
            float sd = box(x, y, w / 2.0f - 2, h / 2.0f - 4, 8);
            // Positive inside a circle of radius 10 centred on the bar's side edge, |x| = 46; abs
            // serves both sides with one test, and the max below cuts the circle out.
            const float notch = 10 - std::hypot(std::abs(x) - w / 2.0f + 2, y);
            sd = std::max(sd, notch);
            const float holeX = x + w / 6.0f;
            // Repeats one hole every 9 pixels, with centres at y = -6, 3 and 12 among others. The
            // 100.5 keeps the fmod argument positive, as y goes down to -31.5.
            const float cellY = std::fmod(y + 100.5f, 9.0f) - 4.5f;
            if (std::abs(y) < h / 2.0f - 10) sd = std::max(sd, 2.2f - std::hypot(holeX, cellY));
            // A pixel on the edge gets half alpha; from -0.5 inwards it is opaque, from 0.5
            // outwards clear.
            const float a = std::clamp(0.5f - sd, 0.0f, 1.0f);
            img.Set(px, py, engine::Vec4(1, 1, 1, a));
        }
    }
    engine::Sprite s;
    s.texture = std::make_shared<const engine::Texture>(std::move(img), engine::Texture::Wrap::Clamp);
    return s;
}

TicketButton& HudKit::TicketCounter(engine::GameObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                                    engine::Vec2 size, engine::Vec4 panel, engine::Vec4 ink) {
    engine::GameObject& go = Ui(name, parent, anchor, pos, size);
    go.SetTag(TicketButton::kTag);
    Panel(go, panel).raycastTarget = false;
    const float h = size.y;
    engine::GameObject& icon =
        Ui("ImageTicket", go, engine::Vec2(0, 0.5f), engine::Vec2(10 + h * 0.45f, 0), engine::Vec2(h * 0.9f, h * 0.6f));
    auto& img = icon.AddComponent<engine::Image>();
    img.sprite = ticket_;
    img.color = kGold;
    img.raycastTarget = false;
    // The count fills the space right of the icon and shrinks to fit it, so seven digits
    // (9,999,999) neither cover the icon nor spill onto what stands beside the badge.
    const float iconRight = 10 + h * 0.9f;
    // On a 160 by 40 plate the icon spans 10 to 46 and the number 49 to 148. size.x must exceed 25
    // + 0.9 * h, or no width is left for the number.
    engine::GameObject& num = Ui("TextTicket", go, engine::Vec2(1, 0.5f), engine::Vec2(-12, 0),
                                 engine::Vec2(size.x - 12 - iconRight - 3, h), engine::Vec2(1, 0.5f));
    auto& text = Label(num, "Text", "0", int(h * 0.55f), ink, engine::TextAnchor::MiddleRight, ink == kWhite);
    text.wrap = false;
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 8;
    text.resizeTextMaxSize = text.fontSize;
    auto& counter = go.AddComponent<TicketButton>();
    counter.textTicket = &text;
    return counter;
}

engine::CanvasGroup& HudKit::Group(engine::GameObject& go, float alpha) {
    auto& g = go.AddComponent<engine::CanvasGroup>();
    g.alpha = alpha;
    return g;
}

}  // namespace game
