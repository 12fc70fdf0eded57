// A UI text label. Fonts come from the UI system's FontLibrary; the label is drawn
// into a texture at the screen's pixel size whenever its text, style or size
// changes, and reused otherwise. "Best fit" shrinks the size until the text fits.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Props.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;  ///< canvas units
    std::string font;   ///< fontconfig family; empty: the default (Japanese-capable) chain
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    /// Breaks lines to the rectangle's width; off: one line per "\n".
    bool wrap = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    TextStyle::Effect effect = TextStyle::Effect::None;
    Vec4 effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};  ///< canvas units

    Text() { raycastTarget = false; }
    /// Reads "text", "fontSize", "font", "color", "alignment" (e.g. "MiddleCenter"), "wrap",
    /// "bestFit", "minSize", "maxSize", "outline" or "shadow" (colour), "raycastTarget".
    void Configure(Props& p);
    void Populate(UiMeshBuilder& b, const RectTransform& rect) override;
    void DumpState(nlohmann::json& out) const override;

    /// Size of the text laid out in its rectangle's width, in canvas units (after the last layout).
    Vec2 preferredSize() const { return preferred_; }
    /// The size actually drawn (differs from fontSize under best fit), canvas units.
    int displayedFontSize() const { return displayedSize_; }
    /// Characters of the text that no font has (drawn as boxes).
    int missingGlyphs() const { return missing_; }
    /// Width in canvas units of the first `chars` characters of the first line (caret placement).
    float PrefixWidth(size_t chars) const;

private:
    std::string cacheKey_;
    std::shared_ptr<const Texture> texture_;
    TextLayout layout_;
    TextStyle style_;
    Vec2 preferred_{0, 0};
    float ppu_ = 1.0f;
    int displayedSize_ = 0;
    int missing_ = 0;
    int padX_ = 0, padY_ = 0;
};

}  // namespace engine
