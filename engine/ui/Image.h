// A UI picture: a sprite (part of a texture, with optional nine-slice borders)
// or plain colour, drawn simple, sliced (corners keep their size) or filled
// (horizontally, vertically or radially up to fillAmount).
#pragma once

#include <memory>

#include "engine/core/Props.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite {
    std::shared_ptr<const Texture> texture;  ///< none: plain white
    Vec4 uv{0, 0, 1, 1};                     ///< (u0, v0, u1, v1), v0 at the bottom
    Vec4 border{0, 0, 0, 0};                 ///< nine-slice borders left, bottom, right, top in texture pixels
    float pixelsPerUnit = 1.0f;              ///< texture pixels per canvas unit for the borders
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    /// Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom, 1 from the
    /// top; radial: 0 starts at the bottom, 1 left, 2 top, 3 right.
    int fillOrigin = 0;
    bool fillClockwise = true;

    /// Reads "color", "raycastTarget", "texture" (content-relative path), "type" (simple, sliced,
    /// filled), "border", "fillMethod" (horizontal, vertical, radial), "fillAmount", "fillOrigin".
    void Configure(Props& p);
    void Populate(UiMeshBuilder& b, const RectTransform& rect) override;

protected:
    void Awake() override;

private:
    void PopulateSliced(UiMeshBuilder& b, const UiRect& r, Vec4 c);
    void PopulateFilled(UiMeshBuilder& b, const UiRect& r, Vec4 c);
    std::string texturePath_;
};

}  // namespace engine
