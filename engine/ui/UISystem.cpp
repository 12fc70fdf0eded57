#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::optional<PixelRect> Intersect(const std::optional<PixelRect>& a, const PixelRect& b) {
    if (!a) return b;
    const int x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const int x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect ScreenBox(const RectTransform& rt) {
    const auto c = rt.GetScreenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const int x0 = static_cast<int>(std::floor(lo.x)), y0 = static_cast<int>(std::floor(lo.y));
    return PixelRect{x0, y0, static_cast<int>(std::ceil(hi.x)) - x0, static_cast<int>(std::ceil(hi.y)) - y0};
}

// True when `box`, grown by half its size on every side (for text that overflows its
// rectangle a little, outlines and shadows), still misses `clip` entirely.
bool FarOutsideClip(const PixelRect& clip, const PixelRect& box) {
    const int mx = box.width / 2 + 1, my = box.height / 2 + 1;
    return box.x + box.width + mx < clip.x || box.x - mx > clip.x + clip.width || box.y + box.height + my < clip.y ||
           box.y - my > clip.y + clip.height;
}

bool InClip(const std::optional<PixelRect>& clip, Vec2 p) {
    return !clip || (p.x >= clip->x && p.y >= clip->y && p.x <= clip->x + clip->width && p.y <= clip->y + clip->height);
}

}  // namespace

UISystem::UISystem(World& world, int w, int h)
    : world_(world),
      width_(std::max(1, w)),
      height_(std::max(1, h)),
      fonts_(std::make_unique<FontLibrary>()),
      events_(*this) {}

UISystem::~UISystem() = default;

Vec2 UISystem::screenSize() const {
    if (const RenderSystem* rs = world_.GetSystem<RenderSystem>()) return Vec2(rs->screenWidth(), rs->screenHeight());
    return Vec2(width_, height_);
}

void UISystem::SetScreenSize(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    if (RenderSystem* rs = world_.GetSystem<RenderSystem>()) rs->SetScreenSize(w, h);
}

void UISystem::Register(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UISystem::Unregister(Canvas& c) { std::erase(canvases_, &c); }

void UISystem::Visit(GameObject& go, RectTransform* parent, float alpha, bool blocks, std::optional<PixelRect> clip) {
    if (!go.activeInHierarchy() || go.isDestroyed()) return;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) return;
    RectTransform::Parts& parts = rt->parts_;
    if (parts.version != go.componentsVersion()) {
        parts.version = go.componentsVersion();
        parts.group = go.GetComponent<CanvasGroup>();
        parts.mask = go.GetComponent<RectMask2D>();
        parts.layouts = go.GetComponents<LayoutGroup>();
        parts.graphics = go.GetComponents<Graphic>();
    }
    if (parent) rt->Layout(parent->rect(), parent->localToScreen());
    if (const CanvasGroup* g = parts.group; g && g->enabled()) {
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    }
    for (LayoutGroup* lg : parts.layouts) {
        if (lg->isActiveAndEnabled()) lg->ArrangeChildren(*rt);
    }
    for (Graphic* gr : parts.graphics) {
        if (gr->isActiveAndEnabled()) nodes_.push_back({gr, rt, alpha, blocks, clip});
    }
    if (const RectMask2D* m = parts.mask; m && m->enabled()) clip = Intersect(clip, ScreenBox(*rt));
    // Layout moves rectangles but never changes the hierarchy, so the list stays valid.
    const std::vector<Transform*>& children = go.transform().children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject(), rt, alpha, blocks, clip);
}

void UISystem::UpdateLayout() {
    laidOut_ = true;
    nodes_.clear();
    std::vector<Canvas*> order;
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled()) continue;
        // A canvas inside another canvas is laid out as part of the outer one.
        const Transform* p = c->transform().parent();
        bool nested = false;
        for (; p && !nested; p = p->parent()) nested = p->gameObject().GetComponent<Canvas>() != nullptr;
        if (!nested) order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const Vec2 screen = screenSize();
    for (Canvas* c : order) {
        RectTransform* rt = c->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        rt->LayoutAsRoot(screen, c->scaleFactor());
        Visit(c->gameObject(), nullptr, 1.0f, true, std::nullopt);
    }
}

GameObject* UISystem::Raycast(Vec2 p) {
    EnsureLayout();
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& n = *it;
        if (!n.graphic->raycastTarget || !n.blocksRaycasts || n.graphic->isDestroyed() ||
            !n.graphic->isActiveAndEnabled())
            continue;
        if (!InClip(n.clip, p) || !n.rect->ContainsScreenPoint(p)) continue;
        return &n.graphic->gameObject();
    }
    return nullptr;
}

std::optional<Vec2> UISystem::ScreenPositionOf(std::string_view path) {
    GameObject* go = world_.Find(path);
    if (!go) return std::nullopt;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenCenter();
}

void UISystem::OnFrameBegin(World& world) {
    Input* input = world.GetSystem<Input>();
    if (input && !resolverSet_) {
        resolverSet_ = true;
        input->SetPathResolver([this](std::string_view path) {
            UpdateLayout();
            return ScreenPositionOf(path);
        });
    }
    // Finding the fonts (fontconfig) and opening the default one is the first label's cost;
    // a drawing run's second frame, still the launch's black wait, takes it on instead of
    // the first scene with text. A run that draws nothing may never need them.
    if (!fontsWarmed_ && !skipDrawListWhenNotDrawing_ && world.time().frameCount() >= 1) {
        fontsWarmed_ = true;
        fonts_->available();
    }
    // Layout is a function of the rectangles as they are, so laying out only when someone
    // reads the result gives the same rectangles as laying out every frame; in a World that
    // draws nothing the readers are the pointer events and the getters (EnsureLayout).
    laidOut_ = false;
    const RenderSystem* rs = world.GetSystem<RenderSystem>();
    const bool nobodyLooks = skipDrawListWhenNotDrawing_ && (rs == nullptr || !rs->drawing());
    const bool pointerEvents = input != nullptr && !input->pointerEvents().empty();
    if (!nobodyLooks || pointerEvents) UpdateLayout();
    if (pointerEvents) events_.Process(input->pointerEvents());
}

void UISystem::BuildDrawList() {
    drawList_.Clear();
    for (const Node& n : nodes_) {
        if (n.graphic->isDestroyed() || !n.graphic->isActiveAndEnabled() || n.alpha <= 0) continue;
        if (n.clip && (n.clip->width <= 0 || n.clip->height <= 0)) continue;
        // Rows scrolled far out of their view draw nothing, so a long list pays only for
        // what shows: a text is laid out and rasterised when it first comes into view.
        if (n.clip && FarOutsideClip(*n.clip, ScreenBox(*n.rect))) continue;
        UiMeshBuilder b(drawList_, n.rect->localToScreen(), n.alpha, n.clip);
        n.graphic->Populate(b, *n.rect);
    }
}

void UISystem::OnRenderUI(World& world) {
    RenderSystem* rs = world.GetSystem<RenderSystem>();
    if (skipDrawListWhenNotDrawing_ && (rs == nullptr || !rs->drawing())) return;
    // Objects may have moved or changed since OnFrameBegin, so the layout is redone before
    // drawing.
    UpdateLayout();
    BuildDrawList();
    if (rs) rs->DrawUi(drawList_);
}

void UISystem::OnObjectDestroyed(World&, GameObject& go) {
    events_.Forget(go);
    // Reads the owner through the graphic, so this must run while the object's components still
    // exist. It keeps a later Raycast from following a dangling pointer.
    std::erase_if(nodes_, [&](const Node& n) { return &n.graphic->gameObject() == &go; });
}

}  // namespace engine
