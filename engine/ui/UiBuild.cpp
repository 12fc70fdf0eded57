/*
 * Builds UI objects in code by creating each game object in the World, adding its components and
 * then filling in their fields, so the returned reference is ready for further changes.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GameObject& CreateCanvas(World& world, std::string name, Vec2 ref, float match, int sortingOrder) {
    GameObject& go = world.CreateGameObject(std::move(name));
    go.AddComponent<RectTransform>();
    auto& scaler = go.AddComponent<CanvasScaler>();
    scaler.referenceResolution = ref;
    scaler.matchWidthOrHeight = match;
    // The order is assigned after AddComponent returns, so code that runs while the Canvas is
    // being added can't see it yet.
    go.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return go;
}

GameObject& CreateUiObject(World& world, std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& go = world.CreateGameObject(std::move(name), &parent.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

GameObject& CreateStretchedUiObject(World& world, std::string name, GameObject& parent, float inset) {
    GameObject& go = world.CreateGameObject(std::move(name), &parent.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.Stretch();
    // The size is relative to the parent and loses the inset on both sides of each axis: an inset
    // of 10 gives (-20, -20).
    rt.sizeDelta = Vec2(-2 * inset);
    return go;
}

}  // namespace engine
