/*
 * Draws a label by rasterising it into a texture and emitting one quad for it. Populate compares a
 * key of the inputs with the previous one; on a change it picks a pixel size, lays the text out
 * and renders it, otherwise it only places the existing texture. Layout and style are in pixels,
 * and ppu_ converts them back to canvas units. PrefixWidth reuses the stored layout and style, so
 * it reflects the last Populate.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
TextAnchor AnchorByName(const std::string& n) {
    // The order must match TextAnchor, since the index is cast to it. Populate also relies on
    // three columns per row: MiddleCenter is 4, so column 4 % 3 = 1 and row 4 / 3 = 1.
    const char* names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                           "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i) {
        if (n == names[i]) return static_cast<TextAnchor>(i);
    }
    return TextAnchor::UpperLeft;
}
}  // namespace

void Text::Configure(Props& p) {
    p.String("text", text);
    p.Int("fontSize", fontSize);
    p.String("font", font);
    p.Vec4("color", color);
    std::string a;
    if (p.String("alignment", a)) alignment = AnchorByName(a);
    p.Bool("wrap", wrap);
    p.Bool("bestFit", resizeTextForBestFit);
    p.Int("minSize", resizeTextMinSize);
    p.Int("maxSize", resizeTextMaxSize);
    p.Bool("raycastTarget", raycastTarget);
    if (p.Vec4("outline", effectColor) && p.Raw("outline")) effect = TextStyle::Effect::Outline;
    // Read after the outline, so when both are given the shadow replaces its effect and colour.
    Vec4 shadow;
    if (p.Raw("shadow") && p.Vec4("shadow", shadow)) {
        effect = TextStyle::Effect::Shadow;
        effectColor = shadow;
    }
}

void Text::DumpState(nlohmann::json& out) const { out["text"] = text; }

void Text::Populate(UiMeshBuilder& b, const RectTransform& rt) {
    UISystem* ui = world().GetSystem<UISystem>();
    if (!ui) return;
    const UiRect& r = rt.rect();
    const float ppu = std::max(1e-3f, b.pixelsPerUnit());
    const Vec2 boxPx(r.width * ppu, r.height * ppu);
    // The texture is rebuilt only when something that changes its pixels changed.
    // Every label builds this key every frame, so the numbers go in as their bytes rather
    // than as formatted text (formatting them was a tenth of a headless frame).
    struct Fields {
        int32_t fontSize, alignment, wrap, bestFit, minSize, maxSize, effect;
        float lineSpacing, ppu, boxX, boxY;
        float color[4], effectColor[4], effectDistance[2];
    } f{};
    f.fontSize = fontSize;
    f.alignment = static_cast<int32_t>(alignment);
    f.wrap = wrap;
    f.bestFit = resizeTextForBestFit;
    f.minSize = resizeTextMinSize;
    f.maxSize = resizeTextMaxSize;
    f.effect = static_cast<int32_t>(effect);
    f.lineSpacing = lineSpacing;
    f.ppu = ppu;
    f.boxX = boxPx.x;
    f.boxY = boxPx.y;
    for (int i = 0; i < 4; ++i) {
        f.color[i] = color[i];
        f.effectColor[i] = effectColor[i];
    }
    f.effectDistance[0] = effectDistance.x;
    f.effectDistance[1] = effectDistance.y;
    std::string key = text;
    // The separator keeps text and font apart; without it "ab" with font "c" and "a" with font
    // "bc" would give the same key.
    key += '\x1f';
    key += font;
    key += '\x1f';
    key.append(reinterpret_cast<const char*>(&f), sizeof f);
    if (key != cacheKey_) {
        cacheKey_ = std::move(key);
        ppu_ = ppu;
        FontLibrary& fonts = ui->fonts();
        style_ = TextStyle{};
        style_.family = font;
        style_.lineSpacing = lineSpacing;
        style_.alignment = alignment;
        // Rendered opaque, because the quad's vertex colour applies the alpha below and it would
        // otherwise count twice.
        style_.color = Vec4(Vec3(color), 1);
        style_.effect = effect;
        style_.effectColor = effectColor;
        style_.effectDistance = effectDistance * ppu;
        style_.wrapWidthPx = wrap ? boxPx.x : 0;
        int sizePx = static_cast<int>(std::lround(fontSize * ppu));
        if (resizeTextForBestFit) {
            sizePx = fonts.BestFitSize(text, style_, boxPx, static_cast<int>(std::lround(resizeTextMinSize * ppu)),
                                       static_cast<int>(std::lround(resizeTextMaxSize * ppu)));
        }
        style_.sizePx = std::max(1, sizePx);
        displayedSize_ = static_cast<int>(std::lround(style_.sizePx / ppu));
        layout_ = fonts.Layout(text, style_);
        // Logged only when the count differs from the last layout's, so resizing a label does not
        // repeat the message.
        if (layout_.missingGlyphs > 0 && layout_.missingGlyphs != missing_) {
            Log::Line("ui", "text '", gameObject().name(), "': ", layout_.missingGlyphs,
                      " characters have no font; drawn as boxes");
        }
        missing_ = layout_.missingGlyphs;
        preferred_ = Vec2(layout_.width, layout_.height) / ppu;
        // Empty text leaves no texture, and the check after this block then draws nothing.
        texture_.reset();
        if (!text.empty()) {
            Bitmap bmp = fonts.Render(layout_, style_);
            // The bitmap may be larger than the layout; half the excess is the margin on each
            // side. A 108 px bitmap around a 99.4 px layout gives (108 - 100) / 2 = 4.
            padX_ = (bmp.width - static_cast<int>(std::ceil(layout_.width))) / 2;
            padY_ = (bmp.height - static_cast<int>(std::ceil(layout_.height))) / 2;
            texture_ = std::make_shared<const Texture>(std::move(bmp), Texture::Wrap::Clamp, Texture::Filter::Linear);
        }
    }
    if (!texture_) return;
    const float bw = std::ceil(layout_.width) / ppu_, bh = std::ceil(layout_.height) / ppu_;
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float left = col == 0 ? r.x : col == 1 ? r.x + (r.width - bw) * 0.5f : r.x + r.width - bw;
    // y grows upwards: a 20-unit block centred in a box from 0 to 100 has its top at 60.
    const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + bh) * 0.5f : r.y + bh;
    const float px = padX_ / ppu_, py = padY_ / ppu_;
    // Snapped to whole pixels, as linear filtering would blur the glyphs at fractional offsets: at
    // 2 pixels per unit, 10.3 becomes round(20.6) / 2 = 10.5.
    const UiRect quad{std::round((left - px) * ppu_) / ppu_, std::round((top - bh - py) * ppu_) / ppu_,
                      texture_->width() / ppu_, texture_->height() / ppu_};
    // The texture holds the colours; the vertex colour carries alpha and tint only.
    b.Rect(quad, Vec4(0, 0, 1, 1), Vec4(Vec3(tint), color.a * tint.a), texture_);
}

float Text::PrefixWidth(size_t chars) const {
    if (layout_.lines.empty()) return 0;
    UISystem* ui = world().GetSystem<UISystem>();
    if (!ui) return 0;
    TextStyle st = style_;
    // Measured without wrapping, so a prefix as wide as the box stays on one line.
    st.wrapWidthPx = 0;
    const std::u32string& line = layout_.lines[0].text;
    const std::string prefix = EncodeUtf8(std::u32string_view(line).substr(0, std::min(chars, line.size())));
    return ui->fonts().Layout(prefix, st).width / ppu_;
}

}  // namespace engine
