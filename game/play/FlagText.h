// A short text painted onto a mesh in the 3-D scene (the number on the hole's flag).
// The text is drawn with the UI system's fonts into this object's own texture over a
// solid background, so the mesh stays opaque and honours the occlusion fade like any
// other piece. Without a UI system or fonts (headless tests) only the string is kept.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Props;
}

namespace game {

class FlagText : public engine::Component {
public:
    /// The text shown; change it with SetText so the texture follows.
    const std::string& text() const { return text_; }
    /// Replaces the text and redraws the texture of this object's MeshRenderer.
    void SetText(std::string text);

    /// Template properties: "text", "color" (glyphs), "background", "fontSize" (pixels of
    /// the texture, which is "pixels": [width, height]).
    void Configure(engine::Props& props);
    /// Adds "text".
    void DumpState(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    void Redraw();

    std::string text_;
    engine::Vec4 color_{1, 1, 1, 1};
    engine::Vec4 background_{0.85f, 0.1f, 0.12f, 1};
    int fontSize_ = 72;
    int width_ = 128;
    int height_ = 96;
};

}  // namespace game
