// Registers the UI components for templates by their class names ("RectTransform",
// "Canvas", "CanvasScaler", "CanvasGroup", "Image", "Text", "Button", "Toggle",
// "ToggleGroup", "Slider", "Scrollbar", "ScrollRect", "InputField", "VerticalLayoutGroup",
// "GridLayoutGroup", "RectMask2D", "Animator").
#pragma once

namespace engine {

class ComponentRegistry;

/// Adds the UI components to a registry (once per World, at start-up).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
