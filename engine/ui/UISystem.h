// The UI as a World system: it lays out every canvas each frame (once before the
// frame's pointer events are routed, once before drawing), keeps the draw order,
// answers which element the pointer is over, routes pointer events through the
// EventSystem, and hands the frame's UI quads to the renderer. Headless it does
// all of this but the drawing, so tests can press buttons. It also tells Input
// where an element is, so tests and bots can point at elements by path.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class World;

class UISystem : public WorldSystem {
public:
    /// Screen size comes from the World's RenderSystem when there is one, else from here.
    explicit UISystem(World& world, int screenWidth = 540, int screenHeight = 960);
    ~UISystem() override;

    Vec2 screenSize() const;
    void SetScreenSize(int width, int height);
    FontLibrary& fonts() { return *fonts_; }
    EventSystem& eventSystem() { return events_; }

    /// Lays every canvas out now (tests call it after changing rectangles).
    void UpdateLayout();
    /// In a World that skips the work nobody sees (SetSkipDrawListWhenNotDrawing), lays every
    /// canvas out unless that already happened this frame: the rectangles' screen getters and
    /// Raycast call it, since such a World lays out only on demand. Elsewhere the layout of
    /// each frame's start stands, as it always has.
    void EnsureLayout() {
        if (!laidOut_ && skipDrawListWhenNotDrawing_) UpdateLayout();
    }
    /// The topmost element that takes the pointer at a screen point, or nullptr.
    GameObject* Raycast(Vec2 screen);
    /// Centre on the screen of the active UI element at a path ("Canvas/Panel/Button").
    std::optional<Vec2> ScreenPositionOf(std::string_view path);
    /// The quads of the last frame drawn (headless too, unless SetSkipDrawListWhenNotDrawing).
    const UiDrawList& drawList() const { return drawList_; }
    /// With no renderer drawing (a headless game run), skip the end-of-frame layout and the
    /// quads, which nobody looks at, and the frame-start layout of frames without pointer
    /// events (EnsureLayout lays out for anyone else who reads rectangles).
    void SetSkipDrawListWhenNotDrawing(bool skip) { skipDrawListWhenNotDrawing_ = skip; }

    /// Canvases join while enabled (they call these themselves).
    void Register(Canvas& c);
    void Unregister(Canvas& c);

    /// Lays out and routes this frame's pointer events.
    void OnFrameBegin(World& world) override;
    /// Lays out again and hands the UI quads to the renderer.
    void OnRenderUI(World& world) override;
    /// Forgets an object the event system may still point at.
    void OnObjectDestroyed(World& world, GameObject& go) override;

private:
    struct Node {
        Graphic* graphic;
        RectTransform* rect;
        float alpha;
        bool blocksRaycasts;
        std::optional<PixelRect> clip;
    };
    void Visit(GameObject& go, RectTransform* parent, float alpha, bool blocks, std::optional<PixelRect> clip);
    void BuildDrawList();

    World& world_;
    int width_, height_;
    std::unique_ptr<FontLibrary> fonts_;
    EventSystem events_;
    std::vector<Canvas*> canvases_;
    std::vector<Node> nodes_;
    UiDrawList drawList_;
    bool resolverSet_ = false;
    bool skipDrawListWhenNotDrawing_ = false;
    bool fontsWarmed_ = false;
    bool laidOut_ = false;  // UpdateLayout ran since this frame began
};

}  // namespace engine
