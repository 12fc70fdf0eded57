/*
 * Paints a string, centred on a plain background, into a bitmap and gives it to the object's mesh
 * renderer as a texture. Start and SetText both go through Redraw, which rebuilds the whole image
 * from the stored fields. Configure only changes those fields and paints nothing itself.
 */
#include "game/play/FlagText.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UISystem.h"
#include "game/play/PaintScope.h"
#include "game/play/PieceProps.h"

namespace game {

void FlagText::Configure(engine::Props& props) {
    props.String("text", text_);
    props.Vec4("color", color_);
    props.Vec4("background", background_);
    props.Int("fontSize", fontSize_);
    engine::Vec2 px(static_cast<float>(width_), static_cast<float>(height_));
    pieceprops::Vec2(props, "pixels", px);
    // The clamp keeps the bitmap from being empty or huge whatever the template says; fractions
    // are cut off, so 128.9 becomes 128.
    width_ = std::clamp(static_cast<int>(px.x), 8, 1024);
    height_ = std::clamp(static_cast<int>(px.y), 8, 1024);
}

void FlagText::DumpState(nlohmann::json& out) const { out["text"] = text_; }

void FlagText::Start() { Redraw(); }

void FlagText::SetText(std::string text) {
    // Painting a texture is costly, so an unchanged string stops here.
    if (text == text_) return;
    text_ = std::move(text);
    Redraw();
}

void FlagText::Redraw() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    auto* ui = world().GetSystem<engine::UISystem>();
    if (renderer == nullptr || ui == nullptr || !ui->fonts().available()) return;
    // Nobody sees the flag of a World that draws nothing; its string is kept all the same.
    if (!PaintScope::WorldShowsPictures(world())) return;

    engine::TextStyle style;
    style.sizePx = fontSize_;
    style.color = color_;
    // An outline in the glyph colour thickens the strokes, so the number still reads from the tee.
    style.effect = engine::TextStyle::Effect::Outline;
    style.effectColor = color_;
    style.effectDistance = engine::Vec2(static_cast<float>(fontSize_) / 24.0f, 0);
    engine::TextLayout layout = ui->fonts().Layout(text_, style);
    // Long numbers shrink to fit the width rather than running off the flag.
    const float fit = layout.width > 0 ? static_cast<float>(width_) * 0.9f / layout.width : 1.0f;
    // At width 128 the text may take 115.2 pixels. A layout 200 wide gives a fit of 0.576, and
    // size 72 becomes 41. The floor of 8 means a very long string can still be too wide.
    if (fit < 1.0f) {
        style.sizePx = std::max(8, static_cast<int>(static_cast<float>(fontSize_) * fit));
        layout = ui->fonts().Layout(text_, style);
    }
    const engine::Bitmap glyphs = ui->fonts().Render(layout, style);

    engine::Bitmap image(width_, height_, 4, background_);
    // Negative when the glyphs are larger than the image; the bounds test in the loop then crops
    // both sides evenly.
    const int ox = (width_ - glyphs.width) / 2;
    const int oy = (height_ - glyphs.height) / 2;
    for (int y = 0; y < glyphs.height; ++y) {
        for (int x = 0; x < glyphs.width; ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            const engine::Vec4 g = glyphs.At(x, y);
            const engine::Vec4 b = image.At(tx, ty);
            // Glyph coverage mixes the two colours: at alpha 0.25 the pixel is a quarter glyph and
            // three quarters background. The written alpha is 1, which keeps the flag opaque.
            image.Set(tx, ty, engine::Vec4(engine::Vec3(b) * (1 - g.a) + engine::Vec3(g) * g.a, 1));
        }
    }
    renderer->material.texture = std::make_shared<engine::Texture>(std::move(image), engine::Texture::Wrap::Clamp);
}

}  // namespace game
