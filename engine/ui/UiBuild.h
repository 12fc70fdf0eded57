// Helpers for building UI from code (scenes, tests): a canvas root with a scaler,
// and child elements with their RectTransform already set.
#pragma once

#include <string>

#include "engine/core/MathTypes.h"

namespace engine {

class GameObject;
class World;

/// A root object with Canvas, CanvasScaler (scale with screen size) and RectTransform.
GameObject& CreateCanvas(World& world, std::string name, Vec2 referenceResolution, float matchWidthOrHeight,
                         int sortingOrder = 0);
/// A child element with a RectTransform: anchors both at `anchor`, centred pivot.
GameObject& CreateUiObject(World& world, std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size);
/// A child element stretched over its parent, inset by `inset` canvas units on every side.
GameObject& CreateStretchedUiObject(World& world, std::string name, GameObject& parent, float inset = 0);

}  // namespace engine
